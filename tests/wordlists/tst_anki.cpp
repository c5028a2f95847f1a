// Anki decks: both layouts written from their public description, a deck
// written by another program's writer (anki-apkg-export), damaged and
// hostile decks, the text of a field, and the sounds an import takes.
#include "store/Database.h"
#include "store/EngineError.h"
#include "store/VocabularyRules.h"
#include "tests/fakes/FakeSoundConverter.h"
#include "tests/support/DictionaryBuilder.h"
#include "tests/support/ScratchFolder.h"
#include "tests/wordlists/SectionLines.h"
#include "wordlists/AnkiReader.h"
#include "wordlists/AnkiText.h"
#include "wordlists/WordImport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString deck(const QString& name)
{
    return qEnvironmentVariable("VERBARIUM_SOURCE_DIR") +
           QStringLiteral("/tests/wordlists/data/anki/") + name;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class CancelWhileWriting : public ImportProgress
{
public:
    explicit CancelWhileWriting(qint64 at) : m_at(at) {}
    bool advance(Phase phase, qint64 done, qint64) override
    {
        return phase != Phase::Writing || done < m_at;
    }

private:
    qint64 m_at;
};

// A file of the dictionary's name appears while the import writes, as if
// another program made it: the final rename must fail.
class TakeTheNameWhileWriting : public ImportProgress
{
public:
    explicit TakeTheNameWhileWriting(const QString& path) : m_path(path) {}
    bool advance(Phase phase, qint64, qint64) override
    {
        if (phase == Phase::Writing && !QFileInfo::exists(m_path)) {
            QFile other(m_path);
            if (other.open(QIODevice::WriteOnly))
                other.write("other");
        }
        return true;
    }

private:
    QString m_path;
};

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

} // namespace

class TestAnki : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir{ScratchFolder::pathTemplate()};
    int m_files = 0;

    QString nextFolder()
    {
        const QString path = m_dir.filePath(QStringLiteral("d%1").arg(++m_files));
        QDir().mkpath(path);
        return path;
    }

