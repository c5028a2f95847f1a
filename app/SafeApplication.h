#pragma once

#include <QApplication>

// The application object of the program. An exception that a handler lets
// escape (a missing text, a failed allocation) must not unwind through the
// event loop, where it would end the program with an abort: it is caught at
// the delivery of the event, logged, and the program keeps running.
class SafeApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override;
};
