// The editing view's word records driven offscreen: counter and scroll bar,
// adding, editing, saving with its checks, cancelling and deleting.
#include "tests/gui/GuiFixture.h"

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
// Types text the way a user does; characters outside ASCII one at a time.
void type(QWidget* w, const QString& text)
{
    for (QChar ch : text) {
        if (ch.unicode() < 128)
            QTest::keyClicks(w, QString(ch));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

QString current(FMain& w)
{
    return w.txtField[0]->toPlainText();
}

bool browsing(FMain& w)
{
    return !w.cmdCheck->isEnabled() && w.txtField[0]->isReadOnly() && w.cmdAddNew->isEnabled() &&
           w.hsbRecords->isEnabled() && w.txtFind->isEnabled();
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
        FMain& w = f.w();
        // Key order: five, four, one, three, two; the last word is current.
        QCOMPARE(w.lblRecords->text(), QStringLiteral("5\n5"));
        QCOMPARE(w.hsbRecords->minimum(), -32768);
        QCOMPARE(w.hsbRecords->maximum(), 5 - 32769);
        QCOMPARE(w.hsbRecords->value(), 4 - 32768);
        w.hsbRecords->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(current(w), QStringLiteral("three"));
        QCOMPARE(w.lblRecords->toolTip(), QStringLiteral("Current: 4 / Total: 5"));
        w.hsbRecords->triggerAction(QAbstractSlider::SliderPageStepSub);
        QCOMPARE(current(w), QStringLiteral("five"));
        QCOMPARE(w.lblRecords->text(), QStringLiteral("1\n5"));
        // Dragging the thumb moves through the words as it goes.
        w.hsbRecords->setSliderDown(true);
        w.hsbRecords->setSliderPosition(-32768 + 1);
        QCOMPARE(current(w), QStringLiteral("four"));
        w.hsbRecords->setSliderDown(false);
        QCOMPARE(w.lblRecords->text(), QStringLiteral("2\n5"));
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
        EditingFixture f({}, {});
        FMain& w = f.w();
        {
            Database& db = *w.datDataBase.database();
            auto rs = db.openRecordset(QStringLiteral("General"));
            db.beginTrans();
            for (int i = 0; i < count; ++i) {
                rs->addNew();
                const QString word = QStringLiteral("w%1").arg(i, 6, 10, QLatin1Char('0'));
                rs->setValue(QStringLiteral("original"), word);
                rs->setValue(QStringLiteral("translation"), word);
                rs->update();
            }
            db.commitTrans();
        }
        w.OpenCurrentTable();
        QCOMPARE(w.mlRecNumber, count);
        QCOMPARE(w.hsbRecords->isEnabled(), enabled);
        if (enabled) {
            w.hsbRecords->setSliderPosition(w.hsbRecords->minimum());
            QCOMPARE(current(w), QStringLiteral("w000000"));
            w.hsbRecords->setSliderPosition(w.hsbRecords->maximum());
            QCOMPARE(current(w), QStringLiteral("w065535"));
            return;
        }
        f.messages.setNextAnswer(Answer::No);
        w.cmdDelete->click();
        QCOMPARE(w.mlRecNumber, 65536);
        QVERIFY(w.hsbRecords->isEnabled());
    }

    void deletingKeepsThePlace_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("counter");
        QTest::newRow("word 2 of 5: the former word 3") << fiveWords << 1 << "one" << "2\n4";
        QTest::newRow("word 5 of 5: the new last word") << fiveWords << 4 << "three" << "4\n4";
        QTest::newRow("word 1 of 5") << fiveWords << 0 << "four" << "1\n4";
        QTest::newRow("the only word") << QStringList{"General:one"} << 0 << "" << "0\n0";
    }
    void deletingKeepsThePlace()
    {
        QFETCH(QStringList, words);
        QFETCH(int, position);
        QFETCH(QString, shown);
        QFETCH(QString, counter);
        // Key order: five, four, one, three, two.
        EditingFixture f({}, words);
        FMain& w = f.w();
        w.hsbRecords->setSliderPosition(position - 32768);
        const QString deleted = current(w);
        f.messages.setNextAnswer(Answer::No);
        w.cmdDelete->click();
        QCOMPARE(current(w), shown);
        QCOMPARE(w.lblRecords->text(), counter);
        QVERIFY(!f.words(QStringLiteral("General")).contains(deleted + QLatin1Char('=') + deleted));
        QVERIFY(f.words(QStringLiteral("Learned")).isEmpty());
        const bool empty = words.size() == 1;
        QCOMPARE(w.cmdEdit->isEnabled(), !empty);
        QCOMPARE(w.cmdDelete->isEnabled(), !empty);
        QCOMPARE(w.cmdMove[0]->isEnabled(), !empty);
        if (empty)
            QCOMPARE(w.focusWidget(), w.cmdAddNew);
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
        FMain& w = f.w();
        f.messages.setNextAnswer(Answer(answer));
        w.cmdDelete->click();
        QCOMPARE(f.texts().value(0), QStringLiteral("Move this word to \"") + keeping +
                                         QStringLiteral("\" vocabulary (Yes) or delete (No)?"));
        QCOMPARE(f.messages.shown.value(0).buttons, MessageBoxes::Buttons::YesNoCancel);
        QCOMPARE(f.messages.shown.value(0).icon, MessageBoxes::Icon::Question);
        QCOMPARE(f.words(vocabulary), left);
        QCOMPARE(f.words(keeping), kept);
        QCOMPARE(w.mlRecNumber, left.size());
    }

    void keptWordIsRefusedAsDuplicateAndOpenedForEditing()
    {
        EditingFixture f({}, {"General:house", "Learned:HOUSE"});
        FMain& w = f.w();
        f.messages.setNextAnswer(Answer::Yes);
        w.cmdDelete->click();
        QCOMPARE(f.texts().value(1), QStringLiteral("Vocabulary \"Learned\" already consists that original "
                                                    "word.\r\nChange it, please."));
        QCOMPARE(f.messages.shown.value(1).icon, MessageBoxes::Icon::Warning);
        QCOMPARE(f.words(QStringLiteral("General")), QStringList{"house=house"});
        QCOMPARE(w.mlRecNumber, 1);
        QVERIFY(w.cmdCheck->isEnabled());
        QVERIFY(!w.txtField[0]->isReadOnly());
        QCOMPARE(w.cmdCheck->text(), QStringLiteral("Update"));
    }

    void newWordIsSavedTrimmedAndStaysCurrent()
    {
        EditingFixture f({}, {"General:apple", "General:zebra"});
        FMain& w = f.w();
        w.cmdAddNew->click();
        QVERIFY(w.mfAddingNew);
        QCOMPARE(w.focusWidget(), w.txtField[0]);
        QVERIFY(w.txtField[0]->toPlainText().isEmpty());
        QVERIFY(!w.cmdAddNew->isEnabled() && !w.hsbRecords->isEnabled() && !w.cmdMove[0]->isEnabled());
        type(w.txtField[0], QStringLiteral("  Äpfelbaum "));
        type(w.txtField[1], QStringLiteral("яблоня"));
        w.cmdCheck->click();
        QVERIFY(f.messages.shown.isEmpty());
        QCOMPARE(f.words(QStringLiteral("General")),
                 (QStringList{"apple=apple", "zebra=zebra", "Äpfelbaum=яблоня"}));
        QCOMPARE(current(w), QStringLiteral("Äpfelbaum"));
        QCOMPARE(w.lblRecords->text(), QStringLiteral("3\n3"));
        QCOMPARE(w.mlRecNumber, 3);
        QVERIFY(!w.mfAddingNew);
        QVERIFY(browsing(w));
        QVERIFY(w.cmdEdit->isEnabled() && w.cmdMove[0]->isEnabled());
        QCOMPARE(w.focusWidget(), w.cmdAddNew);
    }

    void firstWordOfAnEmptyVocabularySwitchesTestingOn()
    {
        EditingFixture f({}, {});
        FMain& w = f.w();
        QCOMPARE(int(f.window->popupCycle().isEnabled()), 0);
        w.cmdAddNew->click();
        type(w.txtField[0], QStringLiteral("cat"));
        type(w.txtField[1], QStringLiteral("Katze"));
        w.cmdCheck->click();
        QCOMPARE(w.mlRecNumber, 1);
        QCOMPARE(int(f.window->popupCycle().isEnabled()), 1);
        QCOMPARE(w.lblRecords->text(), QStringLiteral("1\n1"));
        QVERIFY(w.cmdDelete->isEnabled());
    }

    void editedWordIsSaved()
    {
        EditingFixture f({}, {"General:apple", "General:house"});
        FMain& w = f.w();
        w.hsbRecords->setSliderPosition(-32767);
        w.cmdEdit->click();
        QVERIFY(!w.mfAddingNew);
        w.txtField[1]->selectAll();
        type(w.txtField[1], QStringLiteral("Haus"));
        w.cmdCheck->click();
        QCOMPARE(f.words(QStringLiteral("General")), (QStringList{"apple=apple", "house=Haus"}));
        QCOMPARE(w.lblRecords->text(), QStringLiteral("2\n2"));
        QCOMPARE(w.mlRecNumber, 2);
        QVERIFY(browsing(w));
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
        QTest::newRow("original one too long") << x100 + "y" << "t" << -1 << "1 symbols are inadmissible." << 0 << true;
        QTest::newRow("translation one too long") << "o" << QString(256, QLatin1Char('t')) << -1
                                                  << "1 symbols are inadmissible." << 1 << true;
        QTest::newRow("51 emoji are 102 units") << emoji.repeated(51) << "t" << -1
                                                << "2 symbols are inadmissible." << 0 << true;
        QTest::newRow("spaces count before trimming") << x100 + "  " << "t" << -1
                                                       << "2 symbols are inadmissible." << 0 << true;
        QTest::newRow("no translation, from the original: on to the transcription")
            << "house" << "" << 0 << "" << 2 << true;
        QTest::newRow("no translation, from the original: on to the translation")
            << "house" << "" << 0 << "" << 1 << false;
        QTest::newRow("no translation, from the transcription") << "house" << "" << 2 << "" << 1 << true;
        QTest::newRow("no translation, from the translation") << "house" << "" << 1
                                                              << "Enter the translation." << 1 << true;
        QTest::newRow("no translation, from the button") << "house" << "" << -1
                                                         << "Enter the translation." << 1 << true;
        QTest::newRow("no original") << "" << "Haus" << 1 << "Enter an original word." << 0 << true;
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
        FMain& w = f.w();
        if (!transcription)
            w.setSplitterPositions(w.layoutModel().splitterTop(), 10000);
        w.cmdAddNew->click();
        QCOMPARE(w.txtField[2]->isHidden(), !transcription);
        w.txtField[0]->insertPlainText(original);
        w.txtField[1]->insertPlainText(translation);
        if (focusFrom >= 0) {
            w.txtField[focusFrom]->setFocus();
            w.cmdCheck_Update();
        } else {
            QTest::mouseClick(w.cmdCheck, Qt::LeftButton);
        }
        QCOMPARE(f.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        if (!message.isEmpty())
            QCOMPARE(f.messages.shown.value(0).icon, MessageBoxes::Icon::Warning);
        QCOMPARE(w.focusWidget(), w.txtField[focusTo]);
        QVERIFY(w.cmdCheck->isEnabled());
        QVERIFY(w.mfAddingNew);
        QCOMPARE(f.words(QStringLiteral("General")), QStringList{"apple=apple"});
    }

    void originalOfExactlyTheFieldSizeIsSaved()
    {
        EditingFixture f({}, {});
        FMain& w = f.w();
        const QString original = QStringLiteral("\U0001F600").repeated(50);
        w.cmdAddNew->click();
        w.txtField[0]->insertPlainText(original);
        w.txtField[1]->insertPlainText(QString(255, QLatin1Char('t')));
        w.cmdCheck->click();
        QVERIFY(f.messages.shown.isEmpty());
        QCOMPARE(f.words(QStringLiteral("General")),
                 QStringList{original + QLatin1Char('=') + QString(255, QLatin1Char('t'))});
    }

    void duplicateOnUpdateKeepsTheEdit()
    {
        EditingFixture f({}, {"General:hotel", "General:house"});
        FMain& w = f.w();
        w.hsbRecords->setSliderPosition(-32767);
        w.cmdEdit->click();
        w.txtField[0]->selectAll();
        type(w.txtField[0], QStringLiteral("HOTEL"));
        w.cmdCheck->click();
        QCOMPARE(f.texts(), QStringList{"Vocabulary \"General\" already consists that original word.\r\n"
                                        "Change the original word first."});
        QCOMPARE(f.messages.shown.value(0).icon, MessageBoxes::Icon::Warning);
        QCOMPARE(w.focusWidget(), w.txtField[0]);
        QVERIFY(w.cmdCheck->isEnabled());
        // A corrected original saves.
        w.txtField[0]->selectAll();
        type(w.txtField[0], QStringLiteral("home"));
        w.cmdCheck->click();
        QCOMPARE(f.words(QStringLiteral("General")), (QStringList{"home=house", "hotel=hotel"}));
        QCOMPARE(current(w), QStringLiteral("home"));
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
        FMain& w = f.w();
        w.hsbRecords->setSliderPosition(-32767);
        (adding ? w.cmdAddNew : w.cmdEdit)->click();
        QCOMPARE(w.cmdMinimize->text(), QStringLiteral("Cancel"));
        w.txtField[0]->selectAll();
        type(w.txtField[0], QStringLiteral("zebra"));
        w.cmdMinimize->click();
        QCOMPARE(f.words(QStringLiteral("General")), (QStringList{"apple=apple", "house=house"}));
        QCOMPARE(w.mlRecNumber, 2);
        QVERIFY(!w.mfAddingNew);
        QVERIFY(browsing(w));
        QCOMPARE(current(w), QStringLiteral("house"));
        QCOMPARE(w.lblRecords->text(), QStringLiteral("2\n2"));
        QCOMPARE(w.focusWidget(), w.cmdAddNew);
        // The record set is no longer editing: moving on works.
        w.hsbRecords->setSliderPosition(-32768);
        QCOMPARE(current(w), QStringLiteral("apple"));
    }

    // Leaving the editing view drops an unsaved new word or edit: nothing is
    // written and no word field stays open for typing in the test view.
    void leavingTheEditingViewDropsTheEdit()
    {
        QFETCH(bool, adding);
        EditingFixture f({}, {"General:apple", "General:house"});
        FMain& w = f.w();
        w.hsbRecords->setSliderPosition(-32767);
        (adding ? w.cmdAddNew : w.cmdEdit)->click();
        w.txtField[0]->selectAll();
        type(w.txtField[0], QStringLiteral("zebra"));
        w.cmdEditWords->click();
        QVERIFY(w.mfTestView);
        QVERIFY(!w.mfAddingNew);
        QVERIFY(!w.mfEditing);
        for (int i = 0; i < 3; ++i)
            QVERIFY(w.txtField[i]->isReadOnly());
        QCOMPARE(f.words(QStringLiteral("General")), (QStringList{"apple=apple", "house=house"}));
        w.cmdEditWords->click();
        QVERIFY(browsing(w));
        QCOMPARE(w.mlRecNumber, 2);
    }
    void leavingTheEditingViewDropsTheEdit_data() { cancelLeavesTheVocabulary_data(); }

    void bothTextsEmptyCancelsTheNewWord()
    {
        EditingFixture f({}, {"General:apple"});
        FMain& w = f.w();
        w.cmdAddNew->click();
        w.cmdCheck->click();
        QVERIFY(f.messages.shown.isEmpty());
        QVERIFY(browsing(w));
        QCOMPARE(current(w), QStringLiteral("apple"));
        QCOMPARE(w.mlRecNumber, 1);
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
        EditingFixture f({}, {"General:apple"});
        FMain& w = f.w();
        f.settings.WhichWords = qint16(whichWords);
        w.OpenCurrentTable();
        w.cmdAddNew->click();
        QCOMPARE(w.chkTest->isEnabled(), whichWords != 0);
        type(w.txtField[0], QStringLiteral("melon"));
        type(w.txtField[1], QStringLiteral("Melone"));
        if (ticked)
            w.chkTest->click();
        w.cmdCheck->click();
        QCOMPARE(current(w), QStringLiteral("melon"));
        const qint32 id = w.datDataBase.recordset()->value(QStringLiteral("id")).toInt();
        QCOMPARE(w.testSet().ids(QStringLiteral("TestWords")).contains(id), joins);
        f.messages.setNextAnswer(Answer::No);
        w.cmdDelete->click();
        QVERIFY(!w.testSet().ids(QStringLiteral("TestWords")).contains(id));
        QVERIFY(!w.testSet().ids(QStringLiteral("Words")).contains(id));
        f.settings.WhichWords = 2;
    }

    void messagesInEveryLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("tooLong");
        QTest::addColumn<QString>("counterTip");
        QTest::newRow("Russian") << 0
                                 << QStringLiteral("Переместить это слово в раздел \"Learned\" (Да) или удалить его (Нет)?")
                                 << QStringLiteral("3 символов сверх допустимого.")
                                 << QStringLiteral("Запись: 1 / Всего: 1");
        QTest::newRow("English") << 1000
                                 << QStringLiteral("Move this word to \"Learned\" vocabulary (Yes) or delete (No)?")
                                 << QStringLiteral("3 symbols are inadmissible.")
                                 << QStringLiteral("Current: 1 / Total: 1");
        QTest::newRow("German") << 2000
                                << QStringLiteral("Dieses Wort in die Vokabelliste \"Learned\" verschieben (Ja) oder löschen (Nein)?")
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
        FMain& w = f.w();
        QCOMPARE(w.lblRecords->toolTip(), counterTip);
        w.cmdEdit->click();
        w.txtField[0]->selectAll();
        w.txtField[0]->insertPlainText(QString(103, QLatin1Char('x')));
        w.cmdCheck->click();
        w.cmdMinimize->click();
        f.messages.setNextAnswer(Answer::Cancel);
        w.cmdDelete->click();
        QCOMPARE(f.texts(), (QStringList{tooLong, question}));
    }
};

QTEST_MAIN(TestEditing)
#include "tst_editing.moc"
