#pragma once

class KeyboardLayouts;

// The keyboard layout the window types with, given back when it is left.
// X11 switches the layout for the whole desktop, so the layout that was
// active when the window got the focus is remembered and activated again
// when the window loses the focus or hides, as desktops that switch layouts
// per window do. A field without a layout of its own types with that one.
class LayoutSwitcher
{
public:
    explicit LayoutSwitcher(KeyboardLayouts& layouts) : m_layouts(layouts) {}

    // The window got the focus: the layout active now is the user's.
    void windowEntered();
    // A field with the layout `index` got the focus; -1: the field has none
    // and types with the user's layout.
    void fieldEntered(int index);
    // The window lost the focus or hid: the user's layout comes back.
    void windowLeft();

private:
    void giveBack();

    KeyboardLayouts& m_layouts;
    int m_users = -1; // the user's layout; -1 outside the window
    bool m_switched = false;
};
