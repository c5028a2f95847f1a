// Sounds of imported decks turned into the wave files the Sound button plays,
// through the sound module and Qt Multimedia's decoder.
#include "platform/linux/QtSoundConverter.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString sample(const QString& name)
{
    return qEnvironmentVariable("VERBARIUM_SOURCE_DIR") +
           QStringLiteral("/tests/wordlists/data/anki/") + name;
}

} // namespace

class TestSoundConverter : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void decodesIntoPcmWave_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("MP3") << "tone.mp3";
        QTest::newRow("Ogg Vorbis") << "tone.ogg";
    }
    void decodesIntoPcmWave()
    {
        QFETCH(QString, file);
        QtSoundConverter converter;
        const QString wave = m_dir.filePath(file + QStringLiteral(".wav"));
        QVERIFY(converter.convertToWave(contents(sample(file)), wave));
        const QByteArray w = contents(wave);
        QVERIFY(w.size() > 44);
        QCOMPARE(w.left(4), QByteArray("RIFF"));
        QCOMPARE(w.mid(8, 8), QByteArray("WAVEfmt "));
        QCOMPARE(qFromLittleEndian<quint16>(w.constData() + 20), 1);     // PCM
        QCOMPARE(qFromLittleEndian<quint16>(w.constData() + 22), 1);     // mono
        QCOMPARE(qFromLittleEndian<quint32>(w.constData() + 24), 22050); // Hz
        QCOMPARE(qFromLittleEndian<quint16>(w.constData() + 34), 16);    // bits
        const quint32 data = qFromLittleEndian<quint32>(w.constData() + 40);
        QCOMPARE(qint64(data), w.size() - 44);
        // The samples are a 0.4 s tone, give or take the coder's padding.
        QVERIFY2(data > 22050 * 2 * 3 / 10 && data < 22050 * 2 * 6 / 10,
                 qPrintable(QString::number(data)));
        const auto* samples = reinterpret_cast<const qint16*>(w.constData() + 44);
        qint16 peak = 0;
        for (quint32 i = 0; i < data / 2; ++i)
            peak = std::max<qint16>(peak, qint16(std::abs(samples[i])));
        QVERIFY2(peak > 10000, qPrintable(QString::number(peak)));
    }

    void refusesWhatIsNoSound_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("text")
            << QByteArray("this is no sound at all, only some text\n").repeated(50);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("cut MP3") << contents(sample(QStringLiteral("tone.mp3"))).left(40);
    }
    void refusesWhatIsNoSound()
    {
        QFETCH(QByteArray, bytes);
        QtSoundConverter converter;
        const QString wave = m_dir.filePath(QStringLiteral("nothing.wav"));
        QVERIFY(!converter.convertToWave(bytes, wave));
        QVERIFY(!QFile::exists(wave));
    }

    void refusesTooLongSounds()
    {
        const QString sox = QStandardPaths::findExecutable(QStringLiteral("sox"));
        if (sox.isEmpty())
            QSKIP("sox is installed by scripts/deps.sh --tests");
        const QString longOgg = m_dir.filePath(QStringLiteral("long.ogg"));
        QCOMPARE(QProcess::execute(sox, {QStringLiteral("-n"), QStringLiteral("-r"),
                                         QStringLiteral("8000"), QStringLiteral("-c"),
                                         QStringLiteral("1"), longOgg, QStringLiteral("synth"),
                                         QStringLiteral("61"), QStringLiteral("sine"),
                                         QStringLiteral("300")}),
                 0);
        QtSoundConverter converter;
        const QString wave = m_dir.filePath(QStringLiteral("long.wav"));
        QVERIFY(!converter.convertToWave(contents(longOgg), wave));
        QVERIFY(!QFile::exists(wave));
    }

    void withoutModuleNothingConverts()
    {
        QtSoundConverter converter(m_dir.filePath(QStringLiteral("libnothing.so")));
        const QString wave = m_dir.filePath(QStringLiteral("none.wav"));
        QVERIFY(!converter.convertToWave(contents(sample(QStringLiteral("tone.mp3"))), wave));
        QVERIFY(!QFile::exists(wave));
    }
};

QTEST_GUILESS_MAIN(TestSoundConverter)

#include "tst_soundconverter.moc"
