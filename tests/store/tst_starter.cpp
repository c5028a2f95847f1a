// The starter dictionary built from resources/starter/general.tsv holds the
// source's words exactly, in "General", with "Learned" empty.
#include "store/Database.h"
#include "store/VocabularyRules.h"
#include "tests/store/StoreTestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using namespace StoreTest;

class TestStarter : public QObject
{
    Q_OBJECT

private slots:
    void holdsTheSourceWords()
    {
        // The dictionary built into the staged data folder is the one under test; only the
        // tab-separated file is read from the source tree named by VERBARIUM_SOURCE_DIR.
        const QString built = QStringLiteral(VERBARIUM_STAGED_DATA "/Dict.vdb");
        const QString source =
            qEnvironmentVariable("VERBARIUM_SOURCE_DIR") + "/resources/starter/general.tsv";
        if (!QFile::exists(source))
            QSKIP("no starter source yet");
        QTemporaryDir dir{ScratchFolder::pathTemplate()};
        ScratchFolder::use(dir);
        // A copy, so that no lock file appears in the data folder.
        const QString copy = dir.filePath("Dict.vdb");
        // The copy fails if the built dictionary is missing, so a build without it fails here
        // rather than being skipped.
        QVERIFY(QFile::copy(built, copy));

        QFile file(source);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        QTextStream in(&file);
        // The first line is a header and holds no word.
        in.readLine();
        // QMap::insert replaces an existing key, so two source lines whose originals differ only
        // in case count once, with the later line winning.
        QMap<QString, QStringList> expected; // keyed without regard to case
        while (!in.atEnd()) {
            const QStringList c = in.readLine().split('\t');
            // Lines with fewer than two columns are ignored; c.value(2) gives an empty string when
            // the pronunciation column is absent, matching an empty pronounce field.
            if (c.size() >= 2)
                expected.insert(c[0].toLower(), {c[0], c[1], c.value(2)});
        }

        auto db = Database::open(copy);
        QCOMPARE(VocabularyRules::vocabularyNames(*db),
                 QStringList({VocabularyRules::General, VocabularyRules::Learned}));
        QCOMPARE(db->tableDef(VocabularyRules::Learned).recordCount(), 0);
        const QStringList originals = DictionaryBuilder::column(*db, VocabularyRules::General);
        const QStringList translations =
            DictionaryBuilder::column(*db, VocabularyRules::General, "translation");
        const QStringList pronounces =
            DictionaryBuilder::column(*db, VocabularyRules::General, "pronounce");
        QCOMPARE(originals.size(), expected.size());
        // Each stored row is looked up by its lowercased original; a word not in the source gets
        // an empty list and fails the comparison.
        for (int i = 0; i < originals.size(); ++i)
            QCOMPARE(QStringList({originals[i], translations[i], pronounces[i]}),
                     expected.value(originals[i].toLower()));
    }
};

QTEST_GUILESS_MAIN(TestStarter)
#include "tst_starter.moc"
