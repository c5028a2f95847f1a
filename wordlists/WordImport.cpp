#include "wordlists/WordImport.h"

#include "store/Connection.h"
#include "store/Database.h"
#include "store/EngineError.h"
#include "store/Schema.h"
#include "store/VocabularyRules.h"
#include "store/WordBatch.h"
#include "wordlists/WordListLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

qint64 ImportReport::skippedFor(SkippedWord::Reason reason) const
{
    qint64 count = 0;
    for (const SkippedWord& s : skipped)
        count += s.reason == reason;
    return count;
}

namespace WordImport {
namespace {

SkippedWord::Reason reasonOf(WordAppender::Result result)
{
    switch (result) {
    case WordAppender::Result::TooLong:
        return SkippedWord::TooLong;
    case WordAppender::Result::Duplicate:
        return SkippedWord::Duplicate;
    default:
        return SkippedWord::Empty;
    }
}

QList<WordSection> readList(const QString& listPath, ImportProgress* progress)
{
    std::unique_ptr<WordListReader> reader = WordLists::readerFor(listPath);
    if (!reader)
        throw WordListError(WordListError::UnknownFormat, QFileInfo(listPath).fileName());
    const QFileInfo info(listPath);
    if (info.isDir())
        throw WordListError(WordListError::Folder, QStringLiteral("%1: a folder").arg(listPath));
    // Reading a named pipe would wait for a writer for ever.
    if (info.exists() && !info.isFile())
        throw WordListError(WordListError::NotAFile,
                            QStringLiteral("%1: not a regular file").arg(listPath));
    if (!info.exists())
        throw WordListError(WordListError::CannotOpen,
                            QStringLiteral("%1: no such file").arg(listPath));
    return reader->read(listPath, progress);
}

} // namespace

QString vocabularyName(const QString& listName)
{
    QString name;
    name.reserve(listName.size());
    for (const QChar c : listName) {
        const bool forbidden = c == QLatin1Char('.') || c == QLatin1Char('!') ||
                               c == QLatin1Char('[') || c == QLatin1Char(']') ||
                               c == QLatin1Char('`') || c.category() == QChar::Other_Control;
        name += forbidden ? QLatin1Char(' ') : c;
    }
    name = name.simplified();
    if (name.size() > VocabularyRules::MaxNameLength)
        name = name.left(VocabularyRules::MaxNameLength).trimmed();
    // SQLite keeps these names for itself.
    if (name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
        name.prepend(QLatin1Char('_'));
    if (name.size() > VocabularyRules::MaxNameLength)
        name.truncate(VocabularyRules::MaxNameLength);
    if (name.isEmpty() || name.startsWith(QLatin1String("MSys")))
        return VocabularyRules::General;
    return name;
}

ImportReport write(Database& db, const QList<WordSection>& sections, const QString& vocabulary,
                   ImportProgress* progress)
{
    ImportReport report;
    report.dictionary = db.name();
    Connection& c = db.connection();
    c.requireWritable();
    qint64 total = 0;
    for (const WordSection& s : sections)
        total += s.words.size();
    qint64 done = 0;

    Transaction all(c);
    for (const WordSection& section : sections) {
        const QString wanted = vocabularyName(vocabulary.isEmpty() ? section.name : vocabulary);
        Transaction one(c);
        QString table = Schema::resolveTable(c, wanted);
        if (table.isEmpty()) {
            VocabularyRules::createTable(db, wanted);
            table = wanted;
        }
        if (!report.vocabularies.contains(table))
            report.vocabularies.append(table);
        WordAppender appender(db, table);
        for (const ListedWord& word : section.words) {
            const WordAppender::Result result =
                appender.append(word.original, word.translation, word.pronounce, word.marked);
            if (result == WordAppender::Result::Added)
                ++report.imported;
            else
                report.skipped.append(
                    {reasonOf(result), table, word.original.trimmed().left(100), word.place});
            if (progress && (++done % 1024 == 0 || done == total) &&
                !progress->advance(ImportProgress::Phase::Writing, done, total))
                throw WordListError(WordListError::Cancelled, QString());
        }
        one.commit();
    }
    all.commit();
    return report;
}

QString newDictionaryPath(const QString& listPath, const QString& fallbackFolder)
{
    const QFileInfo list(listPath);
    const QString name = list.completeBaseName() + QStringLiteral(".vdb");
    const QFileInfo folder(list.absolutePath());
    if (folder.isDir() && folder.isWritable())
        return QDir(list.absolutePath()).filePath(name);
    return QDir(fallbackFolder).filePath(name);
}

ImportReport intoNewDictionary(const QString& listPath, const QString& dictionaryPath,
                               const QString& vocabulary, ImportProgress* progress)
{
    // Read first: a list that cannot be read creates nothing.
    const QList<WordSection> sections = readList(listPath, progress);
    if (QFileInfo::exists(dictionaryPath))
        throw EngineError(EngineError::DatabaseExists,
                          QStringLiteral("Database '%1' already exists.").arg(dictionaryPath));
    std::unique_ptr<Database> db = Database::create(dictionaryPath);
    try {
        VocabularyRules::createTable(*db, VocabularyRules::General);
        VocabularyRules::createTable(*db, VocabularyRules::Learned);
        ImportReport report = write(*db, sections, vocabulary, progress);
        db->close();
        return report;
    } catch (...) {
        db->close();
        db.reset();
        // Nothing half-made stays behind.
        if (!QFile::remove(dictionaryPath))
            qCWarning(wordListLog)
                << "the unfinished dictionary" << dictionaryPath << "could not be removed";
        for (const char* suffix : {"-journal", "-wal", "-shm"})
            QFile::remove(dictionaryPath + QLatin1String(suffix));
        throw;
    }
}

ImportReport intoDictionary(const QString& listPath, const QString& dictionaryPath,
                            const QString& vocabulary, ImportProgress* progress)
{
    const QList<WordSection> sections = readList(listPath, progress);
    std::unique_ptr<Database> db = Database::open(dictionaryPath);
    ImportReport report = write(*db, sections, vocabulary, progress);
    db->close();
    return report;
}

} // namespace WordImport
