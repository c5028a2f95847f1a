/*
 * Keeps the look of the three word fields (font, colours, coding, reading order, keyboard layout
 * and splitters), applying it from the dictionary's appearance model and gathering it back to
 * save. Field i has two boxes, `field(i)` and its twin `field(i + 10)`, and field 0 also has the
 * panel's search box; coding and reading order go to every box of a field. The coding and
 * direction images of each field open popup menus whose actions work on `m_menuField`, which the
 * click sets just before the menu runs. The event filter remembers the caret on each key press,
 * and the text-change handler puts it back for pseudo right to left.
 */
#include "gui/mainwindow/controllers/FieldAppearanceController.h"

#include "core/CodePage.h"
#include "gui/GuiLog.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/WindowParts.h"
#include "gui/mainwindow/controllers/KeyboardController.h"
#include "gui/mainwindow/controllers/LayoutController.h"
#include "gui/mainwindow/views/EditingPanel.h"
#include "gui/mainwindow/views/WordArea.h"
#include "gui/models/AppearanceModel.h"
#include "gui/widgets/FieldFonts.h"
#include "resources/Resources.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

#include <cmath>
#include <iterator>

namespace {
// The codings menu, in the order of its entries.
constexpr TextId CodingNames[] = {TextId::WesternEuropean, TextId::Hebrew,   TextId::Arabic,
                                  TextId::Greek,           TextId::Turkish,  TextId::Baltic,
                                  TextId::CentralEuropean, TextId::Cyrillic, TextId::Thai};
// The position of an entry in this table is also its coding number: the menu action at index i
// passes i to setCoding, and codingClicked checks entry i against the field's stored coding.
constexpr int CodingCount = int(std::size(CodingNames));

// Right to left: aligned right, read right to left, the scroll bar on the
// left. A multi-line box lays its plain text out by its document's option,
// whose alignment is taken literally; a line box (the search box) reads in
// the direction of its text whatever its layout, so it is aligned right
// outright.
void setRightToLeft(QWidget* box, bool rightToLeft)
{
    const Qt::LayoutDirection direction = rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
    box->setLayoutDirection(direction);
    // With AlignAbsolute, AlignRight means the right edge whatever the box's layout direction, so
    // the line box stays right-aligned.
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setAlignment(rightToLeft ? Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter
                                       : Qt::AlignLeft | Qt::AlignVCenter);
    if (auto* edit = qobject_cast<QPlainTextEdit*>(box)) {
        QTextOption option = edit->document()->defaultTextOption();
        option.setTextDirection(direction);
        option.setAlignment(rightToLeft ? Qt::AlignRight : Qt::AlignLeft);
        edit->document()->setDefaultTextOption(option);
    }
}

// The caret of a multi-line or line box; 0 for any other object.
int caretOf(const QObject* box)
{
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(box))
        return edit->textCursor().position();
    if (const auto* line = qobject_cast<const QLineEdit*>(box))
        return line->cursorPosition();
    return 0;
}

void putCaret(QObject* box, int position)
{
    if (auto* edit = qobject_cast<QPlainTextEdit*>(box)) {
        QTextCursor cursor = edit->textCursor();
        // `characterCount` includes the closing paragraph separator, so the last caret position is
        // one less: for "abc" it is 4, and the position is clamped to 3.
        cursor.setPosition(std::min(position, edit->document()->characterCount() - 1));
        edit->setTextCursor(cursor);
    } else if (auto* line = qobject_cast<QLineEdit*>(box)) {
        line->setCursorPosition(position);
    }
}

QRgb paletteRgb(const QWidget* box, QPalette::ColorRole role)
{
    // The colour the application palette gives this kind of widget, not any colour set on the box
    // itself; it is passed with the stored value to the colour conversions.
    return QApplication::palette(box).color(role).rgba();
}
} // namespace

