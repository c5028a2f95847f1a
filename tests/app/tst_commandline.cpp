// The terminal side run as the built program: exit statuses, messages on
// standard error, no window and no single-instance lock, a dictionary in use
// refused at once, and export -> import round trips; a file named alone
// without a display or handed to a running copy; unknown options.
#include "core/ByteNames.h"
#include "core/Texts.h"
#include "platform/linux/LockFileSingleInstance.h"
#include "store/AnswerHistory.h"
#include "store/Connection.h"
#include "store/Database.h"
#include "store/VocabularyRules.h"
#include "testing/LearningMemory.h"
#include "testing/VocabularyStatistics.h"
#include "tests/support/DictionaryBuilder.h"
#include "tests/support/ScratchFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

using VocabularyRules::General;

namespace {

// What one run of the program left: its exit status and both output streams as UTF-8 text.
struct Run
{
    // Stays -1 when the run timed out and is -2 when the program did not exit normally, so neither
    // can match an expected status.
    int status = -1;
    QString out;
    QString err;
};

// Returns text `id` in language 1000, which the expectations below compare against the program's
// own output. qFatal ends the whole test run.
QString english(int id)
{
    const QString text = Texts::textIn(1000, id);
    // An empty text would be found in every output.
    if (text.isEmpty())
        qFatal("text %d is missing", id);
    return text;
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private:
    // All files the tests make go into this one scratch folder, created from ScratchFolder's
    // template.
    QTemporaryDir m_dir{ScratchFolder::pathTemplate()};
    // Shared counter behind nextPath, so every test gets file names of its own within the shared
    // folder.
    int m_files = 0;

    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString nextPath(const QString& suffix)
    {
        // The third call with ".vdb" gives "c3.vdb" inside the scratch folder.
        return path(QStringLiteral("c%1%2").arg(++m_files).arg(suffix));
    }
    QString writeFile(const QString& suffix, const QByteArray& bytes)
    {
        const QString p = nextPath(suffix);
        QFile file(p);
        // A short write aborts as well, so no test runs against a truncated file.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(p));
        return p;
    }

    // Points the XDG folders into the scratch folder, so the program's settings, data, cache and
    // runtime files never touch the caller's.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", path("config"));
        env.insert("XDG_DATA_HOME", path("data"));
        env.insert("XDG_CACHE_HOME", path("cache"));
        env.insert("XDG_RUNTIME_DIR", m_dir.path());
        // A window would need a platform plugin: there is none to be had.
        env.insert("QT_QPA_PLATFORM", "none-such");
        // With DISPLAY and WAYLAND_DISPLAY removed and a platform that cannot load, the program
        // takes its path for running without a display.
        env.remove("DISPLAY");
        // Without a settings file the system's language decides.
        env.insert("LC_ALL", "C");
        env.insert("LANG", "C");
        env.remove("LANGUAGE");
        env.remove("WAYLAND_DISPLAY");
        return env;
    }

    // Starts the built program, its path given by VERBARIUM_BINARY, in the test environment and
    // collects what it left.
    Run run(const QStringList& arguments)
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(QStringLiteral(VERBARIUM_BINARY), arguments);
        // Waits up to 60 s. On timeout the process is killed and a default Run (status -1) is
        // returned, with a warning that names the arguments.
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            qWarning("the program did not end: %s", qPrintable(arguments.join(' ')));
            return {};
        }
        Run r;
        r.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
        r.out = QString::fromUtf8(process.readAllStandardOutput());
        r.err = QString::fromUtf8(process.readAllStandardError());
        return r;
    }

