/*
 * Decides how the current original is pronounced and keeps a voice submenu in each field's coding
 * menu. The constructor places the submenu under the coding menu and wires the toolbar's Sound
 * action to F5. It also follows edits of the original field and the speech service's status, so
 * the Sound button is enabled or greyed as they change. updateSoundButton and pronounceCurrentWord
 * pass the same facts to soundSource: a readable recorded file, a silent stored voice and a usable
 * service. The button and the press therefore agree on the source. The voice menu is rebuilt at
 * each opening for the field whose coding menu opened last (m_menuField), and a choice from it is
 * written through the appearance model. m_speaking changes only at the edges of speech, so
 * speakingChanged fires once when speech starts and once when it ends.
 */
#include "gui/mainwindow/controllers/SpeechController.h"

#include "core/Paths.h"
#include "core/RegularFile.h"
#include "gui/GuiLog.h"
#include "gui/SoundEffects.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/WindowParts.h"
#include "gui/mainwindow/controllers/FieldAppearanceController.h"
#include "gui/mainwindow/controllers/KeyboardController.h"
#include "gui/mainwindow/views/MainToolBars.h"
#include "gui/mainwindow/views/WordArea.h"
#include "gui/models/AppearanceModel.h"
#include "platform/Speaker.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>

#include <algorithm>

using namespace Pronunciation;

namespace {
// A language as its speakers write it: "Deutsch", "Русский", "עברית".
QString languageName(QLocale::Language language)
{
    // English's own locale names its country ("American English"); the
    // voices are of the language.
    QString name = language == QLocale::English ? QStringLiteral("English")
                                                : QLocale(language).nativeLanguageName();
    // nativeLanguageName can come back empty for a language without locale data, and the English
    // name from languageToString is used then.
    if (name.isEmpty())
        name = QLocale::languageToString(language);
    // Menu entries start with a capital even where the native name is written in lower case; the
    // check keeps an empty name from being indexed.
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name;
}
} // namespace

// The controller and the voice menu both hang off the main window. m_speaker may be null when
// there is no speech service, so every use below either checks it or is connected only when it
// exists.
SpeechController::SpeechController(WindowParts& parts)
    : QObject(&parts.window), m_parts(parts), m_speaker(parts.services.speaker),
      m_voiceMenu(new QMenu(&parts.window))
{
    m_voiceMenu->setObjectName(QStringLiteral("mnuPopupVoice"));
    // The all-voices submenu is owned by the voice menu and is added back into it at each fill,
    // after the menu has been cleared.
    m_allVoices = new QMenu(m_voiceMenu);
    m_allVoices->setObjectName(QStringLiteral("mnuPopupVoiceAll"));
    // Beside the field's coding: the script of its font, the language of its words.
    QMenu* coding = parts.appearance->codingMenu();
    // The separator and the item are kept so that codingMenuOpens can hide both for fields that
    // get no voice.
    m_voiceSeparator = coding->addSeparator();
    m_voiceItem = coding->addMenu(m_voiceMenu);
    m_voiceItem->setObjectName(QStringLiteral("mnuVoice"));
    // The caption can only be set once m_voiceItem exists.
    updateCaptions();
    // The coding menu is shared by the fields. Its opening records the field before the voice
    // submenu can open, so fillVoiceMenu reads the right field's voice.
    connect(coding, &QMenu::aboutToShow, this,
            [this] { codingMenuOpens(m_parts.appearance->menuField()); });
    connect(m_voiceMenu, &QMenu::aboutToShow, this, [this] {
        // The installed voices are listed by the service: opening this menu
        // is a first use that starts it.
        if (m_speaker)
            m_speaker->start();
        // The menu is filled at every opening, so it shows the service's current state: looking
        // while it starts, then the voices once it is ready.
        fillVoiceMenu();
    });
    QAction* sound = parts.toolbars->action(QStringLiteral("Sound"));
    // F5 triggers the same path as a click on the button.
    sound->setShortcut(QKeySequence(Qt::Key_F5));
    connect(sound, &QAction::triggered, this, &SpeechController::pronounceCurrentWord);
    // The button follows the shown original: every move to another word and
    // every edit of it.
    connect(parts.words->field(0), &QPlainTextEdit::textChanged, this,
            &SpeechController::updateSoundButton);
    // Without a service, the status and finished signals are never connected, canSpeak stays
    // false, and only recorded files can enable the button.
    if (!m_speaker) {
        qCInfo(lcWindow) << "no speech service: only words with a recorded sound are pronounced";
        return;
    }
    // Every status change regrades the button. For example, Failed makes canSpeak false, so a word
    // without a file greys it.
    connect(m_speaker, &Speaker::statusChanged, this, [this](Speaker::Status status) {
        if (status == Speaker::Status::Failed)
            qCInfo(lcWindow) << "the speech service failed: only words with a recorded sound are"
                                " pronounced from now on";
        updateSoundButton();
        // An open menu shows the voices as soon as they are known.
        if (m_voiceMenu->isVisible())
            fillVoiceMenu();
    });
    // Connected only when m_speaker exists, which speakerFinished relies on when it reads the
    // speaker without a check.
    connect(m_speaker, &Speaker::finished, this, &SpeechController::speakerFinished);
}

