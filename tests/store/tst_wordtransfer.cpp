// Copying and moving one word or all words between vocabularies: what
// arrives, what stays, duplicates, and that a refused change leaves every
// word in exactly one vocabulary.
#include "store/Connection.h"
#include "store/Database.h"
#include "store/EngineError.h"
#include "store/Recordset.h"
#include "store/TableDef.h"
#include "store/VocabularyRules.h"
#include "store/WordTransfer.h"
#include "tests/store/StoreTestSupport.h"

#include <QTemporaryDir>
#include <QTest>

using namespace StoreTest;
using VocabularyRules::General;
using VocabularyRules::Learned;

namespace {

// Each entry is split at its first '=': the part before becomes the original and everything after
// becomes the translation. For example, "house=Hütte" adds original "house" with translation
// "Hütte". An entry without '=' gets an empty translation.
void addPairs(Database& db, const QString& table, const QStringList& words)
{
    for (const QString& word : words)
        addWord(db, table, word.section(QLatin1Char('='), 0, 0), word.section(QLatin1Char('='), 1));
}

// Makes the file refuse every deletion from `table`, as a failing disk would.
void refuseDeletions(Database& db, const QString& table)
{
    // The abort message 'kept' is what aRefusedDeletionTakesTheCopyBack looks for in the error
    // text. The trigger stops every DELETE on the table, so any transfer that has to remove a word
    // from it fails at that step.
    db.connection().exec(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON ") +
                         Connection::quote(table) +
                         QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'kept'); END"));
}

} // namespace

// Every test builds its own dictionary file through dictionary(), so no row or test sees words
// left behind by another.
class TestWordTransfer : public QObject
{
    Q_OBJECT

private:
    // One scratch folder for the whole run. The dictionary files t1.vdb, t2.vdb, ... all go into
    // it.
    QTemporaryDir m_dir{StoreTest::scratchTemplate()};
    // Counts the dictionaries made so far. The pre-increment at dictionary() makes the first file
    // t1.vdb and gives each later call a new file.
    int m_files = 0;

    // General holds house (marked for testing, with a pronunciation) and tree.
    std::unique_ptr<Database> dictionary()
    {
        auto db = newDictionary(m_dir.filePath(QStringLiteral("t%1.vdb").arg(++m_files)));
        // house is marked and carries a pronunciation, so the tests can see that a transfer clears
        // the mark and keeps the pronunciation.
        addWord(*db, General, "house", "Haus", QString::fromUtf8("haʊs"), true);
        addWord(*db, General, "tree", "Baum");
        return db;
    }

    // Returns a General recordset whose current record is house. The single-word transfers act on
    // the recordset's current record.
    static std::unique_ptr<Recordset> atHouse(Database& db)
    {
        auto rs = db.openRecordset(General);
        rs->findOriginal(QStringLiteral("house"));
        return rs;
    }

private slots:
    void initTestCase()
    {
        // Stops the run before any dictionary is made if the scratch folder could not be created.
        QVERIFY(m_dir.isValid());
        useFolder(m_dir);
    }

    // Each row moves or copies house out of General. "already" seeds Learned first, and
    // destinationAfter is the expected destination content. The original is matched regardless of
    // case ("HOUSE" blocks "house"). A single word sent to its own vocabulary is a Duplicate, not
    // a refusal.
    void oneWord_data()
    {
        QTest::addColumn<bool>("move");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QStringList>("already"); // words in the destination before
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("number"); // the engine's error, 0 for none
        QTest::addColumn<QStringList>("destinationAfter");

        // General's content whenever house did not leave it.
        const QStringList both{"house=Haus", "tree=Baum"};
        QTest::newRow("copy") << false << Learned << QStringList{} << int(TransferResult::Done) << 0
                              << QStringList{"house=Haus"};
        QTest::newRow("move") << true << Learned << QStringList{} << int(TransferResult::Done) << 0
                              << QStringList{"house=Haus"};
        QTest::newRow("copy, original there in another case")
            << false << Learned << QStringList{"HOUSE=Hütte"} << int(TransferResult::Duplicate)
            << int(EngineError::Duplicate) << QStringList{"HOUSE=Hütte"};
        QTest::newRow("move, same word there")
            << true << Learned << QStringList{"house=Haus"} << int(TransferResult::Duplicate)
            << int(EngineError::Duplicate) << QStringList{"house=Haus"};
        QTest::newRow("move into its own vocabulary")
            << true << General << QStringList{} << int(TransferResult::Duplicate)
            << int(EngineError::Duplicate) << both;
        // The vocabulary name is compared regardless of case: "general" is General.
        QTest::newRow("move into its own vocabulary, named in another case")
            << true << "general" << QStringList{} << int(TransferResult::Duplicate)
            << int(EngineError::Duplicate) << both;
        // The empty destinationAfter is never compared, because oneWord checks the destination
        // only when the table exists.
        QTest::newRow("move to a missing vocabulary")
            << true << "Nowhere" << QStringList{} << int(TransferResult::Refused)
            << int(EngineError::TableNotFound) << QStringList{};
    }