FieldAppearanceController::FieldAppearanceController(WindowParts& parts)
    : QObject(&parts.window), m_parts(parts), m_codingMenu(new QMenu(&parts.window)),
      m_directionMenu(new QMenu(&parts.window))
{
    m_codingMenu->setObjectName(QStringLiteral("mnuPopupCoding"));
    for (int i = 0; i < CodingCount; ++i) {
        // Each action carries its own index i; on failure the field's coding is left unchanged and
        // only a log line is written.
        QAction* action = m_codingMenu->addAction(QString(), this, [this, i] {
            if (!setCoding(m_menuField, i))
                qCInfo(lcWindow) << "coding" << i << "kept out: no installed font covers it";
        });
        action->setObjectName(QStringLiteral("mnuCoding_%1").arg(i));
        action->setCheckable(true);
        m_codings.append(action);
    }
    m_directionMenu->setObjectName(QStringLiteral("mnuPopupRTL"));
    m_directionMenu
        ->addAction(QString(), this,
                    [this] { setReadingOrder(m_menuField, ReadingOrder::RealRightToLeft); })
        ->setObjectName(QStringLiteral("mnuRTL_0"));
    m_directionMenu
        ->addAction(QString(), this,
                    [this] { setReadingOrder(m_menuField, ReadingOrder::PseudoRightToLeft); })
        ->setObjectName(QStringLiteral("mnuRTL_1"));
    // Captions come from `m_parts.text`, so calling this again re-captions both menus.
    updateMenuCaptions();

    WordArea& words = *parts.words;
    // Both images and every box of each field pass their events through eventFilter; the
    // multi-line boxes also report text changes to keepCaret.
    for (int i = 0; i < 3; ++i) {
        words.codingImage(i)->installEventFilter(this);
        words.directionImage(i)->installEventFilter(this);
        for (QWidget* box : boxesOf(i)) {
            box->installEventFilter(this);
            if (auto* edit = qobject_cast<QPlainTextEdit*>(box))
                connect(edit, &QPlainTextEdit::textChanged, this,
                        [this, i, edit] { keepCaret(i, edit); });
        }
    }
    QLineEdit* findBox = parts.panel->findBox();
    // The search box belongs to field 0, so its typing follows field 0's reading order.
    connect(findBox, &QLineEdit::textChanged, this, [this, findBox] { keepCaret(0, findBox); });
}

QList<QWidget*> FieldAppearanceController::boxesOf(int field) const
{
    // Only 0 to 2 are meaningful here; other values index `field()` outside the three fields and
    // their twins.
    QList<QWidget*> boxes{m_parts.words->field(field), m_parts.words->field(field + 10)};
    if (field == 0)
        boxes.append(m_parts.panel->findBox());
    return boxes;
}

// -1 for the images and any other object, so key presses there record no caret.
int FieldAppearanceController::fieldOf(const QObject* box) const
{
    for (int i = 0; i < 3; ++i)
        if (boxesOf(i).contains(box))
            return i;
    return -1;
}

void FieldAppearanceController::updateMenuCaptions()
{
    for (int i = 0; i < CodingCount; ++i)
        m_codings[i]->setText(m_parts.text(CodingNames[i]));
    const QList<QAction*> directions = m_directionMenu->actions();
    // Index 0 and 1 follow the order the constructor added them: real, then pseudo right to left.
    directions[0]->setText(m_parts.text(TextId::RealRightToLeft));
    directions[1]->setText(m_parts.text(TextId::PseudoRightToLeft));
}

void FieldAppearanceController::loadAppearance()
{
    AppearanceModel& looks = m_parts.looks;
    const QString database = m_parts.state.databaseName();
    // Without an open dictionary the boxes keep whatever look they have.
    if (database.isEmpty())
        return;
    // The dictionary opened at start has been read already, without widgets.
    if (looks.database() != database)
        looks.open(database);
    applyAppearance(looks.appearance());
}

