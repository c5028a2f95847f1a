#include "wordlists/WordImport.h"

#include "core/ByteNames.h"
#include "core/Paths.h"
#include "core/SoundConverter.h"
#include "core/Texts.h"
#include "store/Connection.h"
#include "store/Database.h"
#include "store/EngineError.h"
#include "store/ExclusiveLock.h"
#include "store/Schema.h"
#include "store/VocabularyRules.h"
#include "store/WordBatch.h"
#include "wordlists/WordListLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

qint64 ImportReport::skippedFor(SkippedWord::Reason reason) const
{
    qint64 count = 0;
    for (const SkippedWord& s : skipped)
        count += s.reason == reason;
    return count;
}

namespace ImportReportText {

QStringList counts(const ImportReport& report, const Texts& texts)
{
    QStringList lines{texts.text(TextId::WordsImported).arg(report.imported)};
    const std::pair<SkippedWord::Reason, TextId> reasons[] = {
        {SkippedWord::Duplicate, TextId::SkippedDuplicates},
        {SkippedWord::TooLong, TextId::SkippedTooLong},
        {SkippedWord::Empty, TextId::SkippedEmpty},
        {SkippedWord::HoldsNul, TextId::SkippedNul}};
    for (const auto& [reason, text] : reasons) {
        if (const qint64 n = report.skippedFor(reason))
            lines.append(texts.text(text).arg(n));
    }
    const std::pair<qint64, TextId> sounds[] = {{report.soundsTaken, TextId::SoundsTaken},
                                                {report.soundsNotTaken, TextId::SoundsNotTaken},
                                                {report.soundsKept, TextId::SoundsKept}};
    for (const auto& [count, text] : sounds) {
        if (count)
            lines.append(texts.text(text).arg(count));
    }
    return lines;
}

QString recodedLine(const RecodedWord& word, const Texts& texts)
{
    return texts.text(TextId::RecodedLine)
        .arg(word.place)
        .arg(word.original, texts.text(TextId::NotUtf8Line).arg(word.codePage));
}

TextId reasonOf(SkippedWord::Reason reason)
{
    switch (reason) {
    case SkippedWord::Duplicate:
        return TextId::AlreadyInVocabulary;
    case SkippedWord::TooLong:
        return TextId::TooLong;
    case SkippedWord::HoldsNul:
        return TextId::HoldsNul;
    case SkippedWord::Empty:
        break;
    }
    return TextId::NoOriginalOrTranslation;
}

} // namespace ImportReportText

