#pragma once

#include <QList>
#include <QString>

// The keyboard layouts (XKB groups on X11) the user can switch between.
class KeyboardLayouts
{
public:
    struct Layout
    {
        QString symbol;      // "us", "ru", "de", "us(dvorak)": layout and variant
        QString description; // "English (US)"
        QString language;    // two-letter language code, upper case: "EN"
    };

    virtual ~KeyboardLayouts() = default;
    virtual QList<Layout> layouts() const = 0;
    // Index of the active layout, -1 when unknown.
    virtual int current() const = 0;
    // Out-of-range indexes are ignored.
    virtual void activate(int index) = 0;
};
