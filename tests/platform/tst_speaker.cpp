#include "platform/linux/QtSpeaker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// The real speech service: speech-dispatcher with its espeak-ng voices, as
// the test command installs them (scripts/deps.sh --tests). The service
// runs with a copy of the system's configuration whose audio goes through
// ALSA into a file (ALSA's "file" plugin over its "null" device), so that
// the test hears what was synthesised on a machine without a sound card.
namespace {

struct SpeechSandbox
{
    QTemporaryDir dir;
    QString audioPath;
    QString problem; // why the sandbox could not be set up

    SpeechSandbox()
    {
        if (!dir.isValid()) {
            problem = QStringLiteral("no temporary folder");
            return;
        }
        const QString system = QStringLiteral("/etc/speech-dispatcher");
        if (!QFile::exists(system + QLatin1String("/speechd.conf"))) {
            problem =
                QStringLiteral("speech-dispatcher is not installed (scripts/deps.sh --tests)");
            return;
        }
        const QString runtime = dir.filePath(QStringLiteral("run"));
        const QString config = dir.filePath(QStringLiteral("config/speech-dispatcher"));
        const QString logs = dir.filePath(QStringLiteral("log"));
        audioPath = dir.filePath(QStringLiteral("speech.raw"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir().mkpath(logs);
        if (!copyTree(system, config)) {
            problem = QStringLiteral("cannot copy ") + system;
            return;
        }
        QFile conf(config + QLatin1String("/speechd.conf"));
        QFile asound(dir.filePath(QStringLiteral("asound.conf")));
        if (!conf.open(QIODevice::Append) || !asound.open(QIODevice::WriteOnly)) {
            problem = QStringLiteral("cannot write the configuration");
            return;
        }
        conf.write("\nAudioOutputMethod \"alsa\"\nLogDir \"" + logs.toUtf8() + "\"\n");
        asound.write("pcm.!default {\n type file\n slave.pcm { type null }\n file \"" +
                     audioPath.toUtf8() + "\"\n format \"raw\"\n}\n");
        qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
        qputenv("ALSA_CONFIG_PATH", asound.fileName().toUtf8());
        // Else libspeechd would talk to the session's own service.
        qunsetenv("SPEECHD_ADDRESS");
    }

    ~SpeechSandbox()
    {
        // The service started for the test would otherwise linger a few
        // seconds in a removed folder.
        const QString pidFile =
            dir.filePath(QStringLiteral("run/speech-dispatcher/pid/speech-dispatcher.pid"));
        QFile file(pidFile);
        if (file.open(QIODevice::ReadOnly)) {
            bool ok = false;
            const int pid = file.readAll().trimmed().toInt(&ok);
            if (ok && pid > 1)
                ::kill(pid, SIGTERM);
        }
    }

    static bool copyTree(const QString& from, const QString& to)
    {
        if (!QDir().mkpath(to))
            return false;
        const QDir source(from);
        for (const QFileInfo& entry :
             source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
            const QString target = to + QLatin1Char('/') + entry.fileName();
            const bool copied = entry.isDir() ? copyTree(entry.absoluteFilePath(), target)
                                              : QFile::copy(entry.absoluteFilePath(), target);
            if (!copied && entry.isDir())
                return false;
        }
        return true;
    }

    // 16-bit samples written so far, as the service's audio output wrote them.
    QByteArray audio() const
    {
        QFile file(audioPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// Samples louder than a whisper: speech, not the silence of an empty buffer.
int loudSamples(QByteArrayView raw)
{
    int loud = 0;
    for (qsizetype i = 0; i + 1 < raw.size(); i += 2) {
        const auto sample = qint16(quint16(quint8(raw[i])) | quint16(quint8(raw[i + 1])) << 8);
        if (sample > 1000 || sample < -1000)
            ++loud;
    }
    return loud;
}

SpeechSandbox* sandbox = nullptr;

// Counts the warnings of the speech category, which say why a word was not spoken.
QtMessageHandler previousHandler = nullptr;
int speechWarnings = 0;

void countSpeechWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && qstrcmp(context.category, "verbarium.speech") == 0)
        ++speechWarnings;
    previousHandler(type, context, text);
}

} // namespace

class TestSpeaker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withoutModuleNothingIsSaidAndOneLineSaysWhy()
    {
        QtSpeaker speaker(QStringLiteral("/nonexistent/libverbarium-speech.so"));
        QCOMPARE(speaker.status(), Speaker::Status::NotStarted);
        QSignalSpy finished(&speaker, &Speaker::finished);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^no speech: ")));
        speaker.say(QStringLiteral("house"), {QLocale::English});
        QCOMPARE(finished.size(), 1);
        QCOMPARE(speaker.status(), Speaker::Status::Failed);
        QVERIFY(!speaker.isSpeaking());
        // Tried once: the second word is silent without another line.
        speaker.say(QStringLiteral("water"), {QLocale::English});
        QCOMPARE(finished.size(), 2);
    }

    void aServiceThatCannotBeReachedSaysNothingAndOneLineSaysWhy()
    {
        QVERIFY2(sandbox->problem.isEmpty(), qPrintable(sandbox->problem));
        const QByteArray nowhere =
            "unix_socket:" + sandbox->dir.filePath(QStringLiteral("nowhere.sock")).toUtf8();
        qputenv("SPEECHD_ADDRESS", nowhere);
        const int heard = loudSamples(sandbox->audio());
        speechWarnings = 0;
        previousHandler = qInstallMessageHandler(countSpeechWarnings);
        {
            QtSpeaker speaker;
            QSignalSpy finished(&speaker, &Speaker::finished);
            speaker.say(QStringLiteral("дом"), {QLocale::Russian});
            QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 60000);
            speaker.say(QStringLiteral("вода"), {QLocale::Russian});
            QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 60000);
            QVERIFY(!speaker.isSpeaking());
        }
        qInstallMessageHandler(previousHandler);
        qunsetenv("SPEECHD_ADDRESS");
        QCOMPARE(speechWarnings, 1);
        QCOMPARE(loudSamples(sandbox->audio()), heard);
    }

