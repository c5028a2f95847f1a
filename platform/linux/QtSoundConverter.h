#pragma once

#include "core/SoundConverter.h"

#include <QString>

// Converts sounds through the sound module (libverbarium-sound.so, Qt
// Multimedia's decoder), loaded on the first sound to convert, as the player
// loads it on the first sound to play. Without the module nothing converts.
class QtSoundConverter : public SoundConverter
{
public:
    // The module where the player finds it.
    QtSoundConverter();
    explicit QtSoundConverter(const QString& modulePath);

    bool convertToWave(const QByteArray& sound, const QString& wavePath) override;

private:
    using Converter = bool (*)(const QByteArray&, const QString&);

    QString m_modulePath;
    bool m_loadTried = false;
    Converter m_convert = nullptr;
};
