/*
 * Checks the shared helper functions and the Paths rules for companion files, using Qt Test slots
 * that are mostly driven by data tables. Two local classes implement the platform interfaces.
 * RecordingPlayer keeps the paths it is asked to play, so the sound gating can be checked without
 * audio. FixedFolderAutostart reports a folder given at construction, so GetShellFolder can be
 * checked without the real autostart location. Most checks pair a _data slot that fills rows with
 * a body that fetches them and compares one call's result; fileExists creates real files in a
 * temporary directory.
 */
#include "core/Paths.h"
#include "core/SharedProcedures.h"
#include "platform/Autostart.h"
#include "platform/SoundPlayer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Appends each path passed to play to played instead of producing sound, so a test can assert
// which files were requested.
class RecordingPlayer : public SoundPlayer
{
public:
    void play(const QString& path) override { played << path; }
    QStringList played;
};

// Only folder() depends on the constructor argument; entryPath builds on it, and the other
// overrides return fixed values.
class FixedFolderAutostart : public Autostart
{
public:
    explicit FixedFolderAutostart(QString folder) : m_folder(std::move(folder)) {}
    QString folder() const override { return m_folder; }
    QString entryPath() const override { return m_folder + QStringLiteral("Verbarium.desktop"); }
    bool exists() const override { return false; }
    bool create(const QString&) override { return false; }
    bool remove() override { return false; }

private:
    QString m_folder;
};
} // namespace

