#pragma once

#include <QByteArray>
#include <QString>

// Turns a sound in another format (MP3, Ogg, FLAC, WAV, ...) into a 16-bit
// PCM wave file, the format the word sounds are played in.
class SoundConverter
{
public:
    virtual ~SoundConverter() = default;
    // Writes `wavePath`; false, with nothing written, when the sound cannot
    // be decoded or plays longer than a word's sound may.
    virtual bool convertToWave(const QByteArray& sound, const QString& wavePath) = 0;
};
