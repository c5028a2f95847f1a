#pragma once

#include <QObject>

// A repeating timer that tests can drive by hand.
class TickSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~TickSource() override = default;

    virtual void setInterval(int msec) = 0;
    virtual int interval() const = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    // Milliseconds until the next tick; -1 when stopped.
    virtual int remainingTime() const = 0;

Q_SIGNALS:
    void tick();
};
