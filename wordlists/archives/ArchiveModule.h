#pragma once

// The entry point of the archive module (libverbarium-wordlists.so), looked
// up by name with QLibrary: the readers of Access databases (libmdb) and
// Anki decks (libzip, libzstd), loaded with the first such list read so
// that a program resting in the tray never maps those libraries.
#define VERBARIUM_WORDLISTS_MODULE_FACTORY "verbarium_create_archive_reader"

class WordListReader;

enum class ArchiveFormat
{
    Access = 1,
    Anki = 2
};

// The caller owns the reader; null for a format the module does not know.
using ArchiveReaderFactory = WordListReader* (*)(int format);
