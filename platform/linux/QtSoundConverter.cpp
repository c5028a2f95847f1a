#include "platform/linux/QtSoundConverter.h"

#include "platform/linux/QtSoundPlayer.h"
#include "platform/linux/sound/SoundModule.h"

#include <QLibrary>
#include <QtDebug>

QtSoundConverter::QtSoundConverter() : QtSoundConverter(QtSoundPlayer::defaultModulePath()) {}

QtSoundConverter::QtSoundConverter(const QString& modulePath) : m_modulePath(modulePath) {}

bool QtSoundConverter::convertToWave(const QByteArray& sound, const QString& wavePath)
{
    if (!m_loadTried) {
        m_loadTried = true;
        // Never unloaded, as for the player: Qt Multimedia keeps threads.
        QLibrary module(m_modulePath);
        module.setLoadHints(QLibrary::PreventUnloadHint);
        if (module.load())
            m_convert = reinterpret_cast<SoundModuleConverter>(
                module.resolve(VERBARIUM_SOUND_MODULE_CONVERTER));
        if (!m_convert)
            qWarning("Verbarium: sounds cannot be converted: %s", qPrintable(module.errorString()));
    }
    return m_convert && m_convert(sound, wavePath);
}
