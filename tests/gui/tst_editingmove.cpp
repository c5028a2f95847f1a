// Moving and copying words to the target vocabulary, and creating and
// deleting vocabularies, driven offscreen.
#include "tests/gui/GuiFixture.h"

#include "core/TextTable.h"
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

void typeTarget(FMain& w, const QString& name)
{
    w.cboUserVocabs->setEditText(QString());
    QTest::keyClicks(w.cboUserVocabs->lineEdit(), name);
}
} // namespace

class TestEditingMove : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void movingOneWord()
    {
        EditingFixture f({}, {"General:apple", "General:house", "General:zebra"});
        FMain& w = f.w();
        w.hsbRecords->setSliderPosition(-32767);
        w.cmdMove[0]->click();
        QVERIFY(w.mfWordMoved);
        QCOMPARE(f.words(QStringLiteral("General")), (QStringList{"apple=apple", "zebra=zebra"}));
        QCOMPARE(f.words(QStringLiteral("Learned")), QStringList{"house=house"});
        QCOMPARE(w.txtField[0]->toPlainText(), QStringLiteral("zebra"));
        QCOMPARE(w.lblRecords->text(), QStringLiteral("2\n2"));
        QVERIFY(f.messages.shown.isEmpty());
    }

    void markedWordArrivesUnmarked()
    {
        EditingFixture f({}, {"General:house"});
        FMain& w = f.w();
        {
            auto rs = w.datDataBase.database()->openRecordset(QStringLiteral("General"));
            rs->edit();
            rs->setValue(QStringLiteral("test"), true);
            rs->update();
        }
        w.cmdMove[0]->click();
        auto rs = w.datDataBase.database()->openRecordset(QStringLiteral("Learned"));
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
        FMain& w = f.w();
        w.hsbRecords->setSliderPosition(-32768);
        if (toolbar)
            w.toolbarButton(QStringLiteral("DeleteTo"))->trigger();
        else
            w.cmdMove[0]->click();
        QVERIFY(!w.mfWordMoved);
        QCOMPARE(f.texts(), QStringList{"Vocabulary \"Learned\" already consists that original word.\r\n"
                                        "Change it, please."});
        QCOMPARE(f.messages.shown.value(0).icon, MessageBoxes::Icon::Warning);
        QCOMPARE(f.words(QStringLiteral("General")), (QStringList{"house=house", "zebra=zebra"}));
        QCOMPARE(f.words(QStringLiteral("Learned")), QStringList{"HOUSE=HOUSE"});
        QCOMPARE(w.txtField[0]->toPlainText(), QStringLiteral("house"));
        QVERIFY(w.cmdCheck->isEnabled());
        QVERIFY(!w.txtField[0]->isReadOnly());
        QVERIFY(w.updatesEnabled());
    }

    void toolbarButtonMovesTheWord()
    {
        EditingFixture f({}, {"General:house", "General:zebra"});
        FMain& w = f.w();
        w.toolbarButton(QStringLiteral("DeleteTo"))->trigger();
        QCOMPARE(f.words(QStringLiteral("Learned")), QStringList{"zebra=zebra"});
        QCOMPARE(w.txtField[0]->toPlainText(), QStringLiteral("house"));
        QCOMPARE(w.focusWidget(), w.cmdAddNew);
        QVERIFY(w.updatesEnabled());
        QVERIFY(!w.mfKeepLocked);
    }

    void toolbarButtonInTheTestViewShowsTheNextWord()
    {
        EditingFixture f({}, {"General:house", "General:zebra"});
        FMain& w = f.w();
        w.cmdEditWords_Click();
        QVERIFY(w.mfTestView);
        const QString moved = w.txtField[0]->toPlainText();
        w.toolbarButton(QStringLiteral("DeleteTo"))->trigger();
        QVERIFY(w.mfWordMoved);
        QCOMPARE(f.words(QStringLiteral("Learned")), QStringList{moved + QLatin1Char('=') + moved});
        // The only word left is shown at once, to be answered.
        const QString left = moved == QLatin1String("house") ? QStringLiteral("zebra") : QStringLiteral("house");
        QCOMPARE(w.txtField[0]->toPlainText(), left);
        QCOMPARE(w.cmdCheck->text(), QStringLiteral("Check"));
        QVERIFY(w.updatesEnabled());
    }

    void movingAllWords_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("arrived");
        QTest::addColumn<bool>("warned");
        QTest::newRow("all arrive") << QStringList{"General:apple=Apfel", "General:house=Haus"}
                                    << int(Answer::Yes) << QStringList{}
                                    << QStringList{"apple=Apfel", "house=Haus"} << false;
        QTest::newRow("same original, same translation: leaves")
            << QStringList{"General:house=Haus", "Learned:HOUSE=Haus"} << int(Answer::Yes) << QStringList{}
            << QStringList{"HOUSE=Haus"} << false;
        QTest::newRow("same original, translation differing in case: stays")
            << QStringList{"General:house=Haus", "General:zebra=Zebra", "Learned:House=haus"}
            << int(Answer::Yes) << QStringList{"house=Haus"} << QStringList{"House=haus", "zebra=Zebra"}
            << true;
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
        FMain& w = f.w();
        f.messages.setNextAnswer(Answer(answer));
        w.cmdMove[1]->click();
        QStringList expected{"Are you sure you want to move all words\r\nfrom \"General\" to \"Learned\" vocabulary?"};
        if (warned)
            expected << "Several words have not been moved because they have equivalents\r\nfor original "
                        "words in the vocabulary of \"Learned\".";
        QCOMPARE(f.texts(), expected);
        QCOMPARE(f.messages.shown.constFirst().defaultAnswer, std::optional(Answer::No));
        QCOMPARE(f.messages.shown.value(0).buttons, MessageBoxes::Buttons::YesNo);
        QCOMPARE(f.words(QStringLiteral("General")), left);
        QCOMPARE(f.words(QStringLiteral("Learned")), arrived);
        QCOMPARE(w.mlRecNumber, left.size());
        QCOMPARE(w.lblRecords->text(), left.isEmpty() ? QStringLiteral("0\n0")
                                                       : QStringLiteral("%1\n%1").arg(left.size()));
        QCOMPARE(w.cmdEdit->isEnabled(), !left.isEmpty());
        QCOMPARE(w.cmdMove[0]->isEnabled(), !left.isEmpty());
        QCOMPARE(w.txtField[0]->toPlainText(), left.isEmpty() ? QString() : left.last().section('=', 0, 0));
    }

    void copyingLeavesTheCurrentVocabulary()
    {
        EditingFixture f({}, {"General:apple", "General:house", "Learned:HOUSE"});
        FMain& w = f.w();
        w.hsbRecords->setSliderPosition(-32768);
        w.mnuPopupCopy->actions().constFirst()->trigger();
        f.messages.setNextAnswer(Answer::Yes);
        w.mnuPopupCopyAll->actions().constFirst()->trigger();
        QCOMPARE(f.texts(),
                 QStringList{"Are you sure you want to copy all words\r\nfrom \"General\" to \"Learned\" vocabulary?"});
        // Copying everything is not what Enter should do by accident.
        QCOMPARE(f.messages.shown.constLast().defaultAnswer, std::optional(Answer::No));
        QCOMPARE(f.words(QStringLiteral("General")), (QStringList{"apple=apple", "house=house"}));
        QCOMPARE(f.words(QStringLiteral("Learned")), (QStringList{"apple=apple", "HOUSE=HOUSE"}));
        QCOMPARE(w.mlRecNumber, 2);
        QCOMPARE(w.txtField[0]->toPlainText(), QStringLiteral("apple"));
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
        FMain& w = f.w();
        QWidget* shown = nullptr;
        QTimer::singleShot(0, [&] {
            shown = QApplication::activePopupWidget();
            if (shown)
                shown->close();
        });
        QTest::mousePress(w.imgExtendedMove[index], Qt::LeftButton);
        QCOMPARE(shown, index == 0 ? w.mnuPopupCopy : w.mnuPopupCopyAll);
        QCOMPARE(static_cast<QMenu*>(shown)->actions().constFirst()->text(),
                 index == 0 ? QStringLiteral("Copy To >") : QStringLiteral("Copy All To >>"));
        QCOMPARE(shown->accessibleName(), static_cast<QMenu*>(shown)->actions().constFirst()->text());
        QCOMPARE(shown->pos(), w.cmdMove[index]->mapToGlobal(QPoint(-1, w.cmdMove[index]->height())));
        QCOMPARE(w.imgExtendedMove[index]->frameShadow(), QFrame::Raised);
        QVERIFY(f.words(QStringLiteral("Learned")).isEmpty());
    }

    void arrowImageBesideADisabledButtonDoesNothing()
    {
        EditingFixture f({}, {});
        FMain& w = f.w();
        QVERIFY(!w.cmdMove[0]->isEnabled());
        bool popup = false;
        QTimer::singleShot(0, [&] {
            if (QWidget* shown = QApplication::activePopupWidget()) {
                popup = true;
                shown->close();
            }
        });
        QTest::mousePress(w.imgExtendedMove[0], Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(!popup);
    }

    void addingAVocabulary_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("answer"); // to the partner offer; -1: none offered
        QTest::addColumn<QStringList>("created");
        QTest::addColumn<QString>("target");
        QTest::newRow("English, Yes") << "English" << int(Answer::Yes)
                                      << QStringList{"English", "English Learned"} << "English Learned";
        QTest::newRow("English, No") << "English" << int(Answer::No) << QStringList{"English"} << "English";
        QTest::newRow("English Learned: no offer") << "English Learned" << -1
                                                   << QStringList{"English Learned"} << "English Learned";
        QTest::newRow("Learned verbs: no offer") << "Learned verbs" << -1 << QStringList{"Learned verbs"}
                                                 << "Learned verbs";
        QTest::newRow("learned verbs: offered") << "learned verbs" << int(Answer::Yes)
                                                << QStringList{"learned verbs", "learned verbs Learned"}
                                                << "learned verbs Learned";
        QTest::newRow("spaces trimmed") << "  Verbs  " << int(Answer::No) << QStringList{"Verbs"} << "Verbs";
    }
    void addingAVocabulary()
    {
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(QStringList, created);
        QFETCH(QString, target);
        EditingFixture f({}, {"General:apple"});
        FMain& w = f.w();
        typeTarget(w, typed);
        QVERIFY(w.cmdAddNewVocabulary->isEnabled());
        if (answer >= 0)
            f.messages.setNextAnswer(Answer(answer));
        w.cmdAddNewVocabulary->click();
        const QString name = typed.trimmed();
        QStringList expected;
        if (answer >= 0)
            expected << "Would you like to add \"" + name + " Learned\" vocabulary for learned words at once?";
        expected << "Vocabulary \"" + name +
                        "\" has created successfully.\r\nNow it is available from the vocabularies list.";
        QCOMPARE(f.texts(), expected);
        QStringList all = QStringList{"General", "Learned"} + created;
        std::sort(all.begin(), all.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        QCOMPARE(items(w.cboVocabularies), all);
        all.removeOne(QStringLiteral("General"));
        QCOMPARE(items(w.cboUserVocabs), all);
        for (const QString& table : created)
            QVERIFY(w.datDataBase.database()->hasTable(table));
        QCOMPARE(w.cboUserVocabs->currentText(), target);
        QCOMPARE(f.settings.ToTableName, target);
        QCOMPARE(w.toolbarButton(QStringLiteral("DeleteTo"))->toolTip(), "Move To > " + target);
        QVERIFY(w.cmdDeleteVocabulary->isEnabled());
        QVERIFY(!w.cmdAddNewVocabulary->isEnabled());
        QVERIFY(w.cmdMove[0]->isEnabled());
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
        FMain& w = f.w();
        const QStringList tables = w.datDataBase.database()->tableNames();
        typeTarget(w, typed);
        QVERIFY(w.cmdAddNewVocabulary->isEnabled());
        w.cmdAddNewVocabulary->click();
        QCOMPARE(f.messages.shown.size(), qsizetype(1));
        const FakeMessageBoxes::Shown shown = f.messages.shown.value(0);
        if (text != 0) {
            QCOMPARE(shown.text, TextTable::LoadText(language + text));
            QCOMPARE(shown.title, TextTable::LoadText(language + 250));
            QCOMPARE(shown.icon, MessageBoxes::Icon::Warning);
        } else {
            QVERIFY2(shown.text.startsWith(QStringLiteral("3010 - ")), qPrintable(shown.text));
            QCOMPARE(shown.title, QStringLiteral("cmdAddNewVocabulary_Click"));
            QCOMPARE(shown.icon, MessageBoxes::Icon::Critical);
        }
        QCOMPARE(w.datDataBase.database()->tableNames(), tables);
        QCOMPARE(items(w.cboVocabularies), (QStringList{"General", "Learned"}));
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
            << QStringList{"Verbs:go=gehen", "Verbs:run=laufen", "Learned:RUN=rennen"} << int(Answer::Yes)
            << false << QStringList{"go=gehen", "RUN=rennen"};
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
        FMain& w = f.w();
        typeTarget(w, QStringLiteral("Verbs"));
        QVERIFY(w.cmdDeleteVocabulary->isEnabled());
        f.messages.setNextAnswer(Answer(answer));
        w.cmdDeleteVocabulary->click();
        QCOMPARE(f.texts().value(0), QStringLiteral("Would you like to move all words from this\r\nvocabulary to "
                                                    "vocabulary \"Learned\" first (Yes)\r\nor delete it without "
                                                    "words saving (No)?"));
        QCOMPARE(f.messages.shown.value(0).buttons, MessageBoxes::Buttons::YesNoCancel);
        const bool refused = answer == int(Answer::Yes) && !deleted;
        QCOMPARE(f.texts().value(1), refused ? QStringLiteral("Several words have not been moved because they "
                                                              "have equivalents\r\nfor original words in the "
                                                              "vocabulary of \"Learned\".")
                                             : QString());
        QCOMPARE(w.datDataBase.database()->hasTable(QStringLiteral("Verbs")), !deleted);
        QCOMPARE(f.words(QStringLiteral("Learned")), learned);
        QCOMPARE(items(w.cboVocabularies).contains(QStringLiteral("Verbs")), !deleted);
        QCOMPARE(items(w.cboUserVocabs).contains(QStringLiteral("Verbs")), !deleted);
        QCOMPARE(f.settings.TableName, QStringLiteral("General"));
        if (deleted) {
            QCOMPARE(w.cboUserVocabs->currentText(), QStringLiteral("Learned"));
            QCOMPARE(f.settings.ToTableName, QStringLiteral("Learned"));
            QVERIFY(!w.cmdDeleteVocabulary->isEnabled());
            QVERIFY(w.cmdMove[0]->isEnabled());
        }
        QCOMPARE(f.words(QStringLiteral("General")), QStringList{"apple=apple"});
    }

    void deletingWithoutLearnedMovesToGeneral()
    {
        EditingFixture f({QStringLiteral("Verbs")}, {"Verbs:go=gehen", "General:apple"});
        FMain& w = f.w();
        w.datDataBase.database()->deleteTableDef(QStringLiteral("Learned"));
        w.AfterDatabaseOpen();
        typeTarget(w, QStringLiteral("Verbs"));
        f.messages.setNextAnswer(Answer::Yes);
        w.cmdDeleteVocabulary->click();
        QVERIFY(f.texts().value(0).contains(QStringLiteral("\"General\"")));
        QVERIFY(!w.datDataBase.database()->hasTable(QStringLiteral("Verbs")));
        // The current vocabulary received the words; it shows them when opened again.
        w.OpenCurrentTable();
        QCOMPARE(f.words(QStringLiteral("General")), (QStringList{"apple=apple", "go=gehen"}));
        QCOMPARE(w.mlRecNumber, 2);
    }
};

QTEST_MAIN(TestEditingMove)
#include "tst_editingmove.moc"
