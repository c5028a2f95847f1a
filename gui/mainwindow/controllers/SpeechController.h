#pragma once

#include "core/Pronunciation.h"

#include <QList>
#include <QLocale>
#include <QObject>

class QAction;
class QMenu;
class Speaker;
struct WindowParts;

// Pronouncing words: the toolbar's "Sound" (and its key, F5) plays the
// current original's recorded file, or says it through the speech service
// when it has none; the options have words said when they pop up, after
// Check and in the slide show. The original and the translation each have a
// voice, chosen in the submenu `mnuPopupVoice` ("Voice", `mnuVoice`) of the
// field's coding menu (the guess, the likely languages, every installed
// voice's language in `mnuPopupVoiceAll`, none) and
// kept in the dictionary's appearance file; never chosen, it is guessed.
// Without a speech service the button follows the recorded files alone.
class SpeechController : public QObject
{
    Q_OBJECT
public:
    explicit SpeechController(WindowParts& parts);

    // "Sound": the recorded file, else the speech service.
    void pronounceCurrentWord();
    // Enabled when the current original has a recorded file or can be said.
    void updateSoundButton();
    // A word was shown or answered: said when the options ask for it.
    // `questionField` is the field shown with the question (0 original,
    // 1 translation).
    void speakAt(Pronunciation::Moment moment, int questionField);
    // Cuts off what is being said.
    void stopSpeaking();

    // The voice of field 0 or 1 as the appearance file keeps it ("ru",
    // "none", empty: never chosen).
    QString storedVoice(int field) const;
    // The language the field's current word is guessed to be in.
    QLocale::Language guessedLanguage(int field) const;
    // Keeps the field's voice in the open dictionary's look: a language's
    // code, Pronunciation::silentValue(), or empty for the guess.
    void setStoredVoice(int field, const QString& value);
    // The voice item's caption in the interface language.
    void updateCaptions();

Q_SIGNALS:
    // A word the window asked for is being said, or it ended.
    void speakingChanged(bool speaking);

private:
    bool canSpeak() const;
    void say(int field);
    void speakerFinished();
    // The coding menu opens for `field`: the voice item for the original and
    // the translation only.
    void codingMenuOpens(int field);
    // The voice menu's entries for m_menuField, as the service knows them now.
    void fillVoiceMenu();

    WindowParts& m_parts;
    Speaker* m_speaker;
    bool m_speaking = false;
    QMenu* m_voiceMenu;
    QMenu* m_allVoices;             // in m_voiceMenu
    QAction* m_voiceItem = nullptr; // in the coding menu
    QAction* m_voiceSeparator = nullptr;
    int m_menuField = 0;
};
