#include "wordlists/AccessReader.h"
#include "wordlists/AnkiReader.h"
#include "wordlists/DelimitedReader.h"
#include "wordlists/KvtmlReader.h"
#include "wordlists/WordList.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

WordListError::WordListError(Reason reason, QString detail)
    : m_reason(reason), m_detail(std::move(detail)), m_what(m_detail.toUtf8())
{
}

namespace WordLists {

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
        return std::make_unique<AccessReader>();
    if (suffix == QLatin1String("kvtml"))
        return std::make_unique<KvtmlReader>();
    if (suffix == QLatin1String("apkg") || suffix == QLatin1String("colpkg"))
        return std::make_unique<AnkiReader>();
    return nullptr;
}

bool isWordList(const QString& path)
{
    return readerFor(path) != nullptr;
}

bool sameFile(const QString& a, const QString& b)
{
    struct stat first = {};
    struct stat second = {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

} // namespace WordLists
