#pragma once

#include "platform/Speaker.h"

#include <QSet>
#include <QThread>
#include <QTimer>

#include <memory>

class SpeechEngineWorker;

// Qt TextToSpeech on a thread of its own: the speech-dispatcher engine lists
// every installed voice when it is created, which takes seconds. Engines are
// tried in order: speech-dispatcher (espeak-ng and the other voices of the
// desktop), then Qt's flite engine (English only), then any other.
// Built into the speech module only, so that the program does not load Qt
// TextToSpeech before a word is first spoken.
class SpeechService : public Speaker
{
    Q_OBJECT
public:
    SpeechService();
    ~SpeechService() override;

    Status status() const override { return m_status; }
    void start() override;
    QList<QLocale::Language> languages() const override { return m_languages; }
    void say(const QString& text, const QList<QLocale::Language>& languages) override;
    void stop() override;
    bool isSpeaking() const override { return m_speaking; }

private:
    void onCreated(const QList<int>& languages, const QString& engine);
    void onFailed(const QString& reason);
    void onEnded(quint64 id, const QString& problem);
    void sendToEngine(const QString& text, const QList<QLocale::Language>& languages);
    void end();
    void logOnce(const QString& problem);

    Status m_status = Status::NotStarted;
    QList<QLocale::Language> m_languages;
    // Left running at the end when the service holds it in a call that never
    // returns: destroying a running thread would abort the program.
    QThread* m_thread;
    SpeechEngineWorker* m_worker = nullptr; // lives on m_thread
    quint64 m_lastId = 0;
    bool m_speaking = false;
    // A word asked for while the engine starts.
    QString m_pendingText;
    QList<QLocale::Language> m_pendingLanguages;
    // A service whose audio output is gone may report "speaking" forever.
    QTimer m_overdue;
    QSet<QString> m_reported;
};
