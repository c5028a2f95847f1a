// The statements the program sends: copy all, remove moved words, move all,
// and the select-into texts that fill the test-set store.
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

// The texts exactly as the program joins them.
QString copyText(const QString& s, const QString& d)
{
    return "INSERT INTO [" + d + "] " + "SELECT original, translation, pronounce FROM [" + s + "]";
}

QString removalText(const QString& s, const QString& d)
{
    return "DELETE [" + s + "].* FROM [" + s + "] " + "INNER JOIN [" + d + "] ON [" + s +
           "].original = " + "[" + d + "].original " + "WHERE 0 = StrComp([" + s +
           "].translation, " + "[" + d + "].translation, 0);";
}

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

    void copyAllSkipsOriginalsTheDestinationHolds()
    {
        auto db = dictionary();
        DictionaryBuilder::addWord(*db, "General", "house", "дом", "[haʊs]", true);
        DictionaryBuilder::addWord(*db, "General", "Cat", "кошка", QString(), true);
        DictionaryBuilder::addWord(*db, "Learned", "HOUSE", "другой");
        db->execute(copyText("General", "Learned"));
        QCOMPARE(pairs(*db, "Learned"), QStringList({"Cat=кошка", "HOUSE=другой"}));
        QCOMPARE(pairs(*db, "General"), QStringList({"Cat=кошка", "house=дом"}));
        // Copied words get new ids there and arrive unmarked.
        auto learned = db->openRecordset("Learned");
        learned->findFirst("original = \"Cat\"");
        QVERIFY(learned->value("id").toInt() > ids(*db, "Learned").at(1));
        QCOMPARE(learned->value("test").toBool(), false);
    }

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
        DictionaryBuilder::addWord(*db, "General", "keep", "me");
        DictionaryBuilder::addWord(*db, "Learned", d[0], d[1]);
        db->execute(removalText("General", "Learned"));
        QCOMPARE(DictionaryBuilder::column(*db, "General"),
                 removed ? QStringList{"keep"} : QStringList({s[0], "keep"}));
        QCOMPARE(DictionaryBuilder::column(*db, "Learned"), QStringList{d[0]});
    }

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

        VocabularyRules::CreateTable(*db, "Verbs");
        DictionaryBuilder::addWord(*db, "Verbs", "go", "идти");
        QVERIFY(!Statements::moveAllAndDelete(*db, "General", "Learned"));
        QVERIFY(db->hasTable("General"));
        QVERIFY(Statements::moveAllAndDelete(*db, "Verbs", "Learned"));
        QVERIFY(!db->hasTable("Verbs"));
        QVERIFY(DictionaryBuilder::column(*db, "Learned").contains("go"));
    }

    void sameTableIsRefused()
    {
        auto db = dictionary();
        DictionaryBuilder::addWord(*db, "General", "a", "1");
        QVERIFY_ENGINE_ERROR(EngineError::InvalidArgument,
                             db->execute(removalText("General", "general")));
        QVERIFY_ENGINE_ERROR(EngineError::InvalidArgument,
                             Statements::moveAll(*db, "General", "General"));
        QCOMPARE(DictionaryBuilder::column(*db, "General"), QStringList{"a"});
    }

    // Names go into statements only as quoted identifiers, so none of these
    // can reach another table or run anything.
    void namesNeverChangeWhatAStatementDoes_data()
    {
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
        VocabularyRules::CreateTable(*db, name);
        DictionaryBuilder::addWord(*db, name, "word", "слово");
        DictionaryBuilder::addWord(*db, "General", "stays", "here");
        db->execute(copyText(name, "Learned"));
        db->execute(removalText(name, "Learned"));
        QCOMPARE(db->tableDef(name).recordCount(), 0);
        QCOMPARE(DictionaryBuilder::column(*db, "Learned"), QStringList{"word"});
        QCOMPARE(DictionaryBuilder::column(*db, "General"), QStringList{"stays"});
    }

    void otherTextsAreNotUnderstood_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("drop") << "DROP TABLE [General]";
        QTest::newRow("plain select") << "SELECT * FROM [General]";
        QTest::newRow("copy with more")
            << copyText("General", "Learned") + "; DROP TABLE [General]";
        QTest::newRow("removal of mixed names")
            << "DELETE [General].* FROM [General] INNER JOIN [Learned] ON [Learned].original = "
               "[General].original WHERE 0 = StrComp([General].translation, "
               "[Learned].translation, 0);";
        QTest::newRow("select into with other condition")
            << "SELECT id INTO T FROM [General] WHERE id<>0;";
    }

    void otherTextsAreNotUnderstood()
    {
        QFETCH(QString, text);
        auto db = dictionary();
        DictionaryBuilder::addWord(*db, "General", "a", "1");
        QVERIFY_ENGINE_ERROR(EngineError::StatementNotUnderstood, db->execute(text));
        QCOMPARE(db->tableNames(), QStringList({"General", "Learned"}));
        QCOMPARE(DictionaryBuilder::column(*db, "General"), QStringList{"a"});
    }

    void missingTablesAndFields()
    {
        auto db = dictionary();
        QVERIFY_ENGINE_ERROR(EngineError::TableNotFound, db->execute(copyText("Nope", "Learned")));
        TableDef bare = db->createTableDef("Bare");
        bare.appendField(VocabularyRules::OriginalField());
        bare.appendField(VocabularyRules::TranslationField());
        db->append(bare);
        // The copy names pronounce, which Bare lacks.
        QVERIFY_ENGINE_ERROR(EngineError::UnknownField, db->execute(copyText("General", "Bare")));
    }

    void copySkipsTextsTooLongForTheDestination()
    {
        auto db = dictionary();
        TableDef narrow = db->createTableDef("Narrow");
        narrow.appendField(VocabularyRules::OriginalField());
        narrow.appendField(VocabularyRules::TranslationField());
        narrow.appendField(TableDef::createField("pronounce", Field::Text, 5));
        db->append(narrow);
        DictionaryBuilder::addWord(*db, "General", "short", "x", "[ab]");
        DictionaryBuilder::addWord(*db, "General", "long", "x", "[abcdef]");
        db->execute(copyText("General", "Narrow"));
        QCOMPARE(DictionaryBuilder::column(*db, "Narrow"), QStringList{"short"});
    }

    void selectIntoFillsTheTestSetStore()
    {
        auto db = dictionary();
        for (const char* w : {"d", "b", "a", "c"})
            DictionaryBuilder::addWord(*db, "General", w, "x", QString(), *w == 'a' || *w == 'c');
        const QList<int> all = ids(*db, "General"); // key order a, b, c, d
        auto store = Database::createTemporary();
        const QString path = store->name();
        const QString voc = "General";
        db->execute("SELECT id INTO TestWords IN '" + path + "' FROM [" + voc + "] WHERE test<>0;");
        db->execute("SELECT id INTO RestWords IN '" + path + "' FROM [" + voc + "] WHERE test=0;");
        store->execute("SELECT id INTO Words FROM TestWords;");
        QCOMPARE(ids(*store, "TestWords"), QList<int>({all[0], all[2]}));
        QCOMPARE(ids(*store, "RestWords"), QList<int>({all[1], all[3]}));
        QCOMPARE(ids(*store, "Words"), QList<int>({all[0], all[2]}));
        db->execute("SELECT id INTO AllWords IN '" + path + "' FROM [" + voc + "];");
        QCOMPARE(ids(*store, "AllWords"), all);

        // The record sets of the store: positions, deletions, appends.
        auto words = store->openRecordset("Words");
        words->findFirst(QStringLiteral("id = %1").arg(all[2]));
        QVERIFY(!words->noMatch());
        words->deleteRecord();
        words->addNew();
        words->setValue("id", all[3]);
        words->update();
        words->moveLast();
        QCOMPARE(words->value("id").toInt(), all[3]);
        QCOMPARE(words->recordCount(), 2);

        QVERIFY_ENGINE_ERROR(EngineError::TableExists,
                             store->execute("SELECT id INTO Words FROM TestWords;"));
        QVERIFY_ENGINE_ERROR(EngineError::InvalidPath,
                             db->execute("SELECT id INTO X IN '/tmp/words.tmp' FROM [General];"));
        // The store is gone with its object.
        store.reset();
        QVERIFY_ENGINE_ERROR(EngineError::InvalidPath,
                             db->execute("SELECT id INTO X IN '" + path + "' FROM [General];"));
    }
};

QTEST_GUILESS_MAIN(TestStatements)
#include "tst_statements.moc"
