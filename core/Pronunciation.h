#pragma once

#include <QChar>
#include <QList>
#include <QLocale>
#include <QString>

// Which words are spoken, in which language, and whether a recorded sound
// file or the speech service says them. The window acts on the answers.
namespace Pronunciation {

// The appearance file's "Voice" value of a field that stays silent.
QString silentValue();

// A field's "Voice" value as a language: "ru" -> Russian. A value that names
// no language (empty, "none", unknown) gives AnyLanguage.
QLocale::Language storedLanguage(const QString& stored);
// The value a chosen language is stored as: its ISO 639 code ("ru", "he").
QString storedValue(QLocale::Language language);
// Whether the stored value keeps the field silent.
bool isSilent(const QString& stored);

// The language a field's words are guessed to be in, from the language of
// its keyboard layout ("EN"), then its coding (index of the coding menu),
// then the script of `text`. A guess whose language is written in another
// script than the text's letters is passed over: a Russian word typed into
// a field with an English layout is Russian by its coding. AnyLanguage when
// nothing tells.
QLocale::Language guessLanguage(const QString& layoutLanguage, int coding, const QString& text);

// A field's voice as the field menu shows it.
struct Voice
{
    enum class Kind
    {
        Chosen,  // stored, and a voice of it is installed (or none are known yet)
        Guessed, // never chosen, or chosen but not installed here
        Silent   // "none": the field is not spoken
    };
    Kind kind = Kind::Guessed;
    QLocale::Language language = QLocale::AnyLanguage; // AnyLanguage when silent
};

// The voice of a field with the stored value and the guess, given the
// languages of the installed voices (empty while the service is not known).
// A chosen language without an installed voice falls back to the guess; the
// stored value stays as it is.
Voice voiceFor(const QString& stored, QLocale::Language guess,
               const QList<QLocale::Language>& installed);

// The languages to ask the speech service for, best first: the chosen one,
// then the guess. Empty: nothing is spoken.
QList<QLocale::Language> speechLanguages(const QString& stored, QLocale::Language guess);

// The text a field's word is spoken as: its trimmed text; nothing when it
// holds no letter or digit.
QString spokenText(const QString& fieldText);

// What the Sound button (and the key that speaks) plays for the word.
enum class SoundSource
{
    None,   // the button is disabled
    File,   // the recorded file from the dictionary's sound folder
    Speech, // the speech service
};
// A recorded file wins; speech needs a word with letters, a field that is
// not silent and a speech service that has not failed.
SoundSource soundSource(const QString& word, bool fileReadable, bool fieldSilent, bool canSpeak);

// The moments at which a word may be spoken without being asked to.
enum class Moment
{
    Popup,         // a word popped up: the asked word
    AfterCheck,    // Check: the correct answer
    SlideQuestion, // the slide show shows a word: its shown side
    SlideAnswer,   // the slide show shows the answer
};

// The options that say which moments speak; all off by default.
struct SpeechOptions
{
    bool onPopup = false;
    bool afterCheck = false;
    bool inSlideShow = false;
};

bool speaksAt(Moment moment, const SpeechOptions& options);
// The word field (0 original, 1 translation) spoken at `moment`, given the
// field the question shows.
int spokenField(Moment moment, int questionField);

} // namespace Pronunciation
