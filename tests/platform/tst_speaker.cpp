#include "platform/linux/QtSpeaker.h"
#include "tests/support/SpeechSandbox.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

SpeechSandbox* sandbox = nullptr;

// Counts the warnings of the speech category, which say why a word was not spoken.
QtMessageHandler previousHandler = nullptr;
int speechWarnings = 0;

void countSpeechWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && qstrcmp(context.category, "verbarium.speech") == 0)
        ++speechWarnings;
    previousHandler(type, context, text);
}

} // namespace

class TestSpeaker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withoutModuleNothingIsSaidAndOneLineSaysWhy()
    {
        QtSpeaker speaker(QStringLiteral("/nonexistent/libverbarium-speech.so"));
        QCOMPARE(speaker.status(), Speaker::Status::NotStarted);
        QSignalSpy finished(&speaker, &Speaker::finished);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^no speech: ")));
        speaker.say(QStringLiteral("house"), {QLocale::English});
        QCOMPARE(finished.size(), 1);
        QCOMPARE(speaker.status(), Speaker::Status::Failed);
        QVERIFY(!speaker.isSpeaking());
        // Tried once: the second word is silent without another line.
        speaker.say(QStringLiteral("water"), {QLocale::English});
        QCOMPARE(finished.size(), 2);
    }

    void aServiceThatCannotBeReachedSaysNothingAndOneLineSaysWhy()
    {
        QVERIFY2(sandbox->problem.isEmpty(), qPrintable(sandbox->problem));
        const QByteArray nowhere =
            "unix_socket:" + sandbox->dir.filePath(QStringLiteral("nowhere.sock")).toUtf8();
        qputenv("SPEECHD_ADDRESS", nowhere);
        const int heard = loudSamples(sandbox->audio());
        speechWarnings = 0;
        previousHandler = qInstallMessageHandler(countSpeechWarnings);
        {
            QtSpeaker speaker;
            QSignalSpy finished(&speaker, &Speaker::finished);
            speaker.say(QStringLiteral("дом"), {QLocale::Russian});
            QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 60000);
            speaker.say(QStringLiteral("вода"), {QLocale::Russian});
            QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 60000);
            QVERIFY(!speaker.isSpeaking());
        }
        qInstallMessageHandler(previousHandler);
        qunsetenv("SPEECHD_ADDRESS");
        QCOMPARE(speechWarnings, 1);
        QCOMPARE(loudSamples(sandbox->audio()), heard);
    }

    void realServiceSynthesisesWordsInTheirVoices()
    {
        QVERIFY2(sandbox->problem.isEmpty(), qPrintable(sandbox->problem));
        QVERIFY2(QFile::exists(QtSpeaker::defaultModulePath()),
                 qPrintable(QtSpeaker::defaultModulePath()));
        QtSpeaker speaker;
        QSignalSpy finished(&speaker, &Speaker::finished);

        // Asked before the service is up: said once it is, without waiting here.
        speaker.say(QStringLiteral("дом"), {QLocale::Russian});
        QVERIFY(speaker.isSpeaking());
        QCOMPARE(speaker.status(), Speaker::Status::Starting);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 120000);
        QCOMPARE(speaker.status(), Speaker::Status::Ready);
        const QList<QLocale::Language> languages = speaker.languages();
        for (QLocale::Language language :
             {QLocale::Russian, QLocale::English, QLocale::German, QLocale::Hebrew})
            QVERIFY2(languages.contains(language), qPrintable(QLocale::languageToString(language)));
        int heard = loudSamples(sandbox->audio());
        QVERIFY2(heard > 500, qPrintable(QStringLiteral("loud samples: %1").arg(heard)));

        const QList<std::pair<QString, QLocale::Language>> words = {
            {QStringLiteral("house"), QLocale::English},
            {QStringLiteral("Haus"), QLocale::German},
            {QStringLiteral("בית"), QLocale::Hebrew},
        };
        for (const auto& [word, language] : words) {
            const qsizetype before = finished.size();
            speaker.say(word, {language});
            QTRY_COMPARE_WITH_TIMEOUT(finished.size(), before + 1, 60000);
            const int now = loudSamples(sandbox->audio());
            QVERIFY2(now > heard + 500, qPrintable(word));
            heard = now;
        }

        // No voice for the first language: the next one speaks.
        speaker.say(QStringLiteral("дом"), {QLocale::Zulu, QLocale::Russian});
        QTRY_VERIFY_WITH_TIMEOUT(!speaker.isSpeaking(), 60000);
        QVERIFY(loudSamples(sandbox->audio()) > heard + 500);
        heard = loudSamples(sandbox->audio());

        // No voice at all: nothing is said, one line says why, even when asked twice.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no voice for Zulu")));
        const qsizetype before = finished.size();
        speaker.say(QStringLiteral("indlu"), {QLocale::Zulu});
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), before + 1, 60000);
        speaker.say(QStringLiteral("indlu"), {QLocale::Zulu});
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), before + 2, 60000);
        QCOMPARE(loudSamples(sandbox->audio()), heard);
    }
};

int main(int argc, char** argv)
{
    // Before the application: the service reads its places from the environment.
    SpeechSandbox speech;
    sandbox = &speech;
    QCoreApplication app(argc, argv);
    TestSpeaker test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_speaker.moc"
