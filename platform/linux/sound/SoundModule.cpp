#include "platform/linux/sound/SoundModule.h"

#include "platform/linux/sound/SoundEffectPlayer.h"
#include "platform/linux/sound/WaveConverter.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT SoundPlayer* verbarium_create_sound_player()
{
    return new SoundEffectPlayer;
}

extern "C" Q_DECL_EXPORT bool verbarium_convert_to_wave(const QByteArray& sound,
                                                        const QString& wavePath)
{
    return WaveConverter::convert(sound, wavePath);
}
