#include "options/OptionsValue.h"

#include "core/AppSettings.h"
#include "options/OptionsLog.h"
#include "platform/Autostart.h"

#include <algorithm>
#include <limits>
#include <optional>

Q_LOGGING_CATEGORY(lcOptions, "verbarium.options")

namespace {
using namespace OptionsLimits;

std::optional<int> wholeNumber(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// A minutes or seconds box: above the maximum, or no number, becomes the
// maximum; a negative number 0. The box shows the corrected text.
int correctIntervalPart(QString& text, int maximum)
{
    const std::optional<int> n = wholeNumber(text);
    int value = !n || *n > maximum ? maximum : *n;
    if (value < 0)
        value = 0;
    text = QString::number(value);
    return value;
}

// A wait box: text that is no number keeps the stored value; the rest is
// kept within 100..9900.
void correctWait(QString& text, qint32& setting)
{
    if (const std::optional<int> n = wholeNumber(text))
        setting = std::clamp(*n, MinWait, MaxWait);
    text = QString::number(setting);
}

// A box of a range: text that is no number keeps the stored value; the rest
// is kept within the range.
template <typename T> void correctWithin(QString& text, T& setting, int minimum, int maximum)
{
    if (const std::optional<int> n = wholeNumber(text))
        setting = T(std::clamp(*n, minimum, maximum));
    text = QString::number(setting);
}

int pairBits(bool first, bool second)
{
    return (first ? 1 : 0) + (second ? 2 : 0);
}

void applyStartup(bool wanted, StartupEntry& startup, SettingsStore& store)
{
    if (wanted == startup.present)
        return;
    if (!wanted) {
        // A missing entry or a failing removal is no error.
        if (startup.autostart.exists() && !startup.autostart.remove())
            qCWarning(lcOptions) << "log-on entry could not be removed:"
                                 << startup.autostart.entryPath();
        startup.present = false;
    } else {
        startup.present = startup.autostart.create(startup.executable);
        if (!startup.present)
            qCWarning(lcOptions) << "log-on entry could not be written:"
                                 << startup.autostart.entryPath();
    }
    store.writeNumber(QStringLiteral("Startup"), startup.present ? 1 : 0);
}
} // namespace

PopupInterval PopupInterval::fromSecTimes(qint32 secTimes)
{
    const int minutes = secTimes / 6;
    const int seconds = (secTimes % 6) * SecondsStep;
    if (minutes > MaxMinutes || secTimes < 0)
        return {0, secTimes < 0 ? 0 : seconds};
    return {minutes, seconds};
}

PopupInterval PopupInterval::afterSecondsStep(int minutes, int secondsBar)
{
    if (secondsBar >= MaxSeconds + SecondsStep)
        return minutes >= MaxMinutes ? PopupInterval{minutes, MaxSeconds}
                                     : PopupInterval{minutes + 1, 0};
    if (secondsBar < 0)
        return minutes <= 0 ? PopupInterval{minutes, 0} : PopupInterval{minutes - 1, MaxSeconds};
    return {minutes, secondsBar};
}

SettingsRecord settingsAtOpening(const SettingsRecord& settings)
{
    SettingsRecord opening = settings;
    if (opening.WordsCount > MaxWordsCount)
        opening.WordsCount = MaxWordsCount;
    return opening;
}

OptionsValue OptionsValue::fromSettings(const SettingsRecord& settings, bool startupPresent)
{
    OptionsValue v;
    v.testOriginal = (settings.TestWords & 1) != 0;
    v.testTranslation = (settings.TestWords & 2) != 0;
    v.whichWords = std::clamp<int>(settings.WhichWords, 0, 2);
    v.wordsCount = QString::number(settings.WordsCount);
    v.showOriginal = (settings.ShowPronounce & 1) != 0;
    v.showTranslation = (settings.ShowPronounce & 2) != 0;
    v.randomOrder = settings.RandomOrder != 0;
    v.setFocus = settings.SetFocus != 0;
    v.afterWordsCount = QString::number(settings.AfterWordsCount);
    v.keepHistory = settings.KeepHistory != 0;
    v.memoryOrder = settings.MemoryOrder != 0;
    v.desiredRetention = QString::number(settings.DesiredRetention);
    v.moveLearned = settings.MoveLearned != 0;
    v.learnedAfter = QString::number(settings.LearnedAfter);
    const PopupInterval interval = PopupInterval::fromSecTimes(settings.SecTimes);
    v.minutes = QString::number(interval.minutes);
    v.seconds = QString::number(interval.seconds);
    v.msecBeforeAnswer = QString::number(settings.MSecBeforeAnswer);
    v.msecBeforeNext = QString::number(settings.MSecBeforeNext);
    v.considerWordLength = settings.ConsiderWordLength != 0;
    v.hideToSysTray = settings.HideToSysTray != 0;
    v.startup = startupPresent;
    v.soundEffects = settings.SoundEffects != 0;
    v.singleClick = settings.SingleClick != 0;
    v.speakOnPopup = settings.SpeakOnPopup != 0;
    v.speakAfterCheck = settings.SpeakAfterCheck != 0;
    v.speakInSlideShow = settings.SpeakInSlideShow != 0;
    return v;
}

bool startupEntryPresent(const SettingsStore& store, const Autostart& autostart)
{
    // An entry the user deleted shows the box cleared; one made by someone
    // else while Startup is 0 does not count.
    return store.readStartup() != 0 && autostart.exists();
}

OptionsApplied applyOptions(OptionsValue& v, const SettingsRecord& current, SettingsStore& store,
                            StartupEntry& startup)
{
    OptionsApplied applied;
    SettingsRecord& s = applied.settings;
    s = current;
    const auto write = [&store, &s](SettingKey key) { store.write(key, s); };
    s.TestWords = pairBits(v.testOriginal, v.testTranslation);
    write(SettingKey::TestWords);

    const qint16 whichBefore = s.WhichWords;
    const qint16 countBefore = s.WordsCount;
    s.WhichWords = qint16(std::clamp(v.whichWords, 0, 2));
    // The spin keeps to 0..95; the next opening lowers anything larger.
    if (const std::optional<int> n = wholeNumber(v.wordsCount);
        n && *n >= 0 && *n <= std::numeric_limits<qint16>::max())
        s.WordsCount = qint16(*n);
    v.wordsCount = QString::number(s.WordsCount);
    applied.testSetChanged = s.WhichWords != whichBefore || s.WordsCount != countBefore;

    // 0 checked words switches the focus rule off; text that is no number
    // keeps the stored count.
    const std::optional<int> after = wholeNumber(v.afterWordsCount);
    if (after && *after == 0) {
        s.SetFocus = 0;
    } else {
        s.SetFocus = v.setFocus ? 1 : 0;
        if (after) {
            s.AfterWordsCount =
                qint16(*after < 0 ? NegativeAfterWordsCount : std::min(*after, MaxAfterWordsCount));
            write(SettingKey::AfterWordsCount);
        }
        v.afterWordsCount = QString::number(s.AfterWordsCount);
    }
    write(SettingKey::SetFocus);

    s.ShowPronounce = pairBits(v.showOriginal, v.showTranslation);
    write(SettingKey::ShowPronounce);
    s.RandomOrder = v.randomOrder ? 1 : 0;
    write(SettingKey::RandomOrder);
    s.ConsiderWordLength = v.considerWordLength ? 1 : 0;
    write(SettingKey::ConsiderWordLength);
    applyStartup(v.startup, startup, store);
    v.startup = startup.present;
    s.SoundEffects = v.soundEffects ? 1 : 0;
    write(SettingKey::SoundEffects);
    s.SingleClick = v.singleClick ? 1 : 0;
    write(SettingKey::SingleClick);
    s.HideToSysTray = v.hideToSysTray ? 1 : 0;
    write(SettingKey::HideToSysTray);
    s.SpeakOnPopup = v.speakOnPopup ? 1 : 0;
    write(SettingKey::SpeakOnPopup);
    s.SpeakAfterCheck = v.speakAfterCheck ? 1 : 0;
    write(SettingKey::SpeakAfterCheck);
    s.SpeakInSlideShow = v.speakInSlideShow ? 1 : 0;
    write(SettingKey::SpeakInSlideShow);
    correctWait(v.msecBeforeAnswer, s.MSecBeforeAnswer);
    write(SettingKey::MSecBeforeAnswer);
    correctWait(v.msecBeforeNext, s.MSecBeforeNext);
    write(SettingKey::MSecBeforeNext);

    s.KeepHistory = v.keepHistory ? 1 : 0;
    write(SettingKey::KeepHistory);
    s.MemoryOrder = v.memoryOrder ? 1 : 0;
    write(SettingKey::MemoryOrder);
    correctWithin(v.desiredRetention, s.DesiredRetention, MinRetention, MaxRetention);
    write(SettingKey::DesiredRetention);
    s.MoveLearned = v.moveLearned ? 1 : 0;
    write(SettingKey::MoveLearned);
    correctWithin(v.learnedAfter, s.LearnedAfter, 1, MaxLearnedAfter);
    write(SettingKey::LearnedAfter);

    const int minutes = correctIntervalPart(v.minutes, MaxMinutes);
    const int seconds = correctIntervalPart(v.seconds, MaxSeconds);
    const int secTimes = minutes * 6 + seconds / SecondsStep;
    if (secTimes != 0) {
        s.SecTimes = secTimes;
        write(SettingKey::SecTimes);
    } else {
        applied.intervalZero = true;
    }
    store.sync();
    return applied;
}
