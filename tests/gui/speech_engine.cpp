// The window over the real speech service (speech-dispatcher with espeak-ng
// in a sandbox whose audio goes into a file, see SpeechSandbox): the Sound
// button says the starter dictionary's English original, Check says its
// Russian translation, and originals whose field is set to German and to
// Hebrew are said in those voices. Each word must add synthesised samples.
#include "platform/linux/QtSpeaker.h"
#include "tests/gui/GuiFixture.h"
#include "tests/support/SpeechSandbox.h"

#include <QAction>
#include <QApplication>
#include <QTest>

namespace {

SpeechSandbox* sandbox = nullptr;
// One service for all the words, started by the first.
QtSpeaker* service = nullptr;

// Forwards to the real service and records what the window asked it to say.
class RecordingSpeaker : public Speaker
{
public:
    explicit RecordingSpeaker(Speaker& real) : m_real(real)
    {
        connect(&real, &Speaker::statusChanged, this, &Speaker::statusChanged);
        connect(&real, &Speaker::finished, this, &Speaker::finished);
    }
    Status status() const override { return m_real.status(); }
    void start() override { m_real.start(); }
    QList<QLocale::Language> languages() const override { return m_real.languages(); }
    void say(const QString& text, const QList<QLocale::Language>& languages) override
    {
        said.append({text, languages.value(0, QLocale::AnyLanguage)});
        m_real.say(text, languages);
    }
    void stop() override { m_real.stop(); }
    bool isSpeaking() const override { return m_real.isSpeaking(); }

    QList<std::pair<QString, QLocale::Language>> said;

private:
    Speaker& m_real;
};

} // namespace

class TestSpeechEngine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Started before any window: each window's fixture points the
        // configuration folder elsewhere, and the service reads the
        // sandbox's configuration when it is spawned.
        QVERIFY2(sandbox->problem.isEmpty(), qPrintable(sandbox->problem));
        QVERIFY2(QFile::exists(QtSpeaker::defaultModulePath()),
                 qPrintable(QtSpeaker::defaultModulePath()));
        service->start();
        QTRY_COMPARE_WITH_TIMEOUT(service->status(), Speaker::Status::Ready, 120000);
    }

    void wordsAreSaidInTheVoicesOfTheirFields_data()
    {
        QTest::addColumn<QString>("words");    // "original=translation"
        QTest::addColumn<QByteArray>("voice"); // the original field's, "": guessed
        QTest::addColumn<bool>("byCheck");     // Check says the translation
        QTest::addColumn<QString>("said");
        QTest::addColumn<QLocale::Language>("language");

        QTest::newRow("English original, guessed")
            << QStringLiteral("house=дом") << QByteArray() << false << QStringLiteral("house")
            << QLocale::English;
        QTest::newRow("Russian translation after Check, guessed")
            << QStringLiteral("house=дом") << QByteArray() << true << QStringLiteral("дом")
            << QLocale::Russian;
        QTest::newRow("German original, chosen")
            << QStringLiteral("Haus=дом") << QByteArray("de") << false << QStringLiteral("Haus")
            << QLocale::German;
        QTest::newRow("Hebrew original, chosen")
            << QStringLiteral("בית=дом") << QByteArray("he") << false << QStringLiteral("בית")
            << QLocale::Hebrew;
    }

    void wordsAreSaidInTheVoicesOfTheirFields()
    {
        QFETCH(QString, words);
        QFETCH(QByteArray, voice);
        QFETCH(bool, byCheck);
        QtSpeaker& real = *service;
        RecordingSpeaker speaker(real);
        GuiFixture f;
        f.speech = &speaker;
        const QString path =
            f.makeDictionary(QStringLiteral("Dict.vdb"), {}, {QStringLiteral("General:") + words});
        if (!voice.isEmpty())
            f.writeFile(QStringLiteral("Dict.ini"), "[Original]\nVoice=" + voice + "\n");
        f.preset({{QStringLiteral("Language"), 1000},
                  {QStringLiteral("DatabaseName"), path},
                  {QStringLiteral("TableName"), QStringLiteral("General")},
                  {QStringLiteral("TestWords"), 2},
                  {QStringLiteral("SpeakAfterCheck"), 1}});
        f.start();
        f.tray.click(TrayIcon::Activation::Trigger);
        const int before = loudSamples(sandbox->audio());
        if (byCheck) {
            f.click(QStringLiteral("cmdCheck"));
        } else {
            QAction* sound = f.find<QAction>(QStringLiteral("Sound"));
            QVERIFY(sound->isEnabled());
            sound->trigger();
        }
        QTRY_VERIFY_WITH_TIMEOUT(!speaker.isSpeaking(), 60000);
        QCOMPARE(speaker.said.size(), 1);
        QTEST(speaker.said.constFirst().first, "said");
        QTEST(speaker.said.constFirst().second, "language");
        QVERIFY(real.languages().contains(speaker.said.constFirst().second));
        const int heard = loudSamples(sandbox->audio()) - before;
        QVERIFY2(heard > 500, qPrintable(QStringLiteral("loud samples: %1").arg(heard)));
    }
};

int main(int argc, char** argv)
{
    // Before the application: the service reads its places from the environment.
    SpeechSandbox speech;
    sandbox = &speech;
    QApplication app(argc, argv);
    QtSpeaker real;
    service = &real;
    TestSpeechEngine test;
    return QTest::qExec(&test, argc, argv);
}

#include "speech_engine.moc"
