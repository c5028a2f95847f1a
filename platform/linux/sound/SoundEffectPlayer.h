#pragma once

#include "platform/SoundPlayer.h"

#include <memory>

class QSoundEffect;

// Plays wave files through one shared QSoundEffect. Fire and forget: without
// an audio device QSoundEffect reports "playing" forever, so nothing here ever
// waits for a sound to end. Built into the sound module only, so that Qt
// Multimedia and the audio libraries behind it load on the first sound.
class SoundEffectPlayer : public SoundPlayer
{
public:
    SoundEffectPlayer();
    ~SoundEffectPlayer() override;

    // A missing or empty path stops the sound playing and stays silent.
    void play(const QString& path) override;

private:
    std::unique_ptr<QSoundEffect> m_effect;
};
