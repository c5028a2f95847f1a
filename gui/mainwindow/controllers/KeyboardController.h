#pragma once

#include "gui/models/LayoutSwitcher.h"
#include "platform/KeyboardLayouts.h"

#include <QObject>

class QAction;
class QMenu;
struct WindowParts;

// The keyboard layout of each word field: the layout menu `mnuPopupKbLayout`
// (one `mnuKbLayout_<k>` per installed layout, at most ten, and
// `mnuKbLayoutDesktop` for none) opened by the field's keyboard image, the
// image's tool tip naming the field's layout, and the activation of that
// layout whenever the field, its twin or (for the original) the search box
// receives the focus; the layout the window got is given back when the
// window loses the focus or hides.
class KeyboardController : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxLayouts = 10;

    explicit KeyboardController(WindowParts& parts);

    // The symbols of the listed layouts, in menu order.
    QStringList layoutSymbols() const;
    // The symbol of field 0..2's layout; empty when it has none.
    QString fieldLayout(int field) const;
    // The language of that layout ("EN"); empty when it has none.
    QString fieldLayoutLanguage(int field) const;
    // Gives the field the listed layout `symbol`, the first one when it is
    // not listed, or none for an empty symbol. The layout becomes active at
    // the field's next focus.
    void setFieldLayout(int field, const QString& symbol);
    // The captions of the interface language.
    void updateCaptions();
    QMenu* menu() const { return m_menu; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMenu(int field);
    void choose(int index);
    void showLayoutTip(int field);
    void activateFor(int field);

    WindowParts& m_parts;
    QList<KeyboardLayouts::Layout> m_layouts;
    QMenu* m_menu;
    QList<QAction*> m_actions;
    QAction* m_desktopAction = nullptr;
    LayoutSwitcher m_switcher;
    // Index of each field's layout; -1: none, the desktop's stays.
    int m_fieldLayout[3] = {-1, -1, -1};
    int m_menuField = 0;
    bool m_refusalLogged = false;
};
