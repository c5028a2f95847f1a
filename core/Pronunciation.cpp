#include "core/Pronunciation.h"

namespace Pronunciation {

namespace {

// The script of the first letter of `text`; Unknown without one.
QChar::Script textScript(const QString& text)
{
    for (const QChar c : text) {
        if (!c.isLetter())
            continue;
        const QChar::Script script = c.script();
        if (script != QChar::Script_Common && script != QChar::Script_Inherited)
            return script;
    }
    return QChar::Script_Unknown;
}

// The language a script most likely writes, where one stands out.
QLocale::Language scriptLanguage(QChar::Script script)
{
    switch (script) {
    case QChar::Script_Latin:
        return QLocale::English;
    case QChar::Script_Cyrillic:
        return QLocale::Russian;
    case QChar::Script_Greek:
        return QLocale::Greek;
    case QChar::Script_Hebrew:
        return QLocale::Hebrew;
    case QChar::Script_Arabic:
        return QLocale::Arabic;
    case QChar::Script_Thai:
        return QLocale::Thai;
    case QChar::Script_Han:
        return QLocale::Chinese;
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
        return QLocale::Japanese;
    case QChar::Script_Hangul:
        return QLocale::Korean;
    case QChar::Script_Devanagari:
        return QLocale::Hindi;
    case QChar::Script_Georgian:
        return QLocale::Georgian;
    case QChar::Script_Armenian:
        return QLocale::Armenian;
    default:
        return QLocale::AnyLanguage;
    }
}

// Whether `language` is written in `script`; true where the text has no
// letters or a script this table does not know.
bool writes(QLocale::Language language, QChar::Script script)
{
    const QLocale::Script written = QLocale(language).script();
    switch (script) {
    case QChar::Script_Unknown:
        return true;
    case QChar::Script_Latin:
        return written == QLocale::LatinScript;
    case QChar::Script_Cyrillic:
        return written == QLocale::CyrillicScript;
    case QChar::Script_Greek:
        return written == QLocale::GreekScript;
    case QChar::Script_Hebrew:
        return written == QLocale::HebrewScript;
    case QChar::Script_Arabic:
        return written == QLocale::ArabicScript;
    case QChar::Script_Thai:
        return written == QLocale::ThaiScript;
    case QChar::Script_Han:
        return written == QLocale::SimplifiedHanScript ||
               written == QLocale::TraditionalHanScript || written == QLocale::HanScript ||
               written == QLocale::JapaneseScript;
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
        return written == QLocale::JapaneseScript;
    case QChar::Script_Hangul:
        return written == QLocale::KoreanScript;
    default:
        return scriptLanguage(script) == QLocale::AnyLanguage || scriptLanguage(script) == language;
    }
}

// The codings of the coding menu that name one language.
QLocale::Language codingLanguage(int coding)
{
    switch (coding) {
    case 1:
        return QLocale::Hebrew;
    case 2:
        return QLocale::Arabic;
    case 3:
        return QLocale::Greek;
    case 4:
        return QLocale::Turkish;
    case 7:
        return QLocale::Russian;
    case 8:
        return QLocale::Thai;
    default: // Western, Baltic and Central European serve many languages
        return QLocale::AnyLanguage;
    }
}

} // namespace

QString silentValue()
{
    return QStringLiteral("none");
}

QLocale::Language storedLanguage(const QString& stored)
{
    const QString code = stored.trimmed().toLower();
    if (code.isEmpty() || code == silentValue())
        return QLocale::AnyLanguage;
    const QLocale::Language language = QLocale::codeToLanguage(code);
    return language == QLocale::C ? QLocale::AnyLanguage : language;
}

QString storedValue(QLocale::Language language)
{
    return QLocale::languageToCode(language);
}

bool isSilent(const QString& stored)
{
    return stored.trimmed().compare(silentValue(), Qt::CaseInsensitive) == 0;
}

QLocale::Language guessLanguage(const QString& layoutLanguage, int coding, const QString& text)
{
    const QChar::Script script = textScript(text);
    const QLocale::Language fromLayout =
        QLocale::codeToLanguage(layoutLanguage.trimmed().toLower());
    for (const QLocale::Language candidate : {fromLayout, codingLanguage(coding)})
        if (candidate != QLocale::AnyLanguage && candidate != QLocale::C &&
            writes(candidate, script))
            return candidate;
    return scriptLanguage(script);
}

Voice voiceFor(const QString& stored, QLocale::Language guess,
               const QList<QLocale::Language>& installed)
{
    if (isSilent(stored))
        return {Voice::Kind::Silent, QLocale::AnyLanguage};
    const QLocale::Language chosen = storedLanguage(stored);
    if (chosen != QLocale::AnyLanguage && (installed.isEmpty() || installed.contains(chosen)))
        return {Voice::Kind::Chosen, chosen};
    return {Voice::Kind::Guessed, guess};
}

QList<QLocale::Language> speechLanguages(const QString& stored, QLocale::Language guess)
{
    if (isSilent(stored))
        return {};
    QList<QLocale::Language> languages;
    const QLocale::Language chosen = storedLanguage(stored);
    if (chosen != QLocale::AnyLanguage)
        languages.append(chosen);
    if (guess != QLocale::AnyLanguage && guess != QLocale::C && !languages.contains(guess))
        languages.append(guess);
    return languages;
}

QString spokenText(const QString& fieldText)
{
    const QString text = fieldText.trimmed();
    for (const QChar c : text)
        if (c.isLetterOrNumber())
            return text;
    return {};
}

SoundSource soundSource(const QString& word, bool fileReadable, bool fieldSilent, bool canSpeak)
{
    if (fileReadable)
        return SoundSource::File;
    if (!fieldSilent && canSpeak && !spokenText(word).isEmpty())
        return SoundSource::Speech;
    return SoundSource::None;
}

bool speaksAt(Moment moment, const SpeechOptions& options)
{
    switch (moment) {
    case Moment::Popup:
        return options.onPopup;
    case Moment::AfterCheck:
        return options.afterCheck;
    case Moment::SlideQuestion:
    case Moment::SlideAnswer:
        return options.inSlideShow;
    }
    return false;
}

int spokenField(Moment moment, int questionField)
{
    const int question = questionField == 1 ? 1 : 0;
    switch (moment) {
    case Moment::Popup:
    case Moment::SlideQuestion:
        return question;
    case Moment::AfterCheck:
    case Moment::SlideAnswer:
        return 1 - question;
    }
    return question;
}

} // namespace Pronunciation
