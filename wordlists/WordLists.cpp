#include "core/ByteNames.h"
#include "wordlists/DelimitedReader.h"
#include "wordlists/KvtmlReader.h"
#include "wordlists/WordList.h"
#include "wordlists/archives/ArchiveModule.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

namespace {

// Access databases and Anki decks are read by the archive module, loaded
// with the first such list: its libraries stay out of every start.
class ArchiveReader final : public WordListReader
{
public:
    explicit ArchiveReader(ArchiveFormat format) : m_format(format) {}

    QList<WordSection> read(const QString& path, ImportProgress* progress) override
    {
        const std::unique_ptr<WordListReader> reader(load());
        return reader->read(path, progress);
    }

private:
    WordListReader* load() const
    {
        // Never unloaded: the sounds of a deck read keep the module's code.
        QLibrary module(WordLists::archiveModulePath());
        module.setLoadHints(QLibrary::PreventUnloadHint);
        if (!module.load())
            throw WordListError(WordListError::UnknownFormat, module.errorString());
        const auto create = reinterpret_cast<ArchiveReaderFactory>(
            module.resolve(VERBARIUM_WORDLISTS_MODULE_FACTORY));
        WordListReader* reader = create ? create(int(m_format)) : nullptr;
        if (!reader)
            throw WordListError(WordListError::UnknownFormat,
                                module.fileName() + QLatin1String(" reads no such list: ") +
                                    QLatin1String(VERBARIUM_WORDLISTS_MODULE_FACTORY));
        return reader;
    }

    ArchiveFormat m_format;
};

} // namespace

namespace WordLists {

QString archiveModulePath()
{
    // The command line and the tests have an application object too; the
    // executable's link is the fallback for code that runs before one.
    const QString folder =
        QCoreApplication::instance()
            ? QCoreApplication::applicationDirPath()
            : QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
    return folder + QStringLiteral("/" VERBARIUM_WORDLISTS_MODULE_DIR "/libverbarium-wordlists.so");
}

std::unique_ptr<WordListReader> readerFor(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("csv"))
        return std::make_unique<DelimitedReader>(DelimitedReader::Kind::Csv);
    if (suffix == QLatin1String("tsv"))
        return std::make_unique<DelimitedReader>(DelimitedReader::Kind::Tsv);
    if (suffix == QLatin1String("txt"))
        return std::make_unique<DelimitedReader>(DelimitedReader::Kind::Plain);
    if (suffix == QLatin1String("mdb") || suffix == QLatin1String("accdb"))
        return std::make_unique<ArchiveReader>(ArchiveFormat::Access);
    if (suffix == QLatin1String("kvtml"))
        return std::make_unique<KvtmlReader>();
    if (suffix == QLatin1String("apkg") || suffix == QLatin1String("colpkg"))
        return std::make_unique<ArchiveReader>(ArchiveFormat::Anki);
    return nullptr;
}

bool isWordList(const QString& path)
{
    return readerFor(path) != nullptr;
}

bool sameFile(const QString& a, const QString& b)
{
    return ByteNames::sameFile(QFile::encodeName(a), QFile::encodeName(b));
}

} // namespace WordLists
