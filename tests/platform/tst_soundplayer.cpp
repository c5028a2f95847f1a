#include "platform/linux/QtSoundPlayer.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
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

// Generous: "at once" means no waiting for a device or for the sound to end.
constexpr qint64 PromptlyMs = 5000;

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

    void playReturnsPromptly_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::newRow("one sound") << QStringList{m_long};
        QTest::newRow("sound cut by another") << QStringList{m_long, m_short};
        QTest::newRow("same sound again") << QStringList{m_short, m_short, m_short};
        QTest::newRow("missing file") << QStringList{m_dir.filePath(QStringLiteral("bad.wav"))};
        QTest::newRow("sound cut by a missing file")
            << QStringList{m_long, m_dir.filePath(QStringLiteral("bad.wav")), m_short};
        QTest::newRow("empty path") << QStringList{QString()};
        QTest::newRow("folder") << QStringList{m_dir.path()};
        QTest::newRow("not a wave file") << QStringList{QCoreApplication::applicationFilePath()};
    }

    void playReturnsPromptly()
    {
        QFETCH(QStringList, paths);
        QElapsedTimer clock;
        clock.start();
        {
            QtSoundPlayer player;
            for (const QString& path : std::as_const(paths)) {
                player.play(path);
                // Let the asynchronous loading and any device error happen.
                QCoreApplication::processEvents();
            }
            QTest::qWait(100);
        }
        QVERIFY2(clock.elapsed() < PromptlyMs, qPrintable(QString::number(clock.elapsed())));
    }
};

QTEST_MAIN(TestSoundPlayer)

#include "tst_soundplayer.moc"
