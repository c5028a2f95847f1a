#include "platform/linux/sound/SoundModule.h"

#include "platform/linux/sound/SoundEffectPlayer.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT SoundPlayer* verbarium_create_sound_player()
{
    return new SoundEffectPlayer;
}
