#pragma once

#include "wordlists/WordList.h"

// Access databases (.mdb of Jet 3 and 4, .accdb) through libmdb: every user
// table a section of its own name. Columns named original, translation,
// pronounce and test are used where a table has them; otherwise its first
// two or three text columns in order. Tables without a text column are left
// out; a file without any is no word list.
class AccessReader : public WordListReader
{
public:
    QList<WordSection> read(const QString& path, ImportProgress* progress) override;
};
