// Moving and copying words to the target vocabulary, and creating and
// deleting vocabularies, driven offscreen.
#include "tests/gui/GuiFixture.h"

#include "gui/models/VocabularySelection.h"

#include "core/AppSettings.h"
#include "core/TextTable.h"
#include "store/Database.h"
#include "store/Recordset.h"
#include "tests/support/DictionaryBuilder.h"

#include "gui/widgets/VocabularyCombo.h"
#include "resources/Resources.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using Answer = MessageBoxes::Answer;

namespace {
QStringList items(const QComboBox* combo)
{
    QStringList list;
    for (int i = 0; i < combo->count(); ++i)
        list << combo->itemText(i);
    return list;
}
} // namespace

class TestEditingMove : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void movingOneWord()
    {
        EditingFixture f({}, {"General:apple", "General:house", "General:zebra"});
        f.find<QScrollBar>(QStringLiteral("hsbRecords"))->setSliderPosition(-32767);
        f.button(QStringLiteral("cmdMove_0"))->click();
        QVERIFY(f.wordMoved());
        QCOMPARE(f.words(QStringLiteral("General")), (QStringList{"apple=apple", "zebra=zebra"}));
        QCOMPARE(f.words(QStringLiteral("Learned")), QStringList{"house=house"});
        QCOMPARE(f.field(0)->toPlainText(), QStringLiteral("zebra"));
        QCOMPARE(f.find<QLabel>(QStringLiteral("lblRecords"))->text(), QStringLiteral("2\n2"));
        QVERIFY(f.messages.shown.isEmpty());
    }

    void markedWordArrivesUnmarked()
    {
        GuiFixture f;
        const QString path = f.path(QStringLiteral("Dict.vdb"));
        DictionaryBuilder(path).word(QStringLiteral("General"), QStringLiteral("house"),
                                     QStringLiteral("house"), QString(), true);
        f.loadEditing(path);
        f.button(QStringLiteral("cmdMove_0"))->click();
        auto rs = f.database().openRecordset(QStringLiteral("Learned"));
        QCOMPARE(rs->value(QStringLiteral("original")).toString(), QStringLiteral("house"));
        QCOMPARE(rs->value(QStringLiteral("test")).toBool(), false);
    }

    void duplicateWordIsRefusedAndOpenedForEditing_data()
    {
        QTest::addColumn<bool>("toolbar");
        QTest::newRow("Move To button") << false;
        QTest::newRow("toolbar's move-to-target button") << true;
    }
    void duplicateWordIsRefusedAndOpenedForEditing()
    {
        QFETCH(bool, toolbar);
        EditingFixture f({}, {"General:house", "General:zebra", "Learned:HOUSE"});
        QMainWindow& w = f.window();
        f.find<QScrollBar>(QStringLiteral("hsbRecords"))->setSliderPosition(-32768);
        if (toolbar)
            f.find<QAction>(QStringLiteral("DeleteTo"))->trigger();
        else
            f.button(QStringLiteral("cmdMove_0"))->click();
        QVERIFY(!f.wordMoved());
        QCOMPARE(f.messageTexts(),
                 QStringList{"Vocabulary \"Learned\" already consists that original word.\r\n"
                             "Change it, please."});
        QCOMPARE(f.messages.shown.value(0).icon, MessageBoxes::Icon::Warning);
        QCOMPARE(f.words(QStringLiteral("General")), (QStringList{"house=house", "zebra=zebra"}));
        QCOMPARE(f.words(QStringLiteral("Learned")), QStringList{"HOUSE=HOUSE"});
        QCOMPARE(f.field(0)->toPlainText(), QStringLiteral("house"));
        QVERIFY(f.button(QStringLiteral("cmdCheck"))->isEnabled());
        QVERIFY(!f.field(0)->isReadOnly());
        QVERIFY(w.updatesEnabled());
    }

    void toolbarButtonMovesTheWord()
    {
        EditingFixture f({}, {"General:house", "General:zebra"});
        QMainWindow& w = f.window();
        f.find<QAction>(QStringLiteral("DeleteTo"))->trigger();
        QCOMPARE(f.words(QStringLiteral("Learned")), QStringList{"zebra=zebra"});
        QCOMPARE(f.field(0)->toPlainText(), QStringLiteral("house"));
        QCOMPARE(w.focusWidget(), f.button(QStringLiteral("cmdAddNew")));
        QVERIFY(w.updatesEnabled());
        QVERIFY(!f.keepsLocked());
    }

    void toolbarButtonInTheTestViewShowsTheNextWord()
    {
        EditingFixture f({}, {"General:house", "General:zebra"});
        QMainWindow& w = f.window();
        f.click(QStringLiteral("cmdEditWords"));
        QVERIFY(f.isTestView());
        const QString moved = f.field(0)->toPlainText();
        f.find<QAction>(QStringLiteral("DeleteTo"))->trigger();
        QVERIFY(f.wordMoved());
        QCOMPARE(f.words(QStringLiteral("Learned")), QStringList{moved + QLatin1Char('=') + moved});
        // The only word left is shown at once, to be answered.
        const QString left =
            moved == QLatin1String("house") ? QStringLiteral("zebra") : QStringLiteral("house");
        QCOMPARE(f.field(0)->toPlainText(), left);
        QCOMPARE(f.button(QStringLiteral("cmdCheck"))->text(), QStringLiteral("Check"));
        QVERIFY(w.updatesEnabled());
    }

    void movingAllWords_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("arrived");
        QTest::addColumn<bool>("warned");
        QTest::newRow("all arrive")
            << QStringList{"General:apple=Apfel", "General:house=Haus"} << int(Answer::Yes)
            << QStringList{} << QStringList{"apple=Apfel", "house=Haus"} << false;
        QTest::newRow("same original, same translation: leaves")
            << QStringList{"General:house=Haus", "Learned:HOUSE=Haus"} << int(Answer::Yes)
            << QStringList{} << QStringList{"HOUSE=Haus"} << false;
        QTest::newRow("same original, translation differing in case: stays")
            << QStringList{"General:house=Haus", "General:zebra=Zebra", "Learned:House=haus"}
            << int(Answer::Yes) << QStringList{"house=Haus"}
            << QStringList{"House=haus", "zebra=Zebra"} << true;
        QTest::newRow("same original, other translation: stays")
            << QStringList{"General:house=Haus", "Learned:house=Gebäude"} << int(Answer::Yes)
            << QStringList{"house=Haus"} << QStringList{"house=Gebäude"} << true;
        QTest::newRow("No: nothing moves") << QStringList{"General:apple=Apfel"} << int(Answer::No)
                                           << QStringList{"apple=Apfel"} << QStringList{} << false;
    }
    void movingAllWords()
    {
        QFETCH(QStringList, words);
        QFETCH(int, answer);
        QFETCH(QStringList, left);
        QFETCH(QStringList, arrived);
        QFETCH(bool, warned);
        EditingFixture f({}, words);
        f.messages.setNextAnswer(Answer(answer));
        f.button(QStringLiteral("cmdMove_1"))->click();
        QStringList expected{"Are you sure you want to move all words\r\nfrom \"General\" to "
                             "\"Learned\" vocabulary?"};
        if (warned)
            expected << "Several words have not been moved because they have equivalents\r\nfor "
                        "original "
                        "words in the vocabulary of \"Learned\".";
        QCOMPARE(f.messageTexts(), expected);
        QCOMPARE(f.messages.shown.constFirst().defaultAnswer, std::optional(Answer::No));
        QCOMPARE(f.messages.shown.value(0).buttons, MessageBoxes::Buttons::YesNo);
        QCOMPARE(f.words(QStringLiteral("General")), left);
        QCOMPARE(f.words(QStringLiteral("Learned")), arrived);
        QCOMPARE(f.recordNumber(), left.size());
        QCOMPARE(f.find<QLabel>(QStringLiteral("lblRecords"))->text(),
                 left.isEmpty() ? QStringLiteral("0\n0")
                                : QStringLiteral("%1\n%1").arg(left.size()));
        QCOMPARE(f.button(QStringLiteral("cmdEdit"))->isEnabled(), !left.isEmpty());
        QCOMPARE(f.button(QStringLiteral("cmdMove_0"))->isEnabled(), !left.isEmpty());
        QCOMPARE(f.field(0)->toPlainText(),
                 left.isEmpty() ? QString() : left.last().section('=', 0, 0));
    }

    void copyingLeavesTheCurrentVocabulary()
    {
        EditingFixture f({}, {"General:apple", "General:house", "Learned:HOUSE"});
        f.find<QScrollBar>(QStringLiteral("hsbRecords"))->setSliderPosition(-32768);
        f.find<QMenu>(QStringLiteral("mnuPopupCopy"))->actions().constFirst()->trigger();
        f.messages.setNextAnswer(Answer::Yes);
        f.find<QMenu>(QStringLiteral("mnuPopupCopyAll"))->actions().constFirst()->trigger();
        QCOMPARE(f.messageTexts(), QStringList{"Are you sure you want to copy all words\r\nfrom "
                                               "\"General\" to \"Learned\" vocabulary?"});
        // Copying everything is not what Enter should do by accident.
        QCOMPARE(f.messages.shown.constLast().defaultAnswer, std::optional(Answer::No));
        QCOMPARE(f.words(QStringLiteral("General")), (QStringList{"apple=apple", "house=house"}));
        QCOMPARE(f.words(QStringLiteral("Learned")), (QStringList{"apple=apple", "HOUSE=HOUSE"}));
        QCOMPARE(f.recordNumber(), 2);
        QCOMPARE(f.field(0)->toPlainText(), QStringLiteral("apple"));
    }

    void arrowImageOpensTheCopyMenuBelowItsButton_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("Copy To") << 0;
        QTest::newRow("Copy All To") << 1;
    }
    void arrowImageOpensTheCopyMenuBelowItsButton()
    {
        QFETCH(int, index);
        EditingFixture f({}, {"General:apple"});
        QWidget* shown = nullptr;
        QTimer::singleShot(0, [&] {
            shown = QApplication::activePopupWidget();
            if (shown)
                shown->close();
        });
        QTest::mousePress(f.find<QLabel>(QStringLiteral("imgExtendedMove_%1").arg(index)),
                          Qt::LeftButton);
        QCOMPARE(shown, index == 0 ? f.find<QMenu>(QStringLiteral("mnuPopupCopy"))
                                   : f.find<QMenu>(QStringLiteral("mnuPopupCopyAll")));
        QCOMPARE(static_cast<QMenu*>(shown)->actions().constFirst()->text(),
                 index == 0 ? QStringLiteral("Copy To >") : QStringLiteral("Copy All To >>"));
        QCOMPARE(shown->accessibleName(),
                 static_cast<QMenu*>(shown)->actions().constFirst()->text());
        QCOMPARE(shown->pos(),
                 f.button(QStringLiteral("cmdMove_%1").arg(index))
                     ->mapToGlobal(
                         QPoint(-1, f.button(QStringLiteral("cmdMove_%1").arg(index))->height())));
        QCOMPARE(f.find<QLabel>(QStringLiteral("imgExtendedMove_%1").arg(index))->frameShadow(),
                 QFrame::Raised);
        QVERIFY(f.words(QStringLiteral("Learned")).isEmpty());
    }

    void arrowImageBesideADisabledButtonDoesNothing()
    {
        EditingFixture f({}, {});
        QVERIFY(!f.button(QStringLiteral("cmdMove_0"))->isEnabled());
        bool popup = false;
        QTimer::singleShot(0, [&] {
            if (QWidget* shown = QApplication::activePopupWidget()) {
                popup = true;
                shown->close();
            }
        });
        QTest::mousePress(f.find<QLabel>(QStringLiteral("imgExtendedMove_0")), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(!popup);
    }

    void addingAVocabulary_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("answer"); // to the partner offer; -1: none offered
        QTest::addColumn<QStringList>("created");
        QTest::addColumn<QString>("target");
        QTest::newRow("English, Yes")
            << "English" << int(Answer::Yes) << QStringList{"English", "English Learned"}
            << "English Learned";
        QTest::newRow("English, No")
            << "English" << int(Answer::No) << QStringList{"English"} << "English";
        QTest::newRow("English Learned: no offer")
            << "English Learned" << -1 << QStringList{"English Learned"} << "English Learned";
        QTest::newRow("Learned verbs: no offer")
            << "Learned verbs" << -1 << QStringList{"Learned verbs"} << "Learned verbs";
        QTest::newRow("learned verbs: offered")
            << "learned verbs" << int(Answer::Yes)
            << QStringList{"learned verbs", "learned verbs Learned"} << "learned verbs Learned";
        QTest::newRow("spaces trimmed")
            << "  Verbs  " << int(Answer::No) << QStringList{"Verbs"} << "Verbs";
    }
    void addingAVocabulary()
    {
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(QStringList, created);
        QFETCH(QString, target);
        EditingFixture f({}, {"General:apple"});
        f.typeTarget(typed);
        QVERIFY(f.button(QStringLiteral("cmdAddNewVocabulary"))->isEnabled());
        if (answer >= 0)
            f.messages.setNextAnswer(Answer(answer));
        f.button(QStringLiteral("cmdAddNewVocabulary"))->click();
        const QString name = typed.trimmed();
        QStringList expected;
        if (answer >= 0)
            expected << "Would you like to add \"" + name +
                            " Learned\" vocabulary for learned words at once?";
        expected << "Vocabulary \"" + name +
                        "\" has created successfully.\r\nNow it is available from the vocabularies "
                        "list.";
        QCOMPARE(f.messageTexts(), expected);
        QStringList all = QStringList{"General", "Learned"} + created;
        std::sort(all.begin(), all.end(), [](const QString& a, const QString& b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        QCOMPARE(items(f.find<QComboBox>(QStringLiteral("cboVocabularies"))), all);
        all.removeOne(QStringLiteral("General"));
        QCOMPARE(items(f.find<QComboBox>(QStringLiteral("cboUserVocabs"))), all);
        for (const QString& table : created)
            QVERIFY(f.database().hasTable(table));
        QCOMPARE(f.find<QComboBox>(QStringLiteral("cboUserVocabs"))->currentText(), target);
        QCOMPARE(f.vocabulary().target(), target);
        QCOMPARE(f.find<QAction>(QStringLiteral("DeleteTo"))->toolTip(), "Move To > " + target);
        QVERIFY(f.button(QStringLiteral("cmdDeleteVocabulary"))->isEnabled());
        QVERIFY(!f.button(QStringLiteral("cmdAddNewVocabulary"))->isEnabled());
        QVERIFY(f.button(QStringLiteral("cmdMove_0"))->isEnabled());
    }

    void refusedVocabularyNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("text"); // 0: the engine's refusal
        QTest::newRow("65 characters")
            << QString(65, QLatin1Char('v')) << TextTable::English << 252;
        QTest::newRow("65 characters, Russian")
            << QString(65, QLatin1Char('v')) << TextTable::Russian << 252;
        QTest::newRow("a dot") << "v.1" << TextTable::English << 251;
        QTest::newRow("a bracket, Russian") << "v]" << TextTable::Russian << 251;
        QTest::newRow("general for General: the engine refuses")
            << "general" << TextTable::English << 0;
    }
    void refusedVocabularyNames()
    {
        QFETCH(QString, typed);
        QFETCH(int, language);
        QFETCH(int, text);
        EditingFixture f({}, {"General:apple"}, QStringLiteral("General"), language);
        const QStringList tables = f.database().tableNames();
        f.typeTarget(typed);
        QVERIFY(f.button(QStringLiteral("cmdAddNewVocabulary"))->isEnabled());
        f.button(QStringLiteral("cmdAddNewVocabulary"))->click();
        QCOMPARE(f.messages.shown.size(), qsizetype(1));
        const FakeMessageBoxes::Shown shown = f.messages.shown.value(0);
        if (text != 0) {
            QCOMPARE(shown.text, TextTable::text(language + text));
            QCOMPARE(shown.title, TextTable::text(language + 250));
            QCOMPARE(shown.icon, MessageBoxes::Icon::Warning);
        } else {
            QVERIFY2(shown.text.startsWith(QStringLiteral("3010 - ")), qPrintable(shown.text));
            QCOMPARE(shown.title, QStringLiteral("cmdAddNewVocabulary_Click"));
            QCOMPARE(shown.icon, MessageBoxes::Icon::Critical);
        }
        QCOMPARE(f.database().tableNames(), tables);
        QCOMPARE(items(f.find<QComboBox>(QStringLiteral("cboVocabularies"))),
                 (QStringList{"General", "Learned"}));
    }

    void deletingAVocabulary_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QStringList>("learned");
        QTest::newRow("empty, Yes") << QStringList{} << int(Answer::Yes) << true << QStringList{};
        QTest::newRow("Yes: all words move first")
            << QStringList{"Verbs:go=gehen", "Verbs:run=laufen"} << int(Answer::Yes) << true
            << QStringList{"go=gehen", "run=laufen"};
        QTest::newRow("Yes: a word cannot move, the vocabulary stays")
            << QStringList{"Verbs:go=gehen", "Verbs:run=laufen", "Learned:RUN=rennen"}
            << int(Answer::Yes) << false << QStringList{"go=gehen", "RUN=rennen"};
        QTest::newRow("No: deleted with its words")
            << QStringList{"Verbs:go=gehen"} << int(Answer::No) << true << QStringList{};
        QTest::newRow("Cancel") << QStringList{"Verbs:go=gehen"} << int(Answer::Cancel) << false
                                << QStringList{};
    }
    void deletingAVocabulary()
    {
        QFETCH(QStringList, words);
        QFETCH(int, answer);
        QFETCH(bool, deleted);
        QFETCH(QStringList, learned);
        EditingFixture f({QStringLiteral("Verbs")}, words << "General:apple");
        f.typeTarget(QStringLiteral("Verbs"));
        QVERIFY(f.button(QStringLiteral("cmdDeleteVocabulary"))->isEnabled());
        f.messages.setNextAnswer(Answer(answer));
        f.button(QStringLiteral("cmdDeleteVocabulary"))->click();
        QCOMPARE(f.messageTexts().value(0),
                 QStringLiteral("Would you like to move all words from this\r\nvocabulary to "
                                "vocabulary \"Learned\" first (Yes)\r\nor delete it without "
                                "words saving (No)?"));
        QCOMPARE(f.messages.shown.value(0).buttons, MessageBoxes::Buttons::YesNoCancel);
        const bool refused = answer == int(Answer::Yes) && !deleted;
        QCOMPARE(f.messageTexts().value(1),
                 refused ? QStringLiteral("Several words have not been moved because they "
                                          "have equivalents\r\nfor original words in the "
                                          "vocabulary of \"Learned\".")
                         : QString());
        QCOMPARE(f.database().hasTable(QStringLiteral("Verbs")), !deleted);
        QCOMPARE(f.words(QStringLiteral("Learned")), learned);
        QCOMPARE(items(f.find<QComboBox>(QStringLiteral("cboVocabularies")))
                     .contains(QStringLiteral("Verbs")),
                 !deleted);
        QCOMPARE(items(f.find<QComboBox>(QStringLiteral("cboUserVocabs")))
                     .contains(QStringLiteral("Verbs")),
                 !deleted);
        QCOMPARE(f.vocabulary().current(), QStringLiteral("General"));
        if (deleted) {
            QCOMPARE(f.find<QComboBox>(QStringLiteral("cboUserVocabs"))->currentText(),
                     QStringLiteral("Learned"));
            QCOMPARE(f.vocabulary().target(), QStringLiteral("Learned"));
            QVERIFY(!f.button(QStringLiteral("cmdDeleteVocabulary"))->isEnabled());
            QVERIFY(f.button(QStringLiteral("cmdMove_0"))->isEnabled());
        }
        QCOMPARE(f.words(QStringLiteral("General")), QStringList{"apple=apple"});
    }

    void deletingWithoutLearnedMovesToGeneral()
    {
        GuiFixture f;
        const QString path = f.path(QStringLiteral("Dict.vdb"));
        DictionaryBuilder(path)
            .withoutVocabulary(QStringLiteral("Learned"))
            .vocabulary(QStringLiteral("Verbs"))
            .words({"Verbs:go=gehen", "General:apple"});
        f.loadEditing(path);
        f.typeTarget(QStringLiteral("Verbs"));
        f.messages.setNextAnswer(Answer::Yes);
        f.button(QStringLiteral("cmdDeleteVocabulary"))->click();
        QVERIFY(f.messageTexts().value(0).contains(QStringLiteral("\"General\"")));
        QVERIFY(!f.database().hasTable(QStringLiteral("Verbs")));
        // The current vocabulary received the words; it shows them when opened again.
        f.files.setNextFileName(path);
        f.trigger(QStringLiteral("Open"));
        QCOMPARE(f.words(QStringLiteral("General")), (QStringList{"apple=apple", "go=gehen"}));
        QCOMPARE(f.recordNumber(), 2);
    }
};

QTEST_MAIN(TestEditingMove)
#include "tst_editingmove.moc"
