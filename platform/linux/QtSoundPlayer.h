#pragma once

#include "platform/SoundPlayer.h"

#include <QString>

#include <functional>
#include <memory>

// Plays wave files through Qt Multimedia's QSoundEffect, which lives in the
// sound module (libverbarium-sound.so) loaded on the first sound: linking
// Qt Multimedia into the program would load some twenty audio libraries at
// every start. Without the module the program stays silent.
class QtSoundPlayer : public SoundPlayer
{
public:
    using Bell = std::function<void()>;

    // The module in <executable folder>/../<libdir>/verbarium, as installed
    // and as in the build tree; the bell is the desktop's (QApplication::beep).
    QtSoundPlayer();
    explicit QtSoundPlayer(const QString& modulePath, Bell bell = defaultBell());
    ~QtSoundPlayer() override;

    // A path that is no readable file (missing, empty, a folder, without
    // read permission) stops the sound playing and rings the bell instead,
    // so that the user still hears that a sound was due (a word's missing
    // recording among them). It never loads the module.
    void play(const QString& path) override;

    // Whether the module has been loaded and gave a player.
    bool isModuleLoaded() const { return m_player != nullptr; }

    static QString defaultModulePath();
    static Bell defaultBell();

private:
    SoundPlayer* player(); // loads the module once; null without it

    QString m_modulePath;
    Bell m_bell;
    bool m_loadTried = false;
    std::unique_ptr<SoundPlayer> m_player;
};
