#include "core/AppSettings.h"
#include "gui/SoundEffects.h"
#include "gui/widgets/ComboKeys.h"
#include "gui/widgets/FieldFonts.h"
#include "options/FontChooser.h"
#include "tests/fakes/FakeSoundPlayer.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QTest>

class TestComboAndFonts : public QObject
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
        // The face shown, which stands in for a default face that names no
        // installed one.
        for (const QLineEdit* w : {&field, &twin})
            QVERIFY(QFontDatabase::writingSystems(QFontInfo(w->font()).family())
                        .contains(QFontDatabase::Cyrillic));
    }

    // A face written on another machine keeps its name; the field shows the
    // face fontconfig puts in its place, or else the desktop's, with the script.
    void aMissingFaceKeepsItsNameAndShowsAFaceOfTheScript_data()
    {
        QTest::addColumn<int>("charset");
        QTest::addColumn<int>("script");
        QTest::newRow("Cyrillic") << 204 << int(QFontDatabase::Cyrillic);
        QTest::newRow("Greek") << 161 << int(QFontDatabase::Greek);
        QTest::newRow("Hebrew") << 177 << int(QFontDatabase::Hebrew);
        QTest::newRow("Turkish") << 162 << int(QFontDatabase::Latin);
    }
    void aMissingFaceKeepsItsNameAndShowsAFaceOfTheScript()
    {
        QFETCH(int, charset);
        QFETCH(int, script);
        const auto writingSystem = QFontDatabase::WritingSystem(script);
        const QString missing = QStringLiteral("Arial Unicode MS");
        if (QFontDatabase::hasFamily(missing) || QFontDatabase::families(writingSystem).isEmpty())
            QSKIP("needs the face missing and a face of the script installed");
        QLineEdit field;
        QFont font(missing);
        font.setPointSize(13);
        font.setItalic(true);
        field.setFont(font);
        QVERIFY(applyFieldCharset(charset, {&field}));
        QCOMPARE(field.font().families().value(0), missing);
        QCOMPARE(field.font().pointSize(), 13);
        QVERIFY(field.font().italic());
        const QString shown = QFontInfo(field.font()).family();
        QVERIFY2(QFontDatabase::writingSystems(shown).contains(writingSystem), qPrintable(shown));
        QCOMPARE(shown, shownFace(missing, writingSystem));
        // Fontconfig's own choice for the face, where it has the script.
        const QString substitute = QFontInfo(QFont(missing)).family();
        if (QFontDatabase::writingSystems(substitute).contains(writingSystem))
            QCOMPARE(shown, substitute);
        // Applied again, nothing changes.
        const QFont before = field.font();
        QVERIFY(applyFieldCharset(charset, {&field}));
        QCOMPARE(field.font(), before);
    }
};

QTEST_MAIN(TestComboAndFonts)
#include "tst_comboandfonts.moc"
