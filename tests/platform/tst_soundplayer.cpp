#include "platform/linux/QtSoundPlayer.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// A short mono 16-bit PCM wave file of silence.
bool writeWave(const QString& path, int milliseconds)
{
    const quint32 rate = 22050;
    const quint32 dataSize = rate * 2 * quint32(milliseconds) / 1000;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataSize);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << rate << quint32(rate * 2) << quint16(2)
        << quint16(16);
    out.writeRawData("data", 4);
    out << dataSize;
    file.write(QByteArray(int(dataSize), '\0'));
    return out.status() == QDataStream::Ok;
}

} // namespace

class TestSoundPlayer : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_long;
    QString m_short;
    QString m_unreadable;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_long = m_dir.filePath(QStringLiteral("popup.wav"));
        m_short = m_dir.filePath(QStringLiteral("My Sounds/correct.wav"));
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("My Sounds"))));
        QVERIFY(writeWave(m_long, 3000));
        QVERIFY(writeWave(m_short, 200));
        m_unreadable = m_dir.filePath(QStringLiteral("locked.wav"));
        QVERIFY(writeWave(m_unreadable, 200));
        QVERIFY(QFile::setPermissions(m_unreadable, {}));
        QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("gone.wav")),
                            m_dir.filePath(QStringLiteral("dangling.wav"))));
    }

    void moduleIsFoundBesideTheProgram()
    {
        const QString path = QtSoundPlayer::defaultModulePath();
        QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
    }

    // Without an audio device QSoundEffect reports "playing" forever: every
    // call must still return, and the player must be destroyable at any time.
    // A path that is no readable file rings the bell once per call.
    void playDoesNotWait_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<bool>("loadsModule");
        QTest::addColumn<int>("bells");
        const QString bad = m_dir.filePath(QStringLiteral("bad.wav"));
        QTest::newRow("one sound") << QStringList{m_long} << true << 0;
        QTest::newRow("sound cut by another") << QStringList{m_long, m_short} << true << 0;
        QTest::newRow("same sound again") << QStringList{m_short, m_short, m_short} << true << 0;
        QTest::newRow("missing file") << QStringList{bad} << false << 1;
        QTest::newRow("missing file twice") << QStringList{bad, bad} << false << 2;
        QTest::newRow("sound cut by a missing file")
            << QStringList{m_long, bad, m_short} << true << 1;
        QTest::newRow("empty path") << QStringList{QString()} << false << 1;
        QTest::newRow("folder") << QStringList{m_dir.path()} << false << 1;
        QTest::newRow("dangling link")
            << QStringList{m_dir.filePath(QStringLiteral("dangling.wav"))} << false << 1;
        QTest::newRow("file without read permission") << QStringList{m_unreadable} << false << 1;
        QTest::newRow("not a wave file")
            << QStringList{QCoreApplication::applicationFilePath()} << true << 0;
    }

    void playDoesNotWait()
    {
        QFETCH(QStringList, paths);
        QFETCH(bool, loadsModule);
        QFETCH(int, bells);
        if (paths.contains(m_unreadable) && ::geteuid() == 0)
            QSKIP("root reads a file without read permission");
        int rung = 0;
        QtSoundPlayer player(QtSoundPlayer::defaultModulePath(), [&rung] { ++rung; });
        for (const QString& path : std::as_const(paths)) {
            player.play(path);
            // Let the asynchronous loading and any device error happen.
            QCoreApplication::processEvents();
        }
        QTest::qWait(100);
        // Only a file to play loads Qt Multimedia.
        QCOMPARE(player.isModuleLoaded(), loadsModule);
        QCOMPARE(rung, bells);
    }

    void missingModuleStaysSilent_data()
    {
        QTest::addColumn<QString>("modulePath");
        QTest::newRow("no such file") << m_dir.filePath(QStringLiteral("libnothing.so"));
        QTest::newRow("not a library") << m_long;
        QTest::newRow("library without the entry point") << QStringLiteral("libm.so.6");
    }

    void missingModuleStaysSilent()
    {
        QFETCH(QString, modulePath);
        int rung = 0;
        QtSoundPlayer player(modulePath, [&rung] { ++rung; });
        player.play(m_long);
        player.play(m_short);
        QVERIFY(!player.isModuleLoaded());
        // Without the module only a missing file is heard: the bell needs none.
        QCOMPARE(rung, 0);
        player.play(QString());
        QCOMPARE(rung, 1);
    }
};

QTEST_MAIN(TestSoundPlayer)

#include "tst_soundplayer.moc"
