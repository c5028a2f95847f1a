#pragma once

#include "platform/SoundPlayer.h"

#include <QString>

#include <memory>

// Plays wave files through Qt Multimedia's QSoundEffect, which lives in the
// sound module (libverbarium-sound.so) loaded on the first sound: linking
// Qt Multimedia into the program would load some twenty audio libraries at
// every start. Without the module the program stays silent.
class QtSoundPlayer : public SoundPlayer
{
public:
    // The module in <executable folder>/../<libdir>/verbarium, as installed
    // and as in the build tree.
    QtSoundPlayer();
    explicit QtSoundPlayer(const QString& modulePath);
    ~QtSoundPlayer() override;

    // A missing or empty path stops the sound playing and stays silent; it
    // never loads the module.
    void play(const QString& path) override;

    // Whether the module has been loaded and gave a player.
    bool isModuleLoaded() const { return m_player != nullptr; }

    static QString defaultModulePath();

private:
    SoundPlayer* player(); // loads the module once; null without it

    QString m_modulePath;
    bool m_loadTried = false;
    std::unique_ptr<SoundPlayer> m_player;
};
