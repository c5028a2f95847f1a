#include "platform/linux/speech/SpeechService.h"

#include "platform/linux/speech/SpeechEngineWorker.h"

#include <QLoggingCategory>
#include <QSet>
#include <QTextToSpeech>

#include <optional>

Q_LOGGING_CATEGORY(lcSpeech, "verbarium.speech")

namespace {

QStringList preferredEngines()
{
    QStringList engines = QTextToSpeech::availableEngines();
    // The order of the list Qt gives varies from run to run.
    QStringList ordered;
    for (const QString& name : {QStringLiteral("speechd"), QStringLiteral("flite")})
        if (engines.removeAll(name) > 0)
            ordered.append(name);
    engines.sort();
    return ordered + engines;
}

// The locale of an installed voice for `language`: the language's main
// country when a voice has it ("de" -> de_DE), else the first one.
std::optional<QLocale> voiceLocale(const QList<QLocale>& installed, QLocale::Language language)
{
    const QLocale::Territory main = QLocale(language).territory();
    std::optional<QLocale> found;
    for (const QLocale& locale : installed) {
        if (locale.language() != language)
            continue;
        if (locale.territory() == main)
            return locale;
        if (!found)
            found = locale;
    }
    return found;
}

} // namespace

SpeechEngineWorker::SpeechEngineWorker() = default;

SpeechEngineWorker::~SpeechEngineWorker() = default;

void SpeechEngineWorker::create()
{
    QStringList problems;
    for (const QString& name : preferredEngines()) {
        auto engine = std::make_unique<QTextToSpeech>(name);
        if (engine->state() == QTextToSpeech::Error) {
            problems.append(name + QLatin1String(": ") + engine->errorString());
            continue;
        }
        QList<int> languages;
        for (const QLocale& locale : engine->availableLocales())
            if (locale.language() != QLocale::C && !languages.contains(int(locale.language())))
                languages.append(int(locale.language()));
        if (languages.isEmpty()) {
            problems.append(name + QLatin1String(": no voices"));
            continue;
        }
        connect(engine.get(), &QTextToSpeech::stateChanged, this,
                [this](QTextToSpeech::State state) { onStateChanged(int(state)); });
        m_engine = std::move(engine);
        emit created(languages, name);
        return;
    }
    emit failed(problems.isEmpty() ? QStringLiteral("no Qt TextToSpeech engine is installed")
                                   : problems.join(QLatin1String("; ")));
}

void SpeechEngineWorker::say(quint64 id, const QString& text, const QList<int>& languages)
{
    if (!m_engine) {
        emit ended(id, QStringLiteral("no engine"));
        return;
    }
    const QList<QLocale> installed = m_engine->availableLocales();
    std::optional<QLocale> locale;
    for (int language : languages)
        if ((locale = voiceLocale(installed, QLocale::Language(language))))
            break;
    if (m_engine->state() == QTextToSpeech::Speaking)
        m_engine->stop();
    m_current = id;
    m_heardSpeaking = false;
    if (!locale) {
        QStringList names;
        for (int language : languages)
            names.append(QLocale::languageToString(QLocale::Language(language)));
        emit ended(id, QLatin1String("no voice for ") + (names.isEmpty()
                                                             ? QStringLiteral("a silent field")
                                                             : names.join(QLatin1String(", "))));
        return;
    }
    if (m_engine->locale() != *locale)
        m_engine->setLocale(*locale);
    m_engine->say(text);
    if (m_engine->state() == QTextToSpeech::Error)
        emit ended(id, m_engine->errorString());
}

void SpeechEngineWorker::stop()
{
    if (m_engine && m_engine->state() == QTextToSpeech::Speaking)
        m_engine->stop();
}

void SpeechEngineWorker::onStateChanged(int state)
{
    switch (QTextToSpeech::State(state)) {
    case QTextToSpeech::Speaking:
        m_heardSpeaking = true;
        break;
    case QTextToSpeech::Ready:
        if (m_heardSpeaking)
            emit ended(m_current, {});
        m_heardSpeaking = false;
        break;
    case QTextToSpeech::Error:
        emit ended(m_current, m_engine->errorString());
        m_heardSpeaking = false;
        break;
    case QTextToSpeech::Paused:
        break;
    }
}

