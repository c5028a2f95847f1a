#pragma once

// The one entry point of the speech module (libverbarium-speech.so), looked
// up by name with QLibrary. The caller owns the speaker it returns.
#define VERBARIUM_SPEECH_MODULE_FACTORY "verbarium_create_speaker"

class Speaker;
using SpeechModuleFactory = Speaker* (*)();
