// The window's keyboard commands offscreen: F1 opens the help page of the
// view in the interface language, the typing aids of the word fields,
// Shift+Enter as Enter, and what a word field selects when it is entered.
#include "tests/gui/GuiFixture.h"

#include "core/AppSettings.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

namespace {

// A window popped up from the tray on "General" with "house=Haus" and
// "sun=Sonne", the original shown and the translation typed into
// txtField_11.
struct TestViewFixture : GuiFixture
{
    explicit TestViewFixture(qint32 language = 1000)
    {
        preset(QStringLiteral("Language"), language);
        preset(QStringLiteral("DatabaseName"),
               makeDictionary(
                   QStringLiteral("Dict.vdb"), {},
                   {QStringLiteral("General:house=Haus"), QStringLiteral("General:sun=Sonne")}));
        preset(QStringLiteral("TableName"), QStringLiteral("General"));
        preset(QStringLiteral("TestWords"), 2);
        load();
        tray.click(TrayIcon::Activation::Trigger);
        if (!QTest::qWaitForWindowActive(&window()))
            qWarning("the window did not become active");
    }
};

const QStringList TwoWords{QStringLiteral("General:house=Haus"),
                           QStringLiteral("General:sun=Sonne")};

QString selected(const QPlainTextEdit* field)
{
    return field->textCursor().selectedText();
}

} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void helpPageOfTheView_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<qint32>("language");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("page");
        QTest::newRow("test view, Russian")
            << false << 0 << Qt::KeyboardModifiers() << "rverbarium1.htm";
        QTest::newRow("test view, English")
            << false << 1000 << Qt::KeyboardModifiers() << "verbarium1.htm";
        QTest::newRow("test view, German, Shift")
            << false << 2000 << Qt::KeyboardModifiers(Qt::ShiftModifier) << "verbarium1.htm";
        QTest::newRow("editing view, Russian")
            << true << 0 << Qt::KeyboardModifiers() << "rverbarium2.htm";
        QTest::newRow("editing view, English, Ctrl")
            << true << 1000 << Qt::KeyboardModifiers(Qt::ControlModifier) << "verbarium2.htm";
        QTest::newRow("editing view, German")
            << true << 2000 << Qt::KeyboardModifiers() << "verbarium2.htm";
    }
    void helpPageOfTheView()
    {
        QFETCH(bool, editing);
        QFETCH(qint32, language);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, page);
        TestViewFixture f(language);
        if (editing)
            f.click(QStringLiteral("cmdEditWords"));
        QWidget* focus = f.window().focusWidget();
        QVERIFY(focus);

        QTest::keyClick(focus, Qt::Key_F1, modifiers);

        QCOMPARE(f.documents.opened.size(), 1);
        const QFileInfo opened(f.documents.opened.first());
        QCOMPARE(opened.fileName(), page);
        QCOMPARE(opened.dir().dirName(), QStringLiteral("Help"));
        QVERIFY2(opened.isFile(), qPrintable(opened.filePath()));
        // The key opens the page and does nothing else.
        QCOMPARE(f.isTestView(), !editing);
        QCOMPARE(f.messageTexts(), QStringList());
    }

    void typingAids_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("selectFrom");
        QTest::addColumn<int>("selectTo");
        QTest::addColumn<QString>("typed");
        const auto ctrl = Qt::KeyboardModifiers(Qt::ControlModifier);
        const auto ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
        const auto keypad = Qt::KeyboardModifiers(Qt::KeypadModifier);
        QTest::newRow("Ctrl+Enter breaks the line")
            << Qt::Key_Return << ctrl << 1 << 1 << QStringLiteral("a\nbc");
        QTest::newRow("Ctrl+keypad Enter")
            << Qt::Key_Enter << (ctrl | keypad) << 1 << 1 << QStringLiteral("a\nbc");
        QTest::newRow("en dash") << Qt::Key_Minus << (ctrl | keypad) << 1 << 1
                                 << QStringLiteral("a\u2013bc");
        QTest::newRow("em dash") << Qt::Key_Minus << (ctrlAlt | keypad) << 1 << 1
                                 << QStringLiteral("a\u2014bc");
        QTest::newRow("ellipsis without the period")
            << Qt::Key_Period << ctrlAlt << 1 << 1 << QStringLiteral("a\u2026bc");
        QTest::newRow("the selection replaced")
            << Qt::Key_Minus << (ctrl | keypad) << 1 << 2 << QStringLiteral("a\u2013c");
        QTest::newRow("keypad minus alone types a minus")
            << Qt::Key_Minus << keypad << 1 << 1 << QStringLiteral("a-bc");
    }
    void typingAids()
    {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, selectFrom);
        QFETCH(int, selectTo);
        TestViewFixture f;
        QPlainTextEdit* answer = f.field(11);
        QCOMPARE(f.window().focusWidget(), answer);
        answer->setPlainText(QStringLiteral("abc"));
        QTextCursor cursor = answer->textCursor();
        cursor.setPosition(selectFrom);
        cursor.setPosition(selectTo, QTextCursor::KeepAnchor);
        answer->setTextCursor(cursor);

        QTest::keyClick(answer, key, modifiers);

        QTEST(answer->toPlainText(), "typed");
        // Not taken for Enter: the answer is still to be checked.
        QCOMPARE(f.button(QStringLiteral("cmdCheck"))->text(), QStringLiteral("Check"));
    }

    void emDashByTheKeyCode()
    {
        TestViewFixture f;
        QPlainTextEdit* answer = f.field(11);
        QCOMPARE(f.window().focusWidget(), answer);
        answer->setPlainText(QStringLiteral("abc"));
        QTextCursor cursor = answer->textCursor();
        cursor.setPosition(1);
        answer->setTextCursor(cursor);
        // Ctrl+Alt+keypad minus as the standard X keymap delivers it: the
        // keysym XF86Prev_VMode, which Qt knows by no key, on key code 82.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::ControlModifier | Qt::AltModifier,
                        82, 0x1008FE23, 0);
        QApplication::sendEvent(answer, &press);
        QCOMPARE(answer->toPlainText(), QStringLiteral("a\u2014bc"));
    }

    void aidsLeaveReadOnlyFieldsAlone()
    {
        TestViewFixture f;
        QPlainTextEdit* shown = f.field(0);
        QVERIFY(shown->isReadOnly());
        const QString word = shown->toPlainText();
        shown->setFocus();
        QTest::keyClick(shown, Qt::Key_Period, Qt::ControlModifier | Qt::AltModifier);
        QTest::keyClick(shown, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
        QTest::keyClick(shown, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(shown->toPlainText(), word);
        QVERIFY(shown->isReadOnly());
    }

    void shiftEnterIsEnter()
    {
        TestViewFixture f;
        QPlainTextEdit* answer = f.field(11);
        GuiFixture::type(answer, QStringLiteral("x"));
        QTest::keyClick(answer, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(f.button(QStringLiteral("cmdCheck"))->text(), QStringLiteral("Next"));
        QCOMPARE(f.sound.played.size(), 1);

        // Saving an edited word the same way keeps the line unbroken.
        f.click(QStringLiteral("cmdEditWords"));
        f.click(QStringLiteral("cmdEdit"));
        const QString word = f.field(0)->toPlainText() + QLatin1Char('=') +
                             f.field(1)->toPlainText() + QLatin1Char('e');
        f.field(1)->setFocus();
        QTest::keyClick(f.field(1), Qt::Key_End);
        GuiFixture::type(f.field(1), QStringLiteral("e"));
        QTest::keyClick(f.field(1), Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier);
        QVERIFY(!f.isEditing());
        QVERIFY2(f.words(QStringLiteral("General")).contains(word), qPrintable(word));
    }

    void enteringAFieldSelectsItsText()
    {
        EditingFixture f({}, TwoWords);
        f.click(QStringLiteral("cmdEdit"));
        QPlainTextEdit* original = f.field(0);
        QPlainTextEdit* translation = f.field(1);
        QCOMPARE(f.window().focusWidget(), original);
        QCOMPARE(selected(original), original->toPlainText());

        translation->setFocus(Qt::TabFocusReason);
        QCOMPARE(selected(translation), translation->toPlainText());
        original->setFocus(Qt::BacktabFocusReason);
        QCOMPARE(selected(original), original->toPlainText());

        // A click places the caret; a window coming back keeps it.
        QTest::mouseClick(translation->viewport(), Qt::LeftButton, {}, QPoint(2, 5));
        QCOMPARE(f.window().focusWidget(), translation);
        QCOMPARE(selected(translation), QString());
        QTextCursor caret = original->textCursor();
        caret.setPosition(1);
        original->setTextCursor(caret);
        original->setFocus(Qt::ActiveWindowFocusReason);
        QCOMPARE(selected(original), QString());
        QCOMPARE(original->textCursor().position(), 1);
    }

    void aJudgedAnswerKeepsItsSelectionOnce()
    {
        TestViewFixture f;
        const QString correct = f.field(1)->toPlainText();
        GuiFixture::type(f.field(11), correct.left(2));
        f.click(QStringLiteral("cmdCheck"));
        QCOMPARE(selected(f.field(1)), correct.left(2));

        f.button(QStringLiteral("cmdMinimize"))->setFocus(Qt::TabFocusReason);
        f.field(1)->setFocus(Qt::BacktabFocusReason);
        QCOMPARE(selected(f.field(1)), correct);
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
