#pragma once

#include <QString>

// Plays a wave file asynchronously; a new sound cuts the one playing. A path
// that is no readable file rings the desktop's bell instead. Without an
// audio device it stays silent and never blocks.
class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;
    virtual void play(const QString& path) = 0;
};