    void oneWord()
    {
        QFETCH(bool, move);
        QFETCH(QString, destination);
        QFETCH(QStringList, already);
        QFETCH(int, outcome);
        QFETCH(int, number);
        QFETCH(QStringList, destinationAfter);
        auto db = dictionary();
        addPairs(*db, Learned, already);
        auto source = atHouse(*db);
        WordTransfer transfer(*db);
        const TransferResult result = move ? transfer.moveWord(*source, destination)
                                           : transfer.copyWord(*source, destination);

        QCOMPARE(int(result.outcome()), outcome);
        // A result without an error counts as number 0, so the Done rows expect 0.
        QCOMPARE(result.error() ? result.error()->number() : 0, number);
        // Only a successful move takes house out of General. A duplicate or refused move leaves
        // both words there.
        const bool moved = move && outcome == TransferResult::Done;
        QCOMPARE(DictionaryBuilder::pairs(*db, General),
                 moved ? QStringList{"tree=Baum"} : QStringList({"house=Haus", "tree=Baum"}));
        // Guards the "Nowhere" row, whose destination has no table to read.
        if (db->hasTable(destination))
            QCOMPARE(DictionaryBuilder::pairs(*db, destination), destinationAfter);
        // When the destination is not Learned, Learned must keep exactly its seeded words. For
        // example, a move into General must not spill into Learned.
        if (destination != Learned)
            QCOMPARE(DictionaryBuilder::pairs(*db, Learned), already);
        // A moved word leaves no current record; otherwise the word stays current.
        if (moved)
            QCOMPARE(source->absolutePosition(), -1);
        else
            QCOMPARE(source->value("original").toString(), QStringLiteral("house"));
    }

    // Learned already holds apple, so the arriving word takes the destination's next id, 2. The
    // source's mark is cleared, while its pronunciation travels with it.
    void aCopiedWordArrivesUnmarkedWithItsPronunciation()
    {
        auto db = dictionary();
        addWord(*db, Learned, "apple", "Apfel");
        auto source = atHouse(*db);
        QCOMPARE(WordTransfer(*db).moveWord(*source, Learned).outcome(), TransferResult::Done);
        auto learned = db->openRecordset(Learned);
        learned->findOriginal(QStringLiteral("house"));
        // noMatch() false means findOriginal found house in Learned.
        QVERIFY(!learned->noMatch());
        QCOMPARE(learned->value("pronounce").toString(), QString::fromUtf8("haʊs"));
        QCOMPARE(learned->value("test").toBool(), false);
        // The destination's next id.
        QCOMPARE(learned->value("id").toInt(), 2);
    }

    // "Old" has only an original and a translation field. The test expects the copy to add a
    // pronounce column to it and fill it with house's pronunciation.
    void anOlderDestinationGainsPronounce()
    {
        auto db = dictionary();
        TableDef old = db->createTableDef("Old");
        old.appendField(VocabularyRules::OriginalField());
        old.appendField(VocabularyRules::TranslationField());
        // The table exists in the file only after append(); fields added before that just shape
        // the definition.
        db->append(old);
        auto source = atHouse(*db);
        QCOMPARE(WordTransfer(*db).copyWord(*source, "Old").outcome(), TransferResult::Done);
        QCOMPARE(column(*db, "Old", "pronounce"), QStringList{QString::fromUtf8("haʊs")});
    }

    // A move has to delete the source word after copying it. With deletions refused, the result
    // must be Refused with the trigger's message, Learned must hold no copy, and the source
    // recordset must still stand on house with both records.
    void aRefusedDeletionTakesTheCopyBack()
    {
        auto db = dictionary();
        refuseDeletions(*db, General);
        auto source = atHouse(*db);
        const TransferResult result = WordTransfer(*db).moveWord(*source, Learned);
        QCOMPARE(result.outcome(), TransferResult::Refused);
        QVERIFY(result.error());
        QVERIFY2(result.error()->text().contains("kept"), qPrintable(result.error()->text()));
        QCOMPARE(DictionaryBuilder::pairs(*db, General), QStringList({"house=Haus", "tree=Baum"}));
        QCOMPARE(DictionaryBuilder::pairs(*db, Learned), QStringList{});
        QCOMPARE(source->value("original").toString(), QStringLiteral("house"));
        QCOMPARE(source->recordCount(), 2);
    }

