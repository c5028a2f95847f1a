#pragma once

#include "wordlists/WordList.h"

// Anki decks: .apkg and .colpkg, a zip holding the collection (SQLite) and
// its media. The older layout keeps collection.anki21 or collection.anki2
// and a JSON media map; the newer one keeps collection.anki21b, the media
// map (protobuf) and every media file compressed with zstd, and says so in
// its "meta" entry. Each deck becomes a section ("Parent::Child" named
// "Parent - Child", as nested lessons are); a note's first field is the
// original, its second the translation, a field named like a reading
// (Reading, Pronunciation, IPA, Transcription) the transcription; HTML and
// cloze markup are stripped; the first [sound:...] of a note is its word's
// sound. Every part is unpacked with a limit, so that a zip bomb, a huge
// note or a media map naming paths outside the deck is refused.
class AnkiReader : public WordListReader
{
public:
    QList<WordSection> read(const QString& path, ImportProgress* progress) override;

    // Whether a note type's field name says it holds the reading.
    static bool isReadingField(const QString& name);
};