    void realServiceSynthesisesWordsInTheirVoices()
    {
        QVERIFY2(sandbox->problem.isEmpty(), qPrintable(sandbox->problem));
        QVERIFY2(QFile::exists(QtSpeaker::defaultModulePath()),
                 qPrintable(QtSpeaker::defaultModulePath()));
        QtSpeaker speaker;
        QSignalSpy finished(&speaker, &Speaker::finished);

        // Asked before the service is up: said once it is, without waiting here.
        speaker.say(QStringLiteral("дом"), {QLocale::Russian});
        QVERIFY(speaker.isSpeaking());
        QCOMPARE(speaker.status(), Speaker::Status::Starting);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 120000);
        QCOMPARE(speaker.status(), Speaker::Status::Ready);
        const QList<QLocale::Language> languages = speaker.languages();
        for (QLocale::Language language :
             {QLocale::Russian, QLocale::English, QLocale::German, QLocale::Hebrew})
            QVERIFY2(languages.contains(language), qPrintable(QLocale::languageToString(language)));
        int heard = loudSamples(sandbox->audio());
        QVERIFY2(heard > 500, qPrintable(QStringLiteral("loud samples: %1").arg(heard)));

        const QList<std::pair<QString, QLocale::Language>> words = {
            {QStringLiteral("house"), QLocale::English},
            {QStringLiteral("Haus"), QLocale::German},
            {QStringLiteral("בית"), QLocale::Hebrew},
        };
        for (const auto& [word, language] : words) {
            const qsizetype before = finished.size();
            speaker.say(word, {language});
            QTRY_COMPARE_WITH_TIMEOUT(finished.size(), before + 1, 60000);
            const int now = loudSamples(sandbox->audio());
            QVERIFY2(now > heard + 500, qPrintable(word));
            heard = now;
        }

        // No voice for the first language: the next one speaks.
        speaker.say(QStringLiteral("дом"), {QLocale::Zulu, QLocale::Russian});
        QTRY_VERIFY_WITH_TIMEOUT(!speaker.isSpeaking(), 60000);
        QVERIFY(loudSamples(sandbox->audio()) > heard + 500);
        heard = loudSamples(sandbox->audio());

        // No voice at all: nothing is said, one line says why, even when asked twice.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no voice for Zulu")));
        const qsizetype before = finished.size();
        speaker.say(QStringLiteral("indlu"), {QLocale::Zulu});
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), before + 1, 60000);
        speaker.say(QStringLiteral("indlu"), {QLocale::Zulu});
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), before + 2, 60000);
        QCOMPARE(loudSamples(sandbox->audio()), heard);
    }
};

int main(int argc, char** argv)
{
    // Before the application: the service reads its places from the environment.
    SpeechSandbox speech;
    sandbox = &speech;
    QCoreApplication app(argc, argv);
    TestSpeaker test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_speaker.moc"
