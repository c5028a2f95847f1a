// A word list chosen in the Open dialog: asked about, imported into a new
// dictionary beside it, reported, and opened; declined, refused or broken,
// the open dictionary stays as it was and no file is left behind.
#include "core/ByteNames.h"
#include "core/Paths.h"
#include "core/TextTable.h"
#include "gui/mainwindow/MainWindow.h"
#include "store/Database.h"
#include "store/VocabularyRules.h"
#include "tests/gui/GuiFixture.h"
#include "tests/support/DictionaryBuilder.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using Answer = MessageBoxes::Answer;
using Icon = MessageBoxes::Icon;

namespace {

QString english(int id)
{
    return TextTable::text(1000 + id);
}

QByteArray ankiDeck(const char* name)
{
    QFile file(qEnvironmentVariable("VERBARIUM_SOURCE_DIR") +
               QStringLiteral("/tests/wordlists/data/anki/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no deck %s", name);
    return file.readAll();
}

} // namespace

class TestImportOpen : public QObject
{
    Q_OBJECT

private:
    static void load(GuiFixture& f)
    {
        f.preset(QStringLiteral("Language"), 1000);
        f.preset(QStringLiteral("DatabaseName"),
                 f.makeDictionary(QStringLiteral("Dict.vdb"), {}, {"General:old=alt"}));
        f.preset(QStringLiteral("TableName"), QStringLiteral("General"));
        f.load();
    }
    static void open(GuiFixture& f, const QString& path)
    {
        f.files.setNextFileName(path);
        f.find<QAction>(QStringLiteral("Open"))->trigger();
    }

private slots:
    void importsAndOpensTheNewDictionary()
    {
        GuiFixture f;
        load(f);
        const QString list = f.writeFile("words.csv", "house,Haus\nHOUSE,x\n,leer\ntree,Baum\n");
        open(f, list);
        QCOMPARE(f.files.wordListFilters, QStringList{english(300)});
        const QString vdb = f.path("words.vdb");
        QCOMPARE(f.messages.shown.size(), 2);
        QCOMPARE(f.messages.shown[0].text, english(301).arg(list, vdb));
        QCOMPARE(f.messages.shown[0].icon, Icon::Question);
        QCOMPARE(f.messages.shown[0].title, english(304));
        QCOMPARE(f.messages.shown[1].text,
                 english(305).arg(2) + "\r\n" + english(306).arg(1) + "\r\n" + english(308).arg(1));
        QCOMPARE(f.messages.shown[1].icon, Icon::Information);
        QCOMPARE(f.openDictionary(), vdb);
        QCOMPARE(f.window().windowTitle(), QStringLiteral("Verbarium - words"));
        QCOMPARE(f.find<QComboBox>("cboVocabularies")->currentText(), QStringLiteral("General"));
        QCOMPARE(f.recordNumber(), 2);
        QCOMPARE(f.words("General"), (QStringList{"house=Haus", "tree=Baum"}));
    }

    void declinedKeepsTheOpenDictionary()
    {
        GuiFixture f;
        load(f);
        const QString before = f.openDictionary();
        const QString list = f.writeFile("words.tsv", "a\tb\n");
        f.messages.setNextAnswer(Answer::No);
        open(f, list);
        QCOMPARE(f.messages.shown.size(), 1);
        QCOMPARE(f.openDictionary(), before);
        QCOMPARE(f.words("General"), QStringList{"old=alt"});
        QVERIFY(!QFile::exists(f.path("words.vdb")));
    }

    void replacesAnExistingFileOnlyWhenAsked_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void replacesAnExistingFileOnlyWhenAsked()
    {
        QFETCH(bool, replace);
        GuiFixture f;
        load(f);
        const QString vdb = f.path("list.vdb");
        DictionaryBuilder(vdb).word("General", "kept", "word");
        const QString list = f.writeFile("list.csv", "new,neu\n");
        f.messages.setNextAnswer(Answer::Yes);
        f.messages.setNextAnswer(replace ? Answer::Yes : Answer::No);
        open(f, list);
        QCOMPARE(f.messages.shown[1].text, english(302).arg(vdb));
        QCOMPARE(f.messages.shown[1].defaultAnswer, std::optional<Answer>(Answer::No));
        auto db = Database::open(vdb);
        QCOMPARE(DictionaryBuilder::pairs(*db, "General"),
                 replace ? QStringList{"new=neu"} : QStringList{"kept=word"});
        db.reset();
        QCOMPARE(f.openDictionary(), replace ? vdb : f.path("Dict.vdb"));
        QDir dir(f.dir.path());
        QCOMPARE(dir.entryList({"list.vdb.import*"}, QDir::Files), QStringList{});
    }

