#pragma once

#include "platform/KeyboardLayouts.h"

struct _XDisplay;

// The XKB groups of the core keyboard (at most four), read once at the first
// question: a program resting in the tray never asks, and its start does not
// wait for the server's answers. Without an X11 display (offscreen, native
// Wayland) the list holds the current input language alone and activation
// does nothing.
class XkbKeyboardLayouts : public KeyboardLayouts
{
public:
    // Uses the application's X11 display, if it runs on one.
    XkbKeyboardLayouts();

    QList<Layout> layouts() const override;
    int current() const override;
    void activate(int index) override;

private:
    void read() const;
    void readGroups() const;
    void readInputLanguage() const;

    mutable _XDisplay* m_display = nullptr;
    mutable QList<Layout> m_layouts;
    mutable bool m_read = false;
};