// NotStarted and Starting count as able to speak; only a missing service or Failed makes this
// false.
bool SpeechController::canSpeak() const
{
    // Before the first use the service counts as there: starting it only to
    // grey a button would load it into a program resting in the tray.
    return m_speaker && m_speaker->status() != Speaker::Status::Failed;
}

QString SpeechController::storedVoice(int field) const
{
    // Read from the appearance model at each call, so a voice set by setStoredVoice takes effect
    // at once.
    return m_parts.looks.appearance().fields[field].voice;
}

QLocale::Language SpeechController::guessedLanguage(int field) const
{
    // Three clues go into the guess: the keyboard layout language kept for the field, the field's
    // coding, and the text it holds now.
    return guessLanguage(m_parts.keyboard->fieldLayoutLanguage(field),
                         m_parts.appearance->coding(field),
                         m_parts.words->field(field)->toPlainText());
}

void SpeechController::updateSoundButton()
{
    const QString& database = m_parts.state.databaseName();
    const QString word = m_parts.words->field(0)->toPlainText();
    // With no database open there is no sound folder to look in, so the file test is skipped and
    // only speech can enable the button.
    const bool file =
        !database.isEmpty() && RegularFile::isReadable(Paths::wordSound(database, word));
    // The same inputs that pronounceCurrentWord passes to soundSource, so an enabled button always
    // has a source to play.
    m_parts.toolbars->action(QStringLiteral("Sound"))
        ->setEnabled(soundSource(word, file, isSilent(storedVoice(0)), canSpeak()) !=
                     SoundSource::None);
}

void SpeechController::pronounceCurrentWord()
{
    const QString& database = m_parts.state.databaseName();
    const QString word = m_parts.words->field(0)->toPlainText();
    // The path stays empty without a database, and the readability test below is then
    // short-circuited.
    const QString path = database.isEmpty() ? QString() : Paths::wordSound(database, word);
    switch (soundSource(word, !path.isEmpty() && RegularFile::isReadable(path),
                        isSilent(storedVoice(0)), canSpeak())) {
    case SoundSource::File:
        playSoundEffect(m_parts.services.sound, m_parts.services.settings.values(), path);
        return;
    // say can still return without a sound if the text or the language list comes out empty.
    case SoundSource::Speech:
        say(0);
        return;
    case SoundSource::None:
        return;
    }
}

void SpeechController::speakAt(Moment moment, int questionField)
{
    const SettingsRecord& settings = m_parts.services.settings.values();
    // The settings keep these options as integers; any nonzero value turns one on.
    const SpeechOptions options{settings.SpeakOnPopup != 0, settings.SpeakAfterCheck != 0,
                                settings.SpeakInSlideShow != 0};
    // speaksAt tells whether the options enable this moment. canSpeak then stops it when the
    // service is absent or failed, since a recorded file is not played here.
    if (!speaksAt(moment, options) || !canSpeak())
        return;
    // spokenField picks which field is said at this moment from the field the question showed.
    say(spokenField(moment, questionField));
}

void SpeechController::say(int field)
{
    const QString text = spokenText(m_parts.words->field(field)->toPlainText());
    // An empty text or an empty language list means nothing is said and speakingChanged is not
    // raised.
    const QList<QLocale::Language> languages =
        speechLanguages(storedVoice(field), guessedLanguage(field));
    if (text.isEmpty() || languages.isEmpty() || !m_speaker)
        return;
    m_speaker->say(text, languages);
    // std::exchange returns the old flag, so the signal fires only on the change from silent to
    // speaking. A second say while speaking raises nothing.
    if (m_speaker->isSpeaking() && !std::exchange(m_speaking, true))
        Q_EMIT speakingChanged(true);
}

void SpeechController::stopSpeaking()
{
    if (m_speaker && m_speaker->isSpeaking())
        m_speaker->stop();
}

void SpeechController::speakerFinished()
{
    // A word cut off by the next one ends while the next is being said.
    if (m_speaker->isSpeaking() || !std::exchange(m_speaking, false))
        return;
    Q_EMIT speakingChanged(false);
}

void SpeechController::setStoredVoice(int field, const QString& value)
{
    m_parts.looks.setVoice(field, value);
    // The button is regraded because a silent voice can disable it for a word without a file.
    updateSoundButton();
}

void SpeechController::codingMenuOpens(int field)
{
    m_menuField = field;
    // Fields 0 and 1 are the original and the translation; any other field's coding menu shows
    // neither the separator nor the voice item.
    const bool spoken = field < 2;
    m_voiceSeparator->setVisible(spoken);
    m_voiceItem->setVisible(spoken);
}

void SpeechController::updateCaptions()
{
    m_voiceItem->setText(m_parts.text(TextId::Voice));
}

