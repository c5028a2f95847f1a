#pragma once

#include "wordlists/WordList.h"

#include <QStringList>

// What a reader returned, a line each: "[name]" for a section, then
// "original|translation|pronounce" for each of its words, with "|marked"
// when the word is marked for testing.
inline QStringList sectionLines(const QList<WordSection>& sections)
{
    QStringList out;
    for (const WordSection& s : sections) {
        out.append(QLatin1Char('[') + s.name + QLatin1Char(']'));
        for (const ListedWord& w : s.words)
            out.append(w.original + QLatin1Char('|') + w.translation + QLatin1Char('|') +
                       w.pronounce + (w.marked ? QStringLiteral("|marked") : QString()));
    }
    return out;
}
