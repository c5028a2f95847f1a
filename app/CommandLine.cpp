#include "app/CommandLine.h"

#include "app/ForeignNames.h"
#include "core/AppSettings.h"
#include "core/ByteNames.h"
#include "core/Paths.h"
#include "core/Texts.h"
#include "platform/SingleInstance.h"
#include "platform/linux/QtSoundConverter.h"
#include "store/AnswerHistory.h"
#include "store/Database.h"
#include "store/EngineError.h"
#include "store/VocabularyRules.h"
#include "store/WordBatch.h"
#include "testing/LearningMemory.h"
#include "testing/VocabularyStatistics.h"
#include "wordlists/WordExport.h"
#include "wordlists/WordImport.h"
#include "wordlists/WordList.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace CommandLine {
namespace {

const char* const Options[] = {"import",     "export",     "list",   "stats", "history",
                               "dictionary", "vocabulary", "output", "help",  "h",
                               "help-all",   "version",    "v",      "?"};
// The options Qt's window system takes for itself (a session manager
// restarts the program with -session), with and without a value.
const char* const WindowOptionsWithValue[] = {
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
    "display",         "geometry",           "title",         "name",
    "style",           "stylesheet",         "qmljsdebugger"};
const char* const WindowFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

bool listed(QByteArrayView name, const auto& names)
{
    for (const char* known : names) {
        if (name == known)
            return true;
    }
    return false;
}

// Edits (insert, delete, change, swap two neighbours) between two names.
qsizetype distance(const QString& a, const QString& b)
{
    QList<QList<qsizetype>> d(a.size() + 1, QList<qsizetype>(b.size() + 1));
    for (qsizetype i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (qsizetype j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (qsizetype i = 1; i <= a.size(); ++i) {
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const qsizetype change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

// The option meant by a mistyped one, when one is close enough.
QString closestOption(const QString& name)
{
    QString best;
    qsizetype bestDistance = 3;
    for (const char* option : Options) {
        const QString known = QLatin1String(option);
        if (known.size() < 4)
            continue;
        const qsizetype d = distance(name.toLower(), known);
        if (d < bestDistance && d < known.size() / 2) {
            best = QStringLiteral("--") + known;
            bestDistance = d;
        }
    }
    return best;
}

// The option as the user wrote it, up to a "=".
QString asWritten(const QStringList& arguments, const QString& name)
{
    for (const QString& argument : arguments.sliced(1)) {
        const QString option = argument.section(QLatin1Char('='), 0, 0);
        if (option.startsWith(QLatin1Char('-')) &&
            QStringView(option).sliced(option.startsWith(QLatin1String("--")) ? 2 : 1) == name)
            return option;
    }
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

void out(const QString& text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stdout);
}

// A text as lines of at most 79 characters, as the help's own lines.
QString wrapped(const QString& text)
{
    QString lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > 79) {
            lines += line + QLatin1Char('\n');
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    return lines + line;
}

void err(const QString& text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stderr);
}

// A line on the terminal that counts up, once a run lasts long enough to
// need it; nothing when standard error is no terminal.
class TerminalProgress : public ImportProgress
{
public:
    explicit TerminalProgress(QString label) : m_label(std::move(label))
    {
        m_terminal = isatty(STDERR_FILENO);
        m_clock.start();
    }
    ~TerminalProgress() override { finish(); }
    // Ends the line before anything else is printed.
    void finish()
    {
        if (m_shown)
            std::fputs("\n", stderr);
        m_shown = false;
        m_percent = -1;
    }
    bool advance(Phase phase, qint64 done, qint64 total) override
    {
        if (!m_terminal || m_clock.elapsed() < 500 || total <= 0)
            return true;
        // Reading counts the first half, writing the second.
        const int percent = int((phase == Phase::Reading ? 0 : 50) + 50 * done / total);
        if (percent == m_percent)
            return true;
        m_shown = true;
        m_percent = percent;
        std::fprintf(stderr, "\r%s %3d%%", qPrintable(m_label), percent);
        std::fflush(stderr);
        return true;
    }

private:
    QString m_label;
    QElapsedTimer m_clock;
    bool m_terminal = false;
    bool m_shown = false;
    int m_percent = -1;
};

class Runner
{
public:
    explicit Runner(const Texts& texts, ForeignNames* names = nullptr)
        : m_texts(texts), m_names(names)
    {
    }

    // Paths as the user gave them, where a name was reached through a link
    // or written under a hidden name.
    QString shown(const QString& text) const { return m_names ? m_names->shownIn(text) : text; }

    int engineFailure(const EngineError& e, const QString& dictionary) const
    {
        if (e.number() == EngineError::FileInUse || e.number() == EngineError::ExclusiveElsewhere)
            err(t(TextId::DictionaryInUse).arg(shown(dictionary)));
        else
            err(shown(e.text()));
        return Failure;
    }

    int listFailure(const WordListError& e, const QString& given) const
    {
        const QString file = shown(given);
        switch (e.reason()) {
        case WordListError::CannotOpen:
            err(t(TextId::ListCannotBeOpened).arg(file));
            break;
        case WordListError::Folder:
            err(t(TextId::ListIsAFolder).arg(file));
            return Failure;
        case WordListError::NotAFile:
            err(t(TextId::ListIsNotAFile).arg(file));
            return Failure;
        case WordListError::NotAWordList:
        case WordListError::UnknownFormat:
            err(t(TextId::NotAWordList).arg(file));
            break;
        case WordListError::TooLarge:
            err(t(TextId::ListTooLarge).arg(file));
            break;
        case WordListError::UnsafeName:
            err(t(TextId::ListNamesOutside).arg(file));
            break;
        case WordListError::Cancelled:
            err(t(TextId::ImportCancelled));
            return Failure;
        case WordListError::NoWords:
            // Read, but nothing to add: the status of an import that added no word.
            err(t(TextId::NoWordsInList).arg(file));
            return NothingImported;
        case WordListError::SameFile:
            err(t(TextId::ListIsTheDictionary).arg(shown(e.detail())));
            return Failure;
        }
        if (!e.detail().isEmpty())
            err(shown(e.detail()));
        return Failure;
    }

    // Moves a file written under a hidden name onto the name the user gave
    // (not valid UTF-8); nothing to do for any other name.
    bool placed(const QString& given, bool replace) const
    {
        if (!m_names || m_names->place(given, replace))
            return true;
        err(t(TextId::CannotWrite).arg(m_names->shown(given)));
        err(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }

    // `namedAs` names the new dictionary when none is given (the list's own
    // path, unless the list is read through a link). `placeAs`: the name
    // (not valid UTF-8) of a new dictionary built at `dictionary`, a hidden
    // name beside it, and moved there once complete.
    int import(const QString& list, const QString& dictionary, const QString& vocabulary,
               const QString& namedAs = QString(), const QString& placeAs = QString()) const
    {
        const QString target = dictionary.isEmpty()
                                   ? WordImport::newDictionaryPath(
                                         namedAs.isEmpty() ? list : namedAs,
                                         QFileInfo(Paths::defaultDatabaseName()).absolutePath())
                                   : dictionary;
        // The user's data folder may not exist before the first start.
        if (dictionary.isEmpty())
            QDir().mkpath(QFileInfo(target).absolutePath());
        ImportReport report;
        TerminalProgress progress(t(TextId::Importing));
        QtSoundConverter converter;
        // A dictionary built under a hidden name has its sounds put beside
        // the name given, through that name's stand-in; a stand-in that
        // cannot be made takes no sounds (they are counted).
        const std::optional<QString> soundFolder = m_names && m_names->isHidden(target)
                                                       ? m_names->soundFolderOf(placeAs)
                                                       : std::optional(Paths::soundFolder(target));
        const SoundTarget sounds{soundFolder.value_or(Paths::soundFolder(target)),
                                 soundFolder ? &converter : nullptr};
        const bool staged = !placeAs.isEmpty();
        try {
            // Only a dictionary named on the command line receives words;
            // the default one beside the list is new or refused (3204). A
            // hidden name is ours: what a killed import left there goes.
            report = !staged && !dictionary.isEmpty() && QFileInfo::exists(target)
                         ? WordImport::intoDictionary(list, target, vocabulary, &progress, sounds)
                         : WordImport::intoNewDictionary(list, target, vocabulary, &progress,
                                                         staged ? WordImport::Existing::Replace
                                                                : WordImport::Existing::Refuse,
                                                         sounds);
            if (staged && !m_names->place(placeAs, false)) {
                const bool taken = errno == EEXIST;
                throw EngineError(
                    taken ? EngineError::DatabaseExists : EngineError::NoPermission,
                    taken ? QStringLiteral("Database '%1' already exists.").arg(target)
                          : QStringLiteral("Cannot create '%1' (%2).")
                                .arg(target, QString::fromLocal8Bit(std::strerror(errno))));
            }
        } catch (const WordListError& e) {
            progress.finish();
            return listFailure(e, list);
        } catch (const EngineError& e) {
            progress.finish();
            engineFailure(e, target);
            err(t(TextId::ImportFailed));
            return Failure;
        }
        progress.finish();
        out(t(TextId::DictionaryReport).arg(shown(report.dictionary)));
        out(t(TextId::VocabulariesReport).arg(report.vocabularies.join(QStringLiteral(", "))));
        out(t(TextId::WordsImported).arg(report.imported));
        const struct
        {
            SkippedWord::Reason reason;
            TextId summary;
            TextId word;
        } reasons[] = {
            {SkippedWord::Duplicate, TextId::SkippedDuplicates, TextId::AlreadyInVocabulary},
            {SkippedWord::TooLong, TextId::SkippedTooLong, TextId::TooLong},
            {SkippedWord::Empty, TextId::SkippedEmpty, TextId::NoOriginalOrTranslation},
            {SkippedWord::HoldsNul, TextId::SkippedNul, TextId::HoldsNul}};
        for (const auto& r : reasons) {
            if (const qint64 n = report.skippedFor(r.reason))
                out(t(r.summary).arg(n));
        }
        const std::pair<qint64, TextId> soundCounts[] = {
            {report.soundsTaken, TextId::SoundsTaken},
            {report.soundsNotTaken, TextId::SoundsNotTaken},
            {report.soundsKept, TextId::SoundsKept}};
        for (const auto& [count, text] : soundCounts) {
            if (count)
                out(t(text).arg(count));
        }
        if (!report.recoded.isEmpty())
            out(t(TextId::RecodedLines).arg(report.recoded.size()));
        for (const RecodedWord& r : report.recoded)
            out(t(TextId::RecodedLine)
                    .arg(r.place)
                    .arg(r.original, t(TextId::NotUtf8Line).arg(r.codePage)));
        for (const SkippedWord& s : report.skipped) {
            TextId word = TextId::NoOriginalOrTranslation;
            for (const auto& r : reasons) {
                if (r.reason == s.reason)
                    word = r.word;
            }
            out(t(TextId::RecodedLine).arg(s.place).arg(s.original, t(word)));
        }
        // Words skipped beside words imported are no failure; no word at all is.
        if (report.imported == 0) {
            err(t(TextId::NothingImported));
            return NothingImported;
        }
        return Success;
    }

    // `placeAs`: the name (not valid UTF-8) that `file`, a hidden name
    // beside it, takes once written.
    int exportTo(const QString& dictionary, const QString& vocabulary, const QString& file,
                 const QString& placeAs = QString()) const
    {
        if (!WordExport::formatFor(file)) {
            err(t(TextId::ExportFormats).arg(shown(file)));
            return Usage;
        }
        try {
            auto db = Database::open(dictionary);
            if (!VocabularyRules::vocabularyNames(*db).contains(vocabulary, Qt::CaseInsensitive)) {
                err(t(TextId::VocabularyNotInDictionary).arg(vocabulary, shown(dictionary)));
                return Failure;
            }
            // The hidden name is another file: compare the name given.
            if (!placeAs.isEmpty() && m_names->sameFile(placeAs, dictionary)) {
                err(t(TextId::ListIsTheDictionary).arg(shown(file)));
                return Failure;
            }
            TerminalProgress progress(shown(file));
            const WordExport::ExportReport report =
                WordExport::write(*db, vocabulary, file, &progress);
            progress.finish();
            if (!placeAs.isEmpty() && !placed(placeAs, true))
                return Failure;
            out(t(TextId::WordsExported).arg(report.words));
            if (report.spacesAtEnds)
                out(t(TextId::SpacesAtEnds).arg(report.spacesAtEnds));
            if (!report.controlsLeftOut.isEmpty())
                out(t(TextId::ControlsLeftOut).arg(report.controlsLeftOut.size()));
            for (const QString& original : report.controlsLeftOut)
                out(t(TextId::WithoutControls).arg(original));
            return Success;
        } catch (const WordListError& e) {
            if (e.reason() == WordListError::SameFile) {
                err(t(TextId::ListIsTheDictionary).arg(shown(file)));
                return Failure;
            }
            err(t(TextId::CannotWrite).arg(shown(file)));
            if (!e.detail().isEmpty())
                err(shown(e.detail()));
            return Failure;
        } catch (const EngineError& e) {
            return engineFailure(e, dictionary);
        }
    }

    int list(const QString& dictionary) const
    {
        try {
            auto db = Database::open(dictionary);
            for (const QString& name : VocabularyRules::vocabularyNames(*db))
                out(name + QLatin1Char('\t') + QString::number(WordBatch::wordCount(*db, name)));
            return Success;
        } catch (const EngineError& e) {
            return engineFailure(e, dictionary);
        }
    }

    // The summary of each vocabulary (or the one named): its words, the
    // words answered, the share of right answers, the words due today.
    // Due words are counted by the desired retention of the user's settings,
    // as the statistics window counts them.
    int stats(const QString& dictionary, const QString& vocabulary, double retention) const
    {
        try {
            auto db = Database::open(dictionary);
            const QStringList names = VocabularyRules::vocabularyNames(*db);
            QStringList listed = names;
            if (!vocabulary.isEmpty()) {
                const qsizetype at = names.indexOf(vocabulary, 0);
                const auto match =
                    std::find_if(names.cbegin(), names.cend(), [&](const QString& n) {
                        return n.compare(vocabulary, Qt::CaseInsensitive) == 0;
                    });
                if (at < 0 && match == names.cend()) {
                    err(t(TextId::VocabularyNotInDictionary).arg(vocabulary, shown(dictionary)));
                    return Failure;
                }
                listed = {at >= 0 ? names[at] : *match};
            }
            const QDateTime now = QDateTime::currentDateTime();
            qint64 skipped = 0;
            for (const QString& name : listed) {
                const VocabularyStatistics s = VocabularyStatistics::compute(
                    *db, name, now.toMSecsSinceEpoch(), now.offsetFromUtc(), retention);
                skipped += s.skipped().total();
                out(name);
                out(QStringLiteral("  ") + t(TextId::WordsCount).arg(s.words()));
                out(QStringLiteral("  ") + t(TextId::WordsAnswered).arg(s.answeredWords()));
                out(QStringLiteral("  ") +
                    t(TextId::RightAnswersRate).arg(qRound(s.rightRate() * 100.0)));
                out(QStringLiteral("  ") + t(TextId::DueToday).arg(s.dueToday()));
            }
            if (skipped > 0)
                err(t(TextId::ForeignRowsSkipped).arg(skipped));
            return Success;
        } catch (const EngineError& e) {
            return engineFailure(e, dictionary);
        }
    }

    // Every answer as a CSV row: vocabulary, the word, the side typed, the
    // result, the time (UTC) and the time taken.
    int history(const QString& dictionary, const QString& vocabulary, const QString& file,
                const QString& placeAs = QString()) const
    {
        try {
            auto db = Database::open(dictionary);
            if (!vocabulary.isEmpty() &&
                !VocabularyRules::vocabularyNames(*db).contains(vocabulary, Qt::CaseInsensitive)) {
                err(t(TextId::VocabularyNotInDictionary).arg(vocabulary, shown(dictionary)));
                return Failure;
            }
            if (!placeAs.isEmpty() && m_names->sameFile(placeAs, dictionary)) {
                err(t(TextId::ListIsTheDictionary).arg(shown(file)));
                return Failure;
            }
            QSaveFile csv(file);
            if (!csv.open(QIODevice::WriteOnly)) {
                err(t(TextId::CannotWrite).arg(shown(file)));
                return Failure;
            }
            const auto field = [](const QString& text) -> QString {
                if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
                    !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
                    return text;
                QString quoted = text;
                quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
                return QLatin1Char('"') + quoted + QLatin1Char('"');
            };
            csv.write("vocabulary,original,side,result,answered_at,duration_ms\r\n");
            qint64 answers = 0;
            const SkippedAnswers skipped = AnswerHistory(*db).readAnswers(
                vocabulary, QDateTime::currentMSecsSinceEpoch(), true,
                [&](const Answer& a, const QString& original) {
                    const QString row =
                        field(a.vocabulary) + QLatin1Char(',') + field(original) +
                        QLatin1Char(',') + AnswerHistory::sideName(a.side) + QLatin1Char(',') +
                        AnswerHistory::resultName(a.result) + QLatin1Char(',') +
                        QDateTime::fromMSecsSinceEpoch(a.answeredAt, Qt::UTC)
                            .toString(Qt::ISODateWithMs) +
                        QLatin1Char(',') + QString::number(a.durationMs) + QLatin1String("\r\n");
                    csv.write(row.toUtf8());
                    ++answers;
                });
            if (!csv.commit()) {
                err(t(TextId::CannotWrite).arg(shown(file)));
                return Failure;
            }
            if (!placeAs.isEmpty() && !placed(placeAs, true))
                return Failure;
            if (skipped.total() > 0)
                err(t(TextId::ForeignRowsSkipped).arg(skipped.total()));
            out(t(TextId::AnswersWritten).arg(answers));
            return Success;
        } catch (const EngineError& e) {
            return engineFailure(e, dictionary);
        }
    }

    QString t(TextId id) const { return m_texts.text(id); }

private:
    const Texts& m_texts;
    ForeignNames* m_names;
};

} // namespace

Request requestOf(int argc, char** argv)
{
    bool terminal = false;
    bool optionsEnded = false;
    QList<QByteArray> files;
    for (int i = 1; i < argc; ++i) {
        QByteArrayView arg(argv[i]);
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || arg.size() < 2 || !arg.startsWith('-')) {
            files.append(arg.toByteArray());
            continue;
        }
        QByteArrayView name = arg.sliced(arg.startsWith("--") ? 2 : 1);
        const qsizetype equals = name.indexOf('=');
        if (equals >= 0)
            name = name.first(equals);
        if (listed(name, WindowOptionsWithValue)) {
            if (equals < 0)
                ++i;
        } else if (!listed(name, WindowFlags)) {
            // Ours, or unknown: the terminal side reports what is wrong.
            terminal = true;
        }
    }
    Request request;
    if (terminal || files.size() > 1) {
        request.kind = Request::Terminal;
    } else if (files.size() == 1) {
        request.kind = Request::OpenFile;
        // A name Qt cannot hold is reached through its stand-in, made
        // before the file is opened.
        if (ByteNames::representable(files.first())) {
            request.file = QFileInfo(QFile::decodeName(files.first())).absoluteFilePath();
            request.bytes = QFile::encodeName(request.file);
        } else {
            request.bytes = ByteNames::absolute(files.first());
        }
    }
    return request;
}

namespace {

void nameTheApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Verbarium"));
    QCoreApplication::setApplicationName(QStringLiteral("verbarium"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VERBARIUM_VERSION));
}

// The settings that choose the language of the texts (a Texts reads them
// at every look-up: keep them alive beside it).
SettingsRecord settingsForTexts()
{
    const SettingsStore store;
    return store.readAtStartup(Paths::defaultDatabaseName()).settings;
}

} // namespace

namespace {

// The options of the terminal side, described in the interface language.
struct CommandOptions
{
    explicit CommandOptions(const Runner& runner)
        : import(QStringLiteral("import"), runner.t(TextId::ImportOption), QStringLiteral("FILE")),
          dictionary(QStringLiteral("dictionary"), runner.t(TextId::DictionaryOption),
                     QStringLiteral("DICT")),
          vocabulary(QStringLiteral("vocabulary"), runner.t(TextId::VocabularyOption),
                     QStringLiteral("NAME")),
          exportFrom(QStringLiteral("export"), runner.t(TextId::ExportOption),
                     QStringLiteral("DICT")),
          output(QStringLiteral("output"), runner.t(TextId::OutputOption), QStringLiteral("FILE")),
          list(QStringLiteral("list"), runner.t(TextId::ListOption), QStringLiteral("DICT")),
          stats(QStringLiteral("stats"), runner.t(TextId::StatsOption), QStringLiteral("DICT")),
          history(QStringLiteral("history"), runner.t(TextId::HistoryOption),
                  QStringLiteral("DICT"))
    {
    }

    // In the order of the help text: the description, help, version, these
    // options and FILE.
    void addTo(QCommandLineParser& parser, const Runner& runner) const
    {
        parser.setApplicationDescription(runner.t(TextId::CommandLineSummary));
        parser.addHelpOption();
        parser.addVersionOption();
        parser.addOptions(
            {import, dictionary, vocabulary, exportFrom, output, list, stats, history});
        parser.addPositionalArgument(QStringLiteral("FILE"), runner.t(TextId::FileArgument),
                                     QStringLiteral("[FILE]"));
    }

    const QCommandLineOption import;
    const QCommandLineOption dictionary;
    const QCommandLineOption vocabulary;
    const QCommandLineOption exportFrom;
    const QCommandLineOption output;
    const QCommandLineOption list;
    const QCommandLineOption stats;
    const QCommandLineOption history;
};

// Parses the arguments; the status when that already answers them: an
// unknown option or a missing value, the help or the version.
std::optional<int> parseOrAnswer(QCommandLineParser& parser, const QStringList& arguments,
                                 const Runner& runner)
{
    if (!parser.parse(arguments)) {
        if (const QStringList unknown = parser.unknownOptionNames(); !unknown.isEmpty()) {
            err(runner.t(TextId::UnknownOption).arg(asWritten(arguments, unknown.first())));
            if (const QString meant = closestOption(unknown.first()); !meant.isEmpty())
                err(runner.t(TextId::DidYouMean).arg(meant));
        } else {
            err(parser.errorText());
        }
        err(runner.t(TextId::Usage));
        return Usage;
    }
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        out(parser.helpText() + QLatin1Char('\n') + wrapped(runner.t(TextId::ExitStatuses)));
        return Success;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        out(QCoreApplication::applicationName() + QLatin1Char(' ') +
            QCoreApplication::applicationVersion());
        return Success;
    }
    return std::nullopt;
}

// The status of arguments that name no single command with what it needs.
std::optional<int> refusedCombination(const QCommandLineParser& parser, const CommandOptions& o,
                                      const Runner& runner)
{
    const int actions = parser.isSet(o.import) + parser.isSet(o.exportFrom) + parser.isSet(o.list) +
                        parser.isSet(o.stats) + parser.isSet(o.history);
    const bool exportReady =
        !parser.isSet(o.exportFrom) || (parser.isSet(o.vocabulary) && parser.isSet(o.output));
    const bool historyReady = !parser.isSet(o.history) || parser.isSet(o.output);
    const bool importOnly = parser.isSet(o.import) || !parser.isSet(o.dictionary);
    const bool outputOnly =
        parser.isSet(o.exportFrom) || parser.isSet(o.history) || !parser.isSet(o.output);
    const bool vocabularyFits = !parser.isSet(o.list) || !parser.isSet(o.vocabulary);
    if (actions == 0 && parser.positionalArguments().size() > 1) {
        err(runner.t(TextId::OneFileAtATime));
        err(runner.t(TextId::Usage));
        return Usage;
    }
    if (actions != 1 || !exportReady || !historyReady || !importOnly || !outputOnly ||
        !vocabularyFits || !parser.positionalArguments().isEmpty()) {
        err(runner.t(TextId::OneCommandOnly));
        err(runner.t(TextId::Usage));
        return Usage;
    }
    return std::nullopt;
}

// Every other name that is not valid UTF-8 is used as given: a file to read
// through a link, a file to write under a hidden name beside it.
std::optional<QString> readablePath(ForeignNames& names, const Runner& runner, const QString& value)
{
    const std::optional<QString> path = names.forReading(value);
    if (!path)
        err(runner.t(TextId::CannotLink).arg(names.shown(value), ByteNames::standInFolder()));
    return path;
}

std::optional<QString> writablePath(ForeignNames& names, const Runner& runner, const QString& value)
{
    const std::optional<QString> path = names.forWriting(value);
    if (!path)
        err(runner.t(TextId::FolderNameNotUtf8).arg(names.shown(value)));
    return path;
}

int importCommand(const QCommandLineParser& parser, const CommandOptions& o, ForeignNames& names,
                  const Runner& runner)
{
    const QString given = parser.value(o.import);
    const std::optional<QString> readable = names.forReading(given);
    if (!readable) {
        err(runner.t(TextId::ListCannotBeOpened).arg(names.shown(given)));
        return Failure;
    }
    const std::optional<QString> namedAs = names.forNaming(given);
    if (!namedAs && !parser.isSet(o.dictionary)) {
        err(runner.t(TextId::ListNameNotUtf8).arg(names.shown(given)));
        return Usage;
    }
    // A dictionary so named receives the words where it is, or is built
    // beside its name and moved there.
    QString target = parser.value(o.dictionary);
    QString placeAs;
    if (names.isForeign(target)) {
        placeAs = names.exists(target) ? QString() : target;
        const std::optional<QString> path = placeAs.isEmpty() ? readablePath(names, runner, target)
                                                              : writablePath(names, runner, target);
        if (!path)
            return Failure;
        target = *path;
    }
    return runner.import(*readable, target, names.shown(parser.value(o.vocabulary)),
                         namedAs.value_or(QString()), placeAs);
}

// --export, --stats, --history or --list on the dictionary it names.
int dictionaryCommand(const QCommandLineParser& parser, const CommandOptions& o,
                      ForeignNames& names, const Runner& runner, double retention)
{
    const QCommandLineOption& action = parser.isSet(o.exportFrom) ? o.exportFrom
                                       : parser.isSet(o.stats)    ? o.stats
                                       : parser.isSet(o.history)  ? o.history
                                                                  : o.list;
    const std::optional<QString> dictionaryPath = readablePath(names, runner, parser.value(action));
    if (!dictionaryPath)
        return Failure;
    QString file = parser.value(o.output);
    const QString placeAs = names.isForeign(file) ? file : QString();
    if (!placeAs.isEmpty()) {
        const std::optional<QString> path = writablePath(names, runner, file);
        if (!path)
            return Failure;
        file = *path;
    }
    if (parser.isSet(o.exportFrom))
        return runner.exportTo(*dictionaryPath, parser.value(o.vocabulary), file, placeAs);
    if (parser.isSet(o.stats))
        return runner.stats(*dictionaryPath, parser.value(o.vocabulary), retention);
    if (parser.isSet(o.history))
        return runner.history(*dictionaryPath, parser.value(o.vocabulary), file, placeAs);
    return runner.list(*dictionaryPath);
}

} // namespace

int run(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    nameTheApplication();
    const SettingsRecord settings = settingsForTexts();
    const Texts texts(settings.Language);
    ForeignNames names;
    const Runner runner(texts, &names);

    QCommandLineParser parser;
    const CommandOptions options(runner);
    options.addTo(parser, runner);
    if (const std::optional<int> answered =
            parseOrAnswer(parser, names.arguments(argc, argv), runner))
        return *answered;
    if (const std::optional<int> refused = refusedCombination(parser, options, runner))
        return *refused;
    if (parser.isSet(options.import))
        return importCommand(parser, options, names, runner);
    return dictionaryCommand(parser, options, names, runner, settings.DesiredRetention / 100.0);
}

} // namespace CommandLine

