#include "gui/SoundEffects.h"

#include "core/AppSettings.h"
#include "platform/SoundPlayer.h"

void playSoundEffect(SoundPlayer& player, const SettingsRecord& settings, const QString& path)
{
    if (settings.SoundEffects != 0)
        player.play(path);
}
