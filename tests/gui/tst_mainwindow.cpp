// The main window driven offscreen: views, dictionaries, vocabulary lists,
// the layout limits and the interface languages.
#include "tests/gui/GuiFixture.h"

#include "gui/models/VocabularySelection.h"

#include "core/AppSettings.h"
#include "gui/models/MainLayout.h"
#include "store/Connection.h"
#include "store/Database.h"
#include "store/SqlStatement.h"
#include "tests/support/DictionaryBuilder.h"

#include "core/TextTable.h"
#include "gui/widgets/SplitterHandle.h"
#include "gui/widgets/VocabularyCombo.h"
#include "resources/Resources.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextCursor>
#include <QToolBar>

#include <sqlite3.h>

// Drives the real main window offscreen through GuiFixture. Each test presets stored settings,
// builds a dictionary file, loads the window and then acts on widgets found by object name. The
// fixture records the file dialogs and message boxes shown, the tray and the sounds played, and
// results are read from those records instead of from real dialogs.
class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    // A loaded window on a dictionary with the given vocabularies and words.
    static QMainWindow& load(GuiFixture& f, const QStringList& tables = {},
                             const QStringList& words = {},
                             const QString& current = QStringLiteral("General"),
                             qint32 language = 1000)
    {
        // Presets must go in before load, which reads them. The language is an offset added to
        // text ids: rows below use 0 for Russian, 1000 for English and 2000 for German.
        f.preset(QStringLiteral("Language"), language);
        // The dictionary gets the extra vocabulary tables and the words given as
        // "Vocabulary:word", and its path becomes DatabaseName.
        f.preset(QStringLiteral("DatabaseName"),
                 f.makeDictionary(QStringLiteral("Dict.vdb"), tables, words));
        f.preset(QStringLiteral("TableName"), current);
        return f.load();
    }

    // The shown buttons whose caption, with the style's margins around it,
    // is wider than the button.
    static QStringList clippedButtons(const QWidget& window)
    {
        QStringList clipped;
        // Buttons with no caption, or explicitly hidden, are skipped. isHidden is used rather than
        // isVisible, so buttons of a window not yet shown are still checked.
        for (QPushButton* button : window.findChildren<QPushButton*>()) {
            if (button->text().isEmpty() || button->isHidden())
                continue;
            QStyleOptionButton option;
            option.initFrom(button);
            // The style's size for 400-wide contents, less 400, leaves only the margins the style
            // adds around a caption.
            const int probe = 400;
            const int margins =
                button->style()
                    ->sizeFromContents(QStyle::CT_PushButton, &option, QSize(probe, 10), button)
                    .width() -
                probe;
            // A caption whose text advance plus those margins is wider than the button is listed
            // as "name: caption", so the failure message names each clipped button.
            if (button->fontMetrics().horizontalAdvance(button->text()) + margins > button->width())
                clipped << button->objectName() + QStringLiteral(": ") + button->text();
        }
        return clipped;
    }

    // The combo's entries in list order, so that whole lists can be compared, order included.
    static QStringList items(const QComboBox* combo)
    {
        QStringList list;
        for (int i = 0; i < combo->count(); ++i)
            list << combo->itemText(i);
        return list;
    }

    // A loaded window that is shown and active, so that focus counts.
    static QMainWindow& shown(GuiFixture& f,
                              const QStringList& words = {QStringLiteral("General:sun")})
    {
        // The dictionary gets an English vocabulary and the given words. showActive makes this the
        // active window, which focus and key tests need.
        QMainWindow& w = load(f, {QStringLiteral("English")}, words);
        f.showActive();
        return w;
    }

