#include "testing/PopupCycle.h"
#include "tests/fakes/FakeTickSource.h"

#include <QTest>

namespace {

// Records the window's part of the cycle as short event names.
class RecordingView : public PopupView, public PopupTray
{
public:
    bool isWindowVisible() const override { return visible; }
    void showTestingEnabled(bool enabled) override
    {
        events << QStringLiteral("status %1").arg(enabled ? 1 : 0);
    }
    void setDisableCommandEnabled(bool enabled) override
    {
        events << (enabled ? QStringLiteral("Disable enabled") : QStringLiteral("Disable greyed"));
    }
    void addTrayIcon(TrayPicture picture) override
    {
        events << QStringLiteral("add ") + name(picture);
    }
    void modifyTrayIcon(TrayPicture picture) override { events << name(picture); }
    void deleteTrayIcon() override { events << QStringLiteral("delete icon"); }
    bool showTestWord(bool fNewWord) override
    {
        events << (fNewWord ? QStringLiteral("new word") : QStringLiteral("same word"));
        return vocabularyHasWords;
    }
    void animateFromTray() override { events << QStringLiteral("animate"); }
    void showWindow() override
    {
        visible = true;
        events << QStringLiteral("show");
    }
    void hideWindow() override
    {
        visible = false;
        events << QStringLiteral("hide");
    }
    void playPopupSound() override { events << QStringLiteral("popup.wav"); }
    void focusAnswer() override { events << QStringLiteral("focus answer"); }

    static QString name(TrayPicture picture)
    {
        switch (picture) {
        case TrayPicture::Own:
            return QStringLiteral("own icon");
        case TrayPicture::Blink:
            return QStringLiteral("icon 101");
        case TrayPicture::Disabled:
            return QStringLiteral("icon 102");
        }
        return {};
    }
    // The events since the last call.
    QStringList take() { return std::exchange(events, {}); }

    bool visible = false;
    bool vocabularyHasWords = true;
    QStringList events;
};

const QStringList Popup{"new word", "animate", "delete icon", "show", "popup.wav", "focus answer"};
const QStringList SilentPopup{"new word", "animate", "delete icon", "show", "focus answer"};
const QStringList Blinking{"icon 101", "own icon", "icon 101", "own icon",
                           "icon 101", "own icon", "icon 101", "own icon"};

} // namespace

class TestPopupCycle : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void intervalBlinksThenPopsUp_data();
    void intervalBlinksThenPopsUp();
    void showPopsUpAtOnceAndHideStartsFullInterval_data();
    void showPopsUpAtOnceAndHideStartsFullInterval();
    void nextWhileShownStaysQuietAndInPlace();
    void disableKeepsTheTickCount_data();
    void disableKeepsTheTickCount();
    void emptyVocabularySwitchesTestingOff();
    void emptyTestSetSwitchesTestingOff();
    void dialogsFromTheTrayPauseTheTicks();
    void keepsTheShownWordWhenAsked();
    void hiddenCountingSleepsUntilBlinking();
    void newIntervalTakesEffectWhileCounting();

private:
    // A started cycle with the window hidden, as after start-up.
    void start(qint32 secTimes);
    // Lets that many 500 ms ticks of time pass.
    void wait(int ticks) { m_timer->advance(ticks * PopupCycle::TickMs); }

    std::unique_ptr<FakeTickSource> m_timer;
    std::unique_ptr<RecordingView> m_view;
    std::unique_ptr<PopupCycle> m_cycle;
};

void TestPopupCycle::init()
{
    m_timer = std::make_unique<FakeTickSource>();
    m_view = std::make_unique<RecordingView>();
}

void TestPopupCycle::cleanup()
{
    m_cycle.reset();
    m_view.reset();
    m_timer.reset();
}

void TestPopupCycle::start(qint32 secTimes)
{
    m_cycle = std::make_unique<PopupCycle>(*m_timer, *m_view, *m_view, secTimes);
    m_cycle->startCounting();
}

