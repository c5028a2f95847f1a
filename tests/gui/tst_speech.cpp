// Words pronounced through the fake speaker: the Sound button and its key
// (a recorded file wins, speech otherwise, the fall-backs without a speech
// service), the voice of each field, and the options that have words said
// when they pop up, after Check and in the slide show.
#include "tests/gui/GuiFixture.h"

#include "core/AppSettings.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {

using Language = QLocale::Language;
using Languages = QList<QLocale::Language>;

// A window on a dictionary whose "General" holds the "original=translation"
// words in order, the original shown and the translation asked, English
// interface; `appearance` is the dictionary's appearance file when given.
struct SpeechFixture : GuiFixture
{
    explicit SpeechFixture(const QStringList& words, const Presets& settings = {},
                           bool withSpeaker = true, const QByteArray& appearance = {})
    {
        if (withSpeaker)
            speech = &speaker;
        QStringList entries;
        for (const QString& word : words)
            entries << QStringLiteral("General:") + word;
        const QString path = makeDictionary(QStringLiteral("Dict.vdb"), {}, entries);
        if (!appearance.isEmpty())
            writeFile(QStringLiteral("Dict.ini"), appearance);
        preset(QStringLiteral("Language"), 1000);
        preset(QStringLiteral("DatabaseName"), path);
        preset(QStringLiteral("TableName"), QStringLiteral("General"));
        preset(QStringLiteral("TestWords"), 2);
        preset(QStringLiteral("RandomOrder"), 0);
        preset(QStringLiteral("SecTimes"), 1);
        preset(QStringLiteral("OnTop"), 0);
        preset(settings);
    }

    QAction* soundAction() const { return find<QAction>(QStringLiteral("Sound")); }
    // The window up with the first word, as the tray's "Show" does it.
    void popUp()
    {
        start();
        tray.click(TrayIcon::Activation::Trigger);
        // The key works in the active window.
        if (!QTest::qWaitForWindowActive(&window()))
            qWarning("the window did not become active");
    }
    void writeSound(const QString& word) const
    {
        QDir().mkpath(path(QStringLiteral("Dict.snd")));
        writeFile(QStringLiteral("Dict.snd/") + word + QStringLiteral(".wav"), "RIFF");
    }
};

QByteArray voices(const QString& original, const QString& translation = {})
{
    QByteArray file;
    if (!original.isNull())
        file += "[Original]\nVoice=" + original.toUtf8() + "\n";
    if (!translation.isNull())
        file += "[Translation]\nVoice=" + translation.toUtf8() + "\n";
    return file;
}

// What a voice menu showed: its entries' objectNames and captions, the
// checked one's name.
struct VoiceMenu
{
    QStringList names;
    QStringList captions;
    QString checked;
    QString title;   // the submenu's item; empty when the field has none
    QStringList all; // the names in "All voices"
};

// Clicks field `field`'s coding image and, in the "Voice" submenu of the
// menu it opens, picks the entry named `pick` (none: closes it without a
// choice).
VoiceMenu pickVoice(const GuiFixture& f, int field, const QString& pick = {})
{
    VoiceMenu seen;
    QTimer inMenu;
    inMenu.setSingleShot(true);
    QObject::connect(&inMenu, &QTimer::timeout, [&seen, &pick] {
        auto* coding = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!coding)
            return;
        QAction* item = nullptr;
        for (QAction* action : coding->actions())
            if (action->objectName() == u"mnuVoice")
                item = action;
        if (item && item->isVisible() && item->menu()) {
            QMenu* menu = item->menu();
            // As when the submenu opens.
            Q_EMIT menu->aboutToShow();
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                seen.names << action->objectName();
                seen.captions << action->text();
                if (action->isChecked())
                    seen.checked += action->objectName();
                if (action->objectName() == pick)
                    chosen = action;
                if (QMenu* all = action->menu())
                    for (QAction* voice : all->actions()) {
                        seen.all << voice->objectName();
                        if (voice->objectName() == pick)
                            chosen = voice;
                    }
            }
            seen.title = item->text();
            if (chosen)
                chosen->trigger();
        }
        coding->close();
    });
    inMenu.start(0);
    QTest::mouseClick(f.find<QLabel>(QStringLiteral("imgCoding_%1").arg(field)), Qt::LeftButton);
    return seen;
}

