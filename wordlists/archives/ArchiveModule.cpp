/*
 * Creates the archive module's Access or Anki reader for the format number the loader passes.
 */
#include "wordlists/archives/ArchiveModule.h"

#include "wordlists/AccessReader.h"
#include "wordlists/AnkiReader.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT WordListReader* verbarium_create_archive_reader(int format)
{
    switch (ArchiveFormat(format)) {
    case ArchiveFormat::Access:
        return new AccessReader;
    case ArchiveFormat::Anki:
        return new AnkiReader;
    }
    // Any other number yields null.
    return nullptr;
}
