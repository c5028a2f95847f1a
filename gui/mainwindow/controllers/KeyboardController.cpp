/*
 * Gives each of the three word fields its own keyboard layout from the list read at construction,
 * kept as an index into that list, where -1 leaves the desktop's layout. The menu built here is
 * opened by releasing the left button over a field's keyboard image and sets that index. Focus on
 * a field, its twin or the search box hands the index to LayoutSwitcher through activateFor. The
 * window's activation, deactivation and hiding go to the switcher as windowEntered and windowLeft.
 */
#include "gui/mainwindow/controllers/KeyboardController.h"

#include "core/FieldAppearance.h"
#include "gui/GuiLog.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/WindowParts.h"
#include "gui/mainwindow/views/EditingPanel.h"
#include "gui/mainwindow/views/WordArea.h"
#include "resources/Resources.h"

#include <QAction>
#include <QCursor>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>

namespace {
// "En", a tab and the description: the language on the left, the
// description in the shortcut column.
QString caption(const KeyboardLayouts::Layout& layout)
{
    // "EN" becomes "En". A layout without a description shows its symbol in the shortcut column.
    QString language = layout.language.toLower();
    if (!language.isEmpty())
        language[0] = language[0].toUpper();
    return language + QLatin1Char('\t') +
           (layout.description.isEmpty() ? layout.symbol : layout.description);
}
} // namespace

KeyboardController::KeyboardController(WindowParts& parts)
    : QObject(&parts.window), m_parts(parts), m_menu(new QMenu(&parts.window)),
      m_switcher(parts.services.layouts)
{
    // The list is read once: layouts added while the program runs show at
    // its next start.
    m_layouts = parts.services.layouts.layouts().mid(0, MaxLayouts);
    m_menu->setObjectName(QStringLiteral("mnuPopupKbLayout"));
    for (int k = 0; k < m_layouts.size(); ++k) {
        // Each action keeps its position k, which is also its index in m_layouts, so choose stores
        // it directly.
        QAction* action = m_menu->addAction(caption(m_layouts[k]), this, [this, k] { choose(k); });
        action->setObjectName(QStringLiteral("mnuKbLayout_%1").arg(k));
        action->setCheckable(true);
        m_actions.append(action);
    }
    // A field may leave the desktop's layout alone.
    m_menu->addSeparator();
    // The desktop entry stores -1.
    m_desktopAction = m_menu->addAction(QString(), this, [this] { choose(-1); });
    m_desktopAction->setObjectName(QStringLiteral("mnuKbLayoutDesktop"));
    m_desktopAction->setCheckable(true);
    // The layout the window got is given back when it is left.
    parts.window.installEventFilter(this);
    // Images are watched for clicks, fields and twins for focus.
    WordArea& words = *parts.words;
    for (int i = 0; i < 3; ++i) {
        words.keyboardImage(i)->installEventFilter(this);
        words.field(i)->installEventFilter(this);
        words.twin(i)->installEventFilter(this);
    }
    updateCaptions();
    parts.panel->findBox()->installEventFilter(this);
}

void KeyboardController::updateCaptions()
{
    m_desktopAction->setText(m_parts.text(TextId::DesktopLayout));
    for (int i = 0; i < 3; ++i)
        showLayoutTip(i);
}

QStringList KeyboardController::layoutSymbols() const
{
    QStringList symbols;
    for (const KeyboardLayouts::Layout& layout : m_layouts)
        symbols << layout.symbol;
    return symbols;
}

QString KeyboardController::fieldLayout(int field) const
{
    // -1 gives an empty symbol. Any other index came from the menu or from indexOf, so it lies
    // within m_layouts.
    const int index = m_fieldLayout[field];
    return index < 0 ? QString() : m_layouts[index].symbol;
}

QString KeyboardController::fieldLayoutLanguage(int field) const
{
    const int index = m_fieldLayout[field];
    return index < 0 ? QString() : m_layouts[index].language;
}