private slots:
    void initTestCase() { ScratchFolder::use(m_dir); }

    void readsDecks_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("sounds");
        QTest::newRow("older layout") << "older.apkg"
                                      << QStringList{"[Default]",
                                                     "huérfano|orphan|",
                                                     "[Spanish]",
                                                     "casa|house & home|ˈka.sa",
                                                     "gato means cat|cat|",
                                                     "|no original|",
                                                     "CASA|duplicate in another case|",
                                                     "[Spanish - Food]",
                                                     "el pan|bread loaf|",
                                                     "la leche|milk|"}
                                      << QStringList{"missing.mp3", "casa.mp3"};
        const QStringList newer{"[Spanish]", "agua|water|", "[Spanish - Food]", "perro|dog|ˈpe.ro"};
        QTest::newRow("newer layout") << "newer.apkg" << newer << QStringList{"perro.ogg"};
        QTest::newRow("collection package") << "newer.colpkg" << newer << QStringList{"perro.ogg"};
        QTest::newRow("collection in WAL mode") << "wal.apkg" << newer << QStringList{"perro.ogg"};
        QTest::newRow("written by anki-apkg-export")
            << "independent.apkg"
            << QStringList{"[Deutsch - Tiere]", "der Hund|the dog|", "die Katze|the cat (pet)|",
                           "das Pferd|the horse|"}
            << QStringList{"hund.mp3"};
    }
    void readsDecks()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, sounds);
        QString path = deck(file);
        if (file.endsWith(QLatin1String(".colpkg"))) {
            path = m_dir.filePath(file);
            QFile::remove(path);
            QVERIFY(QFile::copy(deck(QStringLiteral("newer.apkg")), path));
        }
        const std::unique_ptr<WordListReader> reader = WordLists::readerFor(path);
        QVERIFY(reader);
        const QList<WordSection> sections = reader->read(path, nullptr);
        QCOMPARE(sectionLines(sections), lines);
        QStringList named;
        for (const WordSection& s : sections) {
            for (const ListedWord& w : s.words) {
                if (w.sound)
                    named.append(w.sound->name());
            }
        }
        QCOMPARE(named, sounds);
    }

    void soundsReadAsTheDeckHoldsThem()
    {
        // Stored as it is in the older layout, compressed with zstd in the newer.
        const auto soundOf = [](const QString& file, const QString& original) {
            for (const WordSection& s : AnkiReader().read(deck(file), nullptr)) {
                for (const ListedWord& w : s.words) {
                    if (w.original == original)
                        return w.sound->read();
                }
            }
            return QByteArray();
        };
        QCOMPARE(soundOf(QStringLiteral("older.apkg"), QStringLiteral("casa")),
                 contents(deck(QStringLiteral("tone.mp3"))));
        QCOMPARE(soundOf(QStringLiteral("newer.apkg"), QStringLiteral("perro")),
                 contents(deck(QStringLiteral("tone.ogg"))));
        QCOMPARE(soundOf(QStringLiteral("independent.apkg"), QStringLiteral("der Hund")),
                 contents(deck(QStringLiteral("tone.mp3"))));
        QVERIFY_THROWS_EXCEPTION(WordListError,
                                 soundOf(QStringLiteral("older.apkg"), QStringLiteral("huérfano")));
    }

    void refusesDamagedAndHostileDecks_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("reason");
        QTest::newRow("media map names ..") << "dotdot.apkg" << int(WordListError::UnsafeName);
        QTest::newRow("collection not SQLite")
            << "notsqlite.apkg" << int(WordListError::NotAWordList);
        QTest::newRow("no collection") << "nocollection.apkg" << int(WordListError::NotAWordList);
        QTest::newRow("deflate bomb in the media map")
            << "mapbomb.apkg" << int(WordListError::TooLarge);
        QTest::newRow("zstd bomb in the media map")
            << "zstdbomb.apkg" << int(WordListError::TooLarge);
        QTest::newRow("truncated zip") << "truncated.apkg" << int(WordListError::NotAWordList);
        QTest::newRow("not a zip") << "make_decks.py" << int(WordListError::NotAWordList);
        QTest::newRow("missing") << "nothing-here.apkg" << int(WordListError::CannotOpen);
    }
    void refusesDamagedAndHostileDecks()
    {
        QFETCH(QString, file);
        QFETCH(int, reason);
        try {
            AnkiReader().read(deck(file), nullptr);
            QFAIL("read without complaint");
        } catch (const WordListError& e) {
            QCOMPARE(int(e.reason()), reason);
            QVERIFY(!e.detail().isEmpty());
        }
    }

    void hugeNoteSkippedAsTooLong()
    {
        const QString folder = nextFolder();
        const QString dictionary = folder + QStringLiteral("/Huge.vdb");
        const ImportReport report =
            WordImport::intoNewDictionary(deck(QStringLiteral("hugenote.apkg")), dictionary);
        QCOMPARE(report.imported, 1);
        QCOMPARE(report.skipped.size(), 1);
        QCOMPARE(report.skipped.first().reason, SkippedWord::TooLong);
        QCOMPARE(report.skipped.first().place, 1);
        auto db = Database::open(dictionary);
        QCOMPARE(DictionaryBuilder::pairs(*db, QStringLiteral("Spanish")),
                 QStringList{QStringLiteral("uno=one")});
    }

    void plainText_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("tags") << "<b>big</b> <span style=\"x\">cat</span>"
                              << "big cat";
        QTest::newRow("breaks") << "one<br>two<div>three</div>four"
                                << "one two three four";
        QTest::newRow("entities") << "a&nbsp;&amp;&lt;b&gt; &#233;&#x4E2D; &quot;q&quot;"
                                  << "a &<b> é中 \"q\"";
        QTest::newRow("unknown entity kept") << "&bogus; x"
                                             << "&bogus; x";
        QTest::newRow("script and style") << "<style>p{}</style>word<script>alert(1)</script>"
                                          << "word";
        QTest::newRow("comment") << "a<!-- hidden -->b"
                                 << "ab";
        QTest::newRow("sound removed") << "Hund [sound:hund.mp3]"
                                       << "Hund";
        QTest::newRow("cloze") << "{{c1::Paris}} is in {{c2::France::country}}"
                               << "Paris is in France";
        QTest::newRow("nested cloze") << "{{c1::big {{c2::red}} dog}}"
                                      << "big red dog";
        QTest::newRow("cloze with markup") << "{{c1::<b>gato</b>::hint}}"
                                           << "gato";
        QTest::newRow("white space") << "  a \n\t b  "
                                     << "a b";
        QTest::newRow("surrogate reference dropped") << "x&#xD800;"
                                                     << "x&#xD800;";
    }
    void plainText()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QCOMPARE(AnkiText::plainText(field), text);
    }

    void readingFields_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("reading");
        QTest::newRow("Reading") << "Reading" << true;
        QTest::newRow("IPA in a longer name") << "Word (IPA)" << true;
        QTest::newRow("Pronunciation") << "pronunciation" << true;
        QTest::newRow("Transcription") << "Transcription" << true;
        QTest::newRow("Russian") << "Транскрипция" << true;
        QTest::newRow("a word that only contains ipa") << "Ipanema" << false;
        QTest::newRow("Audio") << "Audio" << false;
    }
    void readingFields()
    {
        QFETCH(QString, name);
        QFETCH(bool, reading);
        QCOMPARE(AnkiReader::isReadingField(name), reading);
    }

    void soundsGoIntoTheSoundFolder()
    {
        const QString folder = nextFolder();
        const QString dictionary = folder + QStringLiteral("/Words.vdb");
        const QString sounds = folder + QStringLiteral("/Words.snd");
        FakeSoundConverter converter;
        const ImportReport report = WordImport::intoNewDictionary(
            deck(QStringLiteral("older.apkg")), dictionary, QString(), nullptr,
            WordImport::Existing::Refuse, {sounds + QLatin1Char('/'), &converter});
        QCOMPARE(report.imported, 5);
        QCOMPARE(report.soundsTaken, 1);
        QCOMPARE(report.soundsNotTaken, 1); // missing.mp3
        QCOMPARE(report.soundsKept, 0);
        QCOMPARE(entries(sounds), QStringList{QStringLiteral("casa.wav")});
        QCOMPARE(contents(sounds + QStringLiteral("/casa.wav")),
                 "RIFF" + contents(deck(QStringLiteral("tone.mp3"))));
        // Nothing of the conversion stays beside the folder.
        QCOMPARE(entries(folder),
                 (QStringList{QStringLiteral("Words.snd"), QStringLiteral("Words.vdb")}));
    }

    void existingSoundsKept()
    {
        const QString folder = nextFolder();
        const QString sounds = folder + QStringLiteral("/Words.snd/");
        QDir().mkpath(sounds);
        QFile own(sounds + QStringLiteral("perro.wav"));
        QVERIFY(own.open(QIODevice::WriteOnly) && own.write("mine") == 4);
        own.close();
        FakeSoundConverter converter;
        const ImportReport report = WordImport::intoNewDictionary(
            deck(QStringLiteral("newer.apkg")), folder + QStringLiteral("/Words.vdb"), QString(),
            nullptr, WordImport::Existing::Refuse, {sounds, &converter});
        QCOMPARE(report.soundsKept, 1);
        QCOMPARE(report.soundsTaken, 0);
        QCOMPARE(converter.calls, 0);
        QCOMPARE(contents(sounds + QStringLiteral("perro.wav")), QByteArray("mine"));
    }

    void cancelWhileConvertingLeavesNothing()
    {
        const QString folder = nextFolder();
        const QString dictionary = folder + QStringLiteral("/Words.vdb");
        FakeSoundConverter converter;
        // Seven words, then two sounds (the missing one first): cancelled
        // once the second has been converted.
        CancelWhileWriting cancel(9);
        try {
            WordImport::intoNewDictionary(deck(QStringLiteral("older.apkg")), dictionary, QString(),
                                          &cancel, WordImport::Existing::Refuse,
                                          {folder + QStringLiteral("/Words.snd/"), &converter});
            QFAIL("not cancelled");
        } catch (const WordListError& e) {
            QCOMPARE(e.reason(), WordListError::Cancelled);
        }
        QCOMPARE(converter.calls, 1);
        QCOMPARE(entries(folder), QStringList{});
    }

    void aFailedRenameLeavesNoSounds()
    {
        const QString folder = nextFolder();
        const QString dictionary = folder + QStringLiteral("/Words.vdb");
        FakeSoundConverter converter;
        TakeTheNameWhileWriting takeTheName(dictionary);
        try {
            WordImport::intoNewDictionary(deck(QStringLiteral("older.apkg")), dictionary, QString(),
                                          &takeTheName, WordImport::Existing::Refuse,
                                          {folder + QStringLiteral("/Words.snd/"), &converter});
            QFAIL("the name taken meanwhile was overwritten");
        } catch (const EngineError& e) {
            QCOMPARE(e.number(), int(EngineError::DatabaseExists));
        }
        QCOMPARE(converter.calls, 1);
        // Only the other program's file: no sound folder, nothing converted
        // left beside it, no building file.
        QCOMPARE(entries(folder), QStringList{QStringLiteral("Words.vdb")});
        QCOMPARE(contents(dictionary), QByteArray("other"));
    }

    void withoutConverterSoundsNotTaken()
    {
        const QString folder = nextFolder();
        const ImportReport report = WordImport::intoNewDictionary(
            deck(QStringLiteral("newer.apkg")), folder + QStringLiteral("/Words.vdb"), QString(),
            nullptr, WordImport::Existing::Refuse,
            {folder + QStringLiteral("/Words.snd/"), nullptr});
        QCOMPARE(report.imported, 2);
        QCOMPARE(report.soundsNotTaken, 1);
        QCOMPARE(entries(folder), QStringList{QStringLiteral("Words.vdb")});
    }
};

QTEST_GUILESS_MAIN(TestAnki)
#include "tst_anki.moc"