class TestSharedProcedures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findLastChar_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("ch");
        QTest::addColumn<int>("position");
        // Positions are 1-based and 0 means not found: in "D:\Words\Dict.mdb" the last backslash
        // is the 9th character and the dot the 14th, while "/a" gives 1 for its first character.
        QTest::newRow("backslash") << "D:\\Words\\Dict.mdb" << QChar('\\') << 9;
        QTest::newRow("dot") << "D:\\Words\\Dict.mdb" << QChar('.') << 14;
        QTest::newRow("absent") << "D:\\Words\\Dict.mdb" << QChar('x') << 0;
        QTest::newRow("empty") << "" << QChar('/') << 0;
        QTest::newRow("first") << "/a" << QChar('/') << 1;
    }
    void findLastChar()
    {
        QFETCH(QString, text);
        QFETCH(QChar, ch);
        QFETCH(int, position);
        QCOMPARE(FindLastChar(text, ch), position);
    }

    void addBackslash_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("result");
        // Trailing spaces are trimmed before "/" is appended, so "C:\Start Menu  " becomes
        // "C:\Start Menu/". A path whose trimmed form already ends in either separator is returned
        // untouched, trailing spaces included, as "/home/u " shows.
        QTest::newRow("trailing spaces") << "C:\\Start Menu  " << "C:\\Start Menu/";
        QTest::newRow("ends in backslash") << "C:\\Start Menu\\" << "C:\\Start Menu\\";
        QTest::newRow("ends in slash") << "/home/u/autostart/" << "/home/u/autostart/";
        QTest::newRow("slash then spaces") << "/home/u/ " << "/home/u/ ";
        QTest::newRow("plain") << "/home/u" << "/home/u/";
    }
    void addBackslash()
    {
        QFETCH(QString, path);
        QFETCH(QString, result);
        AddBackslash(path);
        QCOMPARE(path, result);
    }

    void shellFolderEndsInSeparator()
    {
        // The separator is appended to whatever the Autostart reports, but an empty folder stays
        // empty instead of becoming "/".
        QCOMPARE(GetShellFolder(FixedFolderAutostart(QStringLiteral("/h/.config/autostart"))),
                 QStringLiteral("/h/.config/autostart/"));
        QCOMPARE(GetShellFolder(FixedFolderAutostart(QString())), QString());
    }

    void escapeLikePattern_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        // "*", "?", "#" and "[" are wrapped in brackets, while "%" and "_" pass through. The text
        // is cut at the first "]" or double quote, so "ab*c[d]e" becomes "ab[*]c[[]d".
        QTest::newRow("plain") << "house" << "house";
        QTest::newRow("percent stays") << "50%" << "50%";
        QTest::newRow("hash") << "a#b" << "a[#]b";
        QTest::newRow("cut at bracket") << "ab*c[d]e" << "ab[*]c[[]d";
        QTest::newRow("cut at quote") << "say \"hi\"" << "say ";
        QTest::newRow("all specials") << "[*?#" << "[[][*][?][#]";
        QTest::newRow("repeated") << "**" << "[*][*]";
        QTest::newRow("underscore stays") << "a_b" << "a_b";
        QTest::newRow("empty") << "" << "";
    }
    void escapeLikePattern()
    {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        QCOMPARE(EscapeLikePattern(text), escaped);
    }

    void cleanFileName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cleaned");
        // Characters not allowed in file names are dropped, letters of any script and spaces are
        // kept, and the text ends at the first CR or LF, so "to be.\r\nor not" gives "to be".
        QTest::newRow("punctuation") << "a.b/c?" << "abc";
        QTest::newRow("line break") << "to be.\r\nor not" << "to be";
        QTest::newRow("line feed only") << "one\ntwo" << "one";
        QTest::newRow("all forbidden") << "\\/:*?\"><|." << "";
        QTest::newRow("unicode kept") << "Straße: дом" << "Straße дом";
        QTest::newRow("empty") << "" << "";
    }
    void cleanFileName()
    {
        QFETCH(QString, text);
        QFETCH(QString, cleaned);
        // A copy is passed because the result is checked twice: as the return value and as the
        // argument rewritten in place.
        QString argument = text;
        QCOMPARE(CleanFileName(argument), cleaned);
        QCOMPARE(argument, cleaned);
    }

    void codingAndCharset()
    {
        // Expected values for codings 0 to 8; checking both directions keeps the two functions
        // inverse over this range.
        const int charsets[] = {0, 177, 178, 161, 162, 186, 238, 204, 222};
        for (int coding = 0; coding < 9; ++coding) {
            QCOMPARE(CodingToCharset(coding), charsets[coding]);
            QCOMPARE(CharsetToCoding(charsets[coding]), coding);
        }
        // With false as second argument, coding 0 gives 3, and 3 maps back to 0; codings outside
        // 0..8 and unlisted charsets such as 128 fall back to 0.
        QCOMPARE(CodingToCharset(0, false), 3);
        QCOMPARE(CharsetToCoding(3), 0);
        QCOMPARE(CodingToCharset(9), 0);
        QCOMPARE(CodingToCharset(-1), 0);
        QCOMPARE(CharsetToCoding(128), 0);
    }

    void fileExists()
    {
        QTemporaryDir dir;
        const QString empty = dir.filePath(QStringLiteral("empty.wav"));
        QFile f(empty);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // A zero-length file counts as existing; a missing file, a directory and an empty path do
        // not.
        QVERIFY(FileExists(empty));
        QVERIFY(!FileExists(dir.filePath(QStringLiteral("missing.wav"))));
        QVERIFY(!FileExists(dir.path()));
        QVERIFY(!FileExists(QString()));
        // Clearing read permission may leave the file readable, for example when running with
        // elevated rights, so the unreadable case is asserted only if it really took effect.
        QFile::setPermissions(empty, QFileDevice::WriteOwner);
        if (!QFileInfo(empty).isReadable())
            QVERIFY(!FileExists(empty));
    }

    void soundIsGatedBySoundEffects()
    {
        RecordingPlayer player;
        // The second argument gates playback: 0 suppresses it and 1 passes the path through
        // unchanged.
        PlaySoundFile(player, 0, QStringLiteral("/x/correct.wav"));
        QVERIFY(player.played.isEmpty());
        PlaySoundFile(player, 1, QStringLiteral("/x/correct.wav"));
        QCOMPARE(player.played, QStringList{QStringLiteral("/x/correct.wav")});
    }

    void companionFiles()
    {
        const QString db = QStringLiteral("/home/u/Words/Dict.vdb");
        // Companion files sit beside the database. ".ini" replaces the extension. Word sounds go
        // into a "<stem>.snd" folder, named by the word after trimming and cleaning ("a.b/c?"
        // gives "abc"). fileStem keeps the extension.
        QCOMPARE(Paths::appearanceFile(db), QStringLiteral("/home/u/Words/Dict.ini"));
        QCOMPARE(Paths::wordSound(db, QStringLiteral("  house ")),
                 QStringLiteral("/home/u/Words/Dict.snd/house.wav"));
        QCOMPARE(Paths::wordSound(db, QStringLiteral("a.b/c?")),
                 QStringLiteral("/home/u/Words/Dict.snd/abc.wav"));
        QCOMPARE(Paths::fileStem(db), QStringLiteral("Dict.vdb"));
        // helpPage and effectSound resolve against the data folder set here, so these checks must
        // follow this call. The first helpPage argument picks the "rverbarium" prefix for 0 and
        // "verbarium" for 1000 and 2000; the second becomes the numeric suffix.
        Paths::setDataFolder(QStringLiteral("/usr/share/verbarium"));
        QCOMPARE(Paths::helpPage(0, 1), QStringLiteral("/usr/share/verbarium/Help/rverbarium1.htm"));
        QCOMPARE(Paths::helpPage(1000, 3), QStringLiteral("/usr/share/verbarium/Help/verbarium3.htm"));
        QCOMPARE(Paths::helpPage(2000, 2), QStringLiteral("/usr/share/verbarium/Help/verbarium2.htm"));
        QCOMPARE(Paths::effectSound(QStringLiteral("popup.wav")),
                 QStringLiteral("/usr/share/verbarium/popup.wav"));
    }
};

QTEST_GUILESS_MAIN(TestSharedProcedures)
#include "tst_sharedprocedures.moc"
