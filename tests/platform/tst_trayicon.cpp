#include "platform/linux/LinuxTrayIcon.h"

#include <QApplication>
#include <QMenu>
#include <QPixmap>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTest>

namespace {

QIcon solidIcon(Qt::GlobalColor color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

} // namespace

Q_DECLARE_METATYPE(TrayIcon::Activation)

class TestTrayIcon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void iconLifeWithoutATray()
    {
        if (QSystemTrayIcon::isSystemTrayAvailable())
            QSKIP("a notification area is present");
        LinuxTrayIcon tray;
        QVERIFY(!tray.isAvailable());
        QVERIFY(!tray.isShown());

        QMenu menu;
        menu.addAction(QStringLiteral("Show"));
        tray.setContextMenu(&menu);
        tray.add(solidIcon(Qt::green), QStringLiteral("Verbarium is enabled"));
        QVERIFY(tray.isShown());
        QVERIFY(tray.geometry().isEmpty());
        tray.modify(solidIcon(Qt::red), QStringLiteral("Verbarium is disabled"));
        QVERIFY(tray.isShown());
        tray.remove();
        QVERIFY(!tray.isShown());
        tray.remove();
        QVERIFY(!tray.isShown());
    }

    void modifyDoesNotShowARemovedIcon()
    {
        LinuxTrayIcon tray;
        tray.modify(solidIcon(Qt::red), QStringLiteral("Verbarium is disabled"));
        QVERIFY(!tray.isShown());
        tray.add(solidIcon(Qt::green), QStringLiteral("Verbarium is enabled"));
        tray.remove();
        tray.modify(solidIcon(Qt::yellow), QStringLiteral("Verbarium is enabled"));
        QVERIFY(!tray.isShown());
    }

    // Runs only where a tray host docks the icon (Xvfb with trayer).
    void dockedIconReportsClicks()
    {
        if (!QSystemTrayIcon::isSystemTrayAvailable())
            QSKIP("no notification area");
        LinuxTrayIcon tray;
        QVERIFY(tray.isAvailable());
        QList<TrayIcon::Activation> received;
        connect(&tray, &TrayIcon::activated, this,
                [&received](TrayIcon::Activation a) { received.append(a); });
        tray.add(solidIcon(Qt::green), QStringLiteral("Verbarium is enabled"));
        QTRY_VERIFY(!tray.geometry().isEmpty());

        const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (xdotool.isEmpty())
            QSKIP("xdotool is needed to click the icon");
        // Docking takes a moment after the icon is shown: click until it answers.
        const auto clickAnswers = [&](const QString& button, TrayIcon::Activation expected) {
            received.clear();
            for (int attempt = 0; attempt < 20 && !received.contains(expected); ++attempt) {
                // Read anew: the icon moves when the tray host takes it in.
                const QPoint centre = tray.geometry().center();
                QProcess::execute(xdotool,
                                  {QStringLiteral("mousemove"), QString::number(centre.x()),
                                   QString::number(centre.y()), QStringLiteral("click"), button});
                QTest::qWait(250);
            }
            return received.contains(expected);
        };
        QVERIFY(clickAnswers(QStringLiteral("1"), TrayIcon::Activation::Trigger));
        QVERIFY(clickAnswers(QStringLiteral("3"), TrayIcon::Activation::Context));

        tray.remove();
        QVERIFY(tray.geometry().isEmpty());
    }

    void activationReasons_data()
    {
        QTest::addColumn<QSystemTrayIcon::ActivationReason>("reason");
        QTest::addColumn<bool>("reported");
        QTest::addColumn<TrayIcon::Activation>("activation");
        QTest::newRow("left click")
            << QSystemTrayIcon::Trigger << true << TrayIcon::Activation::Trigger;
        QTest::newRow("double click")
            << QSystemTrayIcon::DoubleClick << true << TrayIcon::Activation::DoubleClick;
        QTest::newRow("right click")
            << QSystemTrayIcon::Context << true << TrayIcon::Activation::Context;
        QTest::newRow("middle click")
            << QSystemTrayIcon::MiddleClick << false << TrayIcon::Activation::Trigger;
        QTest::newRow("unknown") << QSystemTrayIcon::Unknown << false
                                 << TrayIcon::Activation::Trigger;
    }

    void activationReasons()
    {
        QFETCH(QSystemTrayIcon::ActivationReason, reason);
        QFETCH(bool, reported);
        QFETCH(TrayIcon::Activation, activation);

        LinuxTrayIcon tray;
        tray.add(solidIcon(Qt::green), QStringLiteral("Verbarium is enabled"));
        QList<TrayIcon::Activation> received;
        connect(&tray, &TrayIcon::activated, this,
                [&received](TrayIcon::Activation a) { received.append(a); });

        // The platform icon inside reports a click.
        auto* platformIcon = tray.findChild<QSystemTrayIcon*>();
        QVERIFY(platformIcon);
        emit platformIcon->activated(reason);

        if (reported)
            QCOMPARE(received, QList<TrayIcon::Activation>{activation});
        else
            QVERIFY(received.isEmpty());
    }
};

QTEST_MAIN(TestTrayIcon)

#include "tst_trayicon.moc"
