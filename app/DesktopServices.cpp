/*
 * Owns one of each desktop service and lends them to a window by reference; a given seed fixes the
 * random source, otherwise the source is default-built, and the timer's interval is set to 500.
 */
#include "app/DesktopServices.h"

DesktopServices::DesktopServices(std::optional<std::uint64_t> seed)
    : m_random(seed ? StdRandomSource(*seed) : StdRandomSource())
{
    m_timer.setInterval(500);
}

MainWindowServices DesktopServices::forWindow(SettingsStore& store, Settings& settings,
                                              const Texts& texts, MessageBoxes& messages)
{
    MainWindowServices services{store,       settings,  texts,       messages, m_tray,   m_sound,
                                m_documents, m_layouts, m_autostart, m_timer,  m_random, &m_files};
    // The optional services are filled in as pointers after the aggregate, all into members of
    // this object.
    services.fonts = &m_fonts;
    services.soundConverter = &m_soundConverter;
    services.speaker = &m_speaker;
    return services;
}
