/*
 * Wraps every event delivery: an escaping exception is logged under verbarium.events with the
 * event type and receiver.
 */
#include "app/SafeApplication.h"

#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcEvents, "verbarium.events")

bool SafeApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        qCCritical(lcEvents) << "event" << event->type() << "for" << receiver
                             << "ended by an exception:" << e.what();
    } catch (...) {
        qCCritical(lcEvents) << "event" << event->type() << "for" << receiver
                             << "ended by an unknown exception";
    }
    // Reached only after an exception: the event counts as not handled.
    return false;
}