void FieldAppearanceController::saveAppearance()
{
    m_parts.looks.setAppearance(appearance());
    m_parts.looks.save();
}

DictionaryAppearance FieldAppearanceController::appearance() const
{
    DictionaryAppearance a;
    for (int i = 0; i < 3; ++i) {
        // The bound field speaks for both: its twin has the same look.
        const QPlainTextEdit* box = m_parts.words->field(i);
        FieldAppearance& field = a.fields[i];
        const QFont font = box->font();
        // The first of the font's families, or its single family when the list is empty.
        field.font.name = font.families().value(0, font.family());
        // A font sized in pixels reports a point size of -1, so the structure's default size is
        // kept.
        field.font.pointSize = font.pointSizeF() > 0 ? font.pointSizeF() : field.font.pointSize;
        field.font.bold = font.bold();
        field.font.italic = font.italic();
        field.font.strikeOut = font.strikeOut();
        field.font.underline = font.underline();
        const QRgb windowText = paletteRgb(box, QPalette::Text);
        const QRgb window = paletteRgb(box, QPalette::Base);
        // A stored value is kept as it was whenever it still converts to the colour shown, so
        // saving an unchanged field writes back the same value; only a changed colour is converted
        // from the shown RGB.
        const auto stored = [&](qint32 was, QPalette::ColorRole role) {
            const QRgb shown = box->palette().color(role).rgba();
            return AppearanceFile::colourToRgb(was, windowText, window) == shown
                       ? was
                       : AppearanceFile::rgbToColour(shown);
        };
        field.textColour = stored(m_storedText[i], QPalette::Text);
        field.backColour = stored(m_storedBase[i], QPalette::Base);
        field.coding = m_coding[i];
        field.layout = m_parts.keyboard->fieldLayout(i);
        field.readingOrder = m_order[i];
        // No widget shows the voice: the model keeps it.
        field.voice = m_parts.looks.appearance().fields[i].voice;
    }
    // The splitters are not widgets of the fields: the layout controller's model supplies them.
    const MainLayout& layout = m_parts.layout->model();
    a.splitter = layout.splitterTop();
    a.vSplitter = layout.storedVSplitter();
    return a;
}

void FieldAppearanceController::applyFont(int field, const FieldAppearance& look)
{
    WordArea& words = *m_parts.words;
    QPlainTextEdit* box = words.field(field);
    FieldLook shown = words.fieldLook(field);
    shown.font.setFamilies({look.font.name});
    // A size of zero or less leaves the size the field already has.
    if (look.font.pointSize > 0)
        shown.font.setPointSizeF(look.font.pointSize);
    shown.font.setBold(look.font.bold);
    shown.font.setItalic(look.font.italic);
    shown.font.setStrikeOut(look.font.strikeOut);
    shown.font.setUnderline(look.font.underline);
    const QRgb windowText = paletteRgb(box, QPalette::Text);
    const QRgb window = paletteRgb(box, QPalette::Base);
    shown.text = QColor::fromRgba(AppearanceFile::colourToRgb(look.textColour, windowText, window));
    shown.base = QColor::fromRgba(AppearanceFile::colourToRgb(look.backColour, windowText, window));
    // Kept so appearance() can tell whether the shown colours still match these values.
    m_storedText[field] = look.textColour;
    m_storedBase[field] = look.backColour;
    words.setFieldLook(field, shown);
    if (field == 0) {
        // The search box sits in a row of fixed height: it takes the face and
        // keeps its size.
        QLineEdit* find = m_parts.panel->findBox();
        QFont font = find->font();
        font.setFamilies({look.font.name});
        find->setFont(font);
    }
}