// The value of `key` in `section` of the dictionary's appearance file.
QByteArray appearanceValue(const GuiFixture& f, const QByteArray& section, const QByteArray& key)
{
    QFile file(f.path(QStringLiteral("Dict.ini")));
    if (!file.open(QIODevice::ReadOnly))
        return "<no file>";
    return GuiFixture::iniValue(file.readAll(), section, key);
}

} // namespace

class TestSpeech : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void soundButtonPlaysTheFileElseSpeaks_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("recorded");
        QTest::addColumn<bool>("withSpeaker");
        QTest::addColumn<QByteArray>("appearance");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("filePlayed");
        QTest::addColumn<QString>("said");
        QTest::addColumn<Languages>("languages");

        const Languages english{QLocale::English};
        QTest::newRow("a recorded file wins")
            << "sun" << true << true << QByteArray() << true << true << QString() << Languages{};
        QTest::newRow("no file: said in the guessed voice")
            << "sun" << false << true << QByteArray() << true << false << "sun" << english;
        QTest::newRow("no file, no speech service: disabled")
            << "sun" << false << false << QByteArray() << false << false << QString()
            << Languages{};
        QTest::newRow("a file without a speech service")
            << "sun" << true << false << QByteArray() << true << true << QString() << Languages{};
        QTest::newRow("the chosen voice first, then the guess")
            << "sun" << false << true << voices("de") << true << false << "sun"
            << Languages{QLocale::German, QLocale::English};
        QTest::newRow("a silent field: only its file")
            << "sun" << false << true << voices("none") << false << false << QString()
            << Languages{};
        QTest::newRow("a silent field still plays its file")
            << "sun" << true << true << voices("none") << true << true << QString() << Languages{};
        QTest::newRow("Cyrillic guessed Russian")
            << QStringLiteral("дом") << false << true << QByteArray() << true << false
            << QStringLiteral("дом") << Languages{QLocale::Russian};
        QTest::newRow("a field set to Hebrew")
            << QStringLiteral("שלום") << false << true << voices("he") << true << false
            << QStringLiteral("שלום") << Languages{QLocale::Hebrew};
        QTest::newRow("a word without letters is not said")
            << "..." << false << true << QByteArray() << false << false << QString() << Languages{};
    }

    void soundButtonPlaysTheFileElseSpeaks()
    {
        QFETCH(QString, word);
        QFETCH(bool, recorded);
        QFETCH(bool, withSpeaker);
        QFETCH(QByteArray, appearance);
        SpeechFixture f({word + QStringLiteral("=x")}, {}, withSpeaker, appearance);
        if (recorded)
            f.writeSound(word);
        f.load();
        QTEST(f.soundAction()->isEnabled(), "enabled");
        // The program resting in the tray and showing words starts nothing.
        QCOMPARE(f.speaker.starts, 0);
        f.soundAction()->trigger();
        QFETCH(bool, filePlayed);
        QCOMPARE(f.sound.played.size(), filePlayed ? 1 : 0);
        QFETCH(QString, said);
        QCOMPARE(f.speaker.texts(), said.isEmpty() ? QStringList() : QStringList{said});
        if (!said.isEmpty())
            QTEST(f.speaker.said.constFirst().languages, "languages");
    }

    void theKeySpeaksAndTheTipNamesIt()
    {
        SpeechFixture f({QStringLiteral("house=дом")});
        f.popUp();
        QVERIFY(f.soundAction()->toolTip().endsWith(QStringLiteral(" (F5)")));
        QVERIFY(f.speaker.said.isEmpty());
        QTest::keyClick(f.field(11), Qt::Key_F5);
        QCOMPARE(f.speaker.texts(), QStringList{QStringLiteral("house")});
        // Typing into the answer is not disturbed.
        QCOMPARE(f.field(11)->toPlainText(), QString());
    }

    void aFailedServiceLeavesTheFilesRule()
    {
        SpeechFixture f({QStringLiteral("sun=Sonne"), QStringLiteral("moon=Mond")});
        f.speaker.startsAs = Speaker::Status::Failed;
        f.writeSound(QStringLiteral("moon"));
        f.load();
        QVERIFY(f.soundAction()->isEnabled());
        QTest::ignoreMessage(QtInfoMsg,
                             QRegularExpression(QStringLiteral("speech service failed")));
        f.soundAction()->trigger();
        QVERIFY(!f.soundAction()->isEnabled());
        // A word with its file is still pronounced.
        f.moveToWord(2);
        QVERIFY(f.soundAction()->isEnabled());
        f.soundAction()->trigger();
        QCOMPARE(f.sound.played.size(), 1);
    }

    void withoutSpeechServiceOneLineSaysWhy()
    {
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("no speech service")));
        SpeechFixture f({QStringLiteral("sun=Sonne")}, {}, false);
        f.load();
        QVERIFY(!f.soundAction()->isEnabled());
    }

    void optionsSayWordsAtTheirMoments_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QStringList>("afterPopup");
        QTest::addColumn<QStringList>("afterCheck");

        QTest::newRow("all off") << QString() << QStringList() << QStringList();
        QTest::newRow("the shown word when it pops up")
            << "SpeakOnPopup" << QStringList{"house"} << QStringList{"house"};
        QTest::newRow("the answer after Check")
            << "SpeakAfterCheck" << QStringList() << QStringList{"Haus"};
        QTest::newRow("the slide show's option alone says nothing here")
            << "SpeakInSlideShow" << QStringList() << QStringList();
    }

    void optionsSayWordsAtTheirMoments()
    {
        QFETCH(QString, option);
        Presets presets;
        if (!option.isEmpty())
            presets << qMakePair(option, QVariant(1));
        SpeechFixture f({QStringLiteral("house=Haus")}, presets, true, voices("en", "de"));
        f.popUp();
        QTEST(f.speaker.texts(), "afterPopup");
        f.type(QStringLiteral("txtField_11"), QStringLiteral("Haus"));
        f.click(QStringLiteral("cmdCheck"));
        QTEST(f.speaker.texts(), "afterCheck");
        if (!f.speaker.said.isEmpty())
            QCOMPARE(f.speaker.said.constLast().languages.constFirst(),
                     f.speaker.texts().constLast() == u"Haus" ? QLocale::German : QLocale::English);
    }

    void optionsAreOffByDefault()
    {
        const SettingsRecord defaults;
        QCOMPARE(defaults.SpeakOnPopup, quint8(0));
        QCOMPARE(defaults.SpeakAfterCheck, quint8(0));
        QCOMPARE(defaults.SpeakInSlideShow, quint8(0));
    }

    void slideShowWaitsForTheSpeech()
    {
        SpeechFixture f({QStringLiteral("house=Haus"), QStringLiteral("sun=Sonne")},
                        {{QStringLiteral("SpeakInSlideShow"), 1}}, true, voices("en", "de"));
        f.popUp();
        f.trigger(QStringLiteral("SlideShow"));
        f.click(QStringLiteral("cmdCheck"));
        QCOMPARE(f.speaker.texts(), QStringList{QStringLiteral("house")});
        // The wait ends while the question is still said: the answer waits.
        f.slideShow.fire();
        QVERIFY(f.field(1)->isHidden());
        f.speaker.finishSpeaking();
        QVERIFY(!f.field(1)->isHidden());
        QCOMPARE(f.speaker.texts(), (QStringList{"house", "Haus"}));
        QCOMPARE(f.speaker.said.constLast().languages.constFirst(), QLocale::German);
        // Said to the end before the wait is over: the show goes on at once.
        f.speaker.finishSpeaking();
        f.slideShow.fire();
        QCOMPARE(f.field(0)->toPlainText(), QStringLiteral("sun"));
        QCOMPARE(f.speaker.texts().constLast(), QStringLiteral("sun"));
        // Stop cuts off what is being said.
        const int stops = f.speaker.stops;
        f.click(QStringLiteral("cmdCheck"));
        QCOMPARE(f.speaker.stops, stops + 1);
        QVERIFY(!f.speaker.isSpeaking());
    }

    void voiceMenuListsTheVoicesAndKeepsTheChoice()
    {
        SpeechFixture f({QStringLiteral("house=Haus")});
        f.speaker.startsAs = Speaker::Status::Starting;
        f.load();
        // Opening the menu starts the service; until it knows its voices the
        // menu says so.
        VoiceMenu seen = pickVoice(f, 0);
        QCOMPARE(f.speaker.starts, 1);
        QCOMPARE(seen.names, (QStringList{"mnuVoiceGuess", "mnuVoiceLooking", "mnuVoiceNone"}));
        QCOMPARE(seen.captions.constFirst(), QStringLiteral("Guessed: English"));
        QCOMPARE(seen.checked, QStringLiteral("mnuVoiceGuess"));
        QCOMPARE(seen.title, QStringLiteral("Voice"));
        // The transcription is never said.
        QCOMPARE(pickVoice(f, 2).title, QString());

        f.speaker.becomeReady();
        seen = pickVoice(f, 0, QStringLiteral("mnuVoice_de"));
        // The likely languages at hand, every installed voice one level down.
        QCOMPARE(seen.names, (QStringList{"mnuVoiceGuess", "mnuVoice_de", "mnuVoice_en",
                                          "mnuVoice_ru", "mnuVoiceAll", "mnuVoiceNone"}));
        QCOMPARE(seen.captions.at(1), QStringLiteral("Deutsch"));
        QCOMPARE(seen.captions.at(4), QStringLiteral("All voices"));
        QCOMPARE(seen.all.size(), f.speaker.installed.size());
        QVERIFY(seen.all.contains(QStringLiteral("mnuVoiceAll_he")));
        f.soundAction()->trigger();
        QCOMPARE(f.speaker.said.constLast().languages,
                 (Languages{QLocale::German, QLocale::English}));
        QCOMPARE(pickVoice(f, 0).checked, QStringLiteral("mnuVoice_de"));
        // The translation's voice is its own; one from the whole list comes
        // to hand in the short one.
        QCOMPARE(pickVoice(f, 1).checked, QStringLiteral("mnuVoiceGuess"));
        pickVoice(f, 1, QStringLiteral("mnuVoiceAll_he"));
        QCOMPARE(pickVoice(f, 1).checked, QStringLiteral("mnuVoice_he"));

        // None: silent, the button greyed; the file keeps the choice.
        pickVoice(f, 0, QStringLiteral("mnuVoiceNone"));
        QVERIFY(!f.soundAction()->isEnabled());
        QVERIFY(f.unload(GuiFixture::Closing::BySystem));
        QCOMPARE(appearanceValue(f, "Original", "Voice"), QByteArray("none"));
        QCOMPARE(appearanceValue(f, "Translation", "Voice"), QByteArray("he"));
    }

    void backToTheGuessEmptiesTheKey()
    {
        SpeechFixture f({QStringLiteral("house=Haus")}, {}, true, voices("en", "de"));
        f.load();
        pickVoice(f, 1, QStringLiteral("mnuVoiceGuess"));
        QVERIFY(f.unload(GuiFixture::Closing::BySystem));
        QCOMPARE(appearanceValue(f, "Original", "Voice"), QByteArray("en"));
        QCOMPARE(appearanceValue(f, "Translation", "Voice"), QByteArray());
    }

    void aVoiceNotInstalledHereFallsBackToTheGuessAndStays()
    {
        SpeechFixture f({QStringLiteral("house=Haus")}, {}, true, voices("sw"));
        f.load();
        f.soundAction()->trigger();
        // The service says it with the first language it has a voice for.
        QCOMPARE(f.speaker.said.constFirst().languages,
                 (Languages{QLocale::Swahili, QLocale::English}));
        const VoiceMenu seen = pickVoice(f, 0);
        QCOMPARE(seen.checked, QStringLiteral("mnuVoiceGuess"));
        QVERIFY(seen.names.contains(QStringLiteral("mnuVoiceMissing")));
        QVERIFY(seen.captions.contains(QStringLiteral("Kiswahili (not installed)")));
        QVERIFY(f.unload(GuiFixture::Closing::BySystem));
        QCOMPARE(appearanceValue(f, "Original", "Voice"), QByteArray("sw"));
    }

    void withoutSpeechServiceTheMenuSaysSo()
    {
        SpeechFixture f({QStringLiteral("house=Haus")}, {}, false);
        f.load();
        const VoiceMenu seen = pickVoice(f, 1);
        QCOMPARE(seen.names, (QStringList{"mnuVoiceGuess", "mnuVoiceNoService", "mnuVoiceNone"}));
        QCOMPARE(seen.captions.constFirst(), QStringLiteral("Guessed: English"));
    }
};

QTEST_MAIN(TestSpeech)
#include "tst_speech.moc"
