#pragma once

#include "core/AppSettings.h"
#include "core/SettingKeys.h"

#include <QString>
#include <QtGlobal>

class Autostart;

// The ranges are the key table's; the steps are the dialog's.
namespace OptionsLimits {
constexpr int MaxWordsCount = SettingRanges::MaxWordsCount;
constexpr int WordsCountStep = 5;
constexpr int MaxAfterWordsCount = SettingRanges::MaxAfterWordsCount;
constexpr int NegativeAfterWordsCount = 5;
constexpr int MaxMinutes = 60;
constexpr int MaxSeconds = 50;
constexpr int SecondsStep = 10;
constexpr int MinWait = SettingRanges::MinWait;
constexpr int MaxWait = SettingRanges::MaxWait;
constexpr int WaitStep = 100;
constexpr int MinRetention = SettingRanges::MinRetention;
constexpr int MaxRetention = SettingRanges::MaxRetention;
constexpr int MaxLearnedAfter = SettingRanges::MaxLearnedAfter;
// SecTimes counts 10-second units: 60 min 50 s.
constexpr int MaxSecTimes = MaxMinutes * 6 + MaxSeconds / SecondsStep;
static_assert(MaxSecTimes == SettingRanges::MaxSecTimes);
} // namespace OptionsLimits

// The popup interval as the Timer page shows it: whole minutes and seconds
// in steps of 10.
struct PopupInterval
{
    int minutes = 0;
    int seconds = 0;

    bool operator==(const PopupInterval&) const = default;

    // SecTimes (10-second units) split; an interval the minutes cannot show
    // (above 60 min 50 s) shows 0 minutes and its seconds part.
    static PopupInterval fromSecTimes(qint32 secTimes);
    // The seconds scroll bar (-10..60) has reached `secondsBar`: 60 carries
    // into the next minute and -10 borrows from it; at 60 min 50 s and at
    // 0 min 0 s the value stays.
    static PopupInterval afterSecondsStep(int minutes, int secondsBar);
};

// What the pages of the options dialog edit, as their controls hold it: the
// numbers are the typed text, corrected only when OK applies them.
struct OptionsValue
{
    // Test page.
    bool testOriginal = true; // TestWords bit 1
    bool testTranslation = true;
    int whichWords = 2;
    QString wordsCount;
    bool showOriginal = true; // ShowPronounce bit 1
    bool showTranslation = false;
    bool randomOrder = true;
    bool setFocus = true;
    QString afterWordsCount;
    // The learning memory, on the Test page.
    bool keepHistory = false;
    bool memoryOrder = false;
    QString desiredRetention;
    bool moveLearned = false;
    QString learnedAfter;
    // Timer page.
    QString minutes;
    QString seconds;
    QString msecBeforeAnswer;
    QString msecBeforeNext;
    bool considerWordLength = true;
    // General page.
    bool hideToSysTray = true;
    bool startup = false;
    bool soundEffects = true;
    bool singleClick = true;
    // Words said through the speech service.
    bool speakOnPopup = false;
    bool speakAfterCheck = false;
    bool speakInSlideShow = false;

    // The value the dialog opens with, from settingsAtOpening().
    // `startupPresent` is whether the log-on entry counts as there (Startup
    // set and the entry found).
    static OptionsValue fromSettings(const SettingsRecord& settings, bool startupPresent);
};

// The settings as the dialog opens on them: a WordsCount above 95 lowered
// to 95, which stays even when the dialog is cancelled.
SettingsRecord settingsAtOpening(const SettingsRecord& settings);

// What pressing OK left to the caller.
struct OptionsApplied
{
    // The interval came to 0 min 0 s: SecTimes was kept, and the user is to
    // be asked whether testing is switched off. Everything else is stored.
    bool intervalZero = false;
    // WhichWords or WordsCount changed: the test set is to be rebuilt.
    bool testSetChanged = false;
    // The settings after OK, for the caller to put in force.
    SettingsRecord settings;
};

// The log-on entry as the dialog sees it: `present` is the state the box
// was shown with, updated by every apply that changed the entry.
struct StartupEntry
{
    Autostart& autostart;
    QString executable;
    bool present = false;
};

// Presses OK on `value` over the settings in force: corrects its numbers in
// place (the boxes then show what was kept), returns the new settings,
// writes them into the store in the order the settings file expects, and
// creates or removes the log-on entry when the box changed. WhichWords and
// WordsCount are not stored here; the program stores them when it exits. A
// failing entry is logged and stored as Startup 0, never reported.
OptionsApplied applyOptions(OptionsValue& value, const SettingsRecord& settings,
                            SettingsStore& store, StartupEntry& startup);

// Whether the log-on entry counts as present when the dialog opens.
bool startupEntryPresent(const SettingsStore& store, const Autostart& autostart);
