#pragma once

#include <QByteArray>
#include <QString>

// Decodes a sound through Qt Multimedia's QAudioDecoder (its FFmpeg backend)
// into a 16-bit mono wave file at 22050 Hz: enough for a spoken word, and
// the format QSoundEffect plays. Runs a local event loop until the decoder
// ends. Built into the sound module only.
namespace WaveConverter {

// The longest sound a word keeps; a longer one is refused.
constexpr int MaxSeconds = 60;

// False, with nothing written, when the sound cannot be decoded, plays
// longer than MaxSeconds, or the file cannot be written.
bool convert(const QByteArray& sound, const QString& wavePath);

} // namespace WaveConverter
