#pragma once

#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>

// Speaks words through the desktop's speech service. Starting the service
// can take seconds (it lists every installed voice), so it starts on the
// first use only and never blocks the caller: a word asked for before it is
// ready is said once it is. The Linux implementation loads Qt TextToSpeech
// from a module of its own; tests use a recording fake.
class Speaker : public QObject
{
    Q_OBJECT
public:
    enum class Status
    {
        NotStarted, // nothing loaded yet
        Starting,
        Ready,
        Failed // no speech service, or it broke: silent from now on
    };

    using QObject::QObject;
    ~Speaker() override = default;

    virtual Status status() const = 0;
    // Starts the service unless it was started already.
    virtual void start() = 0;
    // The languages of the installed voices, once ready; none before.
    virtual QList<QLocale::Language> languages() const = 0;
    // Says `text` in the first of `languages` that has a voice, cutting off
    // what is being said; starts the service when needed. Without a voice
    // for any of them, or without a service, nothing is said (logged once)
    // and finished() follows.
    virtual void say(const QString& text, const QList<QLocale::Language>& languages) = 0;
    // Cuts off what is being said or waits to be said.
    virtual void stop() = 0;
    // From say() until the speech ends, is cut off or fails.
    virtual bool isSpeaking() const = 0;

Q_SIGNALS:
    // The service became ready or failed.
    void statusChanged(Speaker::Status status);
    // The latest say() ended: said to the end, cut off, or nothing said.
    void finished();
};