void FieldAppearanceController::applyAppearance(const DictionaryAppearance& appearance)
{
    for (int i = 0; i < 3; ++i) {
        const FieldAppearance& look = appearance.fields[i];
        applyFont(i, look);
        // A coding no font covers stays chosen: the file keeps it.
        m_coding[i] = look.coding;
        if (!applyFieldCharset(CodePage::charsetOfCoding(look.coding), boxesOf(i)))
            qCInfo(lcWindow) << "coding" << look.coding << "of field" << i
                             << "shown without a font of its own: none is installed";
        // The layout is not applied here; whatever is connected to this signal applies it.
        Q_EMIT layoutRestored(i, look.layout);
        setReadingOrder(i, look.readingOrder);
    }
    // The splitter positions are stored as floating point and rounded to whole pixels.
    Q_EMIT splittersRestored(int(std::lround(appearance.splitter)),
                             int(std::lround(appearance.vSplitter)));
}

bool FieldAppearanceController::setCoding(int field, int coding)
{
    // When no installed font covers the coding, the field keeps its old coding, so the menu's
    // check mark does not move.
    if (!applyFieldCharset(CodePage::charsetOfCoding(coding), boxesOf(field)))
        return false;
    m_coding[field] = coding;
    return true;
}

void FieldAppearanceController::setReadingOrder(int field, ReadingOrder order)
{
    // Both right-to-left kinds show the right-to-left picture, but only the real kind lays the
    // boxes out right to left; the pseudo kind stays left to right and relies on keepCaret.
    m_order[field] = order;
    for (QWidget* box : boxesOf(field))
        setRightToLeft(box, order == ReadingOrder::RealRightToLeft);
    m_parts.words->directionImage(field)->setPixmap(
        Resources::textDirectionPicture(order != ReadingOrder::LeftToRight));
}

void FieldAppearanceController::directionClicked(int field)
{
    m_menuField = field;
    // A left-to-right field offers the two right-to-left kinds; a click on either kind goes
    // straight back to left to right without a menu.
    if (m_order[field] == ReadingOrder::LeftToRight)
        m_directionMenu->exec(QCursor::pos());
    else
        setReadingOrder(field, ReadingOrder::LeftToRight);
}

void FieldAppearanceController::codingClicked(int field)
{
    m_menuField = field;
    // A check mark on the field's coding alone.
    for (int i = 0; i < CodingCount; ++i)
        m_codings[i]->setChecked(i == m_coding[field]);
    m_codingMenu->exec(QCursor::pos());
}

void FieldAppearanceController::keepCaret(int field, QObject* box)
{
    // Pseudo right to left: each typed character lands in front of the
    // earlier ones, so the text reads from right to left.
    if (box != m_typedBox || m_order[field] != ReadingOrder::PseudoRightToLeft)
        return;
    // Cleared first, so one key press moves the caret back at most once.
    m_typedBox = nullptr;
    putCaret(box, m_typedCaret);
}

bool FieldAppearanceController::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int field = fieldOf(watched);
        // Return, Enter and Insert record no caret, so the text change that follows them leaves
        // the caret where it lands.
        if (field >= 0 && key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Insert) {
            m_typedBox = watched;
            m_typedCaret = caretOf(watched);
        }
        return false;
    }
    case QEvent::KeyRelease:
        // Once the key is up, later text changes count as not typed.
        m_typedBox = nullptr;
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        for (int i = 0; i < 3; ++i) {
            QLabel* coding = m_parts.words->codingImage(i);
            QLabel* direction = m_parts.words->directionImage(i);
            // Only the images are handled here: the boxes fall through and their mouse events go
            // on as usual.
            if (watched != coding && watched != direction)
                continue;
            if (mouse->button() != Qt::LeftButton)
                return false;
            auto* image = static_cast<QLabel*>(watched);
            // Like a button, the image acts on a release inside itself; press and release are both
            // consumed so the label does nothing else with them.
            if (event->type() == QEvent::MouseButtonRelease &&
                image->rect().contains(mouse->position().toPoint())) {
                if (image == coding)
                    codingClicked(i);
                else
                    directionClicked(i);
            }
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}