private slots:
    // Registers the scratch folder with ScratchFolder before any test runs.
    void initTestCase() { ScratchFolder::use(m_dir); }

    void helpAndVersion()
    {
        const Run help = run({"--help"});
        QCOMPARE(help.status, 0);
        // Each terminal option has to appear somewhere in the help text.
        for (const char* option : {"--import", "--dictionary", "--vocabulary", "--export",
                                   "--output", "--list", "--stats", "--history", "--version"})
            QVERIFY2(help.out.contains(QLatin1String(option)), option);
        // The help wraps long lines: its first words in the interface language.
        QVERIFY(help.out.contains(english(316).section(' ', 0, 3)));
        QVERIFY(help.out.contains(english(315).section(' ', 0, 3)));
        // The exit statuses close the help.
        QVERIFY2(help.out.simplified().endsWith(english(452).simplified()), qPrintable(help.out));
        const Run version = run({"--version"});
        QCOMPARE(version.status, 0);
        // After trimming the final newline, --version prints exactly the program name and
        // VERBARIUM_VERSION.
        QCOMPARE(version.out.trimmed(), QStringLiteral("verbarium " VERBARIUM_VERSION));
    }

    // The usage line printed with every usage error names each option the
    // help lists (but the help's own variants).
    void theUsageLineNamesEveryOption()
    {
        const Run help = run({"--help"});
        const QString usage = english(427);
        QStringList options;
        for (const QString& line : help.out.split('\n')) {
            // "  -h, --help   Displays ...": the names before the description.
            for (QString name : line.split(' ', Qt::SkipEmptyParts)) {
                // Stops at the first word that is not an option, so words of the description are
                // never taken as names.
                if (!name.startsWith('-'))
                    break;
                if (name.endsWith(','))
                    name.chop(1);
                // Keeps only long names. Short ones such as "-h" are not checked against the usage
                // line.
                if (name.startsWith("--") && name != "--help-all")
                    options.append(name);
            }
        }
        // Requires at least ten names, so a help text whose layout no longer parses cannot pass
        // vacuously.
        QVERIFY2(options.size() >= 10, qPrintable(help.out));
        for (const QString& option : std::as_const(options))
            QVERIFY2(usage.contains(option + ' ') || usage.endsWith(option), qPrintable(option));
    }

    // Each row is a combination the parser rejects as a usage error.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("dictionary alone") << QStringList{"--dictionary", "x.vdb"};
        QTest::newRow("import and list") << QStringList{"--import", "a.csv", "--list", "b.vdb"};
        QTest::newRow("export without output")
            << QStringList{"--export", "x.vdb", "--vocabulary", "General"};
        QTest::newRow("export without vocabulary")
            << QStringList{"--export", "x.vdb", "--output", "x.csv"};
        QTest::newRow("output with list") << QStringList{"--list", "x.vdb", "--output", "y.csv"};
        QTest::newRow("vocabulary with list")
            << QStringList{"--list", "x.vdb", "--vocabulary", "General"};
        QTest::newRow("unknown option") << QStringList{"--list", "x.vdb", "--bogus"};
        QTest::newRow("missing value") << QStringList{"--list"};
        QTest::newRow("stray argument") << QStringList{"--list", "x.vdb", "more"};
        QTest::newRow("history without output") << QStringList{"--history", "x.vdb"};
        QTest::newRow("stats and history")
            << QStringList{"--stats", "x.vdb", "--history", "x.vdb", "--output", "y.csv"};
        QTest::newRow("output with stats") << QStringList{"--stats", "x.vdb", "--output", "y.csv"};
    }
    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        const Run r = run(arguments);
        // Status 2 marks usage errors.
        QCOMPARE(r.status, 2);
        // Each with the usage line; options that do not fit together also
        // with the rule they break.
        QVERIFY2(r.err.contains(english(427)), qPrintable(r.err));
        const QString tag = QLatin1String(QTest::currentDataTag());
        // An unknown option or a missing value breaks no rule between options, so only the other
        // rows expect text 322 as well.
        if (tag != QLatin1String("unknown option") && tag != QLatin1String("missing value"))
            QVERIFY2(r.err.contains(english(322)), qPrintable(r.err));
        // Usage errors write nothing to standard output.
        QVERIFY(r.out.isEmpty());
    }

    // An unknown option, alone, beside a file or beside the terminal's
    // options, is named with the usage line; a typo gets the option meant.
    // None starts the tray program.
    void unknownOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("meant");
        // `named` is the option the message has to name; `meant` is the suggested option, or empty
        // when none should be given.
        QTest::newRow("typo") << QStringList{"--improt", "w.csv"} << "--improt"
                              << "--import";
        QTest::newRow("alone") << QStringList{"--bogus"} << "--bogus" << QString();
        // The value after "=" is cut off: only "--lsit" is named.
        QTest::newRow("with a value") << QStringList{"--lsit=x.vdb"} << "--lsit"
                                      << "--list";
        QTest::newRow("short") << QStringList{"-x"} << "-x" << QString();
        QTest::newRow("beside a file")
            << QStringList{"w.csv", "--dictionry", "d.vdb"} << "--dictionry"
            << "--dictionary";
    }
    void unknownOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, named);
        QFETCH(QString, meant);
        const Run r = run(arguments);
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(english(425).arg(named)), qPrintable(r.err));
        QVERIFY2(r.err.contains(english(427)), qPrintable(r.err));
        // The part of text 426 before its first double quote. When no suggestion is expected, this
        // part must not appear at all.
        const QString suggestion = english(426).section('"', 0, 0);
        if (meant.isEmpty())
            QVERIFY2(!r.err.contains(suggestion), qPrintable(r.err));
        else
            QVERIFY2(r.err.contains(english(426).arg(meant)), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
    }

    // No display: the tray program and a dictionary to open end with a
    // message, a word list is imported as --import does; nothing aborts.
    void withoutADisplay()
    {
        const QString vdb = nextPath(".vdb");
        DictionaryBuilder(vdb).word(General, "a", "b");
        // No arguments, Qt's own style option, or one dictionary: each ends with status 1 and text
        // 430.
        for (const QStringList& arguments :
             {QStringList{}, QStringList{"-style", "fusion"}, QStringList{vdb}}) {
            const Run r = run(arguments);
            QCOMPARE(r.status, 1);
            QVERIFY2(r.err.contains(english(430)), qPrintable(r.err));
        }
        // A missing dictionary is named in the message.
        Run r = run({path("missing.vdb")});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(english(429).arg(path("missing.vdb"))), qPrintable(r.err));
        // Two files at once are a usage error, status 2.
        r = run({vdb, vdb});
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(english(432)), qPrintable(r.err));

        // A word list named alone is imported into a dictionary beside it: chopped(4) drops
        // ".csv", so "c5.csv" gives "c5.vdb".
        const QString list = writeFile(".csv", "tree,Baum\n");
        r = run({list});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains(english(305).arg(1)), qPrintable(r.out + r.err));
        auto db = Database::open(list.chopped(4) + ".vdb");
        QCOMPARE(DictionaryBuilder::pairs(*db, General), QStringList{"tree=Baum"});
    }

    // A running copy is handed the file (as an absolute path) and opens it;
    // one that takes no files leaves a clear refusal.
    void aFileGoesToTheRunningCopy()
    {
        const QString vdb = nextPath(".vdb");
        DictionaryBuilder(vdb).word(General, "a", "b");
        // Runs in the scratch folder, so the bare file name given to it resolves there; the
        // running copy must still receive the absolute path.
        QProcess later;
        later.setProcessEnvironment(environment());
        later.setWorkingDirectory(m_dir.path());
        {
            // Holds the lock but never accepts hand-overs, so the program has to give up with
            // status 1 and text 431. The scope releases the lock before `running` takes it.
            LockFileSingleInstance deaf;
            QVERIFY(deaf.tryAcquire());
            const Run r = run({vdb});
            QCOMPARE(r.status, 1);
            QVERIFY2(r.err.contains(english(431).arg(vdb)), qPrintable(r.err));
        }
        LockFileSingleInstance running;
        QVERIFY(running.tryAcquire());
        QStringList opened;
        // Collects every file handed over. The QTRY macros below spin the event loop, which lets
        // the hand-over arrive.
        running.acceptHandOvers([&opened](const QString& file) { opened.append(file); });
        later.start(QStringLiteral(VERBARIUM_BINARY), {QFileInfo(vdb).fileName()});
        QTRY_COMPARE_WITH_TIMEOUT(opened, QStringList{vdb}, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(later.state(), QProcess::NotRunning, 20000);
        QVERIFY2(later.exitStatus() == QProcess::NormalExit && later.exitCode() == 0,
                 later.readAllStandardError().constData());
    }

    void messagesInTheSettingsLanguage()
    {
        // The settings file lives under the XDG_CONFIG_HOME set by environment().
        const QString conf = path("config/Verbarium/Verbarium.conf");
        QDir().mkpath(QFileInfo(conf).absolutePath());
        QFile file(conf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Settings]\nLanguage=2000\n");
        file.close();
        // A usage error needs no dictionary, so only the language of the message is tested.
        const Run r = run({"--list", path("none.vdb"), "--output", "x.csv"});
        // Removed at once, so the tests after this one fall back to the C locale.
        QFile::remove(conf);
        QCOMPARE(r.status, 2);
        const QString german = Texts::textIn(2000, 322);
        // The German text must exist and differ from the English one; otherwise finding it would
        // prove nothing.
        QVERIFY(!german.isEmpty() && german != english(322));
        QVERIFY2(r.err.contains(german), qPrintable(r.err));
    }

    void failures()
    {
        const QString vdb = nextPath(".vdb");
        DictionaryBuilder(vdb).word(General, "a", "b");

        Run r = run({"--import", path("missing.csv")});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(english(309).arg(path("missing.csv"))), qPrintable(r.err));

        // The explicit size keeps the embedded zero bytes. The list is refused as not being text,
        // with text 310.
        const QString binary = writeFile(".csv", QByteArray("\0\1\2\3binary", 10));
        r = run({"--import", binary, "--dictionary", vdb});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(english(310).arg(binary)), qPrintable(r.err));

        // A ".doc" word list is refused with status 1.
        r = run({"--import", writeFile(".doc", "a,b\n")});
        QCOMPARE(r.status, 1);

        r = run({"--list", path("none.vdb")});
        QCOMPARE(r.status, 1);
        // A dictionary that does not exist is reported with a numbered error message.
        QVERIFY2(r.err.startsWith("3024 - "), qPrintable(r.err));

        // An ".xls" output is a usage error (status 2), reported before any work is done.
        r = run({"--export", vdb, "--vocabulary", General, "--output", path("x.xls")});
        QCOMPARE(r.status, 2);
        QVERIFY(r.err.contains(english(325).arg(path("x.xls"))));

        // An unknown vocabulary fails with status 1 and leaves no output file behind.
        r = run({"--export", vdb, "--vocabulary", "Missing", "--output", path("x.csv")});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains(english(324).arg("Missing", vdb)));
        QVERIFY(!QFile::exists(path("x.csv")));

        // An output folder that does not exist fails with status 1, and text 314 names the path.
        r = run({"--export", vdb, "--vocabulary", General, "--output", path("no/where.csv")});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains(english(314).arg(path("no/where.csv"))));
    }

    void neverOverwritesTheDictionaryBesideTheList()
    {
        const QString list = writeFile(".csv", "a,b\n");
        const QString beside = list.chopped(4) + ".vdb";
        // The first import creates the dictionary beside the list (text 331) and imports one word.
        Run r = run({"--import", list});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.contains(english(331).arg(beside)));
        QVERIFY(r.out.contains(english(305).arg(1)));
        {
            auto db = Database::open(beside);
            DictionaryBuilder::addWord(*db, General, "own", "word");
        }
        // A second import of the same list meets an existing dictionary and is refused with status
        // 1; the pairs checked below show it was neither replaced nor added to.
        r = run({"--import", list});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("3204"), qPrintable(r.err));
        QVERIFY(r.err.contains(english(313)));
        auto db = Database::open(beside);
        QCOMPARE(DictionaryBuilder::pairs(*db, General), (QStringList{"a=b", "own=word"}));
    }

    void anExportNeverReplacesItsDictionary()
    {
        const QString vdb = nextPath(".vdb");
        DictionaryBuilder(vdb).word(General, "keep", "me");
        const QString link = nextPath(".csv");
        // The output is a symbolic link to the dictionary itself.
        QVERIFY(QFile::link(vdb, link));
        const Run r = run({"--export", vdb, "--vocabulary", General, "--output", link});
        QCOMPARE(r.status, 1);
        // Refused with text 401 before anything is written; the dictionary keeps its single word.
        QVERIFY2(r.err.contains(english(401).arg(link)), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        auto db = Database::open(vdb);
        QCOMPARE(DictionaryBuilder::pairs(*db, General), QStringList{"keep=me"});
    }

    void aListWithoutWordsCreatesNothing()
    {
        // A blank line, a line of spaces and a line without a separator: no word at all.
        const QString list = writeFile(".csv", "\n  \nno separator here\n");
        const QString beside = list.chopped(4) + ".vdb";
        Run r = run({"--import", list});
        // Nothing imported, as when every word is skipped.
        QCOMPARE(r.status, 3);
        QVERIFY2(r.err.contains(english(400).arg(list)), qPrintable(r.err));
        // A failed import leaves no dictionary beside the list.
        QVERIFY(!QFileInfo::exists(beside));
        QFile file(list);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The list now holds one good word. Importing it succeeds, so the failed run left nothing
        // behind that blocks this one.
        file.write("now,a word\n");
        file.close();
        r = run({"--import", list});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.contains(english(305).arg(1)));
    }

    void aKilledImportDoesNotBlockTheNext()
    {
        QByteArray csv;
        // 400000 lines make the import long enough to be killed while it writes.
        for (int i = 0; i < 400000; ++i)
            csv += "word" + QByteArray::number(i) + ",translation\n";
        const QString list = writeFile(".csv", csv);
        const QString beside = list.chopped(4) + ".vdb";
        QProcess process;
        // Only the config and data folders are redirected here; what is checked is the file
        // written beside the list.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", path("config"));
        env.insert("XDG_DATA_HOME", path("data"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(VERBARIUM_BINARY), {"--import", list});
        QVERIFY(process.waitForStarted());
        // Killed while it writes: the building file is there.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(beside + ".importing").size() > 0, 60000);
        // Killed once the ".importing" file has data. The final dictionary must not exist yet.
        process.kill();
        process.waitForFinished();
        QVERIFY(!QFileInfo::exists(beside));
        const Run r = run({"--import", list});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains(english(305).arg(400000)), qPrintable(r.out + r.err));
        // Afterwards only the finished dictionary remains beside the list: no ".importing" file
        // and no other leftover, hidden files included.
        QDir dir(m_dir.path());
        QCOMPARE(dir.entryList({QFileInfo(beside).fileName() + "*"}, QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(beside).fileName()});
    }

    void aDictionaryInUseIsRefusedAtOnce()
    {
        const QString vdb = nextPath(".vdb");
        // The builder stays alive for the whole test, so the dictionary is held open throughout.
        DictionaryBuilder builder(vdb);
        const QString list = writeFile(".csv", "a,b\n");
        // The builder keeps the dictionary open, as the running program does.
        for (const QStringList& arguments :
             {QStringList{"--list", vdb}, QStringList{"--import", list, "--dictionary", vdb},
              QStringList{"--export", vdb, "--vocabulary", General, "--output", path("u.csv")}}) {
            const Run r = run(arguments);
            QCOMPARE(r.status, 1);
            // Listing, importing and exporting each fail at once with status 1 and text 311.
            QVERIFY2(r.err.contains(english(311).arg(vdb)), qPrintable(r.err));
        }
        // The refused import added nothing.
        QCOMPARE(DictionaryBuilder::pairs(builder.database(), General), QStringList{});
    }

    void runsBesideARunningCopy()
    {
        // A running copy holds the single-instance lock; the terminal side
        // neither waits for it nor takes it.
        LockFileSingleInstance running;
        QVERIFY(running.tryAcquire());
        const QString vdb = nextPath(".vdb");
        DictionaryBuilder(vdb).word(General, "a", "b");
        const Run r = run({"--list", vdb});
        QCOMPARE(r.status, 0);
        // The listing is exact: each vocabulary's name, a tab and its word count. The new
        // dictionary has General with 1 word and Learned with none.
        QCOMPARE(r.out, QStringLiteral("General\t1\nLearned\t0\n"));
    }

    void reportsSkippedWords()
    {
        const QString list =
            writeFile(".csv", "house,Haus\nHOUSE,x\n,empty\n" + QByteArray(101, 'o') + ",long\n");
        const QString vdb = nextPath(".vdb");
        const Run r = run({"--import", list, "--dictionary", vdb, "--vocabulary", "Mine.1"});
        QCOMPARE(r.status, 0);
        // The vocabulary given as "Mine.1" is reported as "Mine 1".
        QVERIFY(r.out.contains(english(330).arg("Mine 1")));
        QVERIFY(r.out.contains(english(305).arg(1)));
        QVERIFY(r.out.contains(english(306).arg(1)));
        QVERIFY(r.out.contains(english(307).arg(1)));
        QVERIFY(r.out.contains(english(308).arg(1)));
        QVERIFY(r.out.contains(english(326).arg(2).arg("HOUSE", english(327))));
        QVERIFY(r.out.contains(english(326).arg(3).arg("", english(329))));
    }

    // A folder or a pipe in the list's place is named for what it is (a
    // pipe is never opened); a line of spaces is a skipped word with its
    // line; a KVTML word is reported with its entry's line in the file.
    void whatTheListIsAndWhereItsWordsAre()
    {
        const QString folder = path("folder.csv");
        QVERIFY(QDir().mkpath(folder));
        Run r = run({"--import", folder});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(english(433).arg(folder)), qPrintable(r.err));
        const QString pipe = path("pipe.tsv");
        // A FIFO named like a word list. If it were opened for reading, the program would wait for
        // a writer until run's 60-second limit.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        r = run({"--import", pipe});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(english(434).arg(pipe)), qPrintable(r.err));

        // Two words with a line of spaces and an empty line between them.
        const QString spaces = writeFile(".csv", "a,b\n   \n\nc,d\n");
        r = run({"--import", spaces, "--dictionary", nextPath(".vdb")});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains(english(305).arg(2)), qPrintable(r.out));
        QVERIFY2(r.out.contains(english(308).arg(1)), qPrintable(r.out));
        QVERIFY2(r.out.contains(english(326).arg(2).arg("", english(329))) ||
                     r.out.contains(english(326).arg(2).arg("   ", english(329))),
                 qPrintable(r.out));

        const QString kvtml =
            writeFile(".kvtml", "<?xml version=\"1.0\"?>\n"
                                "<kvtml version=\"2.0\">\n"
                                " <entries>\n"
                                "  <entry id=\"0\">\n"
                                "   <translation id=\"0\"><text>a</text></translation>\n"
                                "   <translation id=\"1\"><text>b</text></translation>\n"
                                "  </entry>\n"
                                "  <entry id=\"1\">\n"
                                "   <translation id=\"0\"><text>lonely</text></translation>\n"
                                "  </entry>\n"
                                " </entries>\n"
                                "</kvtml>\n");
        r = run({"--import", kvtml, "--dictionary", nextPath(".vdb")});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains(english(326).arg(8).arg("lonely", english(329))),
                 qPrintable(r.out));
    }

    // Skipped words beside imported ones keep status 0; a list that gives no
    // word at all ends with a status of its own.
    void nothingImportedHasItsOwnStatus()
    {
        const QString vdb = nextPath(".vdb");
        // The dictionary already holds "house", so the "HOUSE" in the list is skipped too.
        DictionaryBuilder(vdb).word(General, "house", "Haus");
        const QString list = writeFile(".csv", "HOUSE,x\n   \n");
        const Run r = run({"--import", list, "--dictionary", vdb});
        // Zero words imported gives status 3, with text 435 on standard error.
        QCOMPARE(r.status, 3);
        QVERIFY2(r.out.contains(english(305).arg(0)), qPrintable(r.out));
        QVERIFY2(r.err.contains(english(435)), qPrintable(r.err));
    }

    // Another program that keeps the dictionary locked (an exclusive
    // transaction) is named as the reason, with the way out.
    void aDictionaryLockedByAnotherProgram()
    {
        const QString vdb = nextPath(".vdb");
        DictionaryBuilder(vdb).word(General, "a", "b");
        sqlite3* other = nullptr;
        // A separate SQLite connection outside the program.
        QCOMPARE(sqlite3_open(QFile::encodeName(vdb).constData(), &other), SQLITE_OK);
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        const Run r = run({"--list", vdb});
        // Rolled back and closed before the checks, so a failing check does not leave the lock
        // held.
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(english(311).arg(vdb)), qPrintable(r.err));
    }

    // A file name that is not valid UTF-8 passes as the bytes given: a word
    // list is read (and the new dictionary named after it, its bad bytes as
    // "_"); a dictionary is created, opened, listed and exported, an export
    // and a history written, all under that very name; the window alone
    // refuses such a name, and a folder so named cannot be written.
    void fileNamesThatAreNotUtf8()
    {
        const QString folder = path("bytes");
        QVERIFY(QDir().mkpath(folder));
        const QByteArray folderBytes = QFile::encodeName(folder);
        // 0xE9 alone is not valid UTF-8, so the name cannot pass through a QString unchanged.
        const QByteArray list = folderBytes + "/w\xe9rter.csv";
        const auto writeBytes = [](const QByteArray& name, const QByteArray& content) {
            // Plain POSIX calls take the name as raw bytes. O_EXCL fails if the file already
            // exists.
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            QVERIFY(fd >= 0);
            QCOMPARE(::write(fd, content.constData(), content.size()), ssize_t(content.size()));
            ::close(fd);
        };
        const auto readBytes = [](const QByteArray& name) {
            QByteArray content;
            const int fd = ::open(name.constData(), O_RDONLY);
            if (fd < 0)
                return content;
            char buffer[4096];
            for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
                content.append(buffer, n);
            ::close(fd);
            return content;
        };
        // The folder's names as bytes: Qt would show each bad byte as U+FFFD.
        const auto namesIn = [](const QByteArray& dir) {
            QList<QByteArray> names;
            if (DIR* d = ::opendir(dir.constData())) {
                while (const dirent* e = ::readdir(d)) {
                    // Leaves out "." and "..", and with them any other name of one or two
                    // characters that starts with a dot.
                    if (e->d_name[0] != '.' || qstrlen(e->d_name) > 2)
                        names.append(QByteArray(e->d_name));
                }
                ::closedir(d);
            }
            // Sorted, so the comparison does not depend on readdir's order.
            std::sort(names.begin(), names.end());
            return names;
        };
        writeBytes(list, "tree,Baum\n");
        // QProcess passes arguments as text: the shell passes the bytes.
        const auto runBytes = [this](const QByteArray& arguments) {
            QProcess process;
            process.setProcessEnvironment(environment());
            process.start(QStringLiteral("/bin/bash"),
                          {QStringLiteral("-c"),
                           QStringLiteral("exec \"$0\" ") + QString::fromLatin1(arguments),
                           QStringLiteral(VERBARIUM_BINARY)});
            process.waitForFinished(60000);
            // Takes exitCode without checking the exit status, so a crash is not told apart from a
            // normal exit here.
            return Run{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                       QString::fromUtf8(process.readAllStandardError())};
        };
        const QByteArray quotedFolder = "'" + folderBytes + "'";
        const QString vdb = nextPath(".vdb");
        Run r = runBytes("--import " + quotedFolder + "$'/w\\xe9rter.csv' --dictionary '" +
                         QFile::encodeName(vdb) + "'");
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains(english(305).arg(1)), qPrintable(r.out + r.err));
        {
            auto db = Database::open(vdb);
            QCOMPARE(DictionaryBuilder::pairs(*db, General), QStringList{"tree=Baum"});
        }
        // Without --dictionary the new dictionary is named after the list, with the bad byte
        // written as "_": "w\xe9rter" gives "w_rter.vdb".
        r = runBytes("--import " + quotedFolder + "$'/w\\xe9rter.csv'");
        QCOMPARE(r.status, 0);
        QVERIFY2(QFileInfo::exists(folder + "/w_rter.vdb"), qPrintable(r.out + r.err));

        // A new dictionary under such a name, then words into it where it is.
        const QByteArray dictionary = quotedFolder + "$'/W\\xf6rter.vdb'";
        r = runBytes("--import " + quotedFolder + "$'/w\\xe9rter.csv' --dictionary " + dictionary);
        QCOMPARE(r.status, 0);
        // Messages write the bad byte as the text "\xF6".
        QVERIFY2(r.out.contains(english(331).arg(folder + "/W\\xF6rter.vdb")),
                 qPrintable(r.out + r.err));
        const QByteArray more = folderBytes + "/more.csv";
        writeBytes(more, "sun,Sonne\n");
        // A second import goes into the dictionary that now exists under the non-UTF-8 name.
        r = runBytes("--import '" + more + "' --dictionary " + dictionary);
        QCOMPARE(r.status, 0);
        r = runBytes("--list " + dictionary);
        QCOMPARE(r.status, 0);
        // Both imports are now in General.
        QVERIFY2(r.out.contains("General\t2"), qPrintable(r.out + r.err));
        r = runBytes("--stats " + dictionary);
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains(english(500).arg(2)), qPrintable(r.out + r.err));

        // Exports and histories under such names, written in one step.
        r = runBytes("--export " + dictionary + " --vocabulary General --output " + quotedFolder +
                     "$'/\\xff.csv'");
        QCOMPARE(r.status, 0);
        QVERIFY2(readBytes(folderBytes + "/\xff.csv").contains("sun,Sonne"),
                 qPrintable(r.out + r.err));
        r = runBytes("--history " + dictionary + " --output " + quotedFolder + "$'/h\\xff.csv'");
        QCOMPARE(r.status, 0);
        QVERIFY(readBytes(folderBytes + "/h\xff.csv").startsWith("vocabulary,original"));
        // The exact folder contents: every name kept its bytes, and no temporary file was left.
        QList<QByteArray> expected{"W\xf6rter.vdb", "\xff.csv",      "h\xff.csv",
                                   "more.csv",      "w\xe9rter.csv", "w_rter.vdb"};
        std::sort(expected.begin(), expected.end());
        QCOMPARE(namesIn(folderBytes), expected);

        // Still never onto the dictionary itself, nor onto a file the
        // dictionary already is; a missing one is named as given.
        const QByteArray linkedFrom = folderBytes + "/W\xf6rter.vdb";
        const QByteArray linkedTo = folderBytes + "/\xfe.csv";
        // A hard link, so "\xfe.csv" is the dictionary's own file under another name.
        QCOMPARE(::link(linkedFrom.constData(), linkedTo.constData()), 0);
        r = runBytes("--export " + dictionary + " --vocabulary General --output " + quotedFolder +
                     "$'/\\xfe.csv'");
        QCOMPARE(r.status, 1);
        // Refused with text 401, the name shown with the byte as "\xFE".
        QVERIFY2(r.err.contains(english(401).arg(folder + "/\\xFE.csv")), qPrintable(r.err));
        r = runBytes("--list " + quotedFolder + "$'/\\xfd.vdb'");
        QCOMPARE(r.status, 1);
        // A dictionary that does not exist is named with its bytes written the same way.
        QVERIFY2(r.err.contains(folder + "/\\xFD.vdb"), qPrintable(r.err));

        // A folder so named as well: nothing can be written beside the name.
        const QList<QByteArray> before = namesIn(folderBytes);
        r = runBytes("--export " + dictionary + " --vocabulary General --output " + quotedFolder +
                     "$'/\\xfc/x\\xff.csv'");
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(english(454).arg(folder + "/\\xFC/x\\xFF.csv")), qPrintable(r.err));
        // The refusal (text 454) created nothing in the folder.
        QCOMPARE(namesIn(folderBytes), before);

        // Given alone, such a dictionary goes to the running copy as a path
        // Qt can hold that reaches it: its stand-in, the same in every run.
        const QByteArray dictionaryBytes = folderBytes + "/W\xf6rter.vdb";
        {
            LockFileSingleInstance running;
            QVERIFY(running.tryAcquire());
            QStringList opened;
            running.acceptHandOvers([&opened](const QString& file) { opened.append(file); });
            // Sent twice, to show that each run hands over the same path.
            for (int time = 0; time < 2; ++time) {
                QProcess later;
                later.setProcessEnvironment(environment());
                later.start(QStringLiteral("/bin/bash"),
                            {QStringLiteral("-c"),
                             QStringLiteral("exec \"$0\" ") + QString::fromLatin1(dictionary),
                             QStringLiteral(VERBARIUM_BINARY)});
                QTRY_COMPARE_WITH_TIMEOUT(opened.size(), time + 1, 20000);
                QTRY_COMPARE_WITH_TIMEOUT(later.state(), QProcess::NotRunning, 20000);
                QVERIFY2(later.exitStatus() == QProcess::NormalExit && later.exitCode() == 0,
                         later.readAllStandardError().constData());
            }
            // The path handed over writes the bad byte as the text "\xF6", yet it leads to the
            // very file the bytes name.
            QVERIFY2(ByteNames::sameFile(QFile::encodeName(opened[0]), dictionaryBytes),
                     qPrintable(opened[0]));
            QVERIFY2(opened[0].endsWith("/W\\xF6rter.vdb"), qPrintable(opened[0]));
            QCOMPARE(opened[1], opened[0]);
            auto db = Database::open(opened[0]);
            // The dictionary opened through that path holds both words.
            QCOMPARE(DictionaryBuilder::pairs(*db, General).size(), 2);
        }
        // Without a display such a word list is imported as --import does.
        writeBytes(folderBytes + "/n\xe4u.csv", "moon,Mond\n");
        // Without a display, a word list named alone is imported as --import does, into "n_u.vdb".
        r = runBytes(quotedFolder + "$'/n\\xe4u.csv'");
        QCOMPARE(r.status, 0);
        {
            auto db = Database::open(folder + "/n_u.vdb");
            QCOMPARE(DictionaryBuilder::pairs(*db, General), QStringList{"moon=Mond"});
        }
        // An Anki deck's sounds go beside such a dictionary, an existing one
        // or one the import makes.
        const QString deck = folder + "/deck.apkg";
        // The deck is copied from the source tree, found through VERBARIUM_SOURCE_DIR.
        QVERIFY(QFile::copy(qEnvironmentVariable("VERBARIUM_SOURCE_DIR") +
                                QStringLiteral("/tests/wordlists/data/anki/newer.apkg"),
                            deck));
        const struct
        {
            QByteArray name;
            QByteArray quoted;
        } decks[] = {{"W\xf6rter", "W\\xf6rter"}, {"N\xe9u", "N\\xe9u"}};
        for (const auto& [name, quoted] : decks) {
            r = runBytes("--import '" + QFile::encodeName(deck) + "' --dictionary " + quotedFolder +
                         "$'/" + quoted + ".vdb'");
            QCOMPARE(r.status, 0);
            QVERIFY2(r.out.contains(english(677).arg(1)), qPrintable(r.out + r.err));
            // The sound goes into the folder "<name>.snd" beside the dictionary, as a wave file
            // starting with "RIFF".
            QVERIFY(readBytes(folderBytes + '/' + name + ".snd/perro.wav").startsWith("RIFF"));
        }
        // The scratch folder's removal could not name these files.
        QCOMPARE(QProcess::execute("rm", {"-rf", folder}), 0);
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("kvtml") << ".kvtml";
        QTest::newRow("csv") << ".csv";
        QTest::newRow("tsv") << ".tsv";
    }
    void roundTrip()
    {
        QFETCH(QString, suffix);
        const QString from = nextPath(".vdb");
        {
            DictionaryBuilder builder(from);
            builder.vocabulary("Verbs");
            // The words carry double quotes, a comma, Cyrillic letters, a tab and a semicolon,
            // each with the pronunciation "p", so each format has to keep them apart.
            for (const char* w : {"go=gehen", "say \"x\"=sagen, \"x\"", "дом=Haus", "a\tb=c;d"})
                builder.word("Verbs", QString::fromUtf8(w).section('=', 0, 0),
                             QString::fromUtf8(w).section('=', 1), "p");
        }
        const QString file = nextPath(suffix);
        // The vocabulary is asked for in lower case and still found.
        Run r = run({"--export", from, "--vocabulary", "verbs", "--output", file});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.contains(english(323).arg(4)));
        const QString to = nextPath(".vdb");
        r = run({"--import", file, "--dictionary", to, "--vocabulary", "Verbs"});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains(english(305).arg(4)), qPrintable(r.out));
        r = run({"--list", to});
        // General and Learned are listed with 0 words beside the imported vocabulary.
        QCOMPARE(r.out, QStringLiteral("General\t0\nLearned\t0\nVerbs\t4\n"));
        auto a = Database::open(from);
        auto b = Database::open(to);
        // The import matches the source both in its pairs and in the pronounce column.
        QCOMPARE(DictionaryBuilder::pairs(*b, "Verbs"), DictionaryBuilder::pairs(*a, "Verbs"));
        QCOMPARE(DictionaryBuilder::column(*b, "Verbs", "pronounce"),
                 DictionaryBuilder::column(*a, "Verbs", "pronounce"));
    }

    void ankiDecks()
    {
        const auto copyDeck = [this](const QString& name) {
            // Each copy gets a name of its own, such as "anki7-newer.apkg".
            const QString to = path(QStringLiteral("anki%1-%2").arg(++m_files).arg(name));
            if (!QFile::copy(qEnvironmentVariable("VERBARIUM_SOURCE_DIR") +
                                 QStringLiteral("/tests/wordlists/data/anki/") + name,
                             to))
                qFatal("cannot copy %s", qPrintable(name));
            return to;
        };
        // The sound comes in as a wave file where the Sound button looks.
        const QString newer = copyDeck("newer.apkg");
        Run r = run({"--import", newer});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains(english(305).arg(2)), qPrintable(r.out));
        QVERIFY2(r.out.contains(english(677).arg(1)), qPrintable(r.out + r.err));
        // chopped(4) keeps the dot: "x.apkg" gives "x.", so the sound is at "x.snd/perro.wav" and
        // the dictionary at "x.vdb".
        const QString stem = newer.chopped(4);
        QFile wave(stem + "snd/perro.wav");
        QVERIFY(wave.open(QIODevice::ReadOnly));
        QCOMPARE(wave.read(4), QByteArray("RIFF"));
        auto db = Database::open(stem + "vdb");
        // The words go into a vocabulary named after the deck.
        QCOMPARE(DictionaryBuilder::pairs(*db, "Spanish - Food"), QStringList{"perro=dog"});

        const QString older = copyDeck("older.apkg");
        r = run({"--import", older});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains(english(677).arg(1)), qPrintable(r.out));
        QVERIFY2(r.out.contains(english(678).arg(1)), qPrintable(r.out));

        const struct
        {
            const char* deck;
            int text;
        } refused[] = {{"dotdot.apkg", 676}, {"mapbomb.apkg", 675}, {"notsqlite.apkg", 310}};
        for (const auto& [deck, text] : refused) {
            const QString file = copyDeck(deck);
            r = run({"--import", file});
            QCOMPARE(r.status, 1);
            QVERIFY2(r.err.contains(english(text).arg(file)), qPrintable(r.err));
            QVERIFY(!QFile::exists(file.chopped(4) + "vdb"));
            // A refused deck leaves neither a dictionary nor a sound folder.
            QVERIFY(!QFile::exists(file.chopped(4) + "snd"));
        }
    }

    // --stats prints what the statistics window shows; --history writes
    // every answer; rows other tools wrote are skipped and counted.
    void statsAndHistory()
    {
        const QString vdb = nextPath(".vdb");
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        {
            DictionaryBuilder builder(vdb);
            builder.words({"General:house=Haus", "General:tree, big=Baum", "General:cat=Katze"});
            Database& db = builder.database();
            AnswerRecorder recorder;
            // Records one answer for word `id` given `ago` ms before `now`, taking 1234 ms.
            const auto answer = [&](qint64 id, AnswerResult result, qint64 ago) {
                QVERIFY(recorder.record(
                    db, {General, id, AnswerSide::Translation, result, now - ago, 1234}));
            };
            // Word 1 right five days ago and wrong a minute ago; word 2 right two minutes ago.
            // Word 3 is never answered.
            answer(1, AnswerResult::Right, 5 * 86400000LL);
            answer(1, AnswerResult::Wrong, 60000);
            answer(2, AnswerResult::Right, 120000);
            // A row for word 77, which is not in the vocabulary. It counts as one skipped row
            // (text 507) and never as an answer.
            db.connection().exec("INSERT INTO answer_history (vocabulary, word_id, side, "
                                 "result, answered_at, duration_ms) VALUES ('General', 77, "
                                 "'original', 'right', 1, 1)");
        }
        // "general" still finds General.
        Run r = run({"--stats", vdb, "--vocabulary", "general"});
        QCOMPARE(r.status, 0);
        {
            auto db = Database::open(vdb);
            const QDateTime local = QDateTime::currentDateTime();
            // The due count depends on the clock, so it is worked out here with the same local
            // time and default retention.
            const VocabularyStatistics s =
                VocabularyStatistics::compute(*db, General, local.toMSecsSinceEpoch(),
                                              local.offsetFromUtc(), MemoryOrder::DefaultRetention);
            QCOMPARE(s.words(), 3);
            QCOMPARE(s.answeredWords(), 2);
            // 2 right answers out of 3 is 66.7 %, printed as 67. The vocabulary's name comes
            // first, then four indented lines, and the empty last item adds the final newline.
            QCOMPARE(r.out, QStringList({General, "  " + english(500).arg(3),
                                         "  " + english(501).arg(2), "  " + english(502).arg(67),
                                         "  " + english(503).arg(s.dueToday()), ""})
                                .join('\n'));
        }
        QVERIFY2(r.err.contains(english(507).arg(1)), qPrintable(r.err));

        r = run({"--stats", vdb});
        QCOMPARE(r.status, 0);
        // Without --vocabulary every vocabulary is printed, Learned included with 0 words.
        QVERIFY(r.out.contains("Learned\n  " + english(500).arg(0)));

        const QString csv = path("history.csv");
        r = run({"--history", vdb, "--output", csv});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.contains(english(506).arg(3)));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Rows end in CRLF: the header, three answers and an empty piece after the last CRLF make
        // 5. The raw row for word 77 is left out.
        const QStringList rows = QString::fromUtf8(file.readAll()).split("\r\n");
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows[0], "vocabulary,original,side,result,answered_at,duration_ms");
        QVERIFY2(rows[1].startsWith("General,house,translation,right,"), qPrintable(rows[1]));
        QVERIFY(rows[1].endsWith(",1234"));
        // "tree, big" holds a comma, so it is quoted.
        QVERIFY2(rows[3].startsWith("General,\"tree, big\",translation,right,"),
                 qPrintable(rows[3]));
        const QString at = rows[2].section(',', 4, 4);
        // rows[2] is word 1's wrong answer. Its fifth field is ISO time with milliseconds, which
        // gives back the exact instant recorded.
        QCOMPARE(QDateTime::fromString(at, Qt::ISODateWithMs).toMSecsSinceEpoch(), now - 60000);

        r = run({"--stats", vdb, "--vocabulary", "Missing"});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains(english(324).arg("Missing", vdb)));
        r = run({"--history", vdb, "--output", path("no/where.csv")});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains(english(314).arg(path("no/where.csv"))));
    }
};

// Runs the tests under a QCoreApplication, whose event loop the QTRY waits need; nothing here
// opens a window.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
