#pragma once

#include "core/SoundConverter.h"

#include <QFile>

// "Converts" by writing a wave header before the sound's bytes; a sound that
// contains "bad" cannot be converted. Counts the calls.
class FakeSoundConverter : public SoundConverter
{
public:
    bool convertToWave(const QByteArray& sound, const QString& wavePath) override
    {
        ++calls;
        if (sound.contains("bad"))
            return false;
        QFile out(wavePath);
        return out.open(QIODevice::WriteOnly) && out.write("RIFF" + sound) == sound.size() + 4;
    }

    int calls = 0;
};
