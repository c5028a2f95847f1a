#pragma once

#include <QString>
#include <QtGlobal>

#include <span>
#include <variant>

struct SettingsRecord;

// The settings keys held in the record: one row each, naming the key in the
// file, its field in SettingsRecord (whose initializer is the default) and
// the rule that keeps a read value usable. Reading at start-up, the change
// signal of `Settings`, the options dialog and applyOptions all go by this
// table.
//
// Adding a key:
// 1. a field named as the key, with its default, in SettingsRecord
//    (core/AppSettings.h);
// 2. an entry in SettingKey below (before Count);
// 3. a row in settingRows() (core/SettingKeys.cpp) with the key's rule; a
//    new key starts off (0) unless it is a range.
// The key is then read at start-up within its rule, and `Settings::changed`
// reports it. It is written where the code that changes it asks the store
// (SettingsStore::write), as the options dialog does on OK.
enum class SettingKey
{
    MSecBeforeAnswer,
    MSecBeforeNext,
    ConsiderWordLength,
    SecTimes,
    TestWords,
    WhichWords,
    WordsCount,
    ShowPronounce,
    RandomOrder,
    SetFocus,
    AfterWordsCount,
    HideToSysTray,
    SoundEffects,
    SingleClick,
    TableName,
    ToTableName,
    Language,
    OnTop,
    KeepHistory,
    MemoryOrder,
    DesiredRetention,
    MoveLearned,
    LearnedAfter,
    SpeakOnPopup,
    SpeakAfterCheck,
    SpeakInSlideShow,
    Count // not a key: the number of keys
};

// The ranges the options dialog offers and the reading keeps to.
namespace SettingRanges {
constexpr int MinWait = 100; // MSecBeforeAnswer, MSecBeforeNext
constexpr int MaxWait = 9900;
constexpr int MaxWordsCount = 95;      // WordsCount 0..95
constexpr int MaxAfterWordsCount = 95; // AfterWordsCount 1..95
constexpr int MaxSecTimes = 365;       // SecTimes 1..365 (10-second units: 60 min 50 s)
constexpr int MinRetention = 70;       // DesiredRetention 70..99 %
constexpr int MaxRetention = 99;
constexpr int MaxLearnedAfter = 99; // LearnedAfter 1..99
} // namespace SettingRanges

// How a value read from the file is kept usable.
enum class SettingRule
{
    Flag,     // 0 or 1; anything else reads as the default
    OneOf,    // one of minimum..maximum; anything else reads as the default
    Count,    // minimum..maximum; above reads as the maximum, below as the default
    Clamped,  // kept within minimum..maximum
    Text,     // an empty text, or one holding a NUL character, reads as the default
    Language, // a language base of the text table (0, 1000, 2000); the default is
              // the system's language
};

struct SettingRow
{
    using Field = std::variant<qint32 SettingsRecord::*, qint16 SettingsRecord::*,
                               quint8 SettingsRecord::*, QString SettingsRecord::*>;

    SettingKey key;
    const char* name; // the key in the file
    Field field;
    SettingRule rule;
    int minimum = 0;
    int maximum = 1;
};

namespace SettingKeys {
// Every row, in the order of SettingKey.
std::span<const SettingRow> rows();
const SettingRow& row(SettingKey key);
QString name(SettingKey key);
// Whether the key holds the same value in both records.
bool sameValue(const SettingsRecord& a, const SettingsRecord& b, SettingKey key);
// The value as the file holds it: a decimal number or the text.
QString fileText(const SettingsRecord& settings, SettingKey key);
} // namespace SettingKeys
