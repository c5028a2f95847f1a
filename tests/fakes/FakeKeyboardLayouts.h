#pragma once

#include "platform/KeyboardLayouts.h"

// A configurable layout list that records every activation asked for,
// including out-of-range ones (which, as on X11, change nothing). With
// `refuses` it behaves as a desktop that manages the layouts itself and
// keeps its own.
class FakeKeyboardLayouts : public KeyboardLayouts
{
public:
    FakeKeyboardLayouts() = default;
    explicit FakeKeyboardLayouts(QList<Layout> layouts) : list(std::move(layouts)) {}

    QList<Layout> layouts() const override { return list; }
    int current() const override { return active; }
    void activate(int index) override
    {
        activations.append(index);
        if (!refuses && index >= 0 && index < list.size())
            active = index;
    }

    QList<Layout> list = {
        {QStringLiteral("us"), QStringLiteral("English (US)"), QStringLiteral("EN")}};
    int active = 0;
    QList<int> activations;
    bool refuses = false;
};
