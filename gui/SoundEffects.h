#pragma once

#include <QString>

class SoundPlayer;
struct SettingsRecord;

// Plays one of the program's sounds (the answer's, the popup's, a word's)
// unless the user turned sound effects off.
void playSoundEffect(SoundPlayer& player, const SettingsRecord& settings, const QString& path);
