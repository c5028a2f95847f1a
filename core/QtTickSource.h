#pragma once

#include "core/TickSource.h"

#include <QTimer>

// A repeating QTimer that never fires early.
class QtTickSource : public TickSource
{
    Q_OBJECT
public:
    explicit QtTickSource(QObject* parent = nullptr);

    void setInterval(int msec) override;
    int interval() const override;
    void start() override;
    void stop() override;
    bool isActive() const override;
    int remainingTime() const override;

private:
    QTimer m_timer;
};