private Q_SLOTS:
    void loadListsTheVocabulariesAndNamesTheWindow()
    {
        GuiFixture f;
        QMainWindow& w = load(f, {QStringLiteral("English")}, {QStringLiteral("General:house")});
        QVERIFY(f.isLoaded());
        QVERIFY(!f.loadFailed());
        QCOMPARE(w.windowTitle(), QStringLiteral("Verbarium - Dict"));
        // The current list holds every vocabulary, standard ones included. The target list leaves
        // out the current General and preselects Learned.
        QCOMPARE(items(f.find<QComboBox>(QStringLiteral("cboVocabularies"))),
                 (QStringList{"English", "General", "Learned"}));
        QCOMPARE(items(f.find<QComboBox>(QStringLiteral("cboUserVocabs"))),
                 (QStringList{"English", "Learned"}));
        QCOMPARE(f.find<QComboBox>(QStringLiteral("cboVocabularies"))->currentText(),
                 QStringLiteral("General"));
        QCOMPARE(f.find<QComboBox>(QStringLiteral("cboUserVocabs"))->currentText(),
                 QStringLiteral("Learned"));
        QCOMPARE(f.recordNumber(), 1);
        QCOMPARE(f.field(0)->toPlainText(), QStringLiteral("house"));
        // The move action's tooltip names the target vocabulary.
        QCOMPARE(f.find<QAction>(QStringLiteral("DeleteTo"))->toolTip(),
                 QStringLiteral("Move To > Learned"));
        // Each toolbar action is looked up by object name, and the key is the failure message.
        for (const char* key : {"Pin", "New", "Open", "Sound", "Test", "SlideShow", "DeleteTo"})
            QVERIFY2(f.find<QAction>(QString::fromLatin1(key)), key);
        // Fields and images take their accessible names from the text table in the current
        // language; the image's name joins two texts with a colon.
        QCOMPARE(f.field(1)->accessibleName(), TextTable::text(1110));
        QCOMPARE(f.find<QLabel>(QStringLiteral("imgCoding_2"))->accessibleName(),
                 TextTable::text(1234) + QStringLiteral(": ") + TextTable::text(1127));
    }

    void emptyVocabularyDisablesTesting()
    {
        GuiFixture f;
        load(f);
        // With no words the record number is 0, and the label shows the vocabulary's name in
        // quotes.
        QCOMPARE(f.recordNumber(), 0);
        QVERIFY(!f.find<QLabel>(QStringLiteral("lblNoOneRecord"))->isHidden());
        QVERIFY(f.find<QLabel>(QStringLiteral("lblNoOneRecord"))
                    ->text()
                    .contains(QStringLiteral("\"General\"")));
        QVERIFY(!f.button(QStringLiteral("cmdCheck"))->isEnabled());
        QVERIFY(!f.find<QCheckBox>(QStringLiteral("chkTest"))->isEnabled());
        // Testing is off everywhere: the tray tip says so and the test timer is stopped.
        QVERIFY(!f.testingEnabled());
        QCOMPARE(f.tray.tip(), QStringLiteral("Verbarium is disabled"));
        QVERIFY(!f.timer.isActive());
    }

    // A page of random bytes in a vocabulary other than the current one: the
    // dictionary opens as before, and a moment later the check warns.
    void aDamagedPageIsReportedAfterStartUp()
    {
        GuiFixture f;
        const QString path = f.path(QStringLiteral("Damaged.vdb"));
        {
            // The builder is scoped, so it is gone before the file is opened again below.
            DictionaryBuilder builder(path);
            builder.word(QStringLiteral("General"), QStringLiteral("sun"), QStringLiteral("Sonne"));
            // A second vocabulary with 3000 numbered words. This table, not the current General,
            // is the one damaged below.
            builder.vocabulary(QStringLiteral("Other"))
                .numberedWords(QStringLiteral("Other"), 3000);
        }
        {
            sqlite3* db = nullptr;
            // A read-only open, used only to learn the Other table's root page number and the page
            // size.
            QCOMPARE(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY,
                                     nullptr),
                     SQLITE_OK);
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(db,
                               "SELECT rootpage, (SELECT page_size FROM pragma_page_size) "
                               "FROM sqlite_schema WHERE name = 'Other'",
                               -1, &s, nullptr);
            QCOMPARE(sqlite3_step(s), SQLITE_ROW);
            const int page = sqlite3_column_int(s, 0);
            const int size = sqlite3_column_int(s, 1);
            sqlite3_finalize(s);
            sqlite3_close(db);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // SQLite numbers pages from 1, so page p starts at byte (p - 1) * size. The cast keeps
            // the product in 64 bits.
            QVERIFY(file.seek(qint64(page - 1) * size));
            // The whole page is overwritten with one repeated byte value.
            QCOMPARE(file.write(QByteArray(size, '\x5a')), qint64(size));
        }
        // Preset by hand rather than through the load helper, which would build a fresh dictionary
        // over the damaged one.
        f.preset(QStringLiteral("Language"), 1000);
        f.preset(QStringLiteral("DatabaseName"), path);
        f.preset(QStringLiteral("TableName"), QStringLiteral("General"));
        f.start();
        QVERIFY(f.isLoaded());
        // Nothing is reported while the window starts.
        QVERIFY(f.messages.shown.isEmpty());
        // The warning comes later, so the test polls for up to 60 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!f.messages.shown.isEmpty(), 60000);
        const FakeMessageBoxes::Shown& box = f.messages.shown.first();
        QCOMPARE(box.icon, MessageBoxes::Icon::Warning);
        // The message begins with text 1453 filled in with the dictionary path; the full text is
        // printed on failure.
        QVERIFY2(box.text.startsWith(TextTable::text(1453).arg(path)), qPrintable(box.text));
    }

    void missingTableFallsBackToGeneral()
    {
        GuiFixture f;
        // The stored table name Vanished does not exist in the dictionary.
        load(f, {}, {}, QStringLiteral("Vanished"));
        QCOMPARE(f.vocabulary().current(), QStringLiteral("General"));
        QCOMPARE(f.find<QComboBox>(QStringLiteral("cboVocabularies"))->toolTip(),
                 QStringLiteral("General"));
        // Falling back to General shows no message.
        QVERIFY(f.messages.shown.isEmpty());
    }

    // A stored name that the vocabulary lists would not show is a missing
    // vocabulary: start-up opens "General" (then "Learned") and leaves the
    // other table as it was.
    void storedNameThatIsNoVocabularyCountsAsMissing_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("schema"); // run on the dictionary first
        QTest::addColumn<QString>("opened");
        // A table whose columns look like a vocabulary's, holding one row with test 0, is not to
        // be opened as a vocabulary.
        const QString msysInfo = QStringLiteral(
            "CREATE TABLE \"MSysInfo\" (\"original\" TEXT(100), \"translation\" TEXT(255), "
            "\"test\" BOOLEAN NOT NULL DEFAULT 0);"
            "INSERT INTO \"MSysInfo\" VALUES ('Locale', 'en', 0);");
        // General is rebuilt with a different column layout and one word. General no longer counts
        // as a vocabulary, so Learned opens instead and shows tree.
        const QString narrowGeneral = QStringLiteral(
            "DROP TABLE \"General\";"
            "CREATE TABLE \"General\" (\"id\" INTEGER PRIMARY KEY AUTOINCREMENT, "
            "\"original\" TEXT(50) NOT NULL, \"translation\" TEXT(255) NOT NULL, "
            "\"pronounce\" TEXT(100), \"test\" BOOLEAN NOT NULL DEFAULT 0);"
            "INSERT INTO \"General\" (\"original\", \"translation\") VALUES ('sun', 'Sonne');");
        QTest::newRow("a system table") << "MSysInfo" << msysInfo << "General";
        QTest::newRow("the engine's table") << "sqlite_sequence" << QString() << "General";
        QTest::newRow("another layout")
            << "Notes"
            << "CREATE TABLE \"Notes\" (\"original\" TEXT(100), \"note\" TEXT);"
            << "General";
        // An empty name, and a name that differs from a vocabulary only in letter case, match no
        // vocabulary either.
        QTest::newRow("no name") << "" << QString() << "General";
        QTest::newRow("another letter case") << "english" << QString() << "General";
        QTest::newRow("a General of another layout") << "General" << narrowGeneral << "Learned";
    }
    void storedNameThatIsNoVocabularyCountsAsMissing()
    {
        QFETCH(QString, stored);
        QFETCH(QString, schema);
        QFETCH(QString, opened);
        GuiFixture f;
        const QString path = f.path(QStringLiteral("Dict.vdb"));
        {
            DictionaryBuilder dictionary(path);
            // English, plus house in General and tree in Learned. The optional schema runs on the
            // same connection while the builder is still alive.
            dictionary.vocabulary(QStringLiteral("English"))
                .words({QStringLiteral("General:house=Haus"), QStringLiteral("Learned:tree=Baum")});
            if (!schema.isEmpty())
                dictionary.database().connection().exec(schema);
        }
        f.preset(QStringLiteral("DatabaseName"), path);
        f.preset(QStringLiteral("TableName"), stored);
        f.load();
        QVERIFY(f.isLoaded());
        QVERIFY(f.messages.shown.isEmpty());
        QCOMPARE(f.vocabulary().current(), opened);
        QCOMPARE(f.find<QComboBox>(QStringLiteral("cboVocabularies"))->currentText(), opened);
        QCOMPARE(f.find<QComboBox>(QStringLiteral("cboVocabularies"))->toolTip(), opened);
        // The first word shown tells which vocabulary opened: house for General, tree for Learned.
        QCOMPARE(f.field(0)->toPlainText(), opened == QLatin1String("General")
                                                ? QStringLiteral("house")
                                                : QStringLiteral("tree"));
        // The table that is no vocabulary kept its rows and marks.
        if (!schema.isEmpty() && stored != QLatin1String("Notes")) {
            // Each such schema inserts a single row with test 0, and Notes is skipped because it
            // has no test column. One row with its mark still 0 shows that start-up left the table
            // alone.
            SqlStatement rows = f.database().connection().prepare(
                QStringLiteral("SELECT \"original\", \"test\" FROM \"%1\"").arg(stored));
            QVERIFY(rows.step());
            QCOMPARE(rows.int64(1), 0);
            QVERIFY(!rows.step());
        }
        // Closing as the system would stores the settings, and the stored TableName is the
        // vocabulary actually opened.
        QVERIFY(f.unload(GuiFixture::Closing::BySystem));
        QCOMPARE(f.stored(QStringLiteral("TableName")), opened);
    }

    void missingDictionaryRunsOpen_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::newRow("cancelled: the program ends") << false;
        QTest::newRow("a new name creates a dictionary") << true;
    }
    void missingDictionaryRunsOpen()
    {
        QFETCH(bool, answered);
        GuiFixture f;
        // The stored path names a file that does not exist, so loading shows the Open dialog.
        f.preset(QStringLiteral("DatabaseName"), f.dir.filePath(QStringLiteral("gone.vdb")));
        const QString fresh = f.dir.filePath(QStringLiteral("Fresh.vdb"));
        // Without a next file name, the fake dialog counts as cancelled.
        if (answered)
            f.files.setNextFileName(fresh);
        QMainWindow& w = f.load();
        QCOMPARE(f.files.shown, QStringList{QStringLiteral("Open")});
        // Only the question before creating (answered Yes).
        QCOMPARE(f.messages.shown.size(), answered ? 1 : 0);
        // A cancelled dialog fails the load and asks the application to exit.
        QCOMPARE(f.loadFailed(), !answered);
        QCOMPARE(f.exitRequested(), !answered);
        if (answered) {
            // The new dictionary opens on the standard General and Learned.
            QCOMPARE(f.openDictionary(), fresh);
            QCOMPARE(w.windowTitle(), QStringLiteral("Verbarium - Fresh"));
            QCOMPARE(f.find<QComboBox>(QStringLiteral("cboVocabularies"))->currentText(),
                     QStringLiteral("General"));
            QCOMPARE(f.find<QComboBox>(QStringLiteral("cboUserVocabs"))->currentText(),
                     QStringLiteral("Learned"));
        }
    }

    void openWithoutVocabulariesAsksAgainThenReopens()
    {
        GuiFixture f;
        QMainWindow& w = load(f, {QStringLiteral("English"), QStringLiteral("English Learned")}, {},
                              QStringLiteral("English"));
        // The dictionary and target before the attempt, so the test can check that both come back.
        const QString original = f.openDictionary();
        const QString target = f.find<QComboBox>(QStringLiteral("cboUserVocabs"))->currentText();
        // A dictionary whose vocabularies are neither General nor Learned.
        const QString foreign = f.dir.filePath(QStringLiteral("Foreign.vdb"));
        // The temporary builder writes the file and is destroyed at the end of the statement.
        DictionaryBuilder(foreign)
            .withoutVocabulary(QStringLiteral("General"))
            .withoutVocabulary(QStringLiteral("Learned"));
        f.files.setNextFileName(foreign);
        f.find<QAction>(QStringLiteral("Open"))->trigger();
        // The dialog comes up a second time. With no next name it is cancelled, and the original
        // dictionary is opened again with its vocabularies, target and title.
        QCOMPARE(f.files.shown, (QStringList{"Open", "Open"}));
        QCOMPARE(f.openDictionary(), original);
        QCOMPARE(f.find<QComboBox>(QStringLiteral("cboVocabularies"))->currentText(),
                 QStringLiteral("English"));
        QCOMPARE(f.find<QComboBox>(QStringLiteral("cboUserVocabs"))->currentText(), target);
        QCOMPARE(w.windowTitle(), QStringLiteral("Verbarium - Dict"));
        QVERIFY(!f.loadFailed());
    }

    void openAsksBeforeCreating_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("yes");
        QTest::newRow("English, Yes creates") << 1000 << true;
        QTest::newRow("Russian, No asks for a file again") << 0 << false;
        QTest::newRow("German, Yes creates") << 2000 << true;
    }
    void openAsksBeforeCreating()
    {
        QFETCH(int, language);
        QFETCH(bool, yes);
        GuiFixture f;
        // The question comes in the language of the interface.
        load(f, {}, {QStringLiteral("General:sun")}, QStringLiteral("General"), language);
        const QString fresh = f.dir.filePath(QStringLiteral("Fresh.vdb"));
        f.files.setNextFileName(fresh);
        f.messages.setNextAnswer(yes ? MessageBoxes::Answer::Yes : MessageBoxes::Answer::No);
        f.find<QAction>(QStringLiteral("Open"))->trigger();

        QCOMPARE(f.messages.shown.size(), 1);
        const FakeMessageBoxes::Shown& box = f.messages.shown.first();
        // The text is the chosen path, a CRLF line break, then text language + 278: id 1278 for
        // English, 2278 for German.
        QCOMPARE(box.text, fresh + QStringLiteral("\r\n") + TextTable::text(language + 278));
        QCOMPARE(box.icon, MessageBoxes::Icon::Question);
        // Yes and No buttons, and no title.
        QCOMPARE(box.buttons, MessageBoxes::Buttons::YesNo);
        QVERIFY(box.title.isEmpty());
        // Only Yes creates the file.
        QCOMPARE(QFileInfo::exists(fresh), yes);
        if (yes) {
            QCOMPARE(f.files.shown, QStringList{QStringLiteral("Open")});
            QCOMPARE(f.openDictionary(), fresh);
            QCOMPARE(f.find<QComboBox>(QStringLiteral("cboVocabularies"))->currentText(),
                     QStringLiteral("General"));
            QCOMPARE(f.find<QComboBox>(QStringLiteral("cboUserVocabs"))->currentText(),
                     QStringLiteral("Learned"));
        } else {
            // The dialog comes back; cancelling it leaves the open dictionary.
            QCOMPARE(f.files.shown, (QStringList{"Open", "Open"}));
            // After the second dialog is cancelled, Dict stays open with its one word.
            QCOMPARE(f.openDictionary(), f.dir.filePath(QStringLiteral("Dict.vdb")));
            QCOMPARE(f.recordNumber(), 1);
            QCOMPARE(f.field(0)->toPlainText(), QStringLiteral("sun"));
        }
    }

    void openingAnExistingFileAsksNothing()
    {
        GuiFixture f;
        load(f);
        // An existing file holding one word; choosing it opens it without any question.
        const QString other =
            f.makeDictionary(QStringLiteral("Other.vdb"), {}, {QStringLiteral("General:moon")});
        f.files.setNextFileName(other);
        f.find<QAction>(QStringLiteral("Open"))->trigger();
        QVERIFY(f.messages.shown.isEmpty());
        QCOMPARE(f.openDictionary(), other);
        QCOMPARE(f.recordNumber(), 1);
    }

    void enterAndEscapePressTheWindowButtons_data()
    {
        QTest::addColumn<QString>("state"); // test, browsing, editing
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("pressed"); // empty: no button
        const int none = Qt::NoModifier;
        QTest::newRow("test view, Enter in a word field")
            << "test"
            << "txtField_1" << int(Qt::Key_Return) << none << "cmdCheck";
        QTest::newRow("test view, keypad Enter")
            << "test"
            << "txtField_0" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "cmdCheck";
        QTest::newRow("test view, Escape")
            << "test"
            << "txtField_1" << int(Qt::Key_Escape) << none << "cmdMinimize";
        // A focused button takes Enter itself instead of the default button.
        QTest::newRow("test view, Enter on another button")
            << "test"
            << "cmdMinimize" << int(Qt::Key_Return) << none << "cmdMinimize";
        QTest::newRow("test view, Ctrl+Enter stays in the field")
            << "test"
            << "txtField_1" << int(Qt::Key_Return) << int(Qt::ControlModifier) << "";
        // While browsing, Escape presses Edit Words, which leads back to the test view.
        QTest::newRow("browsing, Escape back to the test view")
            << "browsing"
            << "cmdAddNew" << int(Qt::Key_Escape) << none << "cmdEditWords";
        QTest::newRow("browsing, Enter on the focused button")
            << "browsing"
            << "cmdAddNew" << int(Qt::Key_Return) << none << "cmdAddNew";
        // Check is disabled while browsing, so Enter in a field presses nothing and must not
        // change the field.
        QTest::newRow("browsing, Enter with Update disabled")
            << "browsing"
            << "txtField_1" << int(Qt::Key_Return) << none << "";
        // While editing, Enter presses Check, which updates the record.
        QTest::newRow("editing, Enter updates")
            << "editing"
            << "txtField_0" << int(Qt::Key_Return) << none << "cmdCheck";
        QTest::newRow("editing, Escape cancels")
            << "editing"
            << "txtField_0" << int(Qt::Key_Escape) << none << "cmdMinimize";
    }
    void enterAndEscapePressTheWindowButtons()
    {
        QFETCH(QString, state);
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, pressed);
        GuiFixture f;
        QMainWindow& w = shown(f);
        // Clicking Edit Words reaches browsing, and Edit then reaches editing.
        if (state != QLatin1String("test"))
            f.click(QStringLiteral("cmdEditWords"));
        if (state == QLatin1String("editing"))
            f.click(QStringLiteral("cmdEdit"));
        // The focus target is found by object name. The window must be active for setFocus to
        // take, which is why it is shown.
        auto* target = w.findChild<QWidget*>(focus);
        QVERIFY(target);
        target->setFocus();
        QCOMPARE(QApplication::focusWidget(), target);

        QStringList clicked;
        // Every push button records its own clicks. The window is the context object, so the
        // connections end with it.
        for (QPushButton* button : w.findChildren<QPushButton*>())
            connect(button, &QPushButton::clicked, &w,
                    [&clicked, button] { clicked << button->objectName(); });
        // The field text before the key, read only outside the test view.
        const QString before =
            state == QLatin1String("test") ? QString() : f.field(1)->toPlainText();
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Either exactly the expected button fires once, or no button fires at all.
        QCOMPARE(clicked, pressed.isEmpty() ? QStringList() : QStringList{pressed});
        // An unmodified key that pressed nothing must not have typed into the field, for example
        // by leaving Return as a line break.
        if (pressed.isEmpty() && modifiers == Qt::NoModifier)
            QCOMPARE(f.field(1)->toPlainText(), before);
    }

    void enterInTheTargetBoxCreatesATypedVocabulary_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pressed");
        QTest::newRow("new name") << "French" << true;
        QTest::newRow("existing name") << "English" << false;
    }
    void enterInTheTargetBoxCreatesATypedVocabulary()
    {
        QFETCH(QString, typed);
        QFETCH(bool, pressed);
        GuiFixture f;
        QMainWindow& w = shown(f);
        f.click(QStringLiteral("cmdEditWords"));
        f.find<QComboBox>(QStringLiteral("cboUserVocabs"))->setFocus();
        // Focus in the target box makes Add New Vocabulary the default button.
        QCOMPARE(f.defaultButton(), f.button(QStringLiteral("cmdAddNewVocabulary")));
        f.find<QComboBox>(QStringLiteral("cboUserVocabs"))->setEditText(typed);
        bool addClicked = false, checkClicked = false;
        connect(f.button(QStringLiteral("cmdAddNewVocabulary")), &QPushButton::clicked, &w,
                [&] { addClicked = true; });
        connect(f.button(QStringLiteral("cmdCheck")), &QPushButton::clicked, &w,
                [&] { checkClicked = true; });
        // Enter presses Add only for a name not yet in the list, and it never presses Check.
        QTest::keyClick(f.find<QComboBox>(QStringLiteral("cboUserVocabs")), Qt::Key_Return);
        QCOMPARE(addClicked, pressed);
        QVERIFY(!checkClicked);
        // Leaving the box gives Enter back to the action button.
        f.button(QStringLiteral("cmdAddNew"))->setFocus();
        QCOMPARE(f.defaultButton(), f.button(QStringLiteral("cmdCheck")));
    }

    void targetBoxSelectsItsTextOnFocus()
    {
        GuiFixture f;
        shown(f);
        f.click(QStringLiteral("cmdEditWords"));
        // With a mouse focus reason the whole current text is still selected.
        f.find<QComboBox>(QStringLiteral("cboUserVocabs"))->setFocus(Qt::MouseFocusReason);
        QCOMPARE(f.find<QComboBox>(QStringLiteral("cboUserVocabs"))->lineEdit()->selectedText(),
                 QStringLiteral("Learned"));
    }

    void dragsAndResizesKeepTheFocusedSelection_data()
    {
        QTest::addColumn<QString>("splitter"); // empty: a window resize
        QTest::addColumn<QPoint>("by");
        QTest::newRow("rows") << "imgSplitter" << QPoint(0, 20);
        QTest::newRow("columns") << "imgVSplitter" << QPoint(-30, 0);
        // A 400-twip drag to the right closes the transcription column, as in the column test
        // below.
        QTest::newRow("column closed") << "imgVSplitter" << QPoint(400, 0);
        QTest::newRow("window resized") << "" << QPoint(60, 40);
    }
    void dragsAndResizesKeepTheFocusedSelection()
    {
        QFETCH(QString, splitter);
        QFETCH(QPoint, by);
        GuiFixture f;
        QMainWindow& w = shown(f, {QStringLiteral("General:sunflower")});
        QPlainTextEdit* field = f.field(1);
        field->setFocus();
        QTextCursor cursor = field->textCursor();
        // Selects characters 2 to 5 of "sunflower", which is "nfl".
        cursor.setPosition(2);
        cursor.setPosition(5, QTextCursor::KeepAnchor);
        field->setTextCursor(cursor);
        // The field rectangles before the action, to prove that something moved.
        const QRect before[] = {f.field(0)->geometry(), field->geometry()};
        if (splitter.isEmpty()) {
            w.resize(w.size() + QSize(by.x(), by.y()));
        } else {
            auto* handle = w.findChild<QWidget*>(splitter);
            QVERIFY(handle);
            f.drag(handle, by);
        }
        QVERIFY2(f.field(0)->geometry() != before[0] || field->geometry() != before[1],
                 "nothing moved");
        // Focus and selection both survive the move.
        QCOMPARE(QApplication::focusWidget(), field);
        QCOMPARE(field->textCursor().selectedText(), QStringLiteral("nfl"));
    }

    // The rows follow one pattern. The transcription appears in its own field txtField_2 when the
    // side it goes with (1 original, 2 translation, 3 both) is on screen, and in txtField_12 when
    // that side is hidden.
    void transcriptionColumnReopensByTheFieldRule_data()
    {
        QTest::addColumn<bool>("original");
        QTest::addColumn<bool>("translation");
        QTest::addColumn<int>("showPronounce");
        QTest::addColumn<bool>("editingView");
        QTest::addColumn<bool>("bound"); // txtField_2
        QTest::addColumn<bool>("twin");  // txtField_12
        QTest::newRow("editing view") << true << true << 2 << true << true << false;
        QTest::newRow("original asked, goes with the original")
            << false << true << 1 << false << false << true;
        QTest::newRow("original asked, goes with the translation")
            << false << true << 2 << false << true << false;
        QTest::newRow("translation asked, goes with the original")
            << true << false << 1 << false << true << false;
        QTest::newRow("translation asked, goes with the translation")
            << true << false << 2 << false << false << true;
        QTest::newRow("translation asked, goes with both")
            << true << false << 3 << false << true << false;
    }
    void transcriptionColumnReopensByTheFieldRule()
    {
        QFETCH(bool, original);
        QFETCH(bool, translation);
        QFETCH(int, showPronounce);
        QFETCH(bool, editingView);
        QFETCH(bool, bound);
        QFETCH(bool, twin);
        GuiFixture f;
        f.preset(QStringLiteral("ShowPronounce"), showPronounce);
        // The side asked: 1 the original (its translation shown), 2 the translation.
        if (!editingView)
            f.preset(QStringLiteral("TestWords"), original ? 2 : 1);
        QMainWindow& w = load(f, {QStringLiteral("English")}, {QStringLiteral("General:sun")});
        // The preset reached the loaded settings.
        QCOMPARE(f.settings().ShowPronounce, showPronounce);
        if (editingView) {
            f.showActive();
            f.click(QStringLiteral("cmdEditWords"));
        } else {
            // The tray's Show puts up a test word.
            f.tray.click(TrayIcon::Activation::Trigger);
            QVERIFY(w.isVisible());
        }
        // Which word fields are on screen depends on the side asked.
        QCOMPARE(!f.field(0)->isHidden(), original);
        QCOMPARE(!f.field(1)->isHidden(), translation);
        // A 400-twip drag right closes the column and hides both transcription fields.
        f.drag(f.find<QWidget>(QStringLiteral("imgVSplitter")), QPoint(400, 0));
        QVERIFY(!f.transcriptionShown());
        QVERIFY(f.field(2)->isHidden());
        QVERIFY(f.field(12)->isHidden());
        // Dragging 150 back reopens the column, and the field shown follows the rule in the data
        // rows.
        f.drag(f.find<QWidget>(QStringLiteral("imgVSplitter")), QPoint(-150, 0));
        QVERIFY(f.transcriptionShown());
        QCOMPARE(!f.field(2)->isHidden(), bound);
        QCOMPARE(!f.field(12)->isHidden(), twin);
    }

    void transcriptionStaysHiddenOverAnEmptyVocabulary()
    {
        GuiFixture f;
        // No words, so the empty-vocabulary label covers the word area.
        QMainWindow& w = shown(f, {});
        QVERIFY(!f.find<QLabel>(QStringLiteral("lblNoOneRecord"))->isHidden());
        // The splitters are hidden here; a relayout (a resize, or the one a
        // dictionary opening runs) must not bring the column's fields back either.
        w.resize(w.size() + QSize(15, 15));
        // The column still counts as open, though neither of its fields is shown.
        QVERIFY(f.transcriptionShown());
        QVERIFY(f.field(2)->isHidden());
        QVERIFY(f.field(12)->isHidden());
    }

    void fieldToolStripsHaveASunkenEdge()
    {
        GuiFixture f;
        shown(f);
        // The strip as drawn, compared pixel by pixel against its palette colours.
        const QImage strip = f.find<QWidget>(QStringLiteral("picFieldTools_0"))->grab().toImage();
        const QRgb shadow = f.find<QWidget>(QStringLiteral("picFieldTools_0"))
                                ->palette()
                                .color(QPalette::Dark)
                                .rgb();
        const QRgb light = f.find<QWidget>(QStringLiteral("picFieldTools_0"))
                               ->palette()
                               .color(QPalette::Light)
                               .rgb();
        const int right = strip.width() - 1, bottom = strip.height() - 1;
        // The left and top edges are in the dark colour and the bottom edge is in the light one.
        QCOMPARE(strip.pixel(0, bottom / 2), shadow);
        QCOMPARE(strip.pixel(right / 2, 0), shadow);
        QCOMPARE(strip.pixel(right / 2, bottom), light);
        // The side that touches the word field stays plain.
        QVERIFY(strip.pixel(right, bottom / 2) != shadow);
    }

    void captionsFitTheirButtons_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("editing");
        // Three languages by two views gives six rows, named like "1000 editing".
        for (int language : {0, 1000, 2000})
            for (bool editing : {false, true})
                QTest::newRow(qPrintable(
                    QStringLiteral("%1 %2").arg(language).arg(editing ? "editing" : "test")))
                    << language << editing;
    }
    void captionsFitTheirButtons()
    {
        QFETCH(int, language);
        QFETCH(bool, editing);
        GuiFixture f;
        f.preset(QStringLiteral("Language"), language);
        // An empty dictionary, so the empty-vocabulary label shows in the test view.
        f.preset(QStringLiteral("DatabaseName"), f.makeDictionary(QStringLiteral("Dict.vdb")));
        QMainWindow& w = f.load();
        w.show();
        if (editing)
            f.click(QStringLiteral("cmdEditWords"));
        // Too small a size, so the window holds at its minimum.
        w.resize(10, 10); // the narrowest window
        const QStringList clipped = clippedButtons(w);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral("; "))));
        // The empty-vocabulary message fits its label.
        if (!editing) {
            QVERIFY(!f.find<QLabel>(QStringLiteral("lblNoOneRecord"))->isHidden());
            // heightForWidth at the label's width is the height its wrapped text needs.
            QVERIFY(
                f.find<QLabel>(QStringLiteral("lblNoOneRecord"))
                    ->heightForWidth(f.find<QLabel>(QStringLiteral("lblNoOneRecord"))->width()) <=
                f.find<QLabel>(QStringLiteral("lblNoOneRecord"))->height());
        }
        // Nothing in the button column overlaps the word area.
        QVERIFY(f.find<QWidget>(QStringLiteral("picContainer"))->geometry().right() <
                f.find<QWidget>(QStringLiteral("picMainControlPanel"))->geometry().left());
    }

    // A language switched while the window is shown lays it out for the new
    // captions at once, with no resize after (the layout follows the
    // language's announcement).
    void aLanguageSwitchLaysTheNewCaptionsOut_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("editing");
        // Four language pairs by two views gives eight rows.
        for (const auto& [from, to] : {std::pair{1000, 0}, {1000, 2000}, {2000, 0}, {0, 1000}})
            for (bool editing : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1 to %2 %3")
                                             .arg(from)
                                             .arg(to)
                                             .arg(editing ? "editing" : "test")))
                    << from << to << editing;
    }
    void aLanguageSwitchLaysTheNewCaptionsOut()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, editing);
        GuiFixture f;
        QMainWindow& w = load(f, {}, {}, QStringLiteral("General"), from);
        w.show();
        if (editing)
            f.click(QStringLiteral("cmdEditWords"));
        w.resize(10, 10); // the narrowest window of the first language
        // No resize follows the switch; the new layout must come from the switch alone.
        f.switchLanguage(to);
        const QStringList clipped = clippedButtons(w);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral("; "))));
    }

    void newOnAnExistingFileReportsTheEngineError()
    {
        GuiFixture f;
        load(f);
        // New is given the file already open, so creating it fails and the engine's error is shown
        // once, titled CreateDictionary.
        f.files.setNextFileName(f.openDictionary());
        f.find<QAction>(QStringLiteral("New"))->trigger();
        QCOMPARE(f.messages.shown.size(), 1);
        QCOMPARE(f.messages.shown.first().title, QStringLiteral("CreateDictionary"));
    }

    void switchingPreselectsTheTarget_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("image");
        QTest::addColumn<bool>("deletable");
        // Each current vocabulary preselects its partner as the target: English with English
        // Learned, and General with Learned. The image is the toolbar icon number expected on the
        // move action. Only the user vocabularies can be deleted.
        QTest::newRow("English") << "English"
                                 << "English Learned" << 4 << true;
        QTest::newRow("English Learned") << "English Learned"
                                         << "English" << 5 << true;
        QTest::newRow("General") << "General"
                                 << "Learned" << 4 << false;
        QTest::newRow("Learned") << "Learned"
                                 << "General" << 5 << false;
    }
    void switchingPreselectsTheTarget()
    {
        QFETCH(QString, current);
        QFETCH(QString, target);
        QFETCH(int, image);
        QFETCH(bool, deletable);
        GuiFixture f;
        // Loaded on Learned, with English holding the one word dog.
        load(f, {QStringLiteral("English"), QStringLiteral("English Learned")},
             {QStringLiteral("English:dog")}, QStringLiteral("Learned"));
        // The first choice moves away from the wanted vocabulary, so that the second one is a real
        // change.
        const QString start = current == QLatin1String("Learned") ? QStringLiteral("General")
                                                                  : QStringLiteral("Learned");
        f.choose(QStringLiteral("cboVocabularies"), start);
        f.choose(QStringLiteral("cboVocabularies"), current);
        QCOMPARE(f.vocabulary().current(), current);
        QCOMPARE(f.find<QComboBox>(QStringLiteral("cboUserVocabs"))->currentText(), target);
        QCOMPARE(f.vocabulary().target(), target);
        // The icons are compared as images at toolbar size.
        QCOMPARE(f.find<QAction>(QStringLiteral("DeleteTo"))
                     ->icon()
                     .pixmap(Resources::ToolbarImageSize)
                     .toImage(),
                 Resources::toolbarIcon(image).pixmap(Resources::ToolbarImageSize).toImage());
        QCOMPARE(ownEnabled(f.button(QStringLiteral("cmdDeleteVocabulary"))), deletable);
        // The vocabulary left is back in the target list; the current is not.
        QVERIFY(!items(f.find<QComboBox>(QStringLiteral("cboUserVocabs"))).contains(current));
        // Four vocabularies less the current one leaves three.
        QCOMPARE(items(f.find<QComboBox>(QStringLiteral("cboUserVocabs"))).size(), 3);
        // Only English has a word.
        QCOMPARE(f.recordNumber(), current == QLatin1String("English") ? 1 : 0);
    }

    void abandonedDropDownIsUndone()
    {
        GuiFixture f;
        load(f, {QStringLiteral("English")});
        // The list is opened and its index changed while it is open. Escape then goes to the popup
        // if one exists, and to the combo otherwise.
        f.find<QComboBox>(QStringLiteral("cboVocabularies"))->showPopup();
        f.find<QComboBox>(QStringLiteral("cboVocabularies"))
            ->setCurrentIndex(f.find<QComboBox>(QStringLiteral("cboVocabularies"))
                                  ->findText(QStringLiteral("English")));
        QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                          : static_cast<QWidget*>(f.find<QComboBox>(
                                                                QStringLiteral("cboVocabularies"))),
                        Qt::Key_Escape);
        f.find<QComboBox>(QStringLiteral("cboVocabularies"))->hidePopup();
        // Pending events are run before the check.
        QCoreApplication::processEvents();
        // The change is undone and the vocabulary did not switch.
        QCOMPARE(f.find<QComboBox>(QStringLiteral("cboVocabularies"))->currentText(),
                 QStringLiteral("General"));
        QCOMPARE(f.vocabulary().current(), QStringLiteral("General"));
    }

    // A scroll over the window must not switch vocabularies: the wheel moves
    // a vocabulary list only while the list has the focus.
    void wheelOverAnUnfocusedListChangesNothing_data()
    {
        QTest::addColumn<QString>("list");
        QTest::newRow("current vocabulary") << "cboVocabularies";
        QTest::newRow("target vocabulary") << "cboUserVocabs";
    }
    void wheelOverAnUnfocusedListChangesNothing()
    {
        QFETCH(QString, list);
        // English and French vocabularies, with sun in General and moon in English.
        EditingFixture f({"English", "French"}, {"General:sun", "English:moon"});
        auto* combo = f.find<QComboBox>(list);
        const QString shown = combo->currentText();
        f.button(QStringLiteral("cmdAddNew"))->setFocus();
        // Three notches, one down and two up, with the focus on Add New.
        for (int notches : {-1, 1, 1}) {
            f.wheel(combo, notches);
            QCOMPARE(combo->currentText(), shown);
            QCOMPARE(f.vocabulary().current(), QStringLiteral("General"));
            QCOMPARE(f.vocabulary().target(), QStringLiteral("Learned"));
            QCOMPARE(f.recordNumber(), 1);
            // Nothing changes, not even the focus.
            QCOMPARE(f.window().focusWidget(), f.button(QStringLiteral("cmdAddNew")));
        }
        // With the focus the current list is the user's to scroll; the target
        // list undoes a change nobody confirmed either way.
        if (list != QLatin1String("cboVocabularies"))
            return;
        combo->setFocus();
        // Once the list has the focus, a notch changes it and the current vocabulary follows.
        f.wheel(combo, -1);
        QVERIFY(combo->currentText() != shown);
        QCOMPARE(f.vocabulary().current(), combo->currentText());
    }

    void typingATargetSetsTheButtons_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("addNew");
        QTest::addColumn<bool>("deletable");
        QTest::addColumn<QString>("target");
        // Add is enabled only for a name that matches no vocabulary exactly, so a change of letter
        // case counts as new. Delete is enabled only for an existing user vocabulary such as
        // English, not for Learned or the current General. The target follows only such an exact
        // match.
        QTest::newRow("new name") << "Fren" << true << false << "Learned";
        QTest::newRow("other case is new") << "english" << true << false << "Learned";
        QTest::newRow("existing") << "English" << false << true << "English";
        QTest::newRow("standard") << "Learned" << false << false << "Learned";
        QTest::newRow("the current one") << "General" << false << false << "Learned";
        QTest::newRow("Cyrillic new name") << "Слова" << true << false << "Learned";
        // No vocabulary can be named so: Add stays disabled.
        QTest::newRow("empty") << "" << false << false << "Learned";
        QTest::newRow("spaces only") << "   " << false << false << "Learned";
    }
    void typingATargetSetsTheButtons()
    {
        QFETCH(QString, typed);
        QFETCH(bool, addNew);
        QFETCH(bool, deletable);
        QFETCH(QString, target);
        GuiFixture f;
        load(f, {QStringLiteral("English")}, {QStringLiteral("General:cat")});
        f.click(QStringLiteral("cmdEditWords"));
        // Starts from an empty edit text.
        f.find<QComboBox>(QStringLiteral("cboUserVocabs"))->clearEditText();
        // One character at a time: key clicks cannot take non-ASCII text.
        for (const QChar ch : typed)
            QTest::sendKeyEvent(QTest::Click,
                                f.find<QComboBox>(QStringLiteral("cboUserVocabs"))->lineEdit(),
                                Qt::Key_unknown, QString(ch), Qt::NoModifier);
        // The box shows exactly what was typed.
        QCOMPARE(f.find<QComboBox>(QStringLiteral("cboUserVocabs"))->currentText(), typed);
        QCOMPARE(f.button(QStringLiteral("cmdAddNewVocabulary"))->isEnabled(), addNew);
        QCOMPARE(f.button(QStringLiteral("cmdDeleteVocabulary"))->isEnabled(), deletable);
        QCOMPARE(f.vocabulary().target(), target);
        // While a new name is typed, moving is disabled.
        if (addNew)
            QVERIFY(!f.button(QStringLiteral("cmdMove_0"))->isEnabled());
    }

    void enterInTheTargetLineIsAPick()
    {
        GuiFixture f;
        load(f, {QStringLiteral("English")}, {QStringLiteral("General:cat")});
        f.click(QStringLiteral("cmdEditWords"));
        auto* target = f.find<QComboBox>(QStringLiteral("cboUserVocabs"));
        // The list opened and left without a choice first.
        target->setFocus();
        // The popup is shown and hidden with no choice made, and the target stays Learned.
        target->showPopup();
        QTRY_VERIFY(target->view()->isVisible());
        target->hidePopup();
        QCoreApplication::processEvents();
        QCOMPARE(target->currentText(), QStringLiteral("Learned"));

        f.typeTarget(QStringLiteral("English"));
        // Return commits the typed name as the target, which updates the tooltip and the Delete
        // and Add buttons.
        QTest::keyClick(target->lineEdit(), Qt::Key_Return);
        QCoreApplication::processEvents();

        QCOMPARE(target->currentText(), QStringLiteral("English"));
        QCOMPARE(f.vocabulary().target(), QStringLiteral("English"));
        QCOMPARE(f.find<QAction>(QStringLiteral("DeleteTo"))->toolTip(),
                 QStringLiteral("Move To > English"));
        QVERIFY(f.button(QStringLiteral("cmdDeleteVocabulary"))->isEnabled());
        QVERIFY(!f.button(QStringLiteral("cmdAddNewVocabulary"))->isEnabled());
    }

    void editingViewIsTallerAndEnablesThePanel()
    {
        GuiFixture f;
        load(f, {}, {QStringLiteral("General:sun")});
        // Client height in twips before the switch.
        const int testHeight = f.clientTwips().height();
        f.button(QStringLiteral("cmdEditWords"))->click();
        QVERIFY(!f.isTestView());
        // The editing view adds 915 twips, the same difference as between the layout's 3315 and
        // 2400 minimum heights.
        QCOMPARE(f.clientTwips().height() - testHeight, 915);
        QVERIFY(f.find<QWidget>(QStringLiteral("fraDataControlPanel"))->isEnabled());
        QCOMPARE(f.button(QStringLiteral("cmdEditWords"))->text(), QStringLiteral("Test View <<"));
        QCOMPARE(f.button(QStringLiteral("cmdMinimize"))->text(), QStringLiteral("Cancel"));
        QVERIFY(!f.button(QStringLiteral("cmdCheck"))->isEnabled());
        QVERIFY(f.button(QStringLiteral("cmdEdit"))->isEnabled());
        QVERIFY(f.button(QStringLiteral("cmdAddNew"))->isEnabled());
        // In the editing view Escape goes to Edit Words, which returns to the test view.
        QCOMPARE(f.cancelButton(), f.button(QStringLiteral("cmdEditWords")));
        f.button(QStringLiteral("cmdEditWords"))->click();
        QVERIFY(f.isTestView());
        // Going back to the test view restores the height.
        QCOMPARE(f.clientTwips().height(), testHeight);
        QCOMPARE(f.button(QStringLiteral("cmdEditWords"))->text(), QStringLiteral("Edit Words >>"));
        QCOMPARE(f.button(QStringLiteral("cmdCheck"))->text(), QStringLiteral("Check"));
        QVERIFY(f.button(QStringLiteral("cmdCheck"))->isEnabled());
        QVERIFY(!f.find<QWidget>(QStringLiteral("fraDataControlPanel"))->isEnabled());
    }

    void windowKeepsItsMinimumSize_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::newRow("test view") << false;
        QTest::newRow("editing view") << true;
    }
    void windowKeepsItsMinimumSize()
    {
        QFETCH(bool, editing);
        GuiFixture f;
        QMainWindow& w = load(f, {}, {QStringLiteral("General:sun")});
        if (editing)
            f.click(QStringLiteral("cmdEditWords"));
        w.resize(10, 10);
        // The base minimum, or more where the captions need a wider column.
        QCOMPARE(f.clientTwips().width(), f.layoutModel().minimumWidth());
        QVERIFY(f.clientTwips().width() >= 7440);
        // The minimum height is 2400 in the test view and 3315 in the editing view.
        QCOMPARE(f.clientTwips().height(), editing ? 3315 : 2400);
        // The layout at the limit: the translation row ends above the panel.
        const QRect translation = f.field(1)->geometry();
        // At 15 twips a pixel, the panel top at 2400 twips is 160 pixels. Less the 90-twip gap of
        // 6 pixels, that gives 154 in both views.
        QCOMPARE(translation.y() + translation.height(), (editing ? 2400 : 2400) / 15 - 6);
    }

    void languageSwitchKeepsButtonStates_data()
    {
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("editing");
        QTest::newRow("to German, test view") << 2000 << false;
        QTest::newRow("to Russian, editing view") << 0 << true;
    }
    void languageSwitchKeepsButtonStates()
    {
        QFETCH(int, to);
        QFETCH(bool, editing);
        GuiFixture f;
        load(f, {}, {QStringLiteral("General:sun")});
        if (editing) {
            f.click(QStringLiteral("cmdEditWords"));
        } else {
            // An answer judged: the button goes on to the next word.
            f.click(QStringLiteral("cmdCheck"));
            // 1203 is English (1000) plus 203, the caption once an answer is judged.
            QCOMPARE(f.button(QStringLiteral("cmdCheck"))->text(), TextTable::text(1203));
        }
        f.switchLanguage(to);
        // The same offsets apply in the new language: 202 while editing, 203 after a judged
        // answer, so 2203 for German.
        QCOMPARE(f.button(QStringLiteral("cmdCheck"))->text(),
                 TextTable::text(to + (editing ? 202 : 203)));
        QCOMPARE(f.button(QStringLiteral("cmdMinimize"))->text(),
                 TextTable::text(to + (editing ? 124 : 204)));
        QCOMPARE(f.button(QStringLiteral("cmdEditWords"))->text(),
                 TextTable::text(to + (editing ? 208 : 207)));
        // Tooltips and accessible names follow as well: 231 for Open, 213 for the second move
        // button.
        QCOMPARE(f.find<QAction>(QStringLiteral("Open"))->toolTip(), TextTable::text(to + 231));
        QCOMPARE(f.button(QStringLiteral("cmdMove_1"))->accessibleName(),
                 TextTable::text(to + 213));
    }

    void pinKeepsTheWindowOnTop()
    {
        GuiFixture f;
        // Pin starts off.
        f.preset(QStringLiteral("OnTop"), 0);
        QMainWindow& w = load(f);
        QAction* pin = f.find<QAction>(QStringLiteral("Pin"));
        QVERIFY(!pin->isChecked());
        // Each trigger toggles the stored setting and the stay-on-top flag together.
        pin->trigger();
        QCOMPARE(int(f.settings().OnTop), 1);
        QVERIFY(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        pin->trigger();
        QCOMPARE(int(f.settings().OnTop), 0);
        QVERIFY(!w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }

    void soundButtonFollowsTheSoundFile()
    {
        GuiFixture f;
        load(f, {}, {QStringLiteral("General:sun")});
        QAction* sound = f.find<QAction>(QStringLiteral("Sound"));
        // There is no sound file yet.
        QVERIFY(!sound->isEnabled());
        // Sounds are kept in a Dict.snd folder beside Dict.vdb, one wav file named after each
        // word.
        QDir().mkpath(f.dir.filePath(QStringLiteral("Dict.snd")));
        const QString wave = f.writeFile(QStringLiteral("Dict.snd/sun.wav"), {});
        // Entering the editing view looks for the word's sound again.
        f.click(QStringLiteral("cmdEditWords"));
        QVERIFY(sound->isEnabled());
        sound->trigger();
        // Playing asks for that exact file.
        QCOMPARE(f.sound.played, QStringList{wave});
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