void TestPopupCycle::intervalBlinksThenPopsUp_data()
{
    QTest::addColumn<qint32>("secTimes");
    QTest::addColumn<int>("firstBlinkTick");

    // 10 s: the blinking begins at the sixth second.
    QTest::newRow("SecTimes 1") << 1 << 12;
    // Four minutes: the last four seconds blink.
    QTest::newRow("SecTimes 24") << 24 << 472;
}

void TestPopupCycle::intervalBlinksThenPopsUp()
{
    QFETCH(qint32, secTimes);
    QFETCH(int, firstBlinkTick);
    start(secTimes);

    wait(firstBlinkTick - 1);
    QVERIFY(m_view->take().isEmpty());

    wait(8);
    QCOMPARE(m_view->take(), Blinking);
    QVERIFY(m_timer->isActive());

    wait(1); // tick N
    QCOMPARE(m_view->take(), Popup);
    QVERIFY(!m_timer->isActive());
    QCOMPARE(m_cycle->ticks(), 0);
    QCOMPARE(m_cycle->blinks(), qint16(0));
    QCOMPARE(firstBlinkTick + 8, m_cycle->interval());
}

void TestPopupCycle::showPopsUpAtOnceAndHideStartsFullInterval_data()
{
    QTest::addColumn<int>("ticksBefore");

    QTest::newRow("counting") << 5;
    QTest::newRow("blinking") << 15;
}

void TestPopupCycle::showPopsUpAtOnceAndHideStartsFullInterval()
{
    QFETCH(int, ticksBefore);
    start(1);
    wait(ticksBefore);
    m_view->take();

    m_cycle->popUpNow();
    QCOMPARE(m_view->take(), SilentPopup);
    QVERIFY(!m_timer->isActive());

    m_cycle->hideToTray();
    QCOMPARE(m_view->take(), (QStringList{"add own icon", "hide"}));
    QVERIFY(m_timer->isActive());

    wait(19);
    QCOMPARE(m_view->take(), Blinking);
    wait(1);
    QCOMPARE(m_view->take(), Popup); // with its sound again
}

void TestPopupCycle::nextWhileShownStaysQuietAndInPlace()
{
    start(1);
    wait(20);
    m_view->take();

    m_cycle->popUpNow();
    QCOMPARE(m_view->take(), (QStringList{"new word", "focus answer"}));
    QVERIFY(!m_timer->isActive());
    QVERIFY(m_cycle->popupSound());
}

void TestPopupCycle::disableKeepsTheTickCount_data()
{
    QTest::addColumn<int>("ticksBefore");
    QTest::addColumn<QStringList>("afterEnable"); // up to and including the popup

    QTest::newRow("counting") << 5 << (Blinking + Popup);
    QTest::newRow("blinking") << 14 << (Blinking.mid(3) + Popup);
}

void TestPopupCycle::disableKeepsTheTickCount()
{
    QFETCH(int, ticksBefore);
    QFETCH(QStringList, afterEnable);
    start(1);
    wait(ticksBefore);
    m_view->take();

    m_cycle->toggleEnabled();
    QCOMPARE(m_view->take(), (QStringList{"status 0", "icon 102"}));
    QVERIFY(!m_timer->isActive());

    m_cycle->toggleEnabled();
    QCOMPARE(m_view->take(), (QStringList{"status 1", "own icon"}));
    QVERIFY(m_timer->isActive());

    wait(20 - ticksBefore);
    QCOMPARE(m_view->take(), afterEnable);
}

