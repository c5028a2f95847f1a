/*
 * Tests the XDG autostart entry against a scratch configuration folder: initTestCase points
 * XDG_CONFIG_HOME at a temporary directory, cleanupTestCase puts the earlier value back, and
 * cleanup deletes the entry after each test so the next starts without one. The tests create,
 * replace and remove the entry and read the desktop file back as text, comparing either its whole
 * content or single Exec and Path lines. Tests that change the variable themselves restore the
 * scratch folder before checking, since a failing check leaves the function at once.
 */
#include "platform/linux/XdgAutostart.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestAutostart : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_config;
    // Null when the variable was unset before the run, so cleanupTestCase can unset it again
    // rather than leave it set to empty.
    QByteArray m_savedConfigHome;

    // Gives an empty string when the entry file cannot be opened, as after a failed create.
    QString readEntry(const XdgAutostart& autostart)
    {
        QFile file(autostart.entryPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        m_savedConfigHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    }

    void cleanupTestCase()
    {
        if (m_savedConfigHome.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_savedConfigHome);
    }

    // A fresh object is enough, because the entry path follows the environment variable each time
    // it is asked.
    void cleanup() { QFile::remove(XdgAutostart().entryPath()); }

    void folderFollowsConfigHome()
    {
        XdgAutostart autostart;
        QCOMPARE(autostart.folder(), m_config.path() + QLatin1String("/autostart/"));
        QCOMPARE(autostart.entryPath(),
                 m_config.path() + QLatin1String("/autostart/Verbarium.desktop"));

        // Unset or relative: the specification's default under the home folder.
        qputenv("XDG_CONFIG_HOME", "relative/config");
        // Both results are taken and the variable restored before any check, so a failing QCOMPARE
        // cannot leave later tests in the wrong folder.
        const QString relative = autostart.folder();
        qunsetenv("XDG_CONFIG_HOME");
        const QString unset = autostart.folder();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        QCOMPARE(unset, QDir::homePath() + QLatin1String("/.config/autostart/"));
        QCOMPARE(relative, unset);
    }

    void createWritesTheEntryIntoANewFolder()
    {
        // The scratch folder has no autostart folder yet, so create must make it.
        XdgAutostart autostart;
        QVERIFY(!autostart.exists());
        QVERIFY(autostart.create(QStringLiteral("/opt/verbarium/bin/verbarium")));
        QVERIFY(autostart.exists());
        // The whole file is compared, so any extra, missing or reordered line fails. Path is the
        // executable's folder.
        QCOMPARE(readEntry(autostart), QStringLiteral("[Desktop Entry]\n"
                                                      "Type=Application\n"
                                                      "Name=Verbarium\n"
                                                      "Exec=/opt/verbarium/bin/verbarium\n"
                                                      "Path=/opt/verbarium/bin\n"
                                                      "X-GNOME-Autostart-Delay=3\n"));
    }

    void createReplacesAnOldEntry()
    {
        XdgAutostart autostart;
        // The second create overwrites the file rather than appending to it.
        QVERIFY(autostart.create(QStringLiteral("/old/place/verbarium")));
        QVERIFY(autostart.create(QStringLiteral("/new/place/verbarium")));
        const QString entry = readEntry(autostart);
        QVERIFY(entry.contains(QLatin1String("Exec=/new/place/verbarium\n")));
        QVERIFY(!entry.contains(QLatin1String("/old/")));
    }

    void relativeExecutableIsMadeAbsolute()
    {
        XdgAutostart autostart;
        // A bare name is resolved against the current directory for both Exec and Path.
        QVERIFY(autostart.create(QStringLiteral("verbarium")));
        const QString entry = readEntry(autostart);
        QVERIFY(entry.contains(QLatin1String("Exec=") +
                               QDir::current().filePath(QStringLiteral("verbarium")) +
                               QLatin1Char('\n')));
        QVERIFY(entry.contains(QLatin1String("Path=") + QDir::currentPath() + QLatin1Char('\n')));
    }

    void execAndPathLines_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QString>("folder");
        // As the lines stand in the file: Exec quoting first, then the
        // backslash escapes of every string value on top.
        QTest::newRow("plain") << "/usr/bin/verbarium"
                               << "/usr/bin/verbarium"
                               << "/usr/bin";
        // A space forces quotes around the whole Exec value, while Path keeps it as it is.
        QTest::newRow("space") << "/home/ann/My Programs/verbarium"
                               << "\"/home/ann/My Programs/verbarium\""
                               << "/home/ann/My Programs";
        // In Exec, % is doubled to %% and needs no quotes. Path keeps a single %.
        QTest::newRow("percent") << "/opt/100%/verbarium"
                                 << "/opt/100%%/verbarium"
                                 << "/opt/100%";
        // The $ becomes \$ inside quotes, and the string escape then doubles that backslash, so
        // the file holds \\$ while Path keeps a bare $.
        QTest::newRow("dollar") << "/opt/$x/verbarium"
                                << "\"/opt/\\\\$x/verbarium\""
                                << "/opt/$x";
        QTest::newRow("double quote") << "/opt/a\"b/verbarium"
                                      << "\"/opt/a\\\\\"b/verbarium\""
                                      << "/opt/a\"b";
        QTest::newRow("backslash") << "/opt/a\\b/verbarium"
                                   << "\"/opt/a\\\\\\\\b/verbarium\""
                                   << "/opt/a\\\\b";
        // An apostrophe forces quotes but is not escaped.
        QTest::newRow("apostrophe") << "/opt/Ann's/verbarium"
                                    << "\"/opt/Ann's/verbarium\""
                                    << "/opt/Ann's";
        // Non-ASCII letters need neither quotes nor escapes.
        QTest::newRow("non-ASCII") << "/home/анна/verbarium"
                                   << "/home/анна/verbarium"
                                   << "/home/анна";
    }

    void execAndPathLines()
    {
        QFETCH(QString, executable);
        QFETCH(QString, exec);
        QFETCH(QString, folder);
        XdgAutostart autostart;
        QVERIFY(autostart.create(executable));
        const QStringList lines = readEntry(autostart).split(QLatin1Char('\n'));
        // On failure the message lists every line joined by |.
        QVERIFY2(lines.contains(QLatin1String("Exec=") + exec), qPrintable(lines.join('|')));
        QVERIFY2(lines.contains(QLatin1String("Path=") + folder), qPrintable(lines.join('|')));
    }

    void removeDeletesTheEntry()
    {
        XdgAutostart autostart;
        QVERIFY(autostart.create(QStringLiteral("/usr/bin/verbarium")));
        QVERIFY(autostart.remove());
        QVERIFY(!autostart.exists());
        QVERIFY(!QFile::exists(autostart.entryPath()));
        // Removing what is not there leaves nothing behind and is no failure.
        QVERIFY(autostart.remove());
    }

    void createFailsWhereTheFolderCannotBeMade()
    {
        // A file where the autostart folder should be.
        QTemporaryDir blocked;
        QVERIFY(blocked.isValid());
        // A plain file named autostart stands where the folder would go, so the folder cannot be
        // created.
        QFile blocker(blocked.filePath(QStringLiteral("autostart")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(blocked.path()));
        XdgAutostart autostart;
        // Outcomes are captured before the variable is restored, for the same reason as in
        // folderFollowsConfigHome.
        const bool created = autostart.create(QStringLiteral("/usr/bin/verbarium"));
        const bool exists = autostart.exists();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        QVERIFY(!created);
        QVERIFY(!exists);
    }
};

QTEST_GUILESS_MAIN(TestAutostart)

#include "tst_autostart.moc"
