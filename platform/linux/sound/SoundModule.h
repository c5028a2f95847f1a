#pragma once

// The entry points of the sound module (libverbarium-sound.so), looked up
// by name with QLibrary. The caller owns the player the factory returns.
#define VERBARIUM_SOUND_MODULE_FACTORY "verbarium_create_sound_player"
#define VERBARIUM_SOUND_MODULE_CONVERTER "verbarium_convert_to_wave"

class QByteArray;
class QString;
class SoundPlayer;
using SoundModuleFactory = SoundPlayer* (*)();
using SoundModuleConverter = bool (*)(const QByteArray& sound, const QString& wavePath);