void TestPopupCycle::emptyVocabularySwitchesTestingOff()
{
    start(1);
    m_view->vocabularyHasWords = false;
    wait(20);
    const QStringList events = m_view->take();
    QCOMPARE(events.mid(8), (QStringList{"new word", "status 0", "Disable greyed", "animate",
                                         "delete icon", "show", "popup.wav", "focus answer"}));
    QVERIFY(!m_cycle->isDisableCommandEnabled());

    m_cycle->hideToTray();
    QCOMPARE(m_view->take(), (QStringList{"add icon 102", "hide"}));
    QVERIFY(!m_timer->isActive());

    // A vocabulary with words opened from the tray brings testing back.
    m_cycle->switchOn();
    QCOMPARE(m_view->take(), (QStringList{"status 1", "Disable enabled", "own icon"}));
    QVERIFY(m_timer->isActive());
    QVERIFY(m_cycle->isDisableCommandEnabled());

    // The icon for the status, whatever the tray showed last.
    m_cycle->setEnabled(false);
    m_cycle->showStatusIcon();
    QCOMPARE(m_view->take(), (QStringList{"status 0", "icon 102"}));
    m_cycle->setDisableCommandEnabled(false);
    QCOMPARE(m_view->take(), (QStringList{"Disable greyed"}));
    QVERIFY(!m_cycle->isDisableCommandEnabled());
}

void TestPopupCycle::emptyTestSetSwitchesTestingOff()
{
    start(1);
    m_cycle->switchOff();
    QCOMPARE(m_view->take(), (QStringList{"status 0", "Disable greyed", "icon 102"}));
    QVERIFY(!m_timer->isActive());

    // While the window is shown there is no tray icon to change.
    m_cycle->popUpNow();
    m_view->take();
    m_cycle->switchOff();
    QCOMPARE(m_view->take(), (QStringList{"status 0", "Disable greyed"}));
}

void TestPopupCycle::dialogsFromTheTrayPauseTheTicks()
{
    start(1);
    wait(5);
    m_cycle->suspend();
    wait(30);
    m_cycle->resume();
    QVERIFY(m_timer->isActive());
    QCOMPARE(m_cycle->ticks(), 5);

    // Not while testing is off.
    m_cycle->suspend();
    m_cycle->setEnabled(false);
    m_cycle->resume();
    QVERIFY(!m_timer->isActive());

    // Not while the window is shown.
    m_cycle->setEnabled(true);
    m_view->visible = true;
    m_cycle->resume();
    QVERIFY(!m_timer->isActive());
}

void TestPopupCycle::keepsTheShownWordWhenAsked()
{
    start(1);
    m_cycle->setNewWordOnPopup(false);
    m_cycle->popUpNow();
    QCOMPARE(m_view->take().first(), QStringLiteral("same word"));
}

void TestPopupCycle::hiddenCountingSleepsUntilBlinking()
{
    start(24); // 4 minutes: 472 ticks of counting, 8 of blinking
    int events = 0;
    QStringList seen;
    connect(m_timer.get(), &TickSource::tick, this, [&] {
        ++events;
        seen += m_view->take();
    });
    QCOMPARE(m_timer->interval(), 472 * PopupCycle::TickMs);
    wait(471);
    QCOMPARE(events, 0); // one sleep of 236 s, not over yet
    wait(1);
    QCOMPARE(events, 1);
    QCOMPARE(seen, Blinking.mid(0, 1));
    wait(8);
    QCOMPARE(seen + m_view->take(), Blinking + Popup);
    QCOMPARE(events, 1 + 8);

    // Stopped halfway (a dialog from the tray), the count keeps what passed.
    m_cycle->hideToTray();
    m_view->take();
    wait(100);
    m_cycle->stopCounting();
    QCOMPARE(m_cycle->ticks(), 100);
    m_cycle->startCounting();
    QCOMPARE(m_timer->interval(), 372 * PopupCycle::TickMs);
}

void TestPopupCycle::newIntervalTakesEffectWhileCounting()
{
    start(24);
    wait(100);
    m_cycle->setSecTimes(1); // the count is already past the new end
    QCOMPARE(m_cycle->ticks(), 100);
    wait(8);
    QCOMPARE(m_view->take(), Blinking);
    wait(1);
    QCOMPARE(m_view->take(), Popup);

    m_cycle->hideToTray();
    m_view->take();
    wait(5);
    m_cycle->setSecTimes(2); // 20 s: blinking from the 32nd tick
    wait(26);
    QVERIFY(m_view->take().isEmpty());
    wait(9);
    QCOMPARE(m_view->take(), Blinking + Popup);
}

QTEST_GUILESS_MAIN(TestPopupCycle)
#include "tst_popupcycle.moc"
