#pragma once

// The one entry point of the sound module (libverbarium-sound.so), looked up
// by name with QLibrary. The caller owns the player it returns.
#define VERBARIUM_SOUND_MODULE_FACTORY "verbarium_create_sound_player"

class SoundPlayer;
using SoundModuleFactory = SoundPlayer* (*)();
