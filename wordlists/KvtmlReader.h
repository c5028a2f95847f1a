#pragma once

#include "wordlists/WordList.h"

#include <QIODevice>

// KVTML, the files of KDE's Parley and KWordQuiz. Version 2: each lesson a
// section (nested lessons named "Parent - Child"), translation 0 the
// original, 1 the translation, the pronunciation of 0 the transcription;
// entries in no lesson form a section without a name. Version 1: <e> with
// <o> and <t>, sections by the lesson numbers of "m". Nothing outside the
// file is ever read: external entities stay unresolved.
class KvtmlReader : public WordListReader
{
public:
    QList<WordSection> read(const QString& path, ImportProgress* progress) override;
    QList<WordSection> readDevice(QIODevice& device, ImportProgress* progress = nullptr) const;
};
