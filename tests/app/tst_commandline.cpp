// The terminal side run as the built program: exit statuses, messages on
// standard error, no window and no single-instance lock, a dictionary in use
// refused at once, and export -> import round trips.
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

using VocabularyRules::General;

namespace {

struct Run
{
    int status = -1;
    QString out;
    QString err;
};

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
    QTemporaryDir m_dir{ScratchFolder::pathTemplate()};
    int m_files = 0;

    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString nextPath(const QString& suffix)
    {
        return path(QStringLiteral("c%1%2").arg(++m_files).arg(suffix));
    }
    QString writeFile(const QString& suffix, const QByteArray& bytes)
    {
        const QString p = nextPath(suffix);
        QFile file(p);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(p));
        return p;
    }

    Run run(const QStringList& arguments)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", path("config"));
        env.insert("XDG_DATA_HOME", path("data"));
        env.insert("XDG_CACHE_HOME", path("cache"));
        env.insert("XDG_RUNTIME_DIR", m_dir.path());
        // A window would need a platform plugin: there is none to be had.
        env.insert("QT_QPA_PLATFORM", "none-such");
        env.remove("DISPLAY");
        // Without a settings file the system's language decides.
        env.insert("LC_ALL", "C");
        env.insert("LANG", "C");
        env.remove("LANGUAGE");
        env.remove("WAYLAND_DISPLAY");
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(VERBARIUM_BINARY), arguments);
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
    void initTestCase() { ScratchFolder::use(m_dir); }

    void helpAndVersion()
    {
        const Run help = run({"--help"});
        QCOMPARE(help.status, 0);
        for (const char* option : {"--import", "--dictionary", "--vocabulary", "--export",
                                   "--output", "--list", "--stats", "--history", "--version"})
            QVERIFY2(help.out.contains(QLatin1String(option)), option);
        // The help wraps long lines: its first words in the interface language.
        QVERIFY(help.out.contains(english(316).section(' ', 0, 3)));
        QVERIFY(help.out.contains(english(315).section(' ', 0, 3)));
        const Run version = run({"--version"});
        QCOMPARE(version.status, 0);
        QCOMPARE(version.out.trimmed(), QStringLiteral("verbarium " VERBARIUM_VERSION));
    }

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
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(english(322)), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
    }

    void messagesInTheSettingsLanguage()
    {
        const QString conf = path("config/Verbarium/Verbarium.conf");
        QDir().mkpath(QFileInfo(conf).absolutePath());
        QFile file(conf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Settings]\nLanguage=2000\n");
        file.close();
        const Run r = run({"--list", path("none.vdb"), "--output", "x.csv"});
        QFile::remove(conf);
        QCOMPARE(r.status, 2);
        const QString german = Texts::textIn(2000, 322);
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

        const QString binary = writeFile(".csv", QByteArray("\0\1\2\3binary", 10));
        r = run({"--import", binary, "--dictionary", vdb});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(english(310).arg(binary)), qPrintable(r.err));

        r = run({"--import", writeFile(".doc", "a,b\n")});
        QCOMPARE(r.status, 1);

        r = run({"--list", path("none.vdb")});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.startsWith("3024 - "), qPrintable(r.err));

        r = run({"--export", vdb, "--vocabulary", General, "--output", path("x.xls")});
        QCOMPARE(r.status, 2);
        QVERIFY(r.err.contains(english(325).arg(path("x.xls"))));

        r = run({"--export", vdb, "--vocabulary", "Missing", "--output", path("x.csv")});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains(english(324).arg("Missing", vdb)));
        QVERIFY(!QFile::exists(path("x.csv")));

        r = run({"--export", vdb, "--vocabulary", General, "--output", path("no/where.csv")});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains(english(314).arg(path("no/where.csv"))));
    }

    void neverOverwritesTheDictionaryBesideTheList()
    {
        const QString list = writeFile(".csv", "a,b\n");
        const QString beside = list.chopped(4) + ".vdb";
        Run r = run({"--import", list});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.contains(english(331).arg(beside)));
        QVERIFY(r.out.contains(english(305).arg(1)));
        {
            auto db = Database::open(beside);
            DictionaryBuilder::addWord(*db, General, "own", "word");
        }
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
        QVERIFY(QFile::link(vdb, link));
        const Run r = run({"--export", vdb, "--vocabulary", General, "--output", link});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(english(401).arg(link)), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        auto db = Database::open(vdb);
        QCOMPARE(DictionaryBuilder::pairs(*db, General), QStringList{"keep=me"});
    }

    void aListWithoutWordsCreatesNothing()
    {
        const QString list = writeFile(".csv", "\n  \nno separator here\n");
        const QString beside = list.chopped(4) + ".vdb";
        Run r = run({"--import", list});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(english(400).arg(list)), qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(beside));
        QFile file(list);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("now,a word\n");
        file.close();
        r = run({"--import", list});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.contains(english(305).arg(1)));
    }

    void aKilledImportDoesNotBlockTheNext()
    {
        QByteArray csv;
        for (int i = 0; i < 400000; ++i)
            csv += "word" + QByteArray::number(i) + ",translation\n";
        const QString list = writeFile(".csv", csv);
        const QString beside = list.chopped(4) + ".vdb";
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", path("config"));
        env.insert("XDG_DATA_HOME", path("data"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(VERBARIUM_BINARY), {"--import", list});
        QVERIFY(process.waitForStarted());
        // Killed while it writes: the building file is there.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(beside + ".importing").size() > 0, 60000);
        process.kill();
        process.waitForFinished();
        QVERIFY(!QFileInfo::exists(beside));
        const Run r = run({"--import", list});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains(english(305).arg(400000)), qPrintable(r.out + r.err));
        QDir dir(m_dir.path());
        QCOMPARE(dir.entryList({QFileInfo(beside).fileName() + "*"}, QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(beside).fileName()});
    }

    void aDictionaryInUseIsRefusedAtOnce()
    {
        const QString vdb = nextPath(".vdb");
        DictionaryBuilder builder(vdb);
        const QString list = writeFile(".csv", "a,b\n");
        // The builder keeps the dictionary open, as the running program does.
        for (const QStringList& arguments :
             {QStringList{"--list", vdb}, QStringList{"--import", list, "--dictionary", vdb},
              QStringList{"--export", vdb, "--vocabulary", General, "--output", path("u.csv")}}) {
            const Run r = run(arguments);
            QCOMPARE(r.status, 1);
            QVERIFY2(r.err.contains(english(311).arg(vdb)), qPrintable(r.err));
        }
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
        QCOMPARE(r.out, QStringLiteral("General\t1\nLearned\t0\n"));
    }

    void reportsSkippedWords()
    {
        const QString list =
            writeFile(".csv", "house,Haus\nHOUSE,x\n,empty\n" + QByteArray(101, 'o') + ",long\n");
        const QString vdb = nextPath(".vdb");
        const Run r = run({"--import", list, "--dictionary", vdb, "--vocabulary", "Mine.1"});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.contains(english(330).arg("Mine 1")));
        QVERIFY(r.out.contains(english(305).arg(1)));
        QVERIFY(r.out.contains(english(306).arg(1)));
        QVERIFY(r.out.contains(english(307).arg(1)));
        QVERIFY(r.out.contains(english(308).arg(1)));
        QVERIFY(r.out.contains(english(326).arg(2).arg("HOUSE", english(327))));
        QVERIFY(r.out.contains(english(326).arg(3).arg("", english(329))));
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
            for (const char* w : {"go=gehen", "say \"x\"=sagen, \"x\"", "дом=Haus", "a\tb=c;d"})
                builder.word("Verbs", QString::fromUtf8(w).section('=', 0, 0),
                             QString::fromUtf8(w).section('=', 1), "p");
        }
        const QString file = nextPath(suffix);
        Run r = run({"--export", from, "--vocabulary", "verbs", "--output", file});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.contains(english(323).arg(4)));
        const QString to = nextPath(".vdb");
        r = run({"--import", file, "--dictionary", to, "--vocabulary", "Verbs"});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains(english(305).arg(4)), qPrintable(r.out));
        r = run({"--list", to});
        QCOMPARE(r.out, QStringLiteral("General\t0\nLearned\t0\nVerbs\t4\n"));
        auto a = Database::open(from);
        auto b = Database::open(to);
        QCOMPARE(DictionaryBuilder::pairs(*b, "Verbs"), DictionaryBuilder::pairs(*a, "Verbs"));
        QCOMPARE(DictionaryBuilder::column(*b, "Verbs", "pronounce"),
                 DictionaryBuilder::column(*a, "Verbs", "pronounce"));
    }

    void ankiDecks()
    {
        const auto copyDeck = [this](const QString& name) {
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
        const QString stem = newer.chopped(4);
        QFile wave(stem + "snd/perro.wav");
        QVERIFY(wave.open(QIODevice::ReadOnly));
        QCOMPARE(wave.read(4), QByteArray("RIFF"));
        auto db = Database::open(stem + "vdb");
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
            const auto answer = [&](qint64 id, AnswerResult result, qint64 ago) {
                QVERIFY(recorder.record(
                    db, {General, id, AnswerSide::Translation, result, now - ago, 1234}));
            };
            answer(1, AnswerResult::Right, 5 * 86400000LL);
            answer(1, AnswerResult::Wrong, 60000);
            answer(2, AnswerResult::Right, 120000);
            db.connection().exec("INSERT INTO answer_history (vocabulary, word_id, side, "
                                 "result, answered_at, duration_ms) VALUES ('General', 77, "
                                 "'original', 'right', 1, 1)");
        }
        Run r = run({"--stats", vdb, "--vocabulary", "general"});
        QCOMPARE(r.status, 0);
        {
            auto db = Database::open(vdb);
            const QDateTime local = QDateTime::currentDateTime();
            const VocabularyStatistics s =
                VocabularyStatistics::compute(*db, General, local.toMSecsSinceEpoch(),
                                              local.offsetFromUtc(), MemoryOrder::DefaultRetention);
            QCOMPARE(s.words(), 3);
            QCOMPARE(s.answeredWords(), 2);
            QCOMPARE(r.out, QStringList({General, "  " + english(500).arg(3),
                                         "  " + english(501).arg(2), "  " + english(502).arg(67),
                                         "  " + english(503).arg(s.dueToday()), ""})
                                .join('\n'));
        }
        QVERIFY2(r.err.contains(english(507).arg(1)), qPrintable(r.err));

        r = run({"--stats", vdb});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.contains("Learned\n  " + english(500).arg(0)));

        const QString csv = path("history.csv");
        r = run({"--history", vdb, "--output", csv});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.contains(english(506).arg(3)));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList rows = QString::fromUtf8(file.readAll()).split("\r\n");
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows[0], "vocabulary,original,side,result,answered_at,duration_ms");
        QVERIFY2(rows[1].startsWith("General,house,translation,right,"), qPrintable(rows[1]));
        QVERIFY(rows[1].endsWith(",1234"));
        QVERIFY2(rows[3].startsWith("General,\"tree, big\",translation,right,"),
                 qPrintable(rows[3]));
        const QString at = rows[2].section(',', 4, 4);
        QCOMPARE(QDateTime::fromString(at, Qt::ISODateWithMs).toMSecsSinceEpoch(), now - 60000);

        r = run({"--stats", vdb, "--vocabulary", "Missing"});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains(english(324).arg("Missing", vdb)));
        r = run({"--history", vdb, "--output", path("no/where.csv")});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains(english(314).arg(path("no/where.csv"))));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
