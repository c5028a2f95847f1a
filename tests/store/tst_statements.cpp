// The statements the program sends: copy all, remove moved words, move all,
// and the select-into that fills the test-set store.
#include "store/Database.h"
#include "store/EngineError.h"
#include "store/Recordset.h"
#include "store/Statements.h"
#include "store/TableDef.h"
#include "store/VocabularyRules.h"
#include "tests/store/StoreTestSupport.h"

#include <QTemporaryDir>
#include <QTest>

using namespace StoreTest;

namespace {

// Joins each row as "original=translation"; it relies on both column() calls returning rows in the
// same order.
QStringList pairs(Database& db, const QString& table)
{
    QStringList result;
    const QStringList originals = DictionaryBuilder::column(db, table);
    const QStringList translations =
        DictionaryBuilder::column(db, table, QStringLiteral("translation"));
    for (int i = 0; i < originals.size(); ++i)
        result.append(originals[i] + "=" + translations[i]);
    return result;
}

// Reads ids by moving to each absolute position from 0 to recordCount() - 1, so the list follows
// the record set's order.
QList<int> ids(Database& db, const QString& table)
{
    QList<int> result;
    auto rs = db.openRecordset(table);
    for (int i = 0; i < rs->recordCount(); ++i) {
        rs->setAbsolutePosition(i);
        result.append(rs->value(QStringLiteral("id")).toInt());
    }
    return result;
}

} // namespace

