#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <csignal>

// The real speech service: speech-dispatcher with its espeak-ng voices, as
// the test command installs them (scripts/deps.sh --tests). The service
// runs with a copy of the system's configuration whose audio goes through
// ALSA into a file (ALSA's "file" plugin over its "null" device), so that
// the test hears what was synthesised on a machine without a sound card.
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
inline int loudSamples(QByteArrayView raw)
{
    int loud = 0;
    for (qsizetype i = 0; i + 1 < raw.size(); i += 2) {
        const auto sample = qint16(quint16(quint8(raw[i])) | quint16(quint8(raw[i + 1])) << 8);
        if (sample > 1000 || sample < -1000)
            ++loud;
    }
    return loud;
}
