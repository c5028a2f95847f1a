#include "platform/linux/QtSoundPlayer.h"

#include "platform/linux/sound/SoundModule.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QtDebug>

QtSoundPlayer::QtSoundPlayer() : QtSoundPlayer(defaultModulePath()) {}

QtSoundPlayer::QtSoundPlayer(const QString& modulePath, Bell bell)
    : m_modulePath(modulePath), m_bell(std::move(bell))
{
}

QtSoundPlayer::~QtSoundPlayer() = default;

QString QtSoundPlayer::defaultModulePath()
{
    return QCoreApplication::applicationDirPath() +
           QStringLiteral("/" VERBARIUM_SOUND_MODULE_DIR "/libverbarium-sound.so");
}

QtSoundPlayer::Bell QtSoundPlayer::defaultBell()
{
    return [] { QApplication::beep(); };
}

void QtSoundPlayer::play(const QString& path)
{
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile() || !file.isReadable()) {
        // Nothing can be playing before the module is loaded, so stopping
        // the sound does not need it.
        if (m_player)
            m_player->play(QString());
        if (m_bell)
            m_bell();
        return;
    }
    if (SoundPlayer* loaded = player())
        loaded->play(path);
}

SoundPlayer* QtSoundPlayer::player()
{
    if (m_player || m_loadTried)
        return m_player.get();
    m_loadTried = true;
    // Never unloaded: the player's code and Qt Multimedia's threads stay in use.
    QLibrary module(m_modulePath);
    module.setLoadHints(QLibrary::PreventUnloadHint);
    if (!module.load()) {
        qWarning("Verbarium: no sound: %s", qPrintable(module.errorString()));
        return nullptr;
    }
    const auto create =
        reinterpret_cast<SoundModuleFactory>(module.resolve(VERBARIUM_SOUND_MODULE_FACTORY));
    if (!create) {
        qWarning("Verbarium: no sound: %s has no " VERBARIUM_SOUND_MODULE_FACTORY,
                 qPrintable(m_modulePath));
        return nullptr;
    }
    m_player.reset(create());
    return m_player.get();
}
