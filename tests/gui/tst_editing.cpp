// The editing view's word records driven offscreen: counter and scroll bar,
// adding, editing, saving with its checks, cancelling and deleting.
#include "testing/TestSet.h"
#include "tests/gui/GuiFixture.h"

#include "gui/models/VocabularySelection.h"
#include "tests/support/DictionaryBuilder.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>

using Answer = MessageBoxes::Answer;

namespace {
QString current(const GuiFixture& f)
{
    return f.field(0)->toPlainText();
}

bool browsing(const GuiFixture& f)
{
    return !f.button(QStringLiteral("cmdCheck"))->isEnabled() && f.field(0)->isReadOnly() &&
           f.button(QStringLiteral("cmdAddNew"))->isEnabled() &&
           f.find<QScrollBar>(QStringLiteral("hsbRecords"))->isEnabled() &&
           f.find<QLineEdit>(QStringLiteral("txtFind"))->isEnabled();
}

const QStringList fiveWords = {"General:one", "General:two", "General:three", "General:four",
                               "General:five"};
} // namespace

class TestEditing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void counterAndScrollBarFollowTheRecord()
    {
        EditingFixture f({}, fiveWords);
        // Key order: five, four, one, three, two; the last word is current.
        QCOMPARE(f.find<QLabel>(QStringLiteral("lblRecords"))->text(), QStringLiteral("5\n5"));
        QCOMPARE(f.find<QScrollBar>(QStringLiteral("hsbRecords"))->minimum(), -32768);
        QCOMPARE(f.find<QScrollBar>(QStringLiteral("hsbRecords"))->maximum(), 5 - 32769);
        QCOMPARE(f.find<QScrollBar>(QStringLiteral("hsbRecords"))->value(), 4 - 32768);
        f.find<QScrollBar>(QStringLiteral("hsbRecords"))
            ->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(current(f), QStringLiteral("three"));
        QCOMPARE(f.find<QLabel>(QStringLiteral("lblRecords"))->toolTip(),
                 QStringLiteral("Current: 4 / Total: 5"));
        f.find<QScrollBar>(QStringLiteral("hsbRecords"))
            ->triggerAction(QAbstractSlider::SliderPageStepSub);
        QCOMPARE(current(f), QStringLiteral("five"));
        QCOMPARE(f.find<QLabel>(QStringLiteral("lblRecords"))->text(), QStringLiteral("1\n5"));
        // Dragging the thumb moves through the words as it goes.
        f.find<QScrollBar>(QStringLiteral("hsbRecords"))->setSliderDown(true);
        f.find<QScrollBar>(QStringLiteral("hsbRecords"))->setSliderPosition(-32768 + 1);
        QCOMPARE(current(f), QStringLiteral("four"));
        f.find<QScrollBar>(QStringLiteral("hsbRecords"))->setSliderDown(false);
        QCOMPARE(f.find<QLabel>(QStringLiteral("lblRecords"))->text(), QStringLiteral("2\n5"));
    }

    void scrollBarCoversAtMost65536Words_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("65536 words") << 65536 << true;
        QTest::newRow("65537 words") << 65537 << false;
    }
    void scrollBarCoversAtMost65536Words()
    {
        QFETCH(int, count);
        QFETCH(bool, enabled);
        GuiFixture f;
        const QString path = f.path(QStringLiteral("Dict.vdb"));
        DictionaryBuilder(path).numberedWords(QStringLiteral("General"), count);
        f.loadEditing(path);
        // The dictionary opened with the editing view shown.
        f.files.setNextFileName(path);
        f.trigger(QStringLiteral("Open"));
        QCOMPARE(f.recordNumber(), count);
        QCOMPARE(f.find<QScrollBar>(QStringLiteral("hsbRecords"))->isEnabled(), enabled);
        if (enabled) {
            f.find<QScrollBar>(QStringLiteral("hsbRecords"))
                ->setSliderPosition(f.find<QScrollBar>(QStringLiteral("hsbRecords"))->minimum());
            QCOMPARE(current(f), QStringLiteral("w000000"));
            f.find<QScrollBar>(QStringLiteral("hsbRecords"))
                ->setSliderPosition(f.find<QScrollBar>(QStringLiteral("hsbRecords"))->maximum());
            QCOMPARE(current(f), QStringLiteral("w065535"));
            return;
        }
        f.messages.setNextAnswer(Answer::No);
        f.button(QStringLiteral("cmdDelete"))->click();
        QCOMPARE(f.recordNumber(), 65536);
        QVERIFY(f.find<QScrollBar>(QStringLiteral("hsbRecords"))->isEnabled());
    }

    // Above 65536 words the scroll bar cannot reach every word: no path
    // through the editing view enables it.
    void scrollBarStaysDisabledAbove65536Words_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("start-up, then the editing view") << "";
        QTest::newRow("an edit cancelled") << "cancel";
        QTest::newRow("an edit saved") << "save";
        QTest::newRow("a new word saved") << "add";
        QTest::newRow("the test view and back") << "views";
        QTest::newRow("another vocabulary and back") << "vocabulary";
    }
    void scrollBarStaysDisabledAbove65536Words()
    {
        QFETCH(QString, path);
        GuiFixture f;
        const QString dictionary = f.path(QStringLiteral("Dict.vdb"));
        DictionaryBuilder(dictionary)
            .vocabulary(QStringLiteral("English"))
            .numberedWords(QStringLiteral("General"), 65537);
        f.loadEditing(dictionary);
        QCOMPARE(f.recordNumber(), 65537);
        if (path == QLatin1String("cancel")) {
            f.click(QStringLiteral("cmdEdit"));
            f.click(QStringLiteral("cmdMinimize"));
        } else if (path == QLatin1String("save")) {
            f.click(QStringLiteral("cmdEdit"));
            f.field(1)->selectAll();
            f.type(f.field(1), QStringLiteral("changed"));
            f.click(QStringLiteral("cmdCheck"));
        } else if (path == QLatin1String("add")) {
            f.click(QStringLiteral("cmdAddNew"));
            f.type(f.field(0), QStringLiteral("zebra"));
            f.type(f.field(1), QStringLiteral("Zebra"));
            f.click(QStringLiteral("cmdCheck"));
            QCOMPARE(f.recordNumber(), 65538);
        } else if (path == QLatin1String("views")) {
            f.click(QStringLiteral("cmdEditWords"));
            f.click(QStringLiteral("cmdEditWords"));
        } else if (path == QLatin1String("vocabulary")) {
            f.choose(QStringLiteral("cboVocabularies"), QStringLiteral("English"));
            QVERIFY(f.find<QScrollBar>(QStringLiteral("hsbRecords"))->isEnabled());
            f.choose(QStringLiteral("cboVocabularies"), QStringLiteral("General"));
        }
        QVERIFY(!f.isTestView());
        QVERIFY(!f.isEditing());
        QVERIFY(f.messages.shown.isEmpty());
        QVERIFY(!f.find<QScrollBar>(QStringLiteral("hsbRecords"))->isEnabled());
        // The rest of the list tools stays usable.
        QVERIFY(f.button(QStringLiteral("cmdAddNew"))->isEnabled());
        QVERIFY(f.find<QLineEdit>(QStringLiteral("txtFind"))->isEnabled());
    }

    void deletingKeepsThePlace_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("counter");
        QTest::newRow("word 2 of 5: the former word 3") << fiveWords << 1 << "one"
                                                        << "2\n4";
        QTest::newRow("word 5 of 5: the new last word") << fiveWords << 4 << "three"
                                                        << "4\n4";
        QTest::newRow("word 1 of 5") << fiveWords << 0 << "four"
                                     << "1\n4";
        QTest::newRow("the only word") << QStringList{"General:one"} << 0 << ""
                                       << "0\n0";
    }
    void deletingKeepsThePlace()
    {
        QFETCH(QStringList, words);
        QFETCH(int, position);
        QFETCH(QString, shown);
        QFETCH(QString, counter);
        // Key order: five, four, one, three, two.
        EditingFixture f({}, words);
        QMainWindow& w = f.window();
        f.find<QScrollBar>(QStringLiteral("hsbRecords"))->setSliderPosition(position - 32768);
        const QString deleted = current(f);
        f.messages.setNextAnswer(Answer::No);
        f.button(QStringLiteral("cmdDelete"))->click();
        QCOMPARE(current(f), shown);
        QCOMPARE(f.find<QLabel>(QStringLiteral("lblRecords"))->text(), counter);
        QVERIFY(!f.words(QStringLiteral("General")).contains(deleted + QLatin1Char('=') + deleted));
        QVERIFY(f.words(QStringLiteral("Learned")).isEmpty());
        const bool empty = words.size() == 1;
        QCOMPARE(f.button(QStringLiteral("cmdEdit"))->isEnabled(), !empty);
        QCOMPARE(f.button(QStringLiteral("cmdDelete"))->isEnabled(), !empty);
        QCOMPARE(f.button(QStringLiteral("cmdMove_0"))->isEnabled(), !empty);
        if (empty)
            QCOMPARE(w.focusWidget(), f.button(QStringLiteral("cmdAddNew")));
        QVERIFY(w.updatesEnabled());
    }

    void deletingOffersTheKeepingVocabulary_data()
    {
        QTest::addColumn<QString>("vocabulary");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("keeping");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("kept");
        const QStringList plain = {"General:house", "General:zebra", "Learned:apple", "English:cat",
                                   "English:dog"};
        QTest::newRow("General, Yes: moved to Learned")
            << "General" << plain << int(Answer::Yes) << "Learned" << QStringList{"house=house"}
            << QStringList{"apple=apple", "zebra=zebra"};
        QTest::newRow("English, Yes: moved to Learned")
            << "English" << plain << int(Answer::Yes) << "Learned" << QStringList{"cat=cat"}
            << QStringList{"apple=apple", "dog=dog"};
        QTest::newRow("Learned, Yes: moved to General")
            << "Learned" << plain << int(Answer::Yes) << "General" << QStringList{}
            << QStringList{"apple=apple", "house=house", "zebra=zebra"};
        QTest::newRow("General, Cancel: nothing happens")
            << "General" << plain << int(Answer::Cancel) << "Learned"
            << QStringList{"house=house", "zebra=zebra"} << QStringList{"apple=apple"};
    }
    void deletingOffersTheKeepingVocabulary()
    {
        QFETCH(QString, vocabulary);
        QFETCH(QStringList, words);
        QFETCH(int, answer);
        QFETCH(QString, keeping);
        QFETCH(QStringList, left);
        QFETCH(QStringList, kept);
        EditingFixture f({QStringLiteral("English")}, words, vocabulary);
        f.messages.setNextAnswer(Answer(answer));
        f.button(QStringLiteral("cmdDelete"))->click();
        QCOMPARE(f.messageTexts().value(0),
                 QStringLiteral("Move this word to \"") + keeping +
                     QStringLiteral("\" vocabulary (Yes) or delete (No)?"));
        QCOMPARE(f.messages.shown.value(0).buttons, MessageBoxes::Buttons::YesNoCancel);
        QCOMPARE(f.messages.shown.value(0).icon, MessageBoxes::Icon::Question);
        QCOMPARE(f.words(vocabulary), left);
        QCOMPARE(f.words(keeping), kept);
        QCOMPARE(f.recordNumber(), left.size());
    }

    void keptWordIsRefusedAsDuplicateAndOpenedForEditing()
    {
        EditingFixture f({}, {"General:house", "Learned:HOUSE"});
        f.messages.setNextAnswer(Answer::Yes);
        f.button(QStringLiteral("cmdDelete"))->click();
        QCOMPARE(f.messageTexts().value(1),
                 QStringLiteral("Vocabulary \"Learned\" already consists that original "
                                "word.\r\nChange it, please."));
        QCOMPARE(f.messages.shown.value(1).icon, MessageBoxes::Icon::Warning);
        QCOMPARE(f.words(QStringLiteral("General")), QStringList{"house=house"});
        QCOMPARE(f.recordNumber(), 1);
        QVERIFY(f.button(QStringLiteral("cmdCheck"))->isEnabled());
        QVERIFY(!f.field(0)->isReadOnly());
        QCOMPARE(f.button(QStringLiteral("cmdCheck"))->text(), QStringLiteral("Update"));
    }

    void newWordIsSavedTrimmedAndStaysCurrent()
    {
        EditingFixture f({}, {"General:apple", "General:zebra"});
        QMainWindow& w = f.window();
        f.button(QStringLiteral("cmdAddNew"))->click();
        QVERIFY(f.isAddingNew());
        QCOMPARE(w.focusWidget(), f.field(0));
        QVERIFY(f.field(0)->toPlainText().isEmpty());
        QVERIFY(!f.button(QStringLiteral("cmdAddNew"))->isEnabled() &&
                !f.find<QScrollBar>(QStringLiteral("hsbRecords"))->isEnabled() &&
                !f.button(QStringLiteral("cmdMove_0"))->isEnabled());
        f.type(f.field(0), QStringLiteral("  Äpfelbaum "));
        f.type(f.field(1), QStringLiteral("яблоня"));
        f.button(QStringLiteral("cmdCheck"))->click();
        QVERIFY(f.messages.shown.isEmpty());
        QCOMPARE(f.words(QStringLiteral("General")),
                 (QStringList{"apple=apple", "zebra=zebra", "Äpfelbaum=яблоня"}));
        QCOMPARE(current(f), QStringLiteral("Äpfelbaum"));
        QCOMPARE(f.find<QLabel>(QStringLiteral("lblRecords"))->text(), QStringLiteral("3\n3"));
        QCOMPARE(f.recordNumber(), 3);
        QVERIFY(!f.isAddingNew());
        QVERIFY(browsing(f));
        QVERIFY(f.button(QStringLiteral("cmdEdit"))->isEnabled() &&
                f.button(QStringLiteral("cmdMove_0"))->isEnabled());
        QCOMPARE(w.focusWidget(), f.button(QStringLiteral("cmdAddNew")));
    }

    void firstWordOfAnEmptyVocabularySwitchesTestingOn()
    {
        EditingFixture f({}, {});
        QVERIFY(!f.testingEnabled());
        f.button(QStringLiteral("cmdAddNew"))->click();
        f.type(f.field(0), QStringLiteral("cat"));
        f.type(f.field(1), QStringLiteral("Katze"));
        f.button(QStringLiteral("cmdCheck"))->click();
        QCOMPARE(f.recordNumber(), 1);
        QVERIFY(f.testingEnabled());
        QCOMPARE(f.find<QLabel>(QStringLiteral("lblRecords"))->text(), QStringLiteral("1\n1"));
        QVERIFY(f.button(QStringLiteral("cmdDelete"))->isEnabled());
    }

    void editedWordIsSaved()
    {
        EditingFixture f({}, {"General:apple", "General:house"});
        f.find<QScrollBar>(QStringLiteral("hsbRecords"))->setSliderPosition(-32767);
        f.button(QStringLiteral("cmdEdit"))->click();
        QVERIFY(!f.isAddingNew());
        f.field(1)->selectAll();
        f.type(f.field(1), QStringLiteral("Haus"));
        f.button(QStringLiteral("cmdCheck"))->click();
        QCOMPARE(f.words(QStringLiteral("General")), (QStringList{"apple=apple", "house=Haus"}));
        QCOMPARE(f.find<QLabel>(QStringLiteral("lblRecords"))->text(), QStringLiteral("2\n2"));
        QCOMPARE(f.recordNumber(), 2);
        QVERIFY(browsing(f));
    }

    void saveChecksTheTexts_data()
    {
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<int>("focusFrom"); // a word field, or -1 for the Update button
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focusTo");
        QTest::addColumn<bool>("transcription"); // the transcription field shown
        const QString x100 = QString(100, QLatin1Char('x'));
        const QString emoji = QStringLiteral("\U0001F600");
        QTest::newRow("original one too long")
            << x100 + "y"
            << "t" << -1 << "1 symbols are inadmissible." << 0 << true;
        QTest::newRow("translation one too long") << "o" << QString(256, QLatin1Char('t')) << -1
                                                  << "1 symbols are inadmissible." << 1 << true;
        QTest::newRow("51 emoji are 102 units")
            << emoji.repeated(51) << "t" << -1 << "2 symbols are inadmissible." << 0 << true;
        QTest::newRow("spaces count before trimming")
            << x100 + "  "
            << "t" << -1 << "2 symbols are inadmissible." << 0 << true;
        QTest::newRow("no translation, from the original: on to the transcription")
            << "house"
            << "" << 0 << "" << 2 << true;
        QTest::newRow("no translation, from the original: on to the translation")
            << "house"
            << "" << 0 << "" << 1 << false;
        QTest::newRow("no translation, from the transcription") << "house"
                                                                << "" << 2 << "" << 1 << true;
        QTest::newRow("no translation, from the translation")
            << "house"
            << "" << 1 << "Enter the translation." << 1 << true;
        QTest::newRow("no translation, from the button")
            << "house"
            << "" << -1 << "Enter the translation." << 1 << true;
        QTest::newRow("no original") << ""
                                     << "Haus" << 1 << "Enter an original word." << 0 << true;
        QTest::newRow("a NUL character")
            << "house"
            << "Ha" + QString(QChar(0)) + "us" << -1
            << "A word cannot hold a NUL character (code 0). Remove it and save again." << 1
            << true;
    }
    void saveChecksTheTexts()
    {
        QFETCH(QString, original);
        QFETCH(QString, translation);
        QFETCH(int, focusFrom);
        QFETCH(QString, message);
        QFETCH(int, focusTo);
        QFETCH(bool, transcription);
        EditingFixture f({}, {"General:apple"});
        QMainWindow& w = f.window();
        // The transcription column closes when its splitter is dragged to the edge.
        if (!transcription)
            f.drag(QStringLiteral("imgVSplitter"), QPoint(400, 0));
        QCOMPARE(f.transcriptionShown(), transcription);
        f.button(QStringLiteral("cmdAddNew"))->click();
        QCOMPARE(f.field(2)->isHidden(), !transcription);
        f.field(0)->insertPlainText(original);
        f.field(1)->insertPlainText(translation);
        if (focusFrom >= 0) {
            // Enter in a word field presses Update.
            f.field(focusFrom)->setFocus();
            QTest::keyClick(f.field(focusFrom), Qt::Key_Return);
        } else {
            QTest::mouseClick(f.button(QStringLiteral("cmdCheck")), Qt::LeftButton);
        }
        QCOMPARE(f.messageTexts(), message.isEmpty() ? QStringList{} : QStringList{message});
        if (!message.isEmpty())
            QCOMPARE(f.messages.shown.value(0).icon, MessageBoxes::Icon::Warning);
        QCOMPARE(w.focusWidget(), f.field(focusTo));
        QVERIFY(f.button(QStringLiteral("cmdCheck"))->isEnabled());
        QVERIFY(f.isAddingNew());
        QCOMPARE(f.words(QStringLiteral("General")), QStringList{"apple=apple"});
    }

    void aStoredNulIsShownVisibly()
    {
        // Written by another program: shown as the symbol for NUL, not cut
        // there; saved again, the word holds what was shown.
        const QString nul(QChar(0));
        EditingFixture f({}, {"General:ab" + nul + "c=x"});
        QCOMPARE(current(f), QStringLiteral("ab\u2400c"));
        QCOMPARE(f.words(QStringLiteral("General")), QStringList{"ab" + nul + "c=x"});
        f.button(QStringLiteral("cmdEdit"))->click();
        f.button(QStringLiteral("cmdCheck"))->click();
        QCOMPARE(f.words(QStringLiteral("General")), QStringList{u"ab\u2400c=x"_qs});
    }

    void originalOfExactlyTheFieldSizeIsSaved()
    {
        EditingFixture f({}, {});
        const QString original = QStringLiteral("\U0001F600").repeated(50);
        f.button(QStringLiteral("cmdAddNew"))->click();
        f.field(0)->insertPlainText(original);
        f.field(1)->insertPlainText(QString(255, QLatin1Char('t')));
        f.button(QStringLiteral("cmdCheck"))->click();
        QVERIFY(f.messages.shown.isEmpty());
        QCOMPARE(f.words(QStringLiteral("General")),
                 QStringList{original + QLatin1Char('=') + QString(255, QLatin1Char('t'))});
    }

    void duplicateOnUpdateKeepsTheEdit()
    {
        EditingFixture f({}, {"General:hotel", "General:house"});
        QMainWindow& w = f.window();
        f.find<QScrollBar>(QStringLiteral("hsbRecords"))->setSliderPosition(-32767);
        f.button(QStringLiteral("cmdEdit"))->click();
        f.field(0)->selectAll();
        f.type(f.field(0), QStringLiteral("HOTEL"));
        f.button(QStringLiteral("cmdCheck"))->click();
        QCOMPARE(f.messageTexts(),
                 QStringList{"Vocabulary \"General\" already consists that original word.\r\n"
                             "Change the original word first."});
        QCOMPARE(f.messages.shown.value(0).icon, MessageBoxes::Icon::Warning);
        QCOMPARE(w.focusWidget(), f.field(0));
        QVERIFY(f.button(QStringLiteral("cmdCheck"))->isEnabled());
        // A corrected original saves.
        f.field(0)->selectAll();
        f.type(f.field(0), QStringLiteral("home"));
        f.button(QStringLiteral("cmdCheck"))->click();
        QCOMPARE(f.words(QStringLiteral("General")), (QStringList{"home=house", "hotel=hotel"}));
        QCOMPARE(current(f), QStringLiteral("home"));
    }

    void cancelLeavesTheVocabulary_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::newRow("a new word") << true;
        QTest::newRow("an edit") << false;
    }
    void cancelLeavesTheVocabulary()
    {
        QFETCH(bool, adding);
        EditingFixture f({}, {"General:apple", "General:house"});
        QMainWindow& w = f.window();
        f.find<QScrollBar>(QStringLiteral("hsbRecords"))->setSliderPosition(-32767);
        (adding ? f.button(QStringLiteral("cmdAddNew")) : f.button(QStringLiteral("cmdEdit")))
            ->click();
        QCOMPARE(f.button(QStringLiteral("cmdMinimize"))->text(), QStringLiteral("Cancel"));
        f.field(0)->selectAll();
        f.type(f.field(0), QStringLiteral("zebra"));
        f.button(QStringLiteral("cmdMinimize"))->click();
        QCOMPARE(f.words(QStringLiteral("General")), (QStringList{"apple=apple", "house=house"}));
        QCOMPARE(f.recordNumber(), 2);
        QVERIFY(!f.isAddingNew());
        QVERIFY(browsing(f));
        QCOMPARE(current(f), QStringLiteral("house"));
        QCOMPARE(f.find<QLabel>(QStringLiteral("lblRecords"))->text(), QStringLiteral("2\n2"));
        QCOMPARE(w.focusWidget(), f.button(QStringLiteral("cmdAddNew")));
        // The record set is no longer editing: moving on works.
        f.find<QScrollBar>(QStringLiteral("hsbRecords"))->setSliderPosition(-32768);
        QCOMPARE(current(f), QStringLiteral("apple"));
    }

    // Leaving the editing view drops an unsaved new word or edit: nothing is
    // written and no word field stays open for typing in the test view.
    void leavingTheEditingViewDropsTheEdit()
    {
        QFETCH(bool, adding);
        EditingFixture f({}, {"General:apple", "General:house"});
        f.find<QScrollBar>(QStringLiteral("hsbRecords"))->setSliderPosition(-32767);
        (adding ? f.button(QStringLiteral("cmdAddNew")) : f.button(QStringLiteral("cmdEdit")))
            ->click();
        f.field(0)->selectAll();
        f.type(f.field(0), QStringLiteral("zebra"));
        f.button(QStringLiteral("cmdEditWords"))->click();
        QVERIFY(f.isTestView());
        QVERIFY(!f.isAddingNew());
        QVERIFY(!f.isEditing());
        for (int i = 0; i < 3; ++i)
            QVERIFY(f.field(i)->isReadOnly());
        QCOMPARE(f.words(QStringLiteral("General")), (QStringList{"apple=apple", "house=house"}));
        f.button(QStringLiteral("cmdEditWords"))->click();
        QVERIFY(browsing(f));
        QCOMPARE(f.recordNumber(), 2);
    }
    void leavingTheEditingViewDropsTheEdit_data() { cancelLeavesTheVocabulary_data(); }

    // Choosing another vocabulary ends a new word or an edit as Cancel does:
    // no field stays open whose Update would fail on the other vocabulary.
    void switchingTheVocabularyEndsTheEdit()
    {
        QFETCH(bool, adding);
        EditingFixture f({"English"}, {"General:apple", "General:house", "English:sun"});
        (adding ? f.button(QStringLiteral("cmdAddNew")) : f.button(QStringLiteral("cmdEdit")))
            ->click();
        f.field(0)->selectAll();
        f.type(f.field(0), QStringLiteral("zebra"));
        f.choose(QStringLiteral("cboVocabularies"), QStringLiteral("English"));
        QCOMPARE(f.vocabulary().current(), QStringLiteral("English"));
        QVERIFY(!f.isAddingNew());
        QVERIFY(!f.isEditing());
        QVERIFY(browsing(f));
        for (int i = 0; i < 3; ++i)
            QVERIFY(f.field(i)->isReadOnly());
        QVERIFY(!f.button(QStringLiteral("cmdMinimize"))->isEnabled());
        QCOMPARE(current(f), QStringLiteral("sun"));
        QCOMPARE(f.words(QStringLiteral("General")), (QStringList{"apple=apple", "house=house"}));
        // The next edit is saved on the vocabulary chosen.
        f.button(QStringLiteral("cmdEdit"))->click();
        f.field(1)->selectAll();
        f.type(f.field(1), QStringLiteral("Sonne"));
        f.button(QStringLiteral("cmdCheck"))->click();
        QVERIFY(f.messages.shown.isEmpty());
        QCOMPARE(f.words(QStringLiteral("English")), QStringList{"sun=Sonne"});
        QVERIFY(browsing(f));
    }
    void switchingTheVocabularyEndsTheEdit_data() { cancelLeavesTheVocabulary_data(); }

    void bothTextsEmptyCancelsTheNewWord()
    {
        EditingFixture f({}, {"General:apple"});
        f.button(QStringLiteral("cmdAddNew"))->click();
        f.button(QStringLiteral("cmdCheck"))->click();
        QVERIFY(f.messages.shown.isEmpty());
        QVERIFY(browsing(f));
        QCOMPARE(current(f), QStringLiteral("apple"));
        QCOMPARE(f.recordNumber(), 1);
    }

    void testSetFollowsNewAndDeletedWords_data()
    {
        QTest::addColumn<int>("whichWords");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<bool>("joins");
        QTest::newRow("all words: a new word joins") << 0 << false << true;
        QTest::newRow("chosen words: a ticked new word joins") << 1 << true << true;
        QTest::newRow("chosen words: an unticked one stays out") << 1 << false << false;
    }
    void testSetFollowsNewAndDeletedWords()
    {
        QFETCH(int, whichWords);
        QFETCH(bool, ticked);
        QFETCH(bool, joins);
        EditingFixture f({}, {"General:apple"}, QStringLiteral("General"), 1000,
                         {{QStringLiteral("WhichWords"), whichWords}});
        f.button(QStringLiteral("cmdAddNew"))->click();
        QCOMPARE(f.find<QCheckBox>(QStringLiteral("chkTest"))->isEnabled(), whichWords != 0);
        f.type(f.field(0), QStringLiteral("melon"));
        f.type(f.field(1), QStringLiteral("Melone"));
        if (ticked)
            f.find<QCheckBox>(QStringLiteral("chkTest"))->click();
        f.button(QStringLiteral("cmdCheck"))->click();
        QCOMPARE(current(f), QStringLiteral("melon"));
        const qint32 id = f.currentWordId();
        QCOMPARE(f.testSet().ids(QStringLiteral("TestWords")).contains(id), joins);
        f.messages.setNextAnswer(Answer::No);
        f.button(QStringLiteral("cmdDelete"))->click();
        QVERIFY(!f.testSet().ids(QStringLiteral("TestWords")).contains(id));
        QVERIFY(!f.testSet().ids(QStringLiteral("Words")).contains(id));
    }

    void messagesInEveryLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("tooLong");
        QTest::addColumn<QString>("counterTip");
        QTest::newRow("Russian")
            << 0
            << QStringLiteral(
                   "Переместить это слово в раздел \"Learned\" (Да) или удалить его (Нет)?")
            << QStringLiteral("3 символов сверх допустимого.")
            << QStringLiteral("Запись: 1 / Всего: 1");
        QTest::newRow("English")
            << 1000
            << QStringLiteral("Move this word to \"Learned\" vocabulary (Yes) or delete (No)?")
            << QStringLiteral("3 symbols are inadmissible.")
            << QStringLiteral("Current: 1 / Total: 1");
        QTest::newRow("German") << 2000
                                << QStringLiteral("Dieses Wort in die Vokabelliste \"Learned\" "
                                                  "verschieben (Ja) oder löschen (Nein)?")
                                << QStringLiteral("3 Zeichen zu viel.")
                                << QStringLiteral("Aktuell: 1 / Gesamt: 1");
    }
    void messagesInEveryLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, question);
        QFETCH(QString, tooLong);
        QFETCH(QString, counterTip);
        EditingFixture f({}, {"General:apple"}, QStringLiteral("General"), language);
        QCOMPARE(f.find<QLabel>(QStringLiteral("lblRecords"))->toolTip(), counterTip);
        f.button(QStringLiteral("cmdEdit"))->click();
        f.field(0)->selectAll();
        f.field(0)->insertPlainText(QString(103, QLatin1Char('x')));
        f.button(QStringLiteral("cmdCheck"))->click();
        f.button(QStringLiteral("cmdMinimize"))->click();
        f.messages.setNextAnswer(Answer::Cancel);
        f.button(QStringLiteral("cmdDelete"))->click();
        QCOMPARE(f.messageTexts(), (QStringList{tooLong, question}));
    }
};

QTEST_MAIN(TestEditing)
#include "tst_editing.moc"
