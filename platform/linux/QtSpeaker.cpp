#include "platform/linux/QtSpeaker.h"

#include "platform/linux/speech/SpeechModule.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSpeaker, "verbarium.speech")

QtSpeaker::QtSpeaker() : QtSpeaker(defaultModulePath()) {}

QtSpeaker::QtSpeaker(const QString& modulePath) : m_modulePath(modulePath) {}

QtSpeaker::~QtSpeaker() = default;

QString QtSpeaker::defaultModulePath()
{
    return QCoreApplication::applicationDirPath() +
           QStringLiteral("/" VERBARIUM_SOUND_MODULE_DIR "/libverbarium-speech.so");
}

Speaker::Status QtSpeaker::status() const
{
    if (m_service)
        return m_service->status();
    return m_loadTried ? Status::Failed : Status::NotStarted;
}

void QtSpeaker::start()
{
    if (Speaker* loaded = service())
        loaded->start();
}

QList<QLocale::Language> QtSpeaker::languages() const
{
    return m_service ? m_service->languages() : QList<QLocale::Language>();
}

void QtSpeaker::say(const QString& text, const QList<QLocale::Language>& languages)
{
    if (Speaker* loaded = service())
        loaded->say(text, languages);
    else
        emit finished();
}

void QtSpeaker::stop()
{
    if (m_service)
        m_service->stop();
}

bool QtSpeaker::isSpeaking() const
{
    return m_service && m_service->isSpeaking();
}

Speaker* QtSpeaker::service()
{
    if (m_service || m_loadTried)
        return m_service;
    m_loadTried = true;
    // Never unloaded: the engine's thread and Qt TextToSpeech's plugins stay in use.
    QLibrary module(m_modulePath);
    module.setLoadHints(QLibrary::PreventUnloadHint);
    if (!module.load()) {
        qCWarning(lcSpeaker) << "no speech:" << module.errorString();
        emit statusChanged(Status::Failed);
        return nullptr;
    }
    const auto create =
        reinterpret_cast<SpeechModuleFactory>(module.resolve(VERBARIUM_SPEECH_MODULE_FACTORY));
    if (!create) {
        qCWarning(lcSpeaker) << "no speech:" << m_modulePath
                             << "has no " VERBARIUM_SPEECH_MODULE_FACTORY;
        emit statusChanged(Status::Failed);
        return nullptr;
    }
    m_service = create();
    m_service->setParent(this);
    connect(m_service, &Speaker::statusChanged, this, &Speaker::statusChanged);
    connect(m_service, &Speaker::finished, this, &Speaker::finished);
    return m_service;
}