class TestStatements : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir{ScratchFolder::pathTemplate()};
    int m_files = 0;

    // Each call makes a fresh file (s1.vdb, s2.vdb, ...), so no test sees another's words; take()
    // hands the Database to the caller.
    std::unique_ptr<Database> dictionary()
    {
        return DictionaryBuilder(m_dir.filePath(QStringLiteral("s%1.vdb").arg(++m_files))).take();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        ScratchFolder::use(m_dir);
    }

    // "house" is not copied because Learned already holds "HOUSE", and originals are compared
    // without regard to case; "Cat" is copied, and General keeps both words.
    void copyAllSkipsOriginalsTheDestinationHolds()
    {
        auto db = dictionary();
        DictionaryBuilder::addWord(*db, "General", "house", "дом", "[haʊs]", true);
        DictionaryBuilder::addWord(*db, "General", "Cat", "кошка", QString(), true);
        DictionaryBuilder::addWord(*db, "Learned", "HOUSE", "другой");
        Statements::copyAll(*db, "General", "Learned");
        QCOMPARE(pairs(*db, "Learned"), QStringList({"Cat=кошка", "HOUSE=другой"}));
        QCOMPARE(pairs(*db, "General"), QStringList({"Cat=кошка", "house=дом"}));
        // Copied words get new ids there and arrive unmarked.
        auto learned = db->openRecordset("Learned");
        learned->findOriginal("Cat");
        // Learned lists Cat before HOUSE, so at(1) is HOUSE's id, which existed before the copy;
        // Cat's larger id shows that it was assigned on arrival.
        QVERIFY(learned->value("id").toInt() > ids(*db, "Learned").at(1));
        // Cat was marked in General by addWord's last argument, yet arrives with test false.
        QCOMPARE(learned->value("test").toBool(), false);
    }

    // A General word is removed only when Learned holds the same original in any case, Cyrillic
    // included, together with a translation that matches exactly.
    void removalComparesOriginalsWithoutCaseAndTranslationsExactly_data()
    {
        QTest::addColumn<QString>("sourceWord");
        QTest::addColumn<QString>("destinationWord");
        QTest::addColumn<bool>("removed");
        QTest::newRow("same pair") << "house=дом"
                                   << "house=дом" << true;
        QTest::newRow("original in other case") << "House=дом"
                                                << "house=дом" << true;
        QTest::newRow("Cyrillic original in other case") << "ДОМ=house"
                                                         << "дом=house" << true;
        QTest::newRow("other translation") << "house=дом"
                                           << "house=здание" << false;
        QTest::newRow("translation in other case") << "house=Дом"
                                                   << "house=дом" << false;
        QTest::newRow("original absent") << "house=дом"
                                         << "home=дом" << false;
    }

    void removalComparesOriginalsWithoutCaseAndTranslationsExactly()
    {
        QFETCH(QString, sourceWord);
        QFETCH(QString, destinationWord);
        QFETCH(bool, removed);
        auto db = dictionary();
        const QStringList s = sourceWord.split('=');
        const QStringList d = destinationWord.split('=');
        DictionaryBuilder::addWord(*db, "General", s[0], s[1]);
        // "keep" has no counterpart in Learned and must survive every row; Learned itself is never
        // changed by the removal.
        DictionaryBuilder::addWord(*db, "General", "keep", "me");
        DictionaryBuilder::addWord(*db, "Learned", d[0], d[1]);
        Statements::removeMoved(*db, "General", "Learned");
        QCOMPARE(DictionaryBuilder::column(*db, "General"),
                 removed ? QStringList{"keep"} : QStringList({s[0], "keep"}));
        QCOMPARE(DictionaryBuilder::column(*db, "Learned"), QStringList{d[0]});
    }

    // moveAll returns true only when every word went: in the second round "A" stays behind because
    // Learned already has "a", while "c" moves, so the result is false.
    void moveAllTellsWhetherEveryWordWent()
    {
        auto db = dictionary();
        DictionaryBuilder::addWord(*db, "General", "a", "1");
        DictionaryBuilder::addWord(*db, "General", "b", "2");
        QVERIFY(Statements::moveAll(*db, "General", "Learned"));
        QCOMPARE(pairs(*db, "Learned"), QStringList({"a=1", "b=2"}));
        DictionaryBuilder::addWord(*db, "General", "A", "other");
        DictionaryBuilder::addWord(*db, "General", "c", "3");
        QVERIFY(!Statements::moveAll(*db, "General", "Learned"));
        QCOMPARE(pairs(*db, "General"), QStringList{"A=other"});
        QCOMPARE(pairs(*db, "Learned"), QStringList({"a=1", "b=2", "c=3"}));

        // moveAllAndDelete drops the source table only when it was emptied: General still holds
        // "A" and remains, whereas "go" leaves Verbs empty and Verbs is deleted.
        VocabularyRules::createTable(*db, "Verbs");
        DictionaryBuilder::addWord(*db, "Verbs", "go", "идти");
        QVERIFY(!Statements::moveAllAndDelete(*db, "General", "Learned"));
        QVERIFY(db->hasTable("General"));
        QVERIFY(Statements::moveAllAndDelete(*db, "Verbs", "Learned"));
        QVERIFY(!db->hasTable("Verbs"));
        QVERIFY(DictionaryBuilder::column(*db, "Learned").contains("go"));
    }

    // Table names are compared without regard to case, so "general" is refused like "General", and
    // the table is left as it was.
    void sameTableIsRefused()
    {
        auto db = dictionary();
        DictionaryBuilder::addWord(*db, "General", "a", "1");
        QVERIFY_ENGINE_ERROR(EngineError::InvalidArgument,
                             Statements::removeMoved(*db, "General", "general"));
        QVERIFY_ENGINE_ERROR(EngineError::InvalidArgument,
                             Statements::moveAll(*db, "General", "General"));
        QCOMPARE(DictionaryBuilder::column(*db, "General"), QStringList{"a"});
    }

    // Names go into statements only as quoted identifiers, so none of these
    // can reach another table or run anything.
    void namesNeverChangeWhatAStatementDoes_data()
    {
        // The rows cover quote characters, a name carrying a statement, pattern characters and
        // non-Latin scripts.
        QTest::addColumn<QString>("name");
        QTest::newRow("double quotes") << "He said \"hi\"";
        QTest::newRow("single quote") << "it's";
        QTest::newRow("SQL in a name") << "x\"; DROP TABLE \"General";
        QTest::newRow("percent and underscore") << "50% _off_";
        QTest::newRow("wildcards") << "*?#";
        QTest::newRow("right to left") << "עברית";
        QTest::newRow("emoji") << "📚 words";
    }

    void namesNeverChangeWhatAStatementDoes()
    {
        QFETCH(QString, name);
        auto db = dictionary();
        VocabularyRules::createTable(*db, name);
        DictionaryBuilder::addWord(*db, name, "word", "слово");
        DictionaryBuilder::addWord(*db, "General", "stays", "here");
        // Copying and then removing the moved words must empty the oddly named table, fill Learned
        // with its word and leave General untouched.
        Statements::copyAll(*db, name, "Learned");
        Statements::removeMoved(*db, name, "Learned");
        QCOMPARE(db->tableDef(name).recordCount(), 0);
        QCOMPARE(DictionaryBuilder::column(*db, "Learned"), QStringList{"word"});
        QCOMPARE(DictionaryBuilder::column(*db, "General"), QStringList{"stays"});
    }

    void missingTablesAndFields()
    {
        auto db = dictionary();
        // A source that does not exist raises TableNotFound before anything is copied.
        QVERIFY_ENGINE_ERROR(EngineError::TableNotFound,
                             Statements::copyAll(*db, "Nope", "Learned"));
        // Bare gets only the original and translation fields, so a copy that writes pronounce has
        // no column for it.
        TableDef bare = db->createTableDef("Bare");
        bare.appendField(VocabularyRules::OriginalField());
        bare.appendField(VocabularyRules::TranslationField());
        db->append(bare);
        // The copy names pronounce, which Bare lacks.
        QVERIFY_ENGINE_ERROR(EngineError::UnknownField,
                             Statements::copyAll(*db, "General", "Bare"));
    }

    void copySkipsTextsTooLongForTheDestination()
    {
        auto db = dictionary();
        TableDef narrow = db->createTableDef("Narrow");
        narrow.appendField(VocabularyRules::OriginalField());
        narrow.appendField(VocabularyRules::TranslationField());
        // The pronounce field holds at most 5 characters: "[ab]" (4) fits, while "[abcdef]" (8)
        // does not, so that whole row is left out rather than shortened.
        narrow.appendField(TableDef::createField("pronounce", Field::Text, 5));
        db->append(narrow);
        DictionaryBuilder::addWord(*db, "General", "short", "x", "[ab]");
        DictionaryBuilder::addWord(*db, "General", "long", "x", "[abcdef]");
        Statements::copyAll(*db, "General", "Narrow");
        QCOMPARE(DictionaryBuilder::column(*db, "Narrow"), QStringList{"short"});
    }

    void selectIntoFillsTheTestSetStore()
    {
        auto db = dictionary();
        // Words are added in the order d, b, a, c, and only a and c are marked.
        for (const char* w : {"d", "b", "a", "c"})
            DictionaryBuilder::addWord(*db, "General", w, "x", QString(), *w == 'a' || *w == 'c');
        // With ids in key order, all[0] and all[2] belong to the marked a and c, and all[1] and
        // all[3] to b and d.
        const QList<int> all = ids(*db, "General"); // key order a, b, c, d
        auto store = Database::createTemporary();
        using Statements::IdFilter;
        Statements::selectIdsInto(*db, "General", IdFilter::Marked, *store, "TestWords");
        Statements::selectIdsInto(*db, "General", IdFilter::Unmarked, *store, "RestWords");
        // The store can be both source and destination: All copies both ids of TestWords into
        // Words.
        Statements::selectIdsInto(*store, "TestWords", IdFilter::All, *store, "Words");
        QCOMPARE(ids(*store, "TestWords"), QList<int>({all[0], all[2]}));
        QCOMPARE(ids(*store, "RestWords"), QList<int>({all[1], all[3]}));
        QCOMPARE(ids(*store, "Words"), QList<int>({all[0], all[2]}));
        Statements::selectIdsInto(*db, "General", IdFilter::All, *store, "AllWords");
        QCOMPARE(ids(*store, "AllWords"), all);

        // The record sets of the store: finds, deletions, appends.
        auto words = store->openRecordset("Words");
        // findId clears noMatch when it finds the id, leaving the record current so that value and
        // deleteRecord act on it.
        words->findId(all[2]);
        QVERIFY(!words->noMatch());
        QCOMPARE(words->value("id").toInt(), all[2]);
        words->deleteRecord();
        words->findId(all[2]);
        QVERIFY(words->noMatch());
        // After c's id is deleted and d's id is appended, Words holds a and d, so recordCount() is
        // 2 and the last record is d.
        words->addNew();
        words->setValue("id", all[3]);
        words->update();
        words->moveLast();
        QCOMPARE(words->value("id").toInt(), all[3]);
        QCOMPARE(words->recordCount(), 2);

        // An existing destination table is refused with TableExists rather than overwritten.
        QVERIFY_ENGINE_ERROR(
            EngineError::TableExists,
            Statements::selectIdsInto(*store, "TestWords", IdFilter::All, *store, "Words"));
        QVERIFY_ENGINE_ERROR(
            EngineError::TableNotFound,
            Statements::selectIdsInto(*db, "Nope", IdFilter::All, *store, "Other"));
    }
};

QTEST_GUILESS_MAIN(TestStatements)
#include "tst_statements.moc"
