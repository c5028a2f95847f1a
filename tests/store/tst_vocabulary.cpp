// The dictionary rules (new dictionaries, vocabulary names, creating and
// deleting vocabularies, the learned-words partner, the recognition rule,
// older tables) and the data control with its bound fields.
#include "store/BoundField.h"
#include "store/Connection.h"
#include "store/DataControl.h"
#include "store/Database.h"
#include "store/EngineError.h"
#include "store/Recordset.h"
#include "store/TableDef.h"
#include "store/VocabularyRules.h"
#include "tests/store/StoreTestSupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace StoreTest;
using namespace VocabularyRules;

namespace {

class FakeBoundField : public BoundField
{
public:
    explicit FakeBoundField(QString field) : m_field(std::move(field)) {}
    QString dataField() const override { return m_field; }
    void showValue(const QVariant& value) override
    {
        shown = value;
        changed = false;
    }
    bool dataChanged() const override { return changed; }
    QVariant editedValue() const override { return edited; }
    void type(const QVariant& value)
    {
        edited = value;
        changed = true;
    }

    QVariant shown;
    QVariant edited;
    bool changed = false;

private:
    QString m_field;
};

Field textField(const QString& name, int size)
{
    return TableDef::createField(name, Field::Text, size);
}

} // namespace

