#pragma once

#include "platform/SoundPlayer.h"

#include <QStringList>

// Records the path of every sound asked for, in order.
class FakeSoundPlayer : public SoundPlayer
{
public:
    void play(const QString& path) override { played.append(path); }

    QStringList played;
};
