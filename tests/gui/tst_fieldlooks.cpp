// The word fields' look and input aids kept per dictionary: the keyboard
// layout, coding and direction menus of the field images, what they do to a
// field, its twin and the search box, pseudo right-to-left typing and
// search, and the appearance file written and read when dictionaries change.
#include "tests/gui/GuiFixture.h"

#include "core/TextTable.h"
#include "gui/models/MainLayout.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

namespace {

using Layout = KeyboardLayouts::Layout;
const Layout English{QStringLiteral("us"), QStringLiteral("English (US)"), QStringLiteral("EN")};
const Layout Russian{QStringLiteral("ru"), QStringLiteral("Russian"), QStringLiteral("RU")};
const Layout Hebrew{QStringLiteral("il"), QStringLiteral("Hebrew"), QStringLiteral("HE")};

// What a field image's menu showed when it opened.
struct MenuSeen
{
    QMenu* menu = nullptr;
    QStringList captions;
    int checked = -1; // the entry with the check mark
};

// The window active again after a menu: the offscreen platform leaves a
// closed menu the active window, where a desktop keeps the window active.
void reactivate(const GuiFixture& f)
{
    if (QApplication::activeWindow() == &f.window())
        return;
    QApplication::setActiveWindow(&f.window());
    QCOMPARE(QApplication::activeWindow(), &f.window());
}

// Clicks a field image and, in the menu it opens, picks entry `entry`
// (-1: closes the menu without a choice).
MenuSeen clickImage(const GuiFixture& f, const QString& image, int entry, bool activeAfter = true)
{
    MenuSeen seen;
    // A timer of this click alone: when no menu opens it never fires.
    QTimer inMenu;
    inMenu.setSingleShot(true);
    QObject::connect(&inMenu, &QTimer::timeout, [&seen, entry] {
        seen.menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!seen.menu)
            return;
        const QList<QAction*> actions = seen.menu->actions();
        for (int i = 0; i < actions.size(); ++i) {
            seen.captions << actions[i]->text();
            // Two check marks show as -2.
            if (actions[i]->isChecked())
                seen.checked = seen.checked == -1 ? i : -2;
        }
        if (entry >= 0)
            actions[entry]->trigger();
        seen.menu->close();
    });
    inMenu.start(0);
    QTest::mouseClick(f.find<QLabel>(image), Qt::LeftButton);
    if (activeAfter)
        reactivate(f);
    return seen;
}

bool covers(const QWidget* w, QFontDatabase::WritingSystem script)
{
    return QFontDatabase::writingSystems(w->font().family()).contains(script);
}

// Where the vertical scroll bar's middle is, across the box.
int scrollBarCentre(QPlainTextEdit* edit)
{
    QScrollBar* bar = edit->verticalScrollBar();
    return bar->mapTo(edit, bar->rect().center()).x();
}

// Right to left, and where the box is shown also laid out so.
bool rightToLeft(QWidget* w)
{
    if (w->layoutDirection() != Qt::RightToLeft)
        return false;
    auto* edit = qobject_cast<QPlainTextEdit*>(w);
    if (!edit)
        return true;
    if (!edit->isVisible())
        return edit->document()->defaultTextOption().textDirection() == Qt::RightToLeft;
    // Read right to left, aligned right, the scroll bar on the left.
    const QTextLayout* line = edit->document()->firstBlock().layout();
    return edit->document()->defaultTextOption().textDirection() == Qt::RightToLeft &&
           line->lineCount() > 0 &&
           line->lineAt(0).naturalTextRect().right() > edit->viewport()->width() / 2.0 &&
           scrollBarCentre(edit) < edit->width() / 2;
}

bool leftToRight(QWidget* w)
{
    auto* edit = qobject_cast<QPlainTextEdit*>(w);
    return w->layoutDirection() == Qt::LeftToRight &&
           (!edit || (edit->document()->defaultTextOption().textDirection() != Qt::RightToLeft &&
                      (!edit->isVisible() || scrollBarCentre(edit) > edit->width() / 2)));
}

bool showsRightToLeft(const GuiFixture& f, int field)
{
    return f.find<QLabel>(QStringLiteral("imgTextDirection_%1").arg(field))->pixmap().toImage() ==
           Resources::textDirectionPicture(true).toImage();
}

QString tip(const GuiFixture& f, int field)
{
    return f.find<QLabel>(QStringLiteral("imgKbLayout_%1").arg(field))->toolTip();
}