    void neverReplacesTheOpenDictionary()
    {
        GuiFixture f;
        load(f);
        const QString list = f.writeFile("Dict.csv", "a,b\n");
        open(f, list);
        QCOMPARE(f.messages.shown.size(), 2);
        QCOMPARE(f.messages.shown[1].text, english(311).arg(f.path("Dict.vdb")));
        QCOMPARE(f.openDictionary(), f.path("Dict.vdb"));
        QCOMPARE(f.words("General"), QStringList{"old=alt"});
    }

    void aBrokenListIsReportedAndLeavesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("text");
        QTest::newRow("binary csv") << "bad.csv" << QByteArray("\0\1\2", 3) << 310;
        QTest::newRow("truncated kvtml")
            << "bad.kvtml" << QByteArray("<kvtml version=\"2.0\"><entr") << 310;
        QTest::newRow("no access database") << "bad.mdb" << QByteArray("not a database") << 310;
        QTest::newRow("deck naming ../") << "bad.apkg" << ankiDeck("dotdot.apkg") << 676;
        QTest::newRow("deck bomb") << "bad.apkg" << ankiDeck("mapbomb.apkg") << 675;
        QTest::newRow("deck without SQLite") << "bad.colpkg" << ankiDeck("notsqlite.apkg") << 310;
    }
    void aBrokenListIsReportedAndLeavesNothing()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, text);
        GuiFixture f;
        load(f);
        const QString list = f.writeFile(name, bytes);
        open(f, list);
        QCOMPARE(f.messages.shown.size(), 2);
        QCOMPARE(f.messages.shown[1].text, english(text).arg(list));
        QCOMPARE(f.messages.shown[1].icon, Icon::Warning);
        QCOMPARE(f.openDictionary(), f.path("Dict.vdb"));
        QCOMPARE(f.words("General"), QStringList{"old=alt"});
        QVERIFY(!QFile::exists(f.path("bad.vdb")));
        QVERIFY(!QFile::exists(f.path("bad.snd")));
    }

    void importsAnAnkiDeckWithItsSounds()
    {
        GuiFixture f;
        load(f);
        const QString deck = f.writeFile("deck.apkg", ankiDeck("older.apkg"));
        open(f, deck);
        QCOMPARE(f.files.wordListFilters, QStringList{english(300)});
        QVERIFY(english(300).contains("*.apkg *.colpkg"));
        QCOMPARE(f.messages.shown.size(), 2);
        QCOMPARE(f.messages.shown[1].text, english(305).arg(5) + "\r\n" + english(306).arg(1) +
                                               "\r\n" + english(308).arg(1) + "\r\n" +
                                               english(677).arg(1) + "\r\n" + english(678).arg(1));
        QCOMPARE(f.openDictionary(), f.path("deck.vdb"));
        // Open on the deck's words, not on an empty General.
        QCOMPARE(f.find<QComboBox>("cboVocabularies")->currentText(), QStringLiteral("Default"));
        QVERIFY(!f.words("Default").isEmpty());
        QVERIFY(f.recordNumber() > 0);
        QCOMPARE(f.words("Spanish - Food"), (QStringList{"el pan=bread loaf", "la leche=milk"}));
        QFile wave(f.path("deck.snd/casa.wav"));
        QVERIFY(wave.open(QIODevice::ReadOnly));
        QCOMPARE(wave.read(4), QByteArray("RIFF"));
    }

    void aDictionaryStillOpensFromTheSameDialog()
    {
        GuiFixture f;
        load(f);
        const QString other = f.makeDictionary("Other.vdb", {}, {"General:x=y"});
        open(f, other);
        QVERIFY(f.messages.shown.isEmpty());
        QCOMPARE(f.openDictionary(), other);
    }

    // A file named on the command line (of this copy or a later one) shows
    // the window and opens as if chosen in Open; the dialog never shows.
    void aFileGivenOnTheCommandLineOpens()
    {
        GuiFixture f;
        load(f);
        QVERIFY(!f.window().isVisible());
        const QString other = f.makeDictionary("Other.vdb", {}, {"General:x=y"});
        qobject_cast<MainWindow*>(&f.window())->openGivenFile(other);
        QVERIFY(f.window().isVisible());
        QVERIFY(f.messages.shown.isEmpty());
        QCOMPARE(f.openDictionary(), other);
        QCOMPARE(f.files.wordListFilters, QStringList());

        const QString list = f.writeFile("given.csv", "tree,Baum\n");
        qobject_cast<MainWindow*>(&f.window())->openGivenFile(list);
        QCOMPARE(f.messages.shown.size(), 2);
        QCOMPARE(f.messages.shown[0].text, english(301).arg(list, f.path("given.vdb")));
        QCOMPARE(f.openDictionary(), f.path("given.vdb"));
        QCOMPARE(f.words("General"), QStringList{"tree=Baum"});
        QCOMPARE(f.files.wordListFilters, QStringList());
    }

    // A name that is not valid UTF-8 reaches the dialog as another name
    // (each bad byte U+FFFD): the file it stands for opens all the same,
    // through a link whose name the settings can keep, its sounds found
    // beside it; a deck so named becomes a dictionary named after it with
    // its sounds; two names that look alike there are refused by name.
    void aFileWhoseNameIsNotUtf8Opens()
    {
        GuiFixture f;
        load(f);
        const QString folder = f.path("bytes");
        QVERIFY(QDir().mkpath(folder));
        const QByteArray bytes = QFile::encodeName(folder) + "/W\xf6rter.vdb";
        const QString made = f.makeDictionary("made.vdb", {}, {"General:x=y"});
        QCOMPARE(::rename(QFile::encodeName(made).constData(), bytes.constData()), 0);
        const QByteArray sounds = QFile::encodeName(folder) + "/W\xf6rter.snd";
        QCOMPARE(::mkdir(sounds.constData(), 0700), 0);
        const int fd = ::open(QByteArray(sounds + "/x.wav").constData(), O_WRONLY | O_CREAT, 0600);
        QVERIFY(fd >= 0);
        ::close(fd);

        open(f, QFile::decodeName(bytes));
        QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.shown.value(0).text));
        const QString opened = f.openDictionary();
        QVERIFY2(ByteNames::sameFile(QFile::encodeName(opened), bytes), qPrintable(opened));
        QVERIFY(opened.endsWith("/W\\xF6rter.vdb"));
        QCOMPARE(f.words("General"), QStringList{"x=y"});
        QVERIFY(QFileInfo::exists(Paths::wordSound(opened, "x")));

        // A second file shown under the same name: neither is guessed.
        QCOMPARE(::link(bytes.constData(),
                        QByteArray(QFile::encodeName(folder) + "/W\xfcrter.vdb").constData()),
                 0);
        open(f, QFile::decodeName(bytes));
        QCOMPARE(f.messages.shown.size(), 1);
        QCOMPARE(f.messages.shown[0].text, english(436).arg(QFile::decodeName(bytes)));
        QCOMPARE(f.openDictionary(), opened);

        f.messages.shown.clear();
        const QByteArray deck = QFile::encodeName(folder) + "/d\xe9"
                                                            "ck.apkg";
        const QString deckFile = f.writeFile("deck.apkg", ankiDeck("older.apkg"));
        QCOMPARE(::rename(QFile::encodeName(deckFile).constData(), deck.constData()), 0);
        const std::optional<QString> given = ByteNames::reach(deck);
        QVERIFY(given);
        qobject_cast<MainWindow*>(&f.window())->openGivenFile(*given);
        QCOMPARE(f.messages.shown.size(), 2);
        QCOMPARE(f.messages.shown[0].text, english(301).arg(*given, folder + "/d_ck.vdb"));
        QCOMPARE(f.openDictionary(), folder + "/d_ck.vdb");
        QFile wave(folder + "/d_ck.snd/casa.wav");
        QVERIFY(wave.open(QIODevice::ReadOnly));
        QCOMPARE(wave.read(4), QByteArray("RIFF"));
        // The scratch folder's removal could not name these files.
        QCOMPARE(QProcess::execute("rm", {"-rf", folder}), 0);
    }
};

QTEST_MAIN(TestImportOpen)
#include "tst_importopen.moc"