class TestVocabulary : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir{ScratchFolder::pathTemplate()};
    int m_files = 0;

    QString freshPath() { return m_dir.filePath(QStringLiteral("v%1.vdb").arg(++m_files)); }

    void addTable(Database& db, const QString& name, const QList<Field>& fields,
                  bool primaryOnOriginal = false)
    {
        TableDef t = db.createTableDef(name);
        for (const Field& f : fields)
            t.appendField(f);
        if (primaryOnOriginal) {
            Index index = TableDef::createIndex("original_idx");
            index.fields = {"original"};
            index.unique = index.primary = true;
            t.appendIndex(index);
        }
        db.append(t);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        ScratchFolder::use(m_dir);
    }

    void createDictionaryMakesGeneralAndLearned()
    {
        DataControl dat;
        const QString path = freshPath();
        const std::optional<EngineError> error = createDictionary(dat, path);
        QVERIFY2(!error, error ? qPrintable(error->text()) : "");
        QCOMPARE(dat.databaseName(), path);
        QVERIFY(dat.recordset() == nullptr);
        Database& db = *dat.database();
        QCOMPARE(vocabularyNames(db), QStringList({General, Learned}));
        for (const QString& name : {General, Learned}) {
            const TableDef t = db.tableDef(name);
            QCOMPARE(t.recordCount(), 0);
            QCOMPARE(t.primaryIndex()->name, QStringLiteral("original_idx"));
        }
        QCOMPARE(db.tableNames(), QStringList({General, Learned}));
    }

    void createDictionaryReportsTheEngineError_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("number");
        QTest::newRow("existing file") << QString() << "3204 - ";
        QTest::newRow("missing folder") << "no/such/folder/x.vdb"
                                        << "3044 - ";
    }

    void createDictionaryReportsTheEngineError()
    {
        QFETCH(QString, path);
        QFETCH(QString, number);
        const QString target = path.isEmpty() ? freshPath() : m_dir.filePath(path);
        if (path.isEmpty())
            Database::create(target);
        DataControl dat;
        const std::optional<EngineError> error = createDictionary(dat, target);
        QVERIFY(error);
        QVERIFY2(error->text().startsWith(number), qPrintable(error->text()));
    }

    void checkName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<NameProblem>("problem");
        QTest::newRow("64 characters") << QString(64, 'n') << NameProblem::None;
        QTest::newRow("65 characters") << QString(65, 'n') << NameProblem::TooLong;
        QTest::newRow("70 with !: the length first")
            << QString(69, 'n') + "!" << NameProblem::TooLong;
        QTest::newRow("64 in UTF-16 units, 32 characters beyond the BMP")
            << QString::fromUtf8("😀").repeated(32) << NameProblem::None;
        QTest::newRow("dot") << "a.b" << NameProblem::ForbiddenCharacter;
        QTest::newRow("exclamation") << "a!b" << NameProblem::ForbiddenCharacter;
        QTest::newRow("opening bracket") << "[a" << NameProblem::ForbiddenCharacter;
        QTest::newRow("closing bracket") << "a]" << NameProblem::ForbiddenCharacter;
        QTest::newRow("hyphen, space, parentheses") << "my-words (old)" << NameProblem::None;
        QTest::newRow("Cyrillic") << "Глаголы" << NameProblem::None;
    }

    void checkName()
    {
        QFETCH(QString, name);
        QFETCH(NameProblem, problem);
        QCOMPARE(VocabularyRules::checkName(name), problem);
        // A refused name is never created.
        auto db = newDictionary(freshPath());
        const VocabularyChange created = createVocabulary(*db, name);
        if (problem == NameProblem::None) {
            QCOMPARE(created.outcome(), VocabularyChange::Done);
            QVERIFY(vocabularyNames(*db).contains(name));
        } else {
            QCOMPARE(created.outcome(), VocabularyChange::BadName);
            QCOMPARE(created.nameProblem(), problem);
            QCOMPARE(vocabularyNames(*db), QStringList({General, Learned}));
        }
    }

    void createVocabularyRefusedByTheEngine_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");
        QTest::newRow("exists") << "Verbs" << int(EngineError::TableExists);
        QTest::newRow("exists in another letter case") << "VERBS" << int(EngineError::TableExists);
        QTest::newRow("General in lower case") << "general" << int(EngineError::TableExists);
    }

    void createVocabularyRefusedByTheEngine()
    {
        QFETCH(QString, name);
        QFETCH(int, number);
        auto db = newDictionary(freshPath());
        QCOMPARE(createVocabulary(*db, "Verbs").outcome(), VocabularyChange::Done);
        const VocabularyChange created = createVocabulary(*db, name);
        QCOMPARE(created.outcome(), VocabularyChange::Refused);
        QVERIFY(created.error());
        QCOMPARE(created.error()->number(), number);
        QCOMPARE(vocabularyNames(*db), QStringList({General, Learned, "Verbs"}));
    }

    void learnedPartner_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("partner"); // empty: none offered
        QTest::newRow("English") << "English"
                                 << "English Learned";
        QTest::newRow("already a partner") << "English Learned" << QString();
        QTest::newRow("Learned inside") << "Learned verbs" << QString();
        QTest::newRow("learned in lower case") << "learned verbs"
                                               << "learned verbs Learned";
        QTest::newRow("General") << "General"
                                 << "General Learned";
        QTest::newRow("partner fits in 64") << QString(56, 'n') << QString(56, 'n') + " Learned";
        QTest::newRow("partner would be 65 long") << QString(57, 'n') << QString();
    }

    void learnedPartner()
    {
        QFETCH(QString, name);
        QFETCH(QString, partner);
        const std::optional<QString> offered = offeredPartner(name);
        QCOMPARE(offered.value_or(QString()), partner);
        if (!offered)
            return;
        // The partner offered can be created beside its vocabulary.
        auto db = newDictionary(freshPath());
        if (name != General)
            QCOMPARE(createVocabulary(*db, name).outcome(), VocabularyChange::Done);
        QCOMPARE(createVocabulary(*db, *offered).outcome(), VocabularyChange::Done);
        QVERIFY(vocabularyNames(*db).contains(*offered));
    }

    void standardAndReceivingVocabularies()
    {
        QVERIFY(isStandard(General));
        QVERIFY(isStandard(Learned));
        QVERIFY(!isStandard("general"));
        QVERIFY(!isStandard("English Learned"));
        QCOMPARE(receivingVocabulary({"English", General, Learned}), Learned);
        QCOMPARE(receivingVocabulary({"English", General, "learned"}), General);
        QCOMPARE(receivingVocabulary({}), General);
        QCOMPARE(keepingVocabulary(Learned), General);
        QCOMPARE(keepingVocabulary(General), Learned);
        QCOMPARE(keepingVocabulary("learned"), Learned);
        QCOMPARE(keepingVocabulary("English"), Learned);
    }

    void deleteVocabulary_data()
    {
        // Words "vocabulary:original=translation"; moveTo empty: deleted with its words.
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("moveTo");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("verbsAfter"); // empty and deleted when outcome is Done
        QTest::addColumn<QStringList>("learnedAfter");
        QTest::newRow("empty, moving") << QStringList{} << Learned << int(VocabularyChange::Done)
                                       << QStringList{} << QStringList{};
        QTest::newRow("all words move") << QStringList{"Verbs:go=gehen", "Verbs:run=laufen"}
                                        << Learned << int(VocabularyChange::Done) << QStringList{}
                                        << QStringList{"go=gehen", "run=laufen"};
        QTest::newRow("same word already there leaves")
            << QStringList{"Verbs:go=gehen", "Learned:GO=gehen"} << Learned
            << int(VocabularyChange::Done) << QStringList{} << QStringList{"GO=gehen"};
        QTest::newRow("another translation stays, the vocabulary too")
            << QStringList{"Verbs:go=gehen", "Verbs:run=laufen", "Learned:RUN=rennen"} << Learned
            << int(VocabularyChange::WordsLeft) << QStringList{"run=laufen"}
            << QStringList{"go=gehen", "RUN=rennen"};
        QTest::newRow("translation differing in case stays")
            << QStringList{"Verbs:go=gehen", "Learned:go=Gehen"} << Learned
            << int(VocabularyChange::WordsLeft) << QStringList{"go=gehen"}
            << QStringList{"go=Gehen"};
        QTest::newRow("without moving: deleted with its words")
            << QStringList{"Verbs:go=gehen"} << QString() << int(VocabularyChange::Done)
            << QStringList{} << QStringList{};
        QTest::newRow("missing destination keeps the words")
            << QStringList{"Verbs:go=gehen"} << "Nowhere" << int(VocabularyChange::WordsLeft)
            << QStringList{"go=gehen"} << QStringList{};
        QTest::newRow("missing destination, empty vocabulary goes")
            << QStringList{} << "Nowhere" << int(VocabularyChange::Done) << QStringList{}
            << QStringList{};
        QTest::newRow("into itself: nothing lost")
            << QStringList{"Verbs:go=gehen"} << "VERBS" << int(VocabularyChange::WordsLeft)
            << QStringList{"go=gehen"} << QStringList{};
    }

    void deleteVocabulary()
    {
        QFETCH(QStringList, words);
        QFETCH(QString, moveTo);
        QFETCH(int, outcome);
        QFETCH(QStringList, verbsAfter);
        QFETCH(QStringList, learnedAfter);
        auto db = newDictionary(freshPath());
        createTable(*db, "Verbs");
        createTable(*db, "Verbs Learned");
        addWord(*db, "Verbs Learned", "stay", "bleiben");
        for (const QString& word : std::as_const(words)) {
            const QString table = word.section(':', 0, 0);
            const QString pair = word.section(':', 1);
            addWord(*db, table, pair.section('=', 0, 0), pair.section('=', 1));
        }
        const VocabularyChange deleted = VocabularyRules::deleteVocabulary(*db, "Verbs", moveTo);
        QCOMPARE(int(deleted.outcome()), outcome);
        QCOMPARE(db->hasTable("Verbs"), outcome != VocabularyChange::Done);
        if (db->hasTable("Verbs"))
            QCOMPARE(DictionaryBuilder::pairs(*db, "Verbs"), verbsAfter);
        QCOMPARE(DictionaryBuilder::pairs(*db, Learned), learnedAfter);
        // The pairing is by name only: the partner stays as it was.
        QCOMPARE(DictionaryBuilder::pairs(*db, "Verbs Learned"), QStringList{"stay=bleiben"});
        QVERIFY(!db->hasTable("Nowhere"));
        if (moveTo == "Nowhere" && !words.isEmpty()) {
            QVERIFY(deleted.error());
            QCOMPARE(deleted.error()->number(), int(EngineError::TableNotFound));
        }
    }

    void deleteVocabularyRefused()
    {
        auto db = newDictionary(freshPath());
        const VocabularyChange missing = VocabularyRules::deleteVocabulary(*db, "Nowhere");
        QCOMPARE(missing.outcome(), VocabularyChange::Refused);
        QCOMPARE(missing.error()->number(), int(EngineError::ItemNotFound));
        QCOMPARE(VocabularyRules::deleteVocabulary(*db, "Nowhere", Learned).outcome(),
                 VocabularyChange::Refused);

        // An open record set keeps its vocabulary, words and all.
        createTable(*db, "Verbs");
        addWord(*db, "Verbs", "go", "gehen");
        auto open = db->openRecordset("Verbs");
        const VocabularyChange inUse = VocabularyRules::deleteVocabulary(*db, "Verbs");
        QCOMPARE(inUse.outcome(), VocabularyChange::Refused);
        QCOMPARE(inUse.error()->number(), int(EngineError::TableInUse));
        QCOMPARE(VocabularyRules::deleteVocabulary(*db, "Verbs", Learned).outcome(),
                 VocabularyChange::WordsLeft);
        QCOMPARE(column(*db, "Verbs"), QStringList{"go"});
        QCOMPARE(column(*db, Learned), QStringList{});
    }

    void recognitionRule()
    {
        auto db = Database::create(freshPath());
        createTable(*db, "MSysObjects");
        createTable(*db, "msysNotes");
        addTable(*db, "Old", {OriginalField(), TranslationField()});
        addTable(*db, "Wide", {textField("original", 120), TranslationField()});
        createTable(*db, "Extra");
        db->tableDef("Extra").appendField(TableDef::createField("notes", Field::Memo));
        addTable(*db, "Capitals", {textField("Original", 100), textField("Translation", 255)});
        QCOMPARE(vocabularyNames(*db), QStringList({"Extra", "msysNotes", "Old"}));
        QCOMPARE(VocabularyRules::learnedPartner("English"), QStringLiteral("English Learned"));
    }

    // The name of the current vocabulary goes through the recognition rule
    // before a record set is opened on it.
    void openVocabularyTakesOnlyVocabularies_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("opens");
        QTest::newRow("a vocabulary") << "Old" << true;
        QTest::newRow("a system table of the vocabulary layout") << "MSysObjects" << false;
        QTest::newRow("original of another size") << "Wide" << false;
        QTest::newRow("the engine's table") << "sqlite_sequence" << false;
        QTest::newRow("another letter case") << "old" << false;
        QTest::newRow("no name") << "" << false;
        QTest::newRow("missing") << "Gone" << false;
    }
    void openVocabularyTakesOnlyVocabularies()
    {
        QFETCH(QString, name);
        QFETCH(bool, opens);
        const QString path = freshPath();
        {
            auto db = Database::create(path);
            createTable(*db, "MSysObjects");
            addTable(*db, "Old", {OriginalField(), TranslationField()});
            addTable(*db, "Wide", {textField("original", 120), TranslationField()});
        }
        DataControl data;
        data.setDatabaseName(path);
        if (opens) {
            VocabularyRules::openVocabulary(data, name);
            QCOMPARE(data.recordSource(), name);
            QVERIFY(data.recordset());
            return;
        }
        try {
            VocabularyRules::openVocabulary(data, name);
            QFAIL("no error for a name that is no vocabulary");
        } catch (const EngineError& e) {
            QCOMPARE(e.number(), int(EngineError::TableNotFound));
        }
        QVERIFY(data.database());
        QVERIFY(!data.recordset());
    }

    void olderTableGainsIdTestAndPronounce()
    {
        auto db = Database::create(freshPath());
        addTable(*db, "Old", {OriginalField(), TranslationField()}, true);
        auto rs = db->openRecordset("Old");
        for (const char* w : {"zebra", "apple", "Mango"}) {
            rs->addNew();
            rs->setValue("original", w);
            rs->setValue("translation", QString(QString("t:") + w));
            rs->update();
        }
        QCOMPARE(missingFields(rs->fields()), MissingId | MissingTest | MissingPronounce);
        // Layout changes wait until the record set is closed.
        QVERIFY_ENGINE_ERROR(EngineError::TableInUse, upgradeOlderTable(*db, "Old"));
        rs.reset();

        QCOMPARE(upgradeOlderTable(*db, "Old"), MissingId | MissingTest | MissingPronounce);
        QCOMPARE(missingFields(db->tableDef("Old").fields()), 0);
        QCOMPARE(db->tableDef("Old").field("pronounce").allowZeroLength, true);
        QCOMPARE(DictionaryBuilder::column(*db, "Old"), QStringList({"apple", "Mango", "zebra"}));
        QCOMPARE(DictionaryBuilder::column(*db, "Old", "translation"),
                 QStringList({"t:apple", "t:Mango", "t:zebra"}));
        // Ids follow the key order; marks read False.
        QCOMPARE(DictionaryBuilder::column(*db, "Old", "id"), QStringList({"1", "2", "3"}));
        QCOMPARE(DictionaryBuilder::column(*db, "Old", "test"),
                 QStringList({"false", "false", "false"}));
        QCOMPARE(db->tableDef("Old").primaryIndex()->name, QStringLiteral("original_idx"));
        QVERIFY_ENGINE_ERROR(EngineError::Duplicate,
                             DictionaryBuilder::addWord(*db, "Old", "APPLE", "x"));
        DictionaryBuilder::addWord(*db, "Old", "kiwi", "x");
        auto after = db->openRecordset("Old");
        after->findOriginal("kiwi");
        QCOMPARE(after->value("id").toInt(), 4);
        after.reset();
        QCOMPARE(upgradeOlderTable(*db, "Old"), 0);
    }

    void aVocabularyWithoutTheKeyOfItsOriginalGainsIt()
    {
        // As another tool makes one: every field, no index, no sort key.
        auto db = Database::create(freshPath());
        const QString layout =
            " (\"id\" INTEGER PRIMARY KEY AUTOINCREMENT, \"original\" TEXT(100), "
            "\"translation\" TEXT(255), \"pronounce\" TEXT(100), "
            "\"test\" BOOLEAN NOT NULL DEFAULT 0)";
        Connection& c = db->connection();
        c.exec("CREATE TABLE \"Foreign\"" + layout);
        c.exec(
            "INSERT INTO \"Foreign\" (original, translation) VALUES ('House', 'a'), ('tree', 'b')");
        c.exec("CREATE TABLE \"Twice\"" + layout);
        c.exec("INSERT INTO \"Twice\" (original, translation) VALUES ('House', 'a'), "
               "('house', 'b'), ('HOUSE', 'c')");
        QVERIFY(isVocabulary(db->tableDef("Foreign")));
        QVERIFY(needsUpgrade(*db, "Foreign"));

        QCOMPARE(upgradeOlderTable(*db, "Foreign"), 0);
        QVERIFY(!needsUpgrade(*db, "Foreign"));
        QVERIFY_ENGINE_ERROR(EngineError::Duplicate,
                             DictionaryBuilder::addWord(*db, "Foreign", "HOUSE", "x"));
        QCOMPARE(DictionaryBuilder::column(*db, "Foreign"), (QStringList{"House", "tree"}));

        // Originals that differ only in case are named, as damaged rows are,
        // and the vocabulary stays as it was.
        try {
            upgradeOlderTable(*db, "Twice");
            QFAIL("case duplicates were taken");
        } catch (const EngineError& e) {
            QCOMPARE(e.number(), int(EngineError::Duplicate));
            QVERIFY2(e.text().contains("'house'") && e.text().contains("'HOUSE'"),
                     qPrintable(e.text()));
        }
        QVERIFY(needsUpgrade(*db, "Twice"));
        QCOMPARE(DictionaryBuilder::column(*db, "Twice").size(), 3);
    }

    void fieldsOfAnotherTypeStayAndForeignTablesAreNotTouched()
    {
        auto db = Database::create(freshPath());
        addTable(*db, "Odd",
                 {OriginalField(), TranslationField(), textField("test", 5), textField("id", 9)});
        DictionaryBuilder::addWord(*db, "Odd", "a", "b", QString(), true);
        QCOMPARE(upgradeOlderTable(*db, "Odd"), MissingId | MissingTest | MissingPronounce);
        const TableDef odd = db->tableDef("Odd");
        QCOMPARE(odd.field("test").type, int(Field::Text));
        QCOMPARE(odd.field("id").type, int(Field::Text));
        QCOMPARE(odd.field("pronounce").type, int(Field::Text));
        QCOMPARE(DictionaryBuilder::column(*db, "Odd"), QStringList{"a"});

        addTable(*db, "Wide", {textField("original", 120), TranslationField()});
        QCOMPARE(upgradeOlderTable(*db, "Wide"), 0);
        QCOMPARE(db->tableDef("Wide").fields().size(), 2);

        QVERIFY(ensurePronounce(*db, "Wide"));
        QVERIFY(db->tableDef("Wide").hasField("pronounce"));
        QVERIFY(!ensurePronounce(*db, "Missing"));
    }

    void dataControlShowsAndWritesTheCurrentRecord()
    {
        const QString path = freshPath();
        {
            auto db = DictionaryBuilder(path).take();
            DictionaryBuilder::addWord(*db, General, "a", "1");
            DictionaryBuilder::addWord(*db, General, "b", "2");
        }
        DataControl dat;
        FakeBoundField original("original");
        FakeBoundField test("test");
        dat.bind(&original);
        dat.bind(&test);
        QSignalSpy reposition(&dat, &DataControl::repositioned);
        dat.setDatabaseName(path);
        dat.setRecordSource(General);
        dat.refresh();
        QCOMPARE(reposition.size(), 1);
        QCOMPARE(original.shown.toString(), QStringLiteral("a"));
        Recordset& rs = *dat.recordset();
        rs.moveNext();
        QCOMPARE(reposition.size(), 2);
        QCOMPARE(original.shown.toString(), QStringLiteral("b"));

        rs.addNew();
        QCOMPARE(reposition.size(), 3);
        QVERIFY(original.shown.isNull());
        original.type("c");
        test.type(true);
        rs.setValue("translation", "3");
        rs.update();
        QCOMPARE(reposition.size(), 4);
        QCOMPARE(original.shown.toString(), QStringLiteral("b"));
        rs.setBookmark(rs.lastModified());
        QCOMPARE(original.shown.toString(), QStringLiteral("c"));
        QCOMPARE(test.shown.toBool(), true);

        // A find that fails still notifies, so an armed flag is used up.
        rs.findOriginal("zzz");
        QCOMPARE(reposition.size(), 6);
        QCOMPARE(original.shown.toString(), QStringLiteral("c"));

        rs.edit();
        original.type("C2");
        rs.cancelUpdate();
        QCOMPARE(original.shown.toString(), QStringLiteral("c"));
        QCOMPARE(DictionaryBuilder::column(*dat.database(), General), QStringList({"a", "b", "c"}));

        // A database closed behind the data control (to change a table through
        // a second opening) is opened again by the next refresh.
        dat.database()->close();
        dat.refresh();
        QCOMPARE(dat.recordset()->recordCount(), 3);
    }

    void dataControlRefreshRaisesTheEngineError()
    {
        const QString path = freshPath();
        DictionaryBuilder(path).take();
        DataControl dat;
        QSignalSpy reposition(&dat, &DataControl::repositioned);
        dat.setDatabaseName(path);
        dat.setRecordSource("Nope");
        QVERIFY_ENGINE_ERROR(EngineError::TableNotFound, dat.refresh());
        QVERIFY(dat.database() && dat.database()->isOpen());
        QVERIFY(dat.recordset() == nullptr);
        dat.setRecordSource(QString());
        dat.refresh();
        QCOMPARE(reposition.size(), 0);
        dat.setDatabaseName(m_dir.filePath("missing.vdb"));
        QVERIFY_ENGINE_ERROR(EngineError::FileNotFound, dat.refresh());
        QVERIFY(dat.database() == nullptr);
    }
};

QTEST_GUILESS_MAIN(TestVocabulary)
#include "tst_vocabulary.moc"
