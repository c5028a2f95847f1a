#include "platform/linux/sound/SoundEffectPlayer.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

SoundEffectPlayer::SoundEffectPlayer() = default;

SoundEffectPlayer::~SoundEffectPlayer() = default;

void SoundEffectPlayer::play(const QString& path)
{
    if (m_effect)
        m_effect->stop();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    // Created on first use so that a program that never plays a sound never
    // connects to the sound server.
    if (!m_effect)
        m_effect = std::make_unique<QSoundEffect>();
    const QUrl source = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    if (m_effect->source() != source)
        m_effect->setSource(source);
    m_effect->play();
}
