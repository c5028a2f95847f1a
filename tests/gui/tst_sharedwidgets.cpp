#include "core/AppSettings.h"
#include "gui/SoundEffects.h"
#include "gui/widgets/SharedWidgets.h"
#include "options/FontChooser.h"
#include "tests/fakes/FakeSoundPlayer.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

class TestSharedWidgets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void soundIsGatedBySoundEffects()
    {
        FakeSoundPlayer player;
        SettingsRecord settings;
        settings.SoundEffects = 0;
        playSoundEffect(player, settings, QStringLiteral("/x/correct.wav"));
        QVERIFY(player.played.isEmpty());
        settings.SoundEffects = 1;
        playSoundEffect(player, settings, QStringLiteral("/x/correct.wav"));
        QCOMPARE(player.played, QStringList{QStringLiteral("/x/correct.wav")});
    }

    void arrowsOpenTheListOnlyWithTheExtendedInterface_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<int>("plainIndex"); // where the arrow steps a plain combo from 1
        QTest::newRow("Down") << Qt::Key_Down << 2;
        QTest::newRow("Up") << Qt::Key_Up << 0;
    }
    void arrowsOpenTheListOnlyWithTheExtendedInterface()
    {
        QFETCH(Qt::Key, key);
        QFETCH(int, plainIndex);
        QComboBox combo;
        combo.addItems(
            {QStringLiteral("General"), QStringLiteral("Learned"), QStringLiteral("Verbs")});
        combo.setCurrentIndex(1);
        combo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&combo));
        QVERIFY(!comboExtendedUi(&combo));

        QTest::keyClick(&combo, key);
        QCOMPARE(combo.currentIndex(), plainIndex); // plain combo: the arrow steps
        QVERIFY(!combo.view()->isVisible());

        combo.setCurrentIndex(1);
        setComboExtendedUi(&combo, true);
        QVERIFY(comboExtendedUi(&combo));
        QTest::keyClick(&combo, key);
        QCOMPARE(combo.currentIndex(), 1);
        QTRY_VERIFY(combo.view()->isVisible());
        combo.hidePopup();

        setComboExtendedUi(&combo, false);
        QVERIFY(!comboExtendedUi(&combo));
        QTest::keyClick(&combo, key);
        QCOMPARE(combo.currentIndex(), plainIndex);
    }

    void charsetsMapToScripts_data()
    {
        QTest::addColumn<int>("charset");
        QTest::addColumn<int>("script");
        QTest::newRow("western") << 0 << int(QFontDatabase::Latin);
        QTest::newRow("western 9x") << 3 << int(QFontDatabase::Latin);
        QTest::newRow("hebrew") << 177 << int(QFontDatabase::Hebrew);
        QTest::newRow("arabic") << 178 << int(QFontDatabase::Arabic);
        QTest::newRow("greek") << 161 << int(QFontDatabase::Greek);
        QTest::newRow("turkish") << 162 << int(QFontDatabase::Latin);
        QTest::newRow("baltic") << 186 << int(QFontDatabase::Latin);
        QTest::newRow("central european") << 238 << int(QFontDatabase::Latin);
        QTest::newRow("cyrillic") << 204 << int(QFontDatabase::Cyrillic);
        QTest::newRow("thai") << 222 << int(QFontDatabase::Thai);
    }
    void charsetsMapToScripts()
    {
        QFETCH(int, charset);
        QFETCH(int, script);
        QCOMPARE(int(scriptOfCharset(charset)), script);
    }

    void fieldFontCoversTheScript()
    {
        QLineEdit field;
        QLineEdit twin;
        QFont font = field.font();
        font.setPointSize(17);
        field.setFont(font);
        applyFieldCharset(204, {&field, &twin, nullptr});
        QCOMPARE(field.font().pointSize(), 17);
        if (QFontDatabase::families(QFontDatabase::Cyrillic).isEmpty())
            QSKIP("no Cyrillic font installed");
        QVERIFY(
            QFontDatabase::writingSystems(field.font().family()).contains(QFontDatabase::Cyrillic));
        QVERIFY(
            QFontDatabase::writingSystems(twin.font().family()).contains(QFontDatabase::Cyrillic));
    }
};

QTEST_MAIN(TestSharedWidgets)
#include "tst_sharedwidgets.moc"
