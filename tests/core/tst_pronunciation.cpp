#include "core/Pronunciation.h"

#include <QTest>

using namespace Pronunciation;

class TestPronunciation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void guess_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("coding");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QLocale::Language>("expected");

        // The starter dictionary on a desktop with an English layout first:
        // both fields have that layout and the Cyrillic coding.
        QTest::newRow("English word, English layout") << "EN" << 7 << "house" << QLocale::English;
        QTest::newRow("Russian word, English layout: the coding")
            << "EN" << 7 << "дом" << QLocale::Russian;
        QTest::newRow("German layout") << "DE" << 0 << "Haus" << QLocale::German;
        QTest::newRow("Hebrew layout") << "HE" << 1 << "בית" << QLocale::Hebrew;
        QTest::newRow("Hebrew coding, English layout") << "EN" << 1 << "בית" << QLocale::Hebrew;
        QTest::newRow("Ukrainian layout wins over the coding")
            << "UK" << 7 << "хата" << QLocale::Ukrainian;
        QTest::newRow("no letters: the layout") << "DE" << 7 << " 42 " << QLocale::German;
        QTest::newRow("empty field: the layout") << "RU" << 0 << "" << QLocale::Russian;
        QTest::newRow("no layout, Greek coding") << "" << 3 << "" << QLocale::Greek;
        QTest::newRow("Western coding says nothing: the script")
            << "" << 0 << "maison" << QLocale::English;
        QTest::newRow("Greek word, English layout, Western coding")
            << "EN" << 0 << "σπίτι" << QLocale::Greek;
        QTest::newRow("Japanese kana") << "EN" << 7 << "いえ" << QLocale::Japanese;
        QTest::newRow("Chinese layout, Han") << "ZH" << 0 << "房子" << QLocale::Chinese;
        QTest::newRow("leading punctuation") << "EN" << 7 << "«дом»" << QLocale::Russian;
        QTest::newRow("nothing tells") << "" << 0 << "" << QLocale::AnyLanguage;
        QTest::newRow("unknown layout code") << "XX" << 5 << "" << QLocale::AnyLanguage;
    }

    void guess()
    {
        QFETCH(QString, layout);
        QFETCH(int, coding);
        QFETCH(QString, text);
        QFETCH(QLocale::Language, expected);
        QCOMPARE(guessLanguage(layout, coding, text), expected);
    }

    void storedValues()
    {
        QCOMPARE(storedLanguage(QStringLiteral("ru")), QLocale::Russian);
        QCOMPARE(storedLanguage(QStringLiteral(" HE ")), QLocale::Hebrew);
        QCOMPARE(storedLanguage(QStringLiteral("none")), QLocale::AnyLanguage);
        QCOMPARE(storedLanguage(QString()), QLocale::AnyLanguage);
        QCOMPARE(storedLanguage(QStringLiteral("klingon")), QLocale::AnyLanguage);
        for (QLocale::Language language : {QLocale::Russian, QLocale::English, QLocale::German,
                                           QLocale::Hebrew, QLocale::Hawaiian})
            QCOMPARE(storedLanguage(storedValue(language)), language);
        QCOMPARE(storedValue(QLocale::German), QStringLiteral("de"));
        QVERIFY(isSilent(QStringLiteral("None")));
        QVERIFY(!isSilent(QString()));
    }

    void voiceOfAField()
    {
        const QList<QLocale::Language> installed = {QLocale::English, QLocale::Russian,
                                                    QLocale::German};
        using Kind = Voice::Kind;
        const auto check = [&](const QString& stored, Kind kind, QLocale::Language language,
                               const QList<QLocale::Language>& voices) {
            const Voice voice = voiceFor(stored, QLocale::English, voices);
            return voice.kind == kind && voice.language == language;
        };
        QVERIFY(check(QString(), Kind::Guessed, QLocale::English, installed));
        QVERIFY(check(QStringLiteral("de"), Kind::Chosen, QLocale::German, installed));
        QVERIFY(check(QStringLiteral("none"), Kind::Silent, QLocale::AnyLanguage, installed));
        // Chosen on another desktop: the guess here, the value kept elsewhere.
        QVERIFY(check(QStringLiteral("he"), Kind::Guessed, QLocale::English, installed));
        QVERIFY(check(QStringLiteral("klingon"), Kind::Guessed, QLocale::English, installed));
        // Before the service is known the choice stands.
        QVERIFY(check(QStringLiteral("he"), Kind::Chosen, QLocale::Hebrew, {}));
    }

    void languagesAskedFor()
    {
        using List = QList<QLocale::Language>;
        QCOMPARE(speechLanguages(QStringLiteral("he"), QLocale::English),
                 List({QLocale::Hebrew, QLocale::English}));
        QCOMPARE(speechLanguages(QStringLiteral("en"), QLocale::English), List({QLocale::English}));
        QCOMPARE(speechLanguages(QString(), QLocale::Russian), List({QLocale::Russian}));
        QCOMPARE(speechLanguages(QStringLiteral("none"), QLocale::Russian), List());
        QCOMPARE(speechLanguages(QString(), QLocale::AnyLanguage), List());
    }

    void fileOrSpeech_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("file");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<bool>("canSpeak");
        QTest::addColumn<SoundSource>("expected");

        QTest::newRow("recorded file wins")
            << "house" << true << false << true << SoundSource::File;
        QTest::newRow("file in a silent field")
            << "house" << true << true << true << SoundSource::File;
        QTest::newRow("file without a service")
            << "house" << true << false << false << SoundSource::File;
        QTest::newRow("no file: speech")
            << "house" << false << false << true << SoundSource::Speech;
        QTest::newRow("no file, silent field")
            << "house" << false << true << true << SoundSource::None;
        QTest::newRow("no file, no service")
            << "house" << false << false << false << SoundSource::None;
        QTest::newRow("empty word") << "  " << false << false << true << SoundSource::None;
        QTest::newRow("punctuation only") << "..." << false << false << true << SoundSource::None;
    }

    void fileOrSpeech()
    {
        QFETCH(QString, word);
        QFETCH(bool, file);
        QFETCH(bool, silent);
        QFETCH(bool, canSpeak);
        QFETCH(SoundSource, expected);
        QCOMPARE(soundSource(word, file, silent, canSpeak), expected);
    }

    void spokenTextIsTrimmed()
    {
        QCOMPARE(spokenText(QStringLiteral("  мужчина, человек \n")),
                 QStringLiteral("мужчина, человек"));
        QCOMPARE(spokenText(QStringLiteral(" - ")), QString());
    }

    void momentsAndSides()
    {
        SpeechOptions options;
        for (Moment moment :
             {Moment::Popup, Moment::AfterCheck, Moment::SlideQuestion, Moment::SlideAnswer})
            QVERIFY2(!speaksAt(moment, options), "every option is off by default");
        options.afterCheck = true;
        QVERIFY(speaksAt(Moment::AfterCheck, options));
        QVERIFY(!speaksAt(Moment::Popup, options));
        QVERIFY(!speaksAt(Moment::SlideAnswer, options));
        options = {};
        options.inSlideShow = true;
        QVERIFY(speaksAt(Moment::SlideQuestion, options));
        QVERIFY(speaksAt(Moment::SlideAnswer, options));
        QVERIFY(!speaksAt(Moment::Popup, options));
        options = {};
        options.onPopup = true;
        QVERIFY(speaksAt(Moment::Popup, options));

        // The question shows the translation: the asked word is the
        // translation, the answer the original; and the other way round.
        QCOMPARE(spokenField(Moment::Popup, 1), 1);
        QCOMPARE(spokenField(Moment::AfterCheck, 1), 0);
        QCOMPARE(spokenField(Moment::SlideQuestion, 0), 0);
        QCOMPARE(spokenField(Moment::SlideAnswer, 0), 1);
    }
};

QTEST_GUILESS_MAIN(TestPronunciation)
#include "tst_pronunciation.moc"
