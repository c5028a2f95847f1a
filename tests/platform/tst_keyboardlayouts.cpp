#include "platform/linux/LayoutLanguage.h"
#include "platform/linux/XkbKeyboardLayouts.h"

#include <QGuiApplication>
#include <QTest>

class TestKeyboardLayouts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withoutX11OneLayoutOfTheInputLanguage()
    {
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            QSKIP("runs on an X11 display");
        XkbKeyboardLayouts keyboard;
        const QList<KeyboardLayouts::Layout> layouts = keyboard.layouts();
        QCOMPARE(layouts.size(), 1);
        QCOMPARE(layouts[0].language.size(), 2);
        QCOMPARE(layouts[0].language, layouts[0].language.toUpper());
        QVERIFY(!layouts[0].symbol.isEmpty());
        QVERIFY(!layouts[0].description.isEmpty());
        QCOMPARE(keyboard.current(), 0);

        for (int index : {-1, 0, 1, 4, 100})
            keyboard.activate(index);
        QCOMPARE(keyboard.current(), 0);
        QCOMPARE(keyboard.layouts().size(), 1);
    }

    // Under X11 the test expects the groups "us,ru,de" (setxkbmap -layout us,ru,de).
    void xkbGroups()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X11 display");
        XkbKeyboardLayouts keyboard;
        const QList<KeyboardLayouts::Layout> layouts = keyboard.layouts();
        QStringList seen;
        for (const auto& layout : layouts)
            seen << layout.symbol + QLatin1Char('/') + layout.description + QLatin1Char('/') +
                        layout.language;
        if (seen.size() != 3 || seen[0].section(QLatin1Char('/'), 0, 0) != QLatin1String("us"))
            QSKIP(
                qPrintable(QLatin1String("display not set up with us,ru,de: ") + seen.join(u',')));
        QCOMPARE(seen,
                 (QStringList{QStringLiteral("us/English (US)/EN"), QStringLiteral("ru/Russian/RU"),
                              QStringLiteral("de/German/DE")}));

        for (int index : {1, 2, 0}) {
            keyboard.activate(index);
            QCOMPARE(keyboard.current(), index);
        }
        // XKB would wrap these onto another group; they must change nothing.
        keyboard.activate(2);
        for (int index : {3, 4, 7, -1}) {
            keyboard.activate(index);
            QCOMPARE(keyboard.current(), 2);
        }
        keyboard.activate(0);
    }

    void language_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("language");
        QTest::newRow("us") << "us"
                            << "English (US)"
                            << "EN";
        QTest::newRow("ru") << "ru"
                            << "Russian"
                            << "RU";
        QTest::newRow("de") << "de"
                            << "German"
                            << "DE";
        QTest::newRow("gb") << "gb"
                            << "English (UK)"
                            << "EN";
        QTest::newRow("ua") << "ua"
                            << "Ukrainian"
                            << "UK";
        QTest::newRow("se") << "se"
                            << "Swedish"
                            << "SV";
        QTest::newRow("ch") << "ch"
                            << "German (Switzerland)"
                            << "DE";
        QTest::newRow("ca") << "ca"
                            << "French (Canada)"
                            << "FR";
        QTest::newRow("br") << "br"
                            << "Portuguese (Brazil)"
                            << "PT";
        QTest::newRow("il") << "il"
                            << "Hebrew"
                            << "HE";
        QTest::newRow("variant") << "us(dvorak)"
                                 << "English (Dvorak)"
                                 << "EN";
        QTest::newRow("no description, country") << "ua"
                                                 << ""
                                                 << "UK";
        QTest::newRow("no description, us") << "us"
                                            << ""
                                            << "EN";
        QTest::newRow("no description, language code") << "ru"
                                                       << ""
                                                       << "RU";
        QTest::newRow("no description, variant") << "de(neo)"
                                                 << ""
                                                 << "DE";
        QTest::newRow("no description, three letters") << "epo"
                                                       << ""
                                                       << "EO";
        QTest::newRow("unknown description") << "cz"
                                             << "Klingon"
                                             << "CS";
        QTest::newRow("nothing known") << "xy"
                                       << ""
                                       << "XY";
        QTest::newRow("nothing at all") << ""
                                        << ""
                                        << "";
    }

    void language()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, description);
        QFETCH(QString, language);
        QCOMPARE(layoutLanguage(symbol, description), language);
    }
};

QTEST_MAIN(TestKeyboardLayouts)

#include "tst_keyboardlayouts.moc"