    // Unlike oneWord, a duplicate whose translation matches exactly is counted as moved: its
    // source is removed and nothing is added. A differing translation, even one differing only by
    // case ("haus" against "Haus"), makes the whole move a Duplicate, leaves house in General and
    // still moves tree. Any target naming the source itself is Refused.
    void allWords_data()
    {
        QTest::addColumn<bool>("move");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QStringList>("already");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("generalAfter");
        QTest::addColumn<QStringList>("destinationAfter");

        QTest::newRow("move, all arrive")
            << true << Learned << QStringList{} << int(TransferResult::Done) << QStringList{}
            << QStringList({"house=Haus", "tree=Baum"});
        // Trace: HOUSE=Haus matches house=Haus, so house leaves General without a second copy, and
        // tree arrives after HOUSE.
        QTest::newRow("move, the same word is there already")
            << true << Learned << QStringList{"HOUSE=Haus"} << int(TransferResult::Done)
            << QStringList{} << QStringList({"HOUSE=Haus", "tree=Baum"});
        QTest::newRow("move, another translation stays")
            << true << Learned << QStringList{"house=Hütte"} << int(TransferResult::Duplicate)
            << QStringList{"house=Haus"} << QStringList({"house=Hütte", "tree=Baum"});
        QTest::newRow("move, a translation in another case stays")
            << true << Learned << QStringList{"house=haus"} << int(TransferResult::Duplicate)
            << QStringList{"house=Haus"} << QStringList({"house=haus", "tree=Baum"});
        // "GENERAL" names the source regardless of case, so nothing changes and both lists equal
        // General's words.
        QTest::newRow("move into its own vocabulary")
            << true << "GENERAL" << QStringList{} << int(TransferResult::Refused)
            << QStringList({"house=Haus", "tree=Baum"}) << QStringList({"house=Haus", "tree=Baum"});
        QTest::newRow("move to a missing vocabulary")
            << true << "Nowhere" << QStringList{} << int(TransferResult::Refused)
            << QStringList({"house=Haus", "tree=Baum"}) << QStringList{};
        // A copy skips house silently and still reports Done. General keeps both words.
        QTest::newRow("copy, a duplicate is skipped silently")
            << false << Learned << QStringList{"house=Hütte"} << int(TransferResult::Done)
            << QStringList({"house=Haus", "tree=Baum"})
            << QStringList({"house=Hütte", "tree=Baum"});
        QTest::newRow("copy into its own vocabulary")
            << false << General << QStringList{} << int(TransferResult::Refused)
            << QStringList({"house=Haus", "tree=Baum"}) << QStringList({"house=Haus", "tree=Baum"});
    }

    void allWords()
    {
        QFETCH(bool, move);
        QFETCH(QString, destination);
        QFETCH(QStringList, already);
        QFETCH(int, outcome);
        QFETCH(QStringList, generalAfter);
        QFETCH(QStringList, destinationAfter);
        auto db = dictionary();
        addPairs(*db, Learned, already);
        WordTransfer transfer(*db);
        const TransferResult result =
            move ? transfer.moveAll(General, destination) : transfer.copyAll(General, destination);
        QCOMPARE(int(result.outcome()), outcome);
        // Here only a refusal carries an error; a Duplicate from moveAll has none. In oneWord, a
        // Duplicate does carry one.
        QCOMPARE(result.error().has_value(), outcome == TransferResult::Refused);
        QCOMPARE(DictionaryBuilder::pairs(*db, General), generalAfter);
        // Skips the missing vocabulary, which has no table to read.
        if (db->hasTable(destination))
            QCOMPARE(DictionaryBuilder::pairs(*db, destination), destinationAfter);
        // Words that arrive are unmarked.
        if (db->hasTable(destination) && destination.compare(General, Qt::CaseInsensitive) != 0)
            QVERIFY(!column(*db, destination, "test").contains(QStringLiteral("true")));
    }

    // Moving all words is all-or-nothing. Once the removal from General is refused, not even tree
    // may stay in Learned.
    void aRefusedRemovalMovesNothing()
    {
        auto db = dictionary();
        refuseDeletions(*db, General);
        const TransferResult result = WordTransfer(*db).moveAll(General, Learned);
        QCOMPARE(result.outcome(), TransferResult::Refused);
        QVERIFY(result.error());
        QCOMPARE(DictionaryBuilder::pairs(*db, General), QStringList({"house=Haus", "tree=Baum"}));
        QCOMPARE(DictionaryBuilder::pairs(*db, Learned), QStringList{});
    }
};

// Generates main() without a GUI application, since the tests need only the store.
QTEST_GUILESS_MAIN(TestWordTransfer)
#include "tst_wordtransfer.moc"
