#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class QTextToSpeech;

// Owns the QTextToSpeech engine on the speech thread; every call arrives
// queued from SpeechService and every answer goes back as a signal.
class SpeechEngineWorker : public QObject
{
    Q_OBJECT
public:
    SpeechEngineWorker();
    ~SpeechEngineWorker() override;

public Q_SLOTS:
    // Tries the engines in order until one works.
    void create();
    // `languages` as QLocale::Language values, the first with a voice wins.
    void say(quint64 id, const QString& text, const QList<int>& languages);
    void stop();

Q_SIGNALS:
    void created(const QList<int>& languages, const QString& engine);
    void failed(const QString& reason);
    // The speech `id` ended; `problem` says why nothing (or not all) was said.
    void ended(quint64 id, const QString& problem);

private:
    void onStateChanged(int state);

    std::unique_ptr<QTextToSpeech> m_engine;
    quint64 m_current = 0;
    // The engine's "ready" after a cut-off speech must not end the next one.
    bool m_heardSpeaking = false;
};
