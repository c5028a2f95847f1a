#include "core/SettingKeys.h"

#include "core/AppSettings.h"

#include <array>

namespace {
using R = SettingsRecord;
using K = SettingKey;
using Rule = SettingRule;
using namespace SettingRanges;

constexpr std::array<SettingRow, std::size_t(SettingKey::Count)> kRows = {{
    {K::MSecBeforeAnswer, "MSecBeforeAnswer", &R::MSecBeforeAnswer, Rule::Clamped, MinWait,
     MaxWait},
    {K::MSecBeforeNext, "MSecBeforeNext", &R::MSecBeforeNext, Rule::Clamped, MinWait, MaxWait},
    {K::ConsiderWordLength, "ConsiderWordLength", &R::ConsiderWordLength, Rule::Flag},
    {K::SecTimes, "SecTimes", &R::SecTimes, Rule::Count, 1, MaxSecTimes},
    {K::TestWords, "TestWords", &R::TestWords, Rule::OneOf, 1, 3},
    {K::WhichWords, "WhichWords", &R::WhichWords, Rule::OneOf, 0, 2},
    {K::WordsCount, "WordsCount", &R::WordsCount, Rule::Count, 0, MaxWordsCount},
    {K::ShowPronounce, "ShowPronounce", &R::ShowPronounce, Rule::OneOf, 1, 3},
    {K::RandomOrder, "RandomOrder", &R::RandomOrder, Rule::Flag},
    {K::SetFocus, "SetFocus", &R::SetFocus, Rule::Flag},
    {K::AfterWordsCount, "AfterWordsCount", &R::AfterWordsCount, Rule::Count, 1,
     MaxAfterWordsCount},
    {K::HideToSysTray, "HideToSysTray", &R::HideToSysTray, Rule::Flag},
    {K::SoundEffects, "SoundEffects", &R::SoundEffects, Rule::Flag},
    {K::SingleClick, "SingleClick", &R::SingleClick, Rule::Flag},
    {K::TableName, "TableName", &R::TableName, Rule::Text},
    {K::ToTableName, "ToTableName", &R::ToTableName, Rule::Text},
    {K::Language, "Language", &R::Language, Rule::Language},
    {K::OnTop, "OnTop", &R::OnTop, Rule::Flag},
    {K::KeepHistory, "KeepHistory", &R::KeepHistory, Rule::Flag},
    {K::MemoryOrder, "MemoryOrder", &R::MemoryOrder, Rule::Flag},
    {K::DesiredRetention, "DesiredRetention", &R::DesiredRetention, Rule::Clamped, MinRetention,
     MaxRetention},
    {K::MoveLearned, "MoveLearned", &R::MoveLearned, Rule::Flag},
    {K::LearnedAfter, "LearnedAfter", &R::LearnedAfter, Rule::Count, 1, MaxLearnedAfter},
    {K::SpeakOnPopup, "SpeakOnPopup", &R::SpeakOnPopup, Rule::Flag},
    {K::SpeakAfterCheck, "SpeakAfterCheck", &R::SpeakAfterCheck, Rule::Flag},
    {K::SpeakInSlideShow, "SpeakInSlideShow", &R::SpeakInSlideShow, Rule::Flag},
}};

// The table is indexed by key: a row out of place is a programming error.
constexpr bool inKeyOrder()
{
    for (std::size_t i = 0; i < kRows.size(); ++i)
        if (std::size_t(kRows[i].key) != i)
            return false;
    return true;
}
static_assert(inKeyOrder(), "the rows follow the order of SettingKey");
} // namespace

namespace SettingKeys {

std::span<const SettingRow> rows()
{
    return kRows;
}

const SettingRow& row(SettingKey key)
{
    return kRows[std::size_t(key)];
}

QString name(SettingKey key)
{
    return QString::fromLatin1(row(key).name);
}

bool sameValue(const SettingsRecord& a, const SettingsRecord& b, SettingKey key)
{
    return std::visit([&](auto field) { return a.*field == b.*field; }, row(key).field);
}

QString fileText(const SettingsRecord& settings, SettingKey key)
{
    return std::visit(
        [&](auto field) -> QString {
            if constexpr (std::is_same_v<decltype(field), QString SettingsRecord::*>)
                return settings.*field;
            else
                return QString::number(settings.*field);
        },
        row(key).field);
}

} // namespace SettingKeys
