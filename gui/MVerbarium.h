#pragma once

#include "core/AppSettings.h"

class FMain;

// Program-wide state shared by the windows.
namespace MVerbarium {

inline SettingsRecord AppSettings;
// Testing enabled (1) or disabled (0).
inline qint32 glTestStatus = 1;
// Start-up failed: Main unloads the window and ends.
inline bool gfLoadFailed = false;
inline bool gfWinNT = true;
// Language base of the captions the main window shows now.
inline qint32 glPrevLanguage = 1000;
// A choice was confirmed in a drop-down list since it opened.
inline bool gfListPicked = false;
// Transcription column open.
inline quint8 gbPronounceShown = 0;
// The main window, reached by the dialogs.
inline FMain* gFMain = nullptr;

// The text `relativeId` in the current interface language.
QString Text(int relativeId);

} // namespace MVerbarium