void SpeechController::fillVoiceMenu()
{
    // Every entry also captures m_menuField when it is built, so a later opening for the other
    // field does not change what an existing action stores.
    const int field = m_menuField;
    QMenu* menu = m_voiceMenu;
    // Both menus are cleared so that repeated openings do not pile up entries.
    menu->clear();
    m_allVoices->clear();
    // Builds a checkable entry that stores `value` as the field's voice when it is triggered.
    const auto entry = [this](QMenu* menu, const QString& text, const QString& name, bool checked,
                              const QString& value) {
        QAction* action = menu->addAction(text);
        action->setObjectName(name);
        action->setCheckable(true);
        action->setChecked(checked);
        const int field = m_menuField;
        connect(action, &QAction::triggered, this,
                [this, field, value] { setStoredVoice(field, value); });
        return action;
    };
    // Builds a greyed line that only informs and cannot be chosen.
    const auto note = [menu](const QString& text, const QString& name) {
        QAction* action = menu->addAction(text);
        action->setObjectName(name);
        action->setEnabled(false);
    };

    const QString stored = storedVoice(field);
    const QLocale::Language guess = guessedLanguage(field);
    // A missing service reads as Failed, so the menu then says there is no speech service.
    const Speaker::Status status = m_speaker ? m_speaker->status() : Speaker::Status::Failed;
    // The service is asked for its languages only once it is Ready; in any other state the list
    // stays empty.
    const QList<QLocale::Language> installed =
        status == Speaker::Status::Ready ? m_speaker->languages() : QList<QLocale::Language>();
    // voiceFor settles which entry is in effect (chosen, guessed or silent) and with which
    // language.
    const Voice voice = voiceFor(stored, guess, installed);

    const QString guessName =
        guess == QLocale::AnyLanguage ? m_parts.text(TextId::UnknownLanguage) : languageName(guess);
    // The guess entry stores an empty value, which returns the field to the guess.
    entry(menu, m_parts.text(TextId::GuessedVoice).arg(guessName), QStringLiteral("mnuVoiceGuess"),
          voice.kind == Voice::Kind::Guessed, QString());
    // A voice chosen on another desktop stays in the file; here the guess speaks.
    const QLocale::Language chosen = storedLanguage(stored);
    // The missing note waits for a non-empty installed list, so a service that is still starting
    // does not report every chosen voice as missing.
    if (chosen != QLocale::AnyLanguage && !installed.isEmpty() && !installed.contains(chosen))
        note(m_parts.text(TextId::NotInstalled).arg(languageName(chosen)),
             QStringLiteral("mnuVoiceMissing"));
    menu->addSeparator();
    switch (status) {
    case Speaker::Status::NotStarted:
    case Speaker::Status::Starting:
        note(m_parts.text(TextId::LookingForVoices), QStringLiteral("mnuVoiceLooking"));
        break;
    case Speaker::Status::Failed:
        note(m_parts.text(TextId::NoSpeechService), QStringLiteral("mnuVoiceNoService"));
        break;
    case Speaker::Status::Ready: {
        // The list is sorted by shown name with localeAwareCompare, so the order follows the
        // user's locale rather than the enum.
        QList<std::pair<QString, QLocale::Language>> languages;
        for (const QLocale::Language language : installed)
            languages.append({languageName(language), language});
        std::sort(languages.begin(), languages.end(), [](const auto& a, const auto& b) {
            return QString::localeAwareCompare(a.first, b.first) < 0;
        });
        // The likely languages at hand, every voice one level down: a
        // speech service has about a hundred.
        const QList<QLocale::Language> likely{
            chosen,           guess,           guessedLanguage(1 - field),
            QLocale::English, QLocale::German, QLocale::Russian};
        // Every installed language lands in the all-voices submenu, and those in `likely` also
        // appear at the top. For example, with French, German and Japanese installed, a Japanese
        // guess and nothing chosen, German and Japanese are shown at the top and all three below.
        // Both copies carry the same tick.
        for (const auto& [name, language] : languages) {
            // The code from storedValue is both the stored value and the suffix of the entry's
            // object name.
            const QString code = storedValue(language);
            // Only a chosen voice ticks a language entry; a voice in effect by guess ticks the
            // guess entry instead.
            const bool checked = voice.kind == Voice::Kind::Chosen && voice.language == language;
            if (likely.contains(language))
                entry(menu, name, QStringLiteral("mnuVoice_") + code, checked, code);
            entry(m_allVoices, name, QStringLiteral("mnuVoiceAll_") + code, checked, code);
        }
        // The title is set at each fill, so it follows a change of interface language.
        m_allVoices->setTitle(m_parts.text(TextId::AllVoices));
        menu->addMenu(m_allVoices)->setObjectName(QStringLiteral("mnuVoiceAll"));
        break;
    }
    }
    menu->addSeparator();
    // Choosing this entry stores silentValue(), which keeps the field silent whatever the guess.
    entry(menu, m_parts.text(TextId::Silent), QStringLiteral("mnuVoiceNone"),
          voice.kind == Voice::Kind::Silent, silentValue());
}
