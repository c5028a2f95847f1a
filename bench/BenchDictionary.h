#pragma once

#include "store/Database.h"
#include "store/Recordset.h"
#include "store/VocabularyRules.h"

#include <QString>

// A new dictionary at `path` whose General holds `words` words ("word<i>",
// "translation <i>"), none marked for the test: the benchmarks' vocabulary.
inline void createVocabulary(const QString& path, int words)
{
    auto db = Database::create(path);
    VocabularyRules::createTable(*db, VocabularyRules::General);
    auto rs = db->openRecordset(VocabularyRules::General, Database::Dynaset, Database::AppendOnly);
    db->beginTrans();
    for (int i = 0; i < words; ++i) {
        rs->addNew();
        rs->setValue(QStringLiteral("original"), QStringLiteral("word%1").arg(i));
        rs->setValue(QStringLiteral("translation"), QStringLiteral("translation %1").arg(i));
        rs->setValue(QStringLiteral("test"), false);
        rs->update();
    }
    db->commitTrans();
}
