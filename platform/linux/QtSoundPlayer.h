#pragma once

#include "platform/SoundPlayer.h"

#include <memory>

class QSoundEffect;

// Plays wave files through one shared QSoundEffect. Fire and forget: without
// an audio device QSoundEffect reports "playing" forever, so nothing here ever
// waits for a sound to end.
class QtSoundPlayer : public SoundPlayer
{
public:
    QtSoundPlayer();
    ~QtSoundPlayer() override;

    // A missing or empty path stops the sound playing and stays silent.
    void play(const QString& path) override;

private:
    std::unique_ptr<QSoundEffect> m_effect;
};
