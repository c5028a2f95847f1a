#include "platform/linux/QtSoundPlayer.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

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

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_long = m_dir.filePath(QStringLiteral("popup.wav"));
        m_short = m_dir.filePath(QStringLiteral("My Sounds/correct.wav"));
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("My Sounds"))));
        QVERIFY(writeWave(m_long, 3000));
        QVERIFY(writeWave(m_short, 200));
    }

    void moduleIsFoundBesideTheProgram()
    {
        const QString path = QtSoundPlayer::defaultModulePath();
        QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
    }

    // Without an audio device QSoundEffect reports "playing" forever: every
    // call must still return, and the player must be destroyable at any time.
    void playDoesNotWait_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<bool>("loadsModule");
        const QString bad = m_dir.filePath(QStringLiteral("bad.wav"));
        QTest::newRow("one sound") << QStringList{m_long} << true;
        QTest::newRow("sound cut by another") << QStringList{m_long, m_short} << true;
        QTest::newRow("same sound again") << QStringList{m_short, m_short, m_short} << true;
        QTest::newRow("missing file") << QStringList{bad} << false;
        QTest::newRow("sound cut by a missing file") << QStringList{m_long, bad, m_short} << true;
        QTest::newRow("empty path") << QStringList{QString()} << false;
        QTest::newRow("folder") << QStringList{m_dir.path()} << false;
        QTest::newRow("not a wave file")
            << QStringList{QCoreApplication::applicationFilePath()} << true;
    }

    void playDoesNotWait()
    {
        QFETCH(QStringList, paths);
        QFETCH(bool, loadsModule);
        QtSoundPlayer player;
        for (const QString& path : std::as_const(paths)) {
            player.play(path);
            // Let the asynchronous loading and any device error happen.
            QCoreApplication::processEvents();
        }
        QTest::qWait(100);
        // Only a file to play loads Qt Multimedia.
        QCOMPARE(player.isModuleLoaded(), loadsModule);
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
        QtSoundPlayer player(modulePath);
        player.play(m_long);
        player.play(m_short);
        player.play(QString());
        QVERIFY(!player.isModuleLoaded());
    }
};

QTEST_MAIN(TestSoundPlayer)

#include "tst_soundplayer.moc"
