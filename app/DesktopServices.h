#pragma once

#include "core/QtTickSource.h"
#include "core/StdRandomSource.h"
#include "gui/dialogs/FileDialogs.h"
#include "gui/mainwindow/WindowParts.h"
#include "options/FontChooser.h"
#include "platform/linux/DesktopDocumentOpener.h"
#include "platform/linux/LinuxTrayIcon.h"
#include "platform/linux/QtSoundConverter.h"
#include "platform/linux/QtSoundPlayer.h"
#include "platform/linux/QtSpeaker.h"
#include "platform/linux/XdgAutostart.h"
#include "platform/linux/XkbKeyboardLayouts.h"

#include <cstdint>
#include <optional>

// The desktop's implementations of the main window's services, built in one
// place for the program and for the benchmarks that drive the real window.
class DesktopServices
{
public:
    // `seed`: a fixed order of random words, for repeatable runs.
    explicit DesktopServices(std::optional<std::uint64_t> seed = std::nullopt);
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    // The window's services: these implementations with the settings,
    // texts and message boxes of the caller, all outliving the result.
    MainWindowServices forWindow(SettingsStore& store, Settings& settings, const Texts& texts,
                                 MessageBoxes& messages);

private:
    LinuxTrayIcon m_tray;
    QtSoundPlayer m_sound;
    QtSoundConverter m_soundConverter;
    // Loads the speech module and starts the service at the first word said.
    QtSpeaker m_speaker;
    DesktopDocumentOpener m_documents;
    XkbKeyboardLayouts m_layouts;
    XdgAutostart m_autostart;
    QtTickSource m_timer;
    StdRandomSource m_random;
    QtFileDialogs m_files;
    QtFontChooser m_fonts;
};
