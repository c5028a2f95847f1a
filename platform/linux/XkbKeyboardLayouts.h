#pragma once

#include "platform/KeyboardLayouts.h"

struct _XDisplay;

// The XKB groups of the core keyboard (at most four), read once when built.
// Without an X11 display (offscreen, native Wayland) the list holds the
// current input language alone and activation does nothing.
class XkbKeyboardLayouts : public KeyboardLayouts
{
public:
    // Uses the application's X11 display, if it runs on one.
    XkbKeyboardLayouts();

    QList<Layout> layouts() const override;
    int current() const override;
    void activate(int index) override;

private:
    void readGroups();
    void readInputLanguage();

    _XDisplay* m_display = nullptr;
    QList<Layout> m_layouts;
};