SpeechService::SpeechService() : m_thread(new QThread)
{
    m_thread->setObjectName(QStringLiteral("speech"));
    m_overdue.setSingleShot(true);
    connect(&m_overdue, &QTimer::timeout, this, [this] {
        logOnce(QStringLiteral("the speech service did not say when a word ended"));
        // The engine's thread may be held in a call to the service for good:
        // no more words go to it.
        m_status = Status::Failed;
        emit statusChanged(m_status);
        end();
    });
}

SpeechService::~SpeechService()
{
    if (m_thread->isRunning()) {
        QMetaObject::invokeMethod(m_worker, &SpeechEngineWorker::stop, Qt::QueuedConnection);
        m_thread->quit();
        // A service that stopped answering would hold the program's end.
        if (!m_thread->wait(QDeadlineTimer(3000))) {
            qCWarning(lcSpeech) << "the speech service does not answer: its thread is left to"
                                   " end with the program";
            return;
        }
    }
    delete m_thread;
}

void SpeechService::start()
{
    if (m_status != Status::NotStarted)
        return;
    m_status = Status::Starting;
    m_worker = new SpeechEngineWorker;
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &SpeechEngineWorker::created, this, &SpeechService::onCreated);
    connect(m_worker, &SpeechEngineWorker::failed, this, &SpeechService::onFailed);
    connect(m_worker, &SpeechEngineWorker::ended, this, &SpeechService::onEnded);
    m_thread->start();
    QMetaObject::invokeMethod(m_worker, &SpeechEngineWorker::create, Qt::QueuedConnection);
    emit statusChanged(m_status);
}

void SpeechService::say(const QString& text, const QList<QLocale::Language>& languages)
{
    ++m_lastId;
    m_speaking = true;
    switch (m_status) {
    case Status::NotStarted:
    case Status::Starting:
        m_pendingText = text;
        m_pendingLanguages = languages;
        start();
        break;
    case Status::Ready:
        sendToEngine(text, languages);
        break;
    case Status::Failed:
        end();
        break;
    }
}

void SpeechService::stop()
{
    m_pendingText.clear();
    m_pendingLanguages.clear();
    if (m_status == Status::Ready)
        QMetaObject::invokeMethod(m_worker, &SpeechEngineWorker::stop, Qt::QueuedConnection);
    if (m_speaking) {
        ++m_lastId; // whatever the engine reports for the old speech is stale now
        end();
    }
}

void SpeechService::sendToEngine(const QString& text, const QList<QLocale::Language>& languages)
{
    QList<int> codes;
    for (QLocale::Language language : languages)
        codes.append(int(language));
    QMetaObject::invokeMethod(m_worker, "say", Qt::QueuedConnection, Q_ARG(quint64, m_lastId),
                              Q_ARG(QString, text), Q_ARG(QList<int>, codes));
    // Words are short: a few seconds and a little more per character.
    m_overdue.start(5000 + 200 * int(qMin<qsizetype>(text.size(), 500)));
}

void SpeechService::onCreated(const QList<int>& languages, const QString& engine)
{
    m_languages.clear();
    for (int language : languages)
        m_languages.append(QLocale::Language(language));
    m_status = Status::Ready;
    qCInfo(lcSpeech) << "speech engine" << engine << "with" << m_languages.size() << "languages";
    emit statusChanged(m_status);
    if (m_speaking && !m_pendingLanguages.isEmpty()) {
        sendToEngine(m_pendingText, m_pendingLanguages);
    } else if (m_speaking) {
        logOnce(QStringLiteral("no voice for a silent field"));
        end();
    }
    m_pendingText.clear();
    m_pendingLanguages.clear();
}

void SpeechService::onFailed(const QString& reason)
{
    m_status = Status::Failed;
    qCWarning(lcSpeech) << "no speech:" << reason;
    m_thread->quit();
    emit statusChanged(m_status);
    if (m_speaking)
        end();
}

void SpeechService::onEnded(quint64 id, const QString& problem)
{
    if (id != m_lastId || !m_speaking)
        return;
    if (!problem.isEmpty())
        logOnce(problem);
    end();
}

void SpeechService::end()
{
    m_overdue.stop();
    m_speaking = false;
    emit finished();
}

void SpeechService::logOnce(const QString& problem)
{
    if (m_reported.contains(problem))
        return;
    m_reported.insert(problem);
    qCWarning(lcSpeech) << "not spoken:" << problem;
}