void KeyboardController::setFieldLayout(int field, const QString& symbol)
{
    const QStringList symbols = layoutSymbols();
    // indexOf gives -1 when the chosen symbol is not in the list, which leaves the field on the
    // desktop's layout.
    m_fieldLayout[field] = int(symbols.indexOf(AppearanceFile::installedLayout(symbol, symbols)));
    showLayoutTip(field);
}

bool KeyboardController::eventFilter(QObject* watched, QEvent* event)
{
    // Window events are only passed on, never consumed.
    if (watched == &m_parts.window) {
        switch (event->type()) {
        case QEvent::WindowActivate:
            m_switcher.windowEntered();
            break;
        case QEvent::WindowDeactivate:
        case QEvent::Hide:
            m_switcher.windowLeft();
            break;
        default:
            break;
        }
        return false;
    }
    WordArea& words = *m_parts.words;
    if (event->type() == QEvent::FocusIn) {
        // Closing a menu hands the focus back without the field being entered.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason)
            return false;
        // A field and its twin share index i, so both type with one layout.
        for (int i = 0; i < 3; ++i)
            if (watched == words.field(i) || watched == words.twin(i))
                activateFor(i);
        // The search box looks for originals: it types with their layout.
        if (watched == m_parts.panel->findBox())
            activateFor(0);
        return false;
    }
    // A press shows the pressed picture. A release shows the normal picture and opens the menu
    // only when the pointer is still over the image. Both are consumed, while other buttons pass
    // through.
    const bool press = event->type() == QEvent::MouseButtonPress;
    if (!press && event->type() != QEvent::MouseButtonRelease)
        return false;
    if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return false;
    for (int i = 0; i < 3; ++i) {
        QLabel* image = words.keyboardImage(i);
        if (watched != image)
            continue;
        image->setPixmap(Resources::keyboardLayoutPicture(press));
        if (!press &&
            image->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
            showMenu(i);
        return true;
    }
    return false;
}

void KeyboardController::showMenu(int field)
{
    // With no layouts listed no menu opens, so the desktop entry is not offered either.
    if (m_actions.isEmpty())
        return;
    m_menuField = field;
    // A check mark on the field's layout alone.
    for (int k = 0; k < m_actions.size(); ++k)
        m_actions[k]->setChecked(k == m_fieldLayout[field]);
    m_desktopAction->setChecked(m_fieldLayout[field] < 0);
    // exec blocks until an entry is taken or the menu closes. The taken action's choose uses
    // m_menuField set above.
    m_menu->exec(QCursor::pos());
}

void KeyboardController::choose(int index)
{
    // Not activated here: the field's next focus does it.
    m_fieldLayout[m_menuField] = index;
    showLayoutTip(m_menuField);
}

void KeyboardController::showLayoutTip(int field)
{
    const int index = m_fieldLayout[field];
    // A field without a layout names the desktop's layout in its tool tip.
    if (index < 0) {
        m_parts.words->keyboardImage(field)->setToolTip(m_parts.text(TextId::DesktopLayout));
        return;
    }
    const KeyboardLayouts::Layout& layout = m_layouts[index];
    m_parts.words->keyboardImage(field)->setToolTip(
        layout.description.isEmpty() ? layout.symbol : layout.description);
}

void KeyboardController::activateFor(int field)
{
    const int index = m_fieldLayout[field];
    // The switcher is told even for -1. Only a real layout goes on to the comparison with the
    // desktop's current one.
    m_switcher.fieldEntered(index);
    if (index < 0)
        return;
    const KeyboardLayouts& keyboard = m_parts.services.layouts;
    // A desktop that manages the layouts itself may keep its own: the field
    // keeps its choice all the same.
    const int active = keyboard.current();
    // The flag is never cleared, so the desktop keeping its layout is logged once per run at most.
    if (active >= 0 && active != index && !m_refusalLogged) {
        m_refusalLogged = true;
        qCInfo(lcWindow) << "the desktop kept its keyboard layout" << active << "instead of"
                         << m_layouts[index].symbol;
    }
}
