// The dictionary rules (new dictionaries, vocabulary names, the recognition
// rule, older tables) and the data control with its bound fields.
#include "core/TextTable.h"
#include "store/BoundField.h"
#include "store/DataControl.h"
#include "store/Database.h"
#include "store/EngineError.h"
#include "store/Recordset.h"
#include "store/TableDef.h"
#include "store/VocabularyRules.h"
#include "tests/fakes/FakeMessageBoxes.h"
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
        FakeMessageBoxes boxes;
        DataControl dat;
        const QString path = freshPath();
        QVERIFY(CreateDictionary(dat, path, boxes));
        QVERIFY(boxes.shown.isEmpty());
        QCOMPARE(dat.databaseName(), path);
        QVERIFY(dat.recordset() == nullptr);
        Database& db = *dat.database();
        QCOMPARE(VocabularyNames(db), QStringList({General, Learned}));
        for (const QString& name : {General, Learned}) {
            const TableDef t = db.tableDef(name);
            QCOMPARE(t.recordCount(), 0);
            QCOMPARE(t.primaryIndex()->name, QStringLiteral("original_idx"));
        }
        QCOMPARE(db.locale(), QStringLiteral(";LANGID=0x0409;CP=1252;COUNTRY=0"));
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
        FakeMessageBoxes boxes;
        DataControl dat;
        QVERIFY(!CreateDictionary(dat, target, boxes));
        QCOMPARE(boxes.shown.size(), 1);
        QVERIFY2(boxes.shown[0].text.startsWith(number), qPrintable(boxes.shown[0].text));
        QCOMPARE(boxes.shown[0].icon, MessageBoxes::Icon::Critical);
        QCOMPARE(boxes.shown[0].title, QStringLiteral("CreateDictionary"));
    }

    void correctTableName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("message"); // 0: accepted
        QTest::newRow("64 characters") << QString(64, 'n') << 0;
        QTest::newRow("65 characters") << QString(65, 'n') << 252;
        QTest::newRow("70 with !") << QString(69, 'n') + "!" << 252;
        QTest::newRow("dot") << "a.b" << 251;
        QTest::newRow("exclamation") << "a!b" << 251;
        QTest::newRow("opening bracket") << "[a" << 251;
        QTest::newRow("closing bracket") << "a]" << 251;
        QTest::newRow("hyphen, space, parentheses") << "my-words (old)" << 0;
    }

    void correctTableName()
    {
        QFETCH(QString, name);
        QFETCH(int, message);
        for (int language : {TextTable::English, TextTable::Russian}) {
            FakeMessageBoxes boxes;
            QCOMPARE(CorrectTableName(name, boxes, language), message == 0);
            if (message == 0) {
                QVERIFY(boxes.shown.isEmpty());
                continue;
            }
            QCOMPARE(boxes.shown.size(), 1);
            QCOMPARE(boxes.shown[0].text, TextTable::LoadText(language + message));
            QCOMPARE(boxes.shown[0].title, TextTable::LoadText(language + 250));
            QCOMPARE(boxes.shown[0].icon, MessageBoxes::Icon::Warning);
        }
    }

    void recognitionRule()
    {
        auto db = Database::create(freshPath());
        CreateTable(*db, "MSysObjects");
        CreateTable(*db, "msysNotes");
        addTable(*db, "Old", {OriginalField(), TranslationField()});
        addTable(*db, "Wide", {textField("original", 120), TranslationField()});
        CreateTable(*db, "Extra");
        db->tableDef("Extra").appendField(TableDef::createField("notes", Field::Memo));
        addTable(*db, "Capitals", {textField("Original", 100), textField("Translation", 255)});
        QCOMPARE(VocabularyNames(*db), QStringList({"Extra", "msysNotes", "Old"}));
        QCOMPARE(LearnedPartner("English"), QStringLiteral("English Learned"));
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
        QCOMPARE(MissingFields(rs->fields()), MissingId | MissingTest | MissingPronounce);
        // Layout changes wait until the record set is closed.
        QVERIFY_ENGINE_ERROR(EngineError::TableInUse, UpgradeOlderTable(*db, "Old"));
        rs.reset();

        QCOMPARE(UpgradeOlderTable(*db, "Old"), MissingId | MissingTest | MissingPronounce);
        QCOMPARE(MissingFields(db->tableDef("Old").fields()), 0);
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
        after->findFirst("original = \"kiwi\"");
        QCOMPARE(after->value("id").toInt(), 4);
        after.reset();
        QCOMPARE(UpgradeOlderTable(*db, "Old"), 0);
    }

    void fieldsOfAnotherTypeStayAndForeignTablesAreNotTouched()
    {
        auto db = Database::create(freshPath());
        addTable(*db, "Odd",
                 {OriginalField(), TranslationField(), textField("test", 5), textField("id", 9)});
        DictionaryBuilder::addWord(*db, "Odd", "a", "b", QString(), true);
        QCOMPARE(UpgradeOlderTable(*db, "Odd"), MissingId | MissingTest | MissingPronounce);
        const TableDef odd = db->tableDef("Odd");
        QCOMPARE(odd.field("test").type, int(Field::Text));
        QCOMPARE(odd.field("id").type, int(Field::Text));
        QCOMPARE(odd.field("pronounce").type, int(Field::Text));
        QCOMPARE(DictionaryBuilder::column(*db, "Odd"), QStringList{"a"});

        addTable(*db, "Wide", {textField("original", 120), TranslationField()});
        QCOMPARE(UpgradeOlderTable(*db, "Wide"), 0);
        QCOMPARE(db->tableDef("Wide").fields().size(), 2);

        QVERIFY(EnsurePronounce(*db, "Wide"));
        QVERIFY(db->tableDef("Wide").hasField("pronounce"));
        QVERIFY(!EnsurePronounce(*db, "Missing"));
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
        QSignalSpy reposition(&dat, &DataControl::Reposition);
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
        rs.findFirst("original = \"zzz\"");
        QCOMPARE(reposition.size(), 6);
        QCOMPARE(original.shown.toString(), QStringLiteral("c"));

        rs.edit();
        original.type("C2");
        rs.cancelUpdate();
        QCOMPARE(original.shown.toString(), QStringLiteral("c"));
        QCOMPARE(DictionaryBuilder::column(*dat.database(), General), QStringList({"a", "b", "c"}));

        // Closing the database as the original program does, then refreshing, reopens it.
        dat.database()->close();
        dat.refresh();
        QCOMPARE(dat.recordset()->recordCount(), 3);
    }

    void dataControlRefreshRaisesTheEngineError()
    {
        const QString path = freshPath();
        DictionaryBuilder(path).take();
        DataControl dat;
        QSignalSpy reposition(&dat, &DataControl::Reposition);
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