namespace WordImport {
namespace {

SkippedWord::Reason reasonOf(WordAppender::Result result)
{
    switch (result) {
    case WordAppender::Result::TooLong:
        return SkippedWord::TooLong;
    case WordAppender::Result::Duplicate:
        return SkippedWord::Duplicate;
    case WordAppender::Result::HoldsNul:
        return SkippedWord::HoldsNul;
    default:
        return SkippedWord::Empty;
    }
}

bool holdsWords(const QList<WordSection>& sections)
{
    for (const WordSection& section : sections) {
        for (const ListedWord& word : section.words) {
            if (!word.original.trimmed().isEmpty() && !word.translation.trimmed().isEmpty())
                return true;
        }
    }
    return false;
}

// The list read whole; one that gives no word at all is refused, so that
// nothing is created for it.
QList<WordSection> readList(const QString& listPath, const QString& dictionaryPath,
                            ImportProgress* progress)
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
    if (WordLists::sameFile(listPath, dictionaryPath))
        throw WordListError(WordListError::SameFile, dictionaryPath);
    QList<WordSection> sections = reader->read(listPath, progress);
    if (!holdsWords(sections))
        throw WordListError(WordListError::NoWords, listPath);
    return sections;
}

void removeDictionaryFiles(const QString& path)
{
    if (QFileInfo::exists(path) && !QFile::remove(path))
        qCWarning(wordListLog) << "the unfinished dictionary" << path << "could not be removed";
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

// Where a new dictionary is built before it takes its name: one fixed name
// beside the target, so that what a killed import left is found again.
QString buildingName(const QString& target)
{
    return target + QStringLiteral(".importing");
}

// Holds the building file's lock and clears what an import that was killed
// left there; 3045 while another import is building the same dictionary.
std::shared_ptr<ExclusiveLock> takeOverBuildingName(const QString& building)
{
    const QFileInfo info(building);
    const QString canonical =
        QFileInfo(info.absolutePath()).canonicalFilePath() + QLatin1Char('/') + info.fileName();
    std::shared_ptr<ExclusiveLock> lock = ExclusiveLock::acquire(canonical, true);
    if (QFileInfo::exists(building) || QFileInfo(building).isSymLink()) {
        qCInfo(wordListLog) << "an unfinished import of" << building << "is taken over";
        removeDictionaryFiles(building);
    }
    return lock;
}

// Gives the finished file its name; `replace` says whether a file of that
// name may go. Without it, a file that appeared meanwhile is kept (3204).
void moveIntoPlace(const QString& building, const QString& target, bool replace)
{
    const QByteArray from = QFile::encodeName(building);
    const QByteArray to = QFile::encodeName(target);
    int rc = 0;
    if (replace) {
        rc = std::rename(from.constData(), to.constData());
    } else {
        rc = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
        // File systems without the flag: a hard link fails as well when the
        // name is taken.
        if (rc != 0 && (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)) {
            rc = ::link(from.constData(), to.constData());
            if (rc == 0)
                ::unlink(from.constData());
        }
    }
    if (rc == 0)
        return;
    const int error = errno;
    if (error == EEXIST)
        throw EngineError(EngineError::DatabaseExists,
                          QStringLiteral("Database '%1' already exists.").arg(target));
    throw EngineError(EngineError::NoPermission,
                      QStringLiteral("Cannot create '%1' (%2).")
                          .arg(target, QString::fromLocal8Bit(std::strerror(error))));
}

// A word added with the sound its list carries.
struct PendingSound
{
    QString original;
    std::shared_ptr<const ListedSound> sound;
};

// Converts the sounds into a folder beside the sound folder; moveIn() puts
// them in place once the words are committed. Until then the sound folder
// is untouched, and a failed or cancelled import removes what was converted.
class SoundStaging
{
public:
    explicit SoundStaging(const SoundTarget& target) : m_target(target) {}

    void convert(const QList<PendingSound>& sounds, ImportReport& report, ImportProgress* progress,
                 qint64 done, qint64 total)
    {
        if (sounds.isEmpty() || m_target.folder.isEmpty())
            return;
        if (!m_target.converter) {
            report.soundsNotTaken += sounds.size();
            return;
        }
        QString folder = m_target.folder;
        while (folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        m_staging = std::make_unique<QTemporaryDir>(folder + QStringLiteral(".import-XXXXXX"));
        if (!m_staging->isValid()) {
            qCWarning(wordListLog)
                << "no folder for the sounds beside" << folder << ":" << m_staging->errorString();
            report.soundsNotTaken += sounds.size();
            return;
        }
        QSet<QString> names;
        for (const PendingSound& pending : sounds) {
            QString word = pending.original.trimmed();
            const QString name = Paths::cleanFileName(word) + QStringLiteral(".wav");
            if (QFileInfo::exists(QDir(m_target.folder).filePath(name)) || names.contains(name)) {
                ++report.soundsKept;
            } else if (convertOne(*pending.sound, m_staging->filePath(name))) {
                names.insert(name);
                m_names.append(name);
                ++report.soundsTaken;
            } else {
                ++report.soundsNotTaken;
            }
            if (progress && !progress->advance(ImportProgress::Phase::Writing, ++done, total))
                throw WordListError(WordListError::Cancelled, QString());
        }
    }

    // After the commit: a file that cannot be moved is logged and counted.
    void moveIn(ImportReport& report)
    {
        if (m_names.isEmpty())
            return;
        if (!ByteNames::makeFolder(m_target.folder)) {
            qCWarning(wordListLog)
                << "the sound folder" << m_target.folder << "cannot be made; its sounds stay out";
            report.soundsNotTaken += report.soundsTaken;
            report.soundsTaken = 0;
            return;
        }
        for (const QString& name : std::as_const(m_names)) {
            const QString to = QDir(m_target.folder).filePath(name);
            if (QFileInfo::exists(to) || !QFile::rename(m_staging->filePath(name), to)) {
                qCWarning(wordListLog) << "the sound" << to << "was not put in place";
                --report.soundsTaken;
                ++report.soundsNotTaken;
            }
        }
    }

private:
    bool convertOne(const ListedSound& sound, const QString& wavePath)
    {
        try {
            const QByteArray bytes = sound.read();
            if (m_target.converter->convertToWave(bytes, wavePath))
                return true;
            qCInfo(wordListLog) << "the sound" << sound.name() << "cannot be decoded";
        } catch (const WordListError& e) {
            if (e.reason() == WordListError::Cancelled)
                throw;
            qCInfo(wordListLog) << "the sound" << sound.name() << "is not taken:" << e.detail();
        }
        return false;
    }

    SoundTarget m_target;
    std::unique_ptr<QTemporaryDir> m_staging;
    QStringList m_names;
};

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

namespace {

// Writes and commits the words; their sounds wait in `staging` for the
// caller to move them in once everything else has succeeded.
ImportReport writeWords(Database& db, const QList<WordSection>& sections, const QString& vocabulary,
                        ImportProgress* progress, const SoundTarget& sounds, SoundStaging& staging)
{
    ImportReport report;
    report.dictionary = db.name();
    Connection& c = db.connection();
    c.requireWritable();
    qint64 total = 0;
    for (const WordSection& s : sections) {
        total += s.words.size();
        if (!sounds.folder.isEmpty())
            total += std::count_if(s.words.begin(), s.words.end(),
                                   [](const ListedWord& w) { return w.sound != nullptr; });
    }
    qint64 done = 0;
    QList<PendingSound> pending;

    // One appender per vocabulary: a list of thousands of lessons that meet
    // in a few vocabularies reads each vocabulary's layout once.
    QHash<QString, std::shared_ptr<WordAppender>> appenders;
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
        std::shared_ptr<WordAppender>& found = appenders[table];
        if (!found)
            found = std::make_shared<WordAppender>(db, table);
        WordAppender& appender = *found;
        for (const ListedWord& word : section.words) {
            if (word.codePage)
                report.recoded.append(
                    {table, word.original.trimmed().left(100), word.place, word.codePage});
            const WordAppender::Result result =
                word.oversized
                    ? WordAppender::Result::TooLong
                    : appender.append(word.original, word.translation, word.pronounce, word.marked);
            if (result == WordAppender::Result::Added) {
                ++report.imported;
                if (word.sound)
                    pending.append({word.original, word.sound});
            } else
                report.skipped.append(
                    {reasonOf(result), table, word.original.trimmed().left(100), word.place});
            if (progress && (++done % 1024 == 0 || done == total) &&
                !progress->advance(ImportProgress::Phase::Writing, done, total))
                throw WordListError(WordListError::Cancelled, QString());
        }
        one.commit();
    }
    staging.convert(pending, report, progress, done, total);
    all.commit();
    return report;
}

} // namespace

ImportReport write(Database& db, const QList<WordSection>& sections, const QString& vocabulary,
                   ImportProgress* progress, const SoundTarget& sounds)
{
    SoundStaging staging(sounds);
    ImportReport report = writeWords(db, sections, vocabulary, progress, sounds, staging);
    staging.moveIn(report);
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
                               const QString& vocabulary, ImportProgress* progress,
                               Existing existing, const SoundTarget& sounds)
{
    // Read first: a list that cannot be read creates nothing.
    const QList<WordSection> sections = readList(listPath, dictionaryPath, progress);
    const bool replace = existing == Existing::Replace;
    if (!replace && QFileInfo::exists(dictionaryPath))
        throw EngineError(EngineError::DatabaseExists,
                          QStringLiteral("Database '%1' already exists.").arg(dictionaryPath));
    // Built under another name and renamed when complete: a killed import
    // never leaves a half-made file under the dictionary's name.
    const QString building = buildingName(dictionaryPath);
    const std::shared_ptr<ExclusiveLock> lock = takeOverBuildingName(building);
    std::unique_ptr<Database> db = Database::create(building);
    // The sounds go into the folder only once the dictionary has its name:
    // a failed rename leaves no sounds of a dictionary that was not made.
    SoundStaging staging(sounds);
    try {
        VocabularyRules::createTable(*db, VocabularyRules::General);
        VocabularyRules::createTable(*db, VocabularyRules::Learned);
        ImportReport report = writeWords(*db, sections, vocabulary, progress, sounds, staging);
        db->close();
        moveIntoPlace(building, dictionaryPath, replace);
        staging.moveIn(report);
        report.dictionary = dictionaryPath;
        return report;
    } catch (...) {
        db->close();
        db.reset();
        // Nothing half-made stays behind.
        removeDictionaryFiles(building);
        throw;
    }
}

ImportReport intoDictionary(const QString& listPath, const QString& dictionaryPath,
                            const QString& vocabulary, ImportProgress* progress,
                            const SoundTarget& sounds)
{
    const QList<WordSection> sections = readList(listPath, dictionaryPath, progress);
    std::unique_ptr<Database> db = Database::open(dictionaryPath);
    ImportReport report = write(*db, sections, vocabulary, progress, sounds);
    db->close();
    return report;
}

} // namespace WordImport