QByteArray fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestFieldLooks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layoutMenuTakesEffectAtTheFieldsNextFocus()
    {
        GuiFixture f;
        f.layouts.list = {English, Russian};
        f.loadEditing(f.makeDictionary(QStringLiteral("Dict.vdb"), {}, {"General:house=дом"}));
        // A new dictionary's fields leave the desktop's layout alone.
        const QString desktop = TextTable::text(1450);
        QCOMPARE(tip(f, 1), desktop);
        f.field(1)->setFocus();
        QVERIFY(f.layouts.activations.isEmpty());

        const MenuSeen seen = clickImage(f, QStringLiteral("imgKbLayout_1"), 1, false);
        QCOMPARE(seen.menu, f.find<QMenu>(QStringLiteral("mnuPopupKbLayout")));
        QCOMPARE(seen.captions, (QStringList{QStringLiteral("En\tEnglish (US)"),
                                             QStringLiteral("Ru\tRussian"), QString(), desktop}));
        QCOMPARE(seen.checked, 3);
        // The tip follows at once; the layout waits for the field's next focus.
        QCOMPARE(tip(f, 1), QStringLiteral("Russian"));
        QCOMPARE(tip(f, 0), desktop);
        QVERIFY(f.layouts.activations.isEmpty());
        QCOMPARE(f.layouts.current(), 0);
        reactivate(f);
        // Field 0 has no layout of its own: the user's, whatever the
        // window's focus switched on its return.
        f.field(0)->setFocus();
        QCOMPARE(f.layouts.current(), 0);
        f.field(1)->setFocus();
        QCOMPARE(f.layouts.activations.last(), 1);
        QCOMPARE(f.layouts.current(), 1);
        QCOMPARE(clickImage(f, QStringLiteral("imgKbLayout_1"), -1).checked, 1);

        // The search box types originals: it follows field 0.
        clickImage(f, QStringLiteral("imgKbLayout_0"), 1);
        f.field(2)->setFocus();
        f.find<QLineEdit>(QStringLiteral("txtFind"))->setFocus();
        QCOMPARE(f.layouts.activations.last(), 1);
        clickImage(f, QStringLiteral("imgKbLayout_0"), 0);
        // The typing twin of the test view types with its field's layout.
        f.click(QStringLiteral("cmdEditWords"));
        QPlainTextEdit* twin = f.field(10)->isVisible() ? f.field(10) : f.field(11);
        QVERIFY(twin->isVisible());
        twin->setFocus();
        QCOMPARE(f.layouts.activations.last(), twin == f.field(11) ? 1 : 0);
    }

    // The desktop switches layouts for every program: the window gives the
    // user's layout back when it is left, and a field without a layout of
    // its own types with the user's.
    void theUsersLayoutComesBackWhenTheWindowIsLeft()
    {
        GuiFixture f;
        f.layouts.list = {English, Russian, Hebrew};
        const QString dictionary =
            f.makeDictionary(QStringLiteral("Dict.vdb"), {}, {"General:שלום=мир"});
        f.writeFile(QStringLiteral("Dict.ini"),
                    "[Original]\nLayout=il\n[Translation]\nLayout=ru\n[Transcription]\n"
                    "Layout=\n");
        f.layouts.active = 1;
        f.loadEditing(dictionary);
        QCOMPARE(tip(f, 2), TextTable::text(1450));
        f.field(0)->setFocus();
        QCOMPARE(f.layouts.current(), 2);
        f.field(2)->setFocus();
        QCOMPARE(f.layouts.current(), 1);
        f.field(0)->setFocus();
        QCOMPARE(f.layouts.current(), 2);

        // Another window takes the focus, and gives it back.
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        QCOMPARE(f.layouts.current(), 1);
        f.layouts.activations.clear();
        reactivate(f);
        f.field(0)->setFocus();
        QCOMPARE(f.layouts.current(), 2);
        // The user switched in the window: still the layout it was entered with.
        f.layouts.active = 0;
        f.window().hide();
        QCOMPARE(f.layouts.current(), 1);

        // Untouched when no field switched it.
        f.layouts.activations.clear();
        f.showActive();
        f.field(2)->setFocus();
        QApplication::setActiveWindow(&other);
        QVERIFY(f.layouts.activations.isEmpty());

        // The menu's last entry takes a field's layout away.
        reactivate(f);
        clickImage(f, QStringLiteral("imgKbLayout_0"), 4);
        QCOMPARE(tip(f, 0), TextTable::text(1450));
        QVERIFY(f.unload(GuiFixture::Closing::BySystem));
        const QByteArray saved = fileText(f.path(QStringLiteral("Dict.ini")));
        QCOMPARE(GuiFixture::iniValue(saved, "Original", "Layout"), QByteArray());
        QCOMPARE(GuiFixture::iniValue(saved, "Translation", "Layout"), QByteArray("ru"));
    }

    // A program resting in the tray keeps the dictionary's look without
    // building its window: a missing appearance file is written at start,
    // and a hand-edited one is written back corrected at exit.
    void theLookIsKeptWithoutTheWindow()
    {
        GuiFixture f;
        const QString fresh = f.makeDictionary(QStringLiteral("Fresh.vdb"), {}, {"General:a=b"});
        f.preset(QStringLiteral("DatabaseName"), fresh);
        f.start();
        QVERIFY(!f.window().findChild<QWidget*>(QStringLiteral("txtField_0")));
        const QByteArray written = fileText(f.path(QStringLiteral("Fresh.ini")));
        QCOMPARE(GuiFixture::iniValue(written, "Original", "FontName"), QByteArray("Tahoma"));
        QCOMPARE(GuiFixture::iniValue(written, "Transcription", "Charset"), QByteArray("7"));
        QCOMPARE(GuiFixture::iniValue(written, "General", "VSplitter"), QByteArray("3270"));
        QVERIFY(f.unload(GuiFixture::Closing::BySystem));
        QCOMPARE(fileText(f.path(QStringLiteral("Fresh.ini"))), written);

        const QString edited = f.makeDictionary(QStringLiteral("Edited.vdb"), {}, {"General:a=b"});
        f.writeFile(QStringLiteral("Edited.ini"),
                    "; by hand\n[Original]\nFontSize=100\nCharset=12\nFontName=Arial\n"
                    "Layout=00000419\n");
        f.preset(QStringLiteral("DatabaseName"), edited);
        f.start();
        QVERIFY(!f.window().findChild<QWidget*>(QStringLiteral("txtField_0")));
        QVERIFY(f.unload(GuiFixture::Closing::BySystem));
        const QByteArray corrected = fileText(f.path(QStringLiteral("Edited.ini")));
        QVERIFY(corrected.startsWith("; by hand\n[Original]\n"));
        QCOMPARE(GuiFixture::iniValue(corrected, "Original", "FontSize"), QByteArray("9"));
        QCOMPARE(GuiFixture::iniValue(corrected, "Original", "Charset"), QByteArray("8"));
        QCOMPARE(GuiFixture::iniValue(corrected, "Original", "FontName"), QByteArray("Arial"));
        QCOMPARE(GuiFixture::iniValue(corrected, "Original", "Layout"), QByteArray("ru"));
        QCOMPARE(GuiFixture::iniValue(corrected, "Translation", "FontName"), QByteArray("Tahoma"));
    }

    void aDesktopThatKeepsItsLayoutLeavesTheChoiceStanding()
    {
        GuiFixture f;
        f.layouts.list = {English, Russian};
        f.layouts.refuses = true;
        f.loadEditing(f.makeDictionary(QStringLiteral("Dict.vdb"), {}, {"General:house=дом"}));
        clickImage(f, QStringLiteral("imgKbLayout_1"), 1);
        QTest::ignoreMessage(QtInfoMsg,
                             QRegularExpression(QStringLiteral("kept its keyboard layout")));
        f.field(1)->setFocus();
        QCOMPARE(f.layouts.activations.last(), 1);
        QCOMPARE(f.layouts.current(), 0);
        QCOMPARE(tip(f, 1), QStringLiteral("Russian"));
        QCOMPARE(clickImage(f, QStringLiteral("imgKbLayout_1"), -1).checked, 1);
        QVERIFY(f.unload(GuiFixture::Closing::BySystem));
        QCOMPARE(GuiFixture::iniValue(fileText(f.path(QStringLiteral("Dict.ini"))), "Translation",
                                      "Layout"),
                 QByteArray("ru"));
    }

    void codingMenuGivesFieldTwinAndSearchBoxAFontOfTheScript()
    {
        const QString mono = QStringLiteral("DejaVu Sans Mono");
        if (QFontDatabase::writingSystems(mono).contains(QFontDatabase::Hebrew) ||
            !QFontDatabase::families().contains(mono) ||
            QFontDatabase::families(QFontDatabase::Hebrew).isEmpty())
            QSKIP("needs DejaVu Sans Mono, without Hebrew, and a Hebrew font");
        GuiFixture f;
        const QString dictionary =
            f.makeDictionary(QStringLiteral("Dict.vdb"), {}, {"General:house=בית"});
        // A face without Hebrew on both fields, kept in the dictionary's file.
        f.writeFile(QStringLiteral("Dict.ini"),
                    "[Original]\nFontName=DejaVu Sans Mono\nCharset=0\n"
                    "[Translation]\nFontName=DejaVu Sans Mono\nCharset=0\n");
        f.loadEditing(dictionary);
        QLineEdit* find = f.find<QLineEdit>(QStringLiteral("txtFind"));
        QCOMPARE(f.field(1)->font().family(), mono);
        QCOMPARE(f.field(11)->font().family(), mono);
        QCOMPARE(find->font().family(), mono);

        const MenuSeen seen = clickImage(f, QStringLiteral("imgCoding_1"), 1);
        QCOMPARE(seen.menu, f.find<QMenu>(QStringLiteral("mnuPopupCoding")));
        QStringList english;
        for (int i = 0; i < 9; ++i)
            english << TextTable::text(1130 + i);
        // Then, apart, the voice of the field's words.
        english << QString() << TextTable::text(1600);
        QCOMPARE(seen.captions, english);
        QCOMPARE(seen.checked, 0);
        QVERIFY(covers(f.field(1), QFontDatabase::Hebrew));
        QVERIFY(covers(f.field(11), QFontDatabase::Hebrew));
        QCOMPARE(f.field(0)->font().family(), mono);
        QCOMPARE(find->font().family(), mono);

        clickImage(f, QStringLiteral("imgCoding_0"), 1);
        for (QWidget* w : {static_cast<QWidget*>(f.field(0)), static_cast<QWidget*>(f.field(10)),
                           static_cast<QWidget*>(find)})
            QVERIFY2(covers(w, QFontDatabase::Hebrew), qPrintable(w->objectName()));

        // The captions follow the interface language; the check the field.
        f.switchLanguage(2000);
        const MenuSeen german = clickImage(f, QStringLiteral("imgCoding_1"), 0);
        QCOMPARE(german.captions.first(), TextTable::text(2130));
        QCOMPARE(german.captions.at(8), TextTable::text(2138));
        QCOMPARE(german.captions.last(), TextTable::text(2600));
        QCOMPARE(german.checked, 1);
        QCOMPARE(clickImage(f, QStringLiteral("imgCoding_1"), -1).checked, 0);
        QCOMPARE(clickImage(f, QStringLiteral("imgCoding_0"), -1).checked, 1);
    }

    void coloursFromTheFileAndBack()
    {
        GuiFixture f;
        const QString dictionary =
            f.makeDictionary(QStringLiteral("Dict.vdb"), {}, {"General:house=Haus"});
        f.writeFile(QStringLiteral("Dict.ini"),
                    "[Translation]\nForeColor=255\nBackColor=-2147483643\nFontSize=13\n"
                    "FontBold=True\n[Transcription]\nForeColor=-2147483643\n"
                    "BackColor=-2147483640\n");
        f.loadEditing(dictionary);
        const QPalette desktop = QApplication::palette(f.field(1));
        for (int i : {1, 11}) {
            QCOMPARE(f.field(i)->palette().color(QPalette::Text), QColor(255, 0, 0));
            QCOMPARE(f.field(i)->palette().color(QPalette::Base), desktop.color(QPalette::Base));
            QCOMPARE(f.field(i)->font().pointSize(), 13);
            QVERIFY(f.field(i)->font().bold());
        }
        // The desktop's colours by their codes, swapped.
        QCOMPARE(f.field(2)->palette().color(QPalette::Text), desktop.color(QPalette::Base));
        QCOMPARE(f.field(12)->palette().color(QPalette::Base), desktop.color(QPalette::Text));
        QVERIFY(f.unload(GuiFixture::Closing::BySystem));
        const QByteArray saved = fileText(f.path(QStringLiteral("Dict.ini")));
        QCOMPARE(GuiFixture::iniValue(saved, "Translation", "ForeColor"), QByteArray("255"));
        QCOMPARE(GuiFixture::iniValue(saved, "Translation", "BackColor"),
                 QByteArray("-2147483643"));
        QCOMPARE(GuiFixture::iniValue(saved, "Transcription", "ForeColor"),
                 QByteArray("-2147483643"));
        QCOMPARE(GuiFixture::iniValue(saved, "Original", "ForeColor"), QByteArray("-2147483640"));
        QCOMPARE(GuiFixture::iniValue(saved, "Translation", "FontSize"), QByteArray("13"));
        QCOMPARE(GuiFixture::iniValue(saved, "Translation", "FontBold"), QByteArray("True"));
    }

    // Written on another machine in code page 1251, with faces this one
    // lacks: the names read right and stay, the fields show their script.
    void aFileFromAnotherMachineKeepsItsFacesAndShowsItsScript()
    {
        if (QFontDatabase::hasFamily(QStringLiteral("Tahoma")) ||
            QFontDatabase::families(QFontDatabase::Cyrillic).isEmpty())
            QSKIP("needs Tahoma missing and a Cyrillic face installed");
        GuiFixture f;
        const QString dictionary =
            f.makeDictionary(QStringLiteral("Dict.vdb"), {}, {"General:house=дом"});
        // "Журнальная" in code page 1251.
        f.writeFile(QStringLiteral("Dict.ini"),
                    "[Original]\r\nFontName=Tahoma\r\nCharset=0\r\nFontSize=12\r\n"
                    "[Translation]\r\nFontName=\xC6\xF3\xF0\xED\xE0\xEB\xFC\xED\xE0\xFF\r\n"
                    "Charset=7\r\n");
        f.loadEditing(dictionary);
        const QString journal = QStringLiteral("Журнальная");
        for (int i : {1, 11}) {
            QCOMPARE(f.field(i)->font().families().value(0), journal);
            const QString shown = QFontInfo(f.field(i)->font()).family();
            QVERIFY2(QFontDatabase::writingSystems(shown).contains(QFontDatabase::Cyrillic),
                     qPrintable(shown));
        }
        QCOMPARE(f.field(0)->font().families().value(0), QStringLiteral("Tahoma"));
        QVERIFY(QFontDatabase::hasFamily(QFontInfo(f.field(0)->font()).family()));
        QCOMPARE(f.field(0)->font().pointSize(), 12);

        QVERIFY(f.unload(GuiFixture::Closing::BySystem));
        const QByteArray saved = fileText(f.path(QStringLiteral("Dict.ini")));
        QCOMPARE(
            GuiFixture::iniValue(QByteArray(saved).replace('\r', ""), "Translation", "FontName"),
            journal.toUtf8());
        QCOMPARE(GuiFixture::iniValue(QByteArray(saved).replace('\r', ""), "Original", "FontName"),
                 QByteArray("Tahoma"));
    }

    void aCodingWithoutAFontIsNotTaken()
    {
        if (!QFontDatabase::families(QFontDatabase::Thai).isEmpty())
            QSKIP("a Thai font is installed: every coding has a font");
        EditingFixture f({}, {"General:house"});
        const QString before = f.field(1)->font().family();
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("coding 8 kept out")));
        clickImage(f, QStringLiteral("imgCoding_1"), 8);
        QCOMPARE(f.field(1)->font().family(), before);
        QCOMPARE(clickImage(f, QStringLiteral("imgCoding_1"), -1).checked, 7);
    }

    void realRightToLeftTurnsFieldTwinAndSearchBoxAndBack()
    {
        EditingFixture f({}, {"General:house=Haus"});
        QLineEdit* find = f.find<QLineEdit>(QStringLiteral("txtFind"));
        const QList<QWidget*> boxes = {f.field(0), f.field(10), find};
        for (QWidget* w : boxes)
            QVERIFY2(leftToRight(w), qPrintable(w->objectName()));
        QVERIFY(!showsRightToLeft(f, 0));

        const MenuSeen seen = clickImage(f, QStringLiteral("imgTextDirection_0"), 0);
        QCOMPARE(seen.menu, f.find<QMenu>(QStringLiteral("mnuPopupRTL")));
        QCOMPARE(seen.captions, (QStringList{QStringLiteral("Real Right To Left"),
                                             QStringLiteral("Pseudo Right To Left")}));
        for (QWidget* w : boxes)
            QVERIFY2(rightToLeft(w), qPrintable(w->objectName()));
        QVERIFY(leftToRight(f.field(1)));
        QVERIFY(showsRightToLeft(f, 0));

        // A second click goes back without a menu.
        QCOMPARE(clickImage(f, QStringLiteral("imgTextDirection_0"), -1).menu, nullptr);
        for (QWidget* w : boxes)
            QVERIFY2(leftToRight(w), qPrintable(w->objectName()));
        QVERIFY(!showsRightToLeft(f, 0));

        // The twin alone for the other fields; the captions are never translated.
        f.switchLanguage(0);
        const MenuSeen russian = clickImage(f, QStringLiteral("imgTextDirection_1"), 0);
        QCOMPARE(russian.captions, seen.captions);
        QVERIFY(rightToLeft(f.field(1)));
        QVERIFY(rightToLeft(f.field(11)));
        QVERIFY(leftToRight(find));
    }

    // The search box reads as the original word does, whether the file or
    // the menu turned it: what is typed starts at the box's right edge.
    void theSearchBoxReadsAsTheOriginalWord()
    {
        GuiFixture f;
        const QString dictionary =
            f.makeDictionary(QStringLiteral("Dict.vdb"), {}, {"General:abc=def"});
        f.writeFile(QStringLiteral("Dict.ini"), "[Original]\nReadingOrder=1\n");
        f.loadEditing(dictionary);
        QLineEdit* find = f.find<QLineEdit>(QStringLiteral("txtFind"));
        QVERIFY(find->isVisible());
        const auto typedFromTheRight = [&f, find] {
            find->clear();
            find->setFocus();
            GuiFixture::type(find, QStringLiteral("ab"));
            // The line box places its text when it paints.
            find->repaint();
            return find->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() >
                   find->width() / 2;
        };
        QVERIFY(rightToLeft(f.field(0)));
        QVERIFY(rightToLeft(find));
        QVERIFY(typedFromTheRight());

        clickImage(f, QStringLiteral("imgTextDirection_0"), -1);
        QVERIFY(leftToRight(find));
        QVERIFY(!typedFromTheRight());
        clickImage(f, QStringLiteral("imgTextDirection_0"), 0);
        QVERIFY(rightToLeft(find));
        QVERIFY(typedFromTheRight());
    }

    void pseudoRightToLeftTypesInFrontAndFindsByTheEnd()
    {
        EditingFixture f({}, {"General:abc", "General:bca", "General:xyz"});
        QLineEdit* find = f.find<QLineEdit>(QStringLiteral("txtFind"));
        clickImage(f, QStringLiteral("imgTextDirection_0"), 1);
        QVERIFY(showsRightToLeft(f, 0));
        // No style of its own: the typing rule does it.
        QVERIFY(leftToRight(f.field(0)));
        QVERIFY(leftToRight(find));

        find->setFocus();
        QTest::keyClicks(find, QStringLiteral("cb"));
        QCOMPARE(find->text(), QStringLiteral("bc"));
        f.now += 1;
        f.delay.fire();
        QCOMPARE(f.field(0)->toPlainText(), QStringLiteral("abc"));

        // Left to right again: the same keys find by the beginning.
        clickImage(f, QStringLiteral("imgTextDirection_0"), -1);
        QVERIFY(!showsRightToLeft(f, 0));
        QTest::keyClick(find, Qt::Key_Return);
        QTest::keyClicks(find, QStringLiteral("bc"));
        QCOMPARE(find->text(), QStringLiteral("bc"));
        f.now += 1;
        f.delay.fire();
        QCOMPARE(f.field(0)->toPlainText(), QStringLiteral("bca"));

        clickImage(f, QStringLiteral("imgTextDirection_0"), 1);
        f.click(QStringLiteral("cmdAddNew"));
        f.type(QStringLiteral("txtField_0"), QStringLiteral("abc"));
        QCOMPARE(f.field(0)->toPlainText(), QStringLiteral("cba"));
        // The caret waits in front, where the next character goes.
        QCOMPARE(f.field(0)->textCursor().position(), 0);
        f.type(QStringLiteral("txtField_1"), QStringLiteral("abc"));
        QCOMPARE(f.field(1)->toPlainText(), QStringLiteral("abc"));
    }

    void eachDictionaryKeepsItsLookWhereverItIsOpened()
    {
        GuiFixture f;
        f.layouts.list = {English, Russian, Hebrew};
        const QString a =
            f.makeDictionary(QStringLiteral("A.vdb"), {}, {"General:שלום=мир", "General:בית=дом"});
        const QString b = f.makeDictionary(QStringLiteral("B.vdb"), {}, {"General:x=y"});
        f.loadEditing(a);
        // Met for the first time: its file is written at once.
        const QByteArray first = fileText(f.path(QStringLiteral("A.ini")));
        QCOMPARE(GuiFixture::iniValue(first, "General", "VSplitter"), QByteArray("3270"));
        QCOMPARE(GuiFixture::iniValue(first, "Original", "Layout"), QByteArray());

        clickImage(f, QStringLiteral("imgCoding_0"), 1);
        clickImage(f, QStringLiteral("imgTextDirection_0"), 0);
        clickImage(f, QStringLiteral("imgKbLayout_0"), 2);
        clickImage(f, QStringLiteral("imgKbLayout_1"), 1);
        f.drag(QStringLiteral("imgSplitter"), QPoint(0, 30));
        f.drag(QStringLiteral("imgVSplitter"), QPoint(2000, 0));
        QVERIFY(!f.transcriptionShown());
        const int splitterTop = f.layoutModel().splitterTop();
        QVERIFY(splitterTop != MainLayout::DefaultSplitterTop);

        f.files.setNextFileName(b);
        f.trigger(QStringLiteral("Open"));
        QCOMPARE(f.openDictionary(), b);
        const QByteArray left = fileText(f.path(QStringLiteral("A.ini")));
        QCOMPARE(GuiFixture::iniValue(left, "Original", "Charset"), QByteArray("1"));
        QCOMPARE(GuiFixture::iniValue(left, "Original", "ReadingOrder"), QByteArray("1"));
        QCOMPARE(GuiFixture::iniValue(left, "Original", "Layout"), QByteArray("il"));
        QCOMPARE(GuiFixture::iniValue(left, "Translation", "Layout"), QByteArray("ru"));
        QCOMPARE(GuiFixture::iniValue(left, "General", "VSplitter"), QByteArray("10000"));
        QCOMPARE(GuiFixture::iniValue(left, "General", "Splitter"),
                 QByteArray::number(splitterTop));
        // The new dictionary starts with the look it was opened with.
        QCOMPARE(GuiFixture::iniValue(fileText(f.path(QStringLiteral("B.ini"))), "Original",
                                      "ReadingOrder"),
                 QByteArray("1"));

        // B changes its look; A gets its own back.
        clickImage(f, QStringLiteral("imgTextDirection_0"), -1);
        clickImage(f, QStringLiteral("imgCoding_0"), 7);
        clickImage(f, QStringLiteral("imgKbLayout_0"), 0);
        f.drag(QStringLiteral("imgVSplitter"), QPoint(-2000, 0));
        QVERIFY(f.transcriptionShown());
        QVERIFY(leftToRight(f.field(0)));
        f.files.setNextFileName(a);
        f.trigger(QStringLiteral("Open"));
        QCOMPARE(f.openDictionary(), a);
        const auto restored = [&f, splitterTop] {
            QVERIFY(rightToLeft(f.field(0)));
            QVERIFY(rightToLeft(f.field(10)));
            QVERIFY(rightToLeft(f.find<QLineEdit>(QStringLiteral("txtFind"))));
            QVERIFY(leftToRight(f.field(1)));
            QVERIFY(showsRightToLeft(f, 0));
            QVERIFY(!f.transcriptionShown());
            QCOMPARE(f.layoutModel().splitterTop(), splitterTop);
            QCOMPARE(clickImage(f, QStringLiteral("imgCoding_0"), -1).checked, 1);
            QCOMPARE(tip(f, 0), QStringLiteral("Hebrew"));
            QCOMPARE(tip(f, 1), QStringLiteral("Russian"));
        };
        restored();
        const QByteArray bLeft = fileText(f.path(QStringLiteral("B.ini")));
        QCOMPARE(GuiFixture::iniValue(bLeft, "Original", "ReadingOrder"), QByteArray("0"));
        QCOMPARE(GuiFixture::iniValue(bLeft, "Original", "Charset"), QByteArray("7"));
        QVERIFY(GuiFixture::iniValue(bLeft, "General", "VSplitter") != QByteArray("10000"));

        // And again after the program ends and starts.
        QVERIFY(f.unload(GuiFixture::Closing::BySystem));
        f.load();
        f.showActive();
        QCOMPARE(f.openDictionary(), a);
        restored();
    }
};

QTEST_MAIN(TestFieldLooks)
#include "tst_fieldlooks.moc"