namespace CommandLine {

std::optional<int> beforeOpening(int argc, char** argv, Request& request, SingleInstance& instance,
                                 bool displayAvailable)
{
    QCoreApplication app(argc, argv);
    nameTheApplication();
    const SettingsRecord settings = settingsForTexts();
    const Texts texts(settings.Language);
    const Runner runner(texts);
    struct stat found = {};
    if (::stat(request.bytes.constData(), &found) != 0) {
        err(runner.t(TextId::FileNotFound).arg(ByteNames::shown(request.bytes)));
        return Failure;
    }
    if (request.file.isEmpty()) {
        const std::optional<QString> standIn = ByteNames::reach(request.bytes);
        if (!standIn) {
            err(runner.t(TextId::CannotLink)
                    .arg(ByteNames::shown(request.bytes), ByteNames::standInFolder()));
            return Failure;
        }
        request.file = *standIn;
    }
    const QString& file = request.file;
    if (!instance.tryAcquire()) {
        if (instance.handOver(file))
            return Success;
        err(runner.t(TextId::FileNotTaken).arg(file));
        return Failure;
    }
    if (displayAvailable)
        return std::nullopt;
    if (WordLists::isWordList(file)) {
        // The new dictionary is named after the list itself, not its stand-in.
        const std::optional<QString> namedAs = ByteNames::namingPath(request.bytes);
        if (!namedAs) {
            err(runner.t(TextId::ListNameNotUtf8).arg(ByteNames::shown(request.bytes)));
            return Usage;
        }
        return runner.import(file, QString(), QString(), *namedAs);
    }
    err(runner.t(TextId::NoDisplay));
    return Failure;
}

int withoutDisplay(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    nameTheApplication();
    const SettingsRecord settings = settingsForTexts();
    const Texts texts(settings.Language);
    err(texts.text(TextId::NoDisplay));
    return Failure;
}

} // namespace CommandLine
