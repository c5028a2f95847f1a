/*
 * Checks that, under SafeApplication, an exception thrown while Qt delivers one event is caught
 * and reported as a critical log message, and that the event loop still runs the next queued call.
 * Each data row reaches a throwing handler another way: a key handler, a click's slot, a
 * zero-delay timer call, and a throw of a plain int.
 */
#include "app/SafeApplication.h"
#include "core/TextTable.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {
// A widget whose key handler asks the text table for an id it lacks.
class LookupWidget : public QWidget
{
protected:
    // For this route the expected critical message must contain 99999, the id that was asked for.
    void keyPressEvent(QKeyEvent*) override { setWindowTitle(TextTable::text(99999)); }
};
} // namespace

class TestSafeApplication : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // However a handler is reached, its exception ends only that event: it
    // is logged, and the next event is delivered as usual.
    void exceptionEndsOnlyItsEvent_data()
    {
        QTest::addColumn<int>("route");
        QTest::newRow("event handler") << 0;
        QTest::newRow("slot of a click") << 1;
        QTest::newRow("queued call") << 2;
        QTest::newRow("not a std::exception") << 3;
    }
    void exceptionEndsOnlyItsEvent()
    {
        QFETCH(int, route);
        LookupWidget lookup;
        QPushButton button;
        QObject::connect(&button, &QPushButton::clicked,
                         [] { throw TextTable::TextNotFound(99999, "not in the text table"); });
        lookup.show();
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));

        // ignoreMessage silences the critical message and fails the row if no matching one
        // arrives; a thrown int carries no id, so that route matches the generic text.
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression(route == 3 ? QStringLiteral("unknown exception")
                                                           : QStringLiteral("99999")));
        switch (route) {
        case 0:
            QTest::keyClick(&lookup, Qt::Key_A);
            break;
        case 1:
            QTest::mouseClick(&button, Qt::LeftButton);
            break;
        case 2:
            QTimer::singleShot(0, &button, [] { TextTable::text(99999); });
            break;
        case 3:
            QTimer::singleShot(0, &button, [] { throw 42; });
            break;
        }
        bool later = false;
        // Queued after the throwing event, this runs only if the loop carried on; QTRY_VERIFY
        // spins the loop until it does or times out.
        QTimer::singleShot(0, &button, [&later] { later = true; });
        QTRY_VERIFY(later);
    }
};

int main(int argc, char** argv)
{
    // Built by hand rather than by QTEST_MAIN, so the application dispatching the test's events is
    // a SafeApplication.
    SafeApplication app(argc, argv);
    TestSafeApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_safeapplication.moc"
