// The engine layer: dictionaries, table definitions, uniqueness of the
// original text, record-set navigation, editing and finding.
#include "store/Database.h"
#include "store/EngineError.h"
#include "store/Recordset.h"
#include "store/TableDef.h"
#include "store/VocabularyRules.h"
#include "tests/store/StoreTestSupport.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace StoreTest;

class TestEngine : public QObject
{
    Q_OBJECT

private:
    // Every database file the tests create goes in this one temporary folder, which QTemporaryDir
    // removes when the test object is destroyed.
    QTemporaryDir m_dir{ScratchFolder::pathTemplate()};
    // Counter behind freshPath; it only grows, so no two calls in one run return the same name.
    int m_files = 0;

    // The counter is bumped before use, so the names run d1.vdb, d2.vdb and so on, and each test
    // gets a file no earlier test has touched.
    QString freshPath() { return m_dir.filePath(QStringLiteral("d%1.vdb").arg(++m_files)); }

    // General with the given originals (translation = "t:" + original).
    std::unique_ptr<Database> dictionaryWith(const QStringList& originals)
    {
        // take() hands over the database the builder made. The test of table names shows that a
        // fresh dictionary already holds the General and Learned tables.
        auto db = DictionaryBuilder(freshPath()).take();
        // Each original goes into General in list order, so a duplicate in the list would make
        // addWord throw here.
        for (const QString& o : originals)
            DictionaryBuilder::addWord(*db, VocabularyRules::General, o, QStringLiteral("t:") + o);
        return db;
    }

private slots:
    // Runs once before every other slot. If the folder could not be made, QVERIFY stops the run
    // before any test writes to it.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Passes the folder to the shared test support before any test creates a file.
        ScratchFolder::use(m_dir);
    }

    void createAndOpenErrors()
    {
        // Only the first create on this path may succeed; the checks below depend on the file then
        // existing.
        const QString path = freshPath();
        {
            // The inner blocks end each handle's life before the next call reaches the same file.
            auto db = Database::create(path);
            QCOMPARE(db->name(), path);
        }
        {
            // A new file without any table is a database all the same.
            auto db = Database::open(path);
            QCOMPARE(db->tableNames(), QStringList());
        }
        // A second create on an existing path is refused rather than overwriting the file.
        QVERIFY_ENGINE_ERROR(EngineError::DatabaseExists, Database::create(path));
        // The folder "no" does not exist, so this is InvalidPath. A missing file in an existing
        // folder is FileNotFound instead, as the next check shows.
        QVERIFY_ENGINE_ERROR(EngineError::InvalidPath,
                             Database::create(m_dir.filePath(QStringLiteral("no/x.vdb"))));
        QVERIFY_ENGINE_ERROR(EngineError::FileNotFound,
                             Database::open(m_dir.filePath(QStringLiteral("missing.vdb"))));
        QVERIFY_ENGINE_ERROR(EngineError::InvalidPath,
                             Database::open(m_dir.filePath(QStringLiteral("no/x.vdb"))));
        // An empty path counts as an invalid path, not as a missing file.
        QVERIFY_ENGINE_ERROR(EngineError::InvalidPath, Database::open(QString()));
        // None of the refused calls above damaged the file made at the start; it still opens.
        QVERIFY(Database::open(path)->isOpen());
    }

    void vocabularyLayoutReadsBack()
    {
        auto db = dictionaryWith({});
        // The name is asked for in lower case, yet name() returns the stored spelling in
        // VocabularyRules::General, so lookup ignores case.
        const TableDef general = db->tableDef(QStringLiteral("general"));
        QCOMPARE(general.name(), VocabularyRules::General);
        const QList<Field> fields = general.fields();
        QStringList names;
        for (const Field& f : fields)
            names.append(f.name);
        QCOMPARE(names, QStringList({"id", "original", "translation", "pronounce", "test"}));
        struct Expected
        {
            int type, size, attributes;
            bool required, zeroLength;
        };
        // One row per field, in the order the names were checked above. Only id is an
        // auto-increment Long of size 4, only original and translation are required, and only
        // pronounce allows a zero-length string.
        const Expected expected[] = {{Field::Long, 4, Field::AutoIncrement, false, false},
                                     {Field::Text, 100, 0, true, false},
                                     {Field::Text, 255, 0, true, false},
                                     {Field::Text, 100, 0, false, true},
                                     {Field::Boolean, 1, 0, false, false}};
        // The bound 5 matches the five names checked above; a sixth field would need both lists to
        // grow.
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(fields[i].type, expected[i].type);
            QCOMPARE(fields[i].size, expected[i].size);
            QCOMPARE(fields[i].attributes, expected[i].attributes);
            QCOMPARE(fields[i].required, expected[i].required);
            QCOMPARE(fields[i].allowZeroLength, expected[i].zeroLength);
        }
        // A single index, on original, which is both unique and primary; the duplicate tests below
        // rely on it.
        const QList<Index> indexes = general.indexes();
        QCOMPARE(indexes.size(), 1);
        QCOMPARE(indexes[0].name, QStringLiteral("original_idx"));
        QCOMPARE(indexes[0].fields, QStringList{QStringLiteral("original")});
        QVERIFY(indexes[0].unique && indexes[0].primary);
    }

    void tableNamesAndRefusals()
    {
        auto db = dictionaryWith({});
        // The builder makes exactly these two tables, and the list comes back in this order.
        QCOMPARE(db->tableNames(), QStringList({"General", "Learned"}));
        // Table names are one without regard to case, in every script.
        VocabularyRules::createTable(*db, QStringLiteral("Дом"));
        // "GENERAL" clashes with the existing "General", and "дом" with "Дом", so both are
        // TableExists.
        QVERIFY_ENGINE_ERROR(EngineError::TableExists,
                             VocabularyRules::createTable(*db, QStringLiteral("GENERAL")));
        QVERIFY_ENGINE_ERROR(EngineError::TableExists,
                             VocabularyRules::createTable(*db, QStringLiteral("дом")));
        // Each of these is refused: empty, a leading space, a dot, "!", "[", a backtick, a tab, an
        // "sqlite_" prefix, and a name of 65 characters.
        for (const QString& bad :
             {QString(), QStringLiteral(" lead"), QStringLiteral("a.b"), QStringLiteral("a!b"),
              QStringLiteral("a[b"), QStringLiteral("a`b"), QStringLiteral("tab\there"),
              QStringLiteral("sqlite_x"), QString(65, QLatin1Char('n'))})
            QVERIFY_ENGINE_ERROR(EngineError::InvalidName, VocabularyRules::createTable(*db, bad));

        // A definition with no fields can be built, but appending it to the database is refused.
        TableDef empty = db->createTableDef(QStringLiteral("Empty"));
        QVERIFY_ENGINE_ERROR(EngineError::NoFieldDefined, db->append(empty));
        TableDef twice = db->createTableDef(QStringLiteral("Twice"));
        // Field names also ignore case, so "A" counts as the "a" already present even though its
        // type differs.
        twice.appendField(TableDef::createField(QStringLiteral("a"), Field::Long));
        QVERIFY_ENGINE_ERROR(
            EngineError::FieldDefinedTwice,
            twice.appendField(TableDef::createField(QStringLiteral("A"), Field::Text, 10)));

        // A missing table gives ItemNotFound from the definition calls but TableNotFound from
        // openRecordset.
        QVERIFY_ENGINE_ERROR(EngineError::ItemNotFound, db->deleteTableDef(QStringLiteral("x")));
        QVERIFY_ENGINE_ERROR(EngineError::ItemNotFound, db->tableDef(QStringLiteral("x")));
        QVERIFY_ENGINE_ERROR(EngineError::TableNotFound, db->openRecordset(QStringLiteral("x")));
        {
            // While this record set is open, the table cannot be deleted.
            auto rs = db->openRecordset(QStringLiteral("Дом"));
            QVERIFY_ENGINE_ERROR(EngineError::TableInUse,
                                 db->deleteTableDef(QStringLiteral("Дом")));
            // recordset() finds the open set by a name in another case and returns the very object
            // held by rs.
            QCOMPARE(db->recordset(QStringLiteral("дом")), rs.get());
        }
        // rs has gone out of scope at the closing brace, so the same deletion now succeeds, again
        // with the name in another case.
        db->deleteTableDef(QStringLiteral("дом"));
        QVERIFY(!db->hasTable(QStringLiteral("Дом")));
    }

    void originalIsUniqueWithoutRegardToCase_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("refused");
        // Rows with refused true are pairs the engine must treat as the same original under case
        // folding. The sharp s row with STRASSE and the accent row must both be accepted: ß does
        // not fold to ss, and an accent makes a different word.
        QTest::newRow("Latin") << "House"
                               << "house" << true;
        QTest::newRow("Cyrillic") << "Дом"
                                  << "дОМ" << true;
        QTest::newRow("Greek final sigma") << "ΟΔΟΣ"
                                           << "οδος" << true;
        QTest::newRow("capital sharp s") << "Straße"
                                         << "STRAẞE" << true;
        QTest::newRow("sharp s is not ss") << "Straße"
                                           << "STRASSE" << false;
        QTest::newRow("accents count") << "cote"
                                       << "côte" << false;
        // The same emoji twice has no case to fold, so the second copy is a plain duplicate.
        QTest::newRow("emoji") << "🙂"
                               << "🙂" << true;
    }

    void originalIsUniqueWithoutRegardToCase()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, refused);
        // The first word is stored by the builder; only the second goes through the check under
        // test.
        auto db = dictionaryWith({first});
        if (refused) {
            QVERIFY_ENGINE_ERROR(
                EngineError::Duplicate,
                DictionaryBuilder::addWord(*db, VocabularyRules::General, second, "x"));
            // After a refusal the table still holds the first word alone, so the failed add left
            // no row behind.
            QCOMPARE(DictionaryBuilder::column(*db, VocabularyRules::General), QStringList{first});
        } else {
            DictionaryBuilder::addWord(*db, VocabularyRules::General, second, "x");
            // Accepted pairs give two records: the builder's word and the second one.
            QCOMPARE(db->tableDef(VocabularyRules::General).recordCount(), 2);
        }
    }

    void keysetFollowsTheOriginalWithoutRegardToCase()
    {
        // Words are inserted out of order and in mixed case.
        auto db = dictionaryWith({"cherry", "Banana", "apple", "дыня", "Арбуз", "Zebra"});
        // The order shown ignores case, so "Banana" comes between "apple" and "cherry", and every
        // Latin word comes before every Cyrillic one.
        QCOMPARE(DictionaryBuilder::column(*db, VocabularyRules::General),
                 QStringList({"apple", "Banana", "cherry", "Zebra", "Арбуз", "дыня"}));
    }

    void navigation()
    {
        auto db = dictionaryWith({"a", "b", "c"});
        auto rs = db->openRecordset(VocabularyRules::General);
        // Field metadata can be read through the record set as well; 255 matches the table
        // definition.
        QCOMPARE(rs->field("translation").size, 255);
        QVERIFY_ENGINE_ERROR(EngineError::ItemNotFound, rs->field("nosuch"));
        QCOMPARE(rs->recordCount(), 3);
        // An open, non-empty set starts on its first record, at position 0, with neither bof nor
        // eof set.
        QCOMPARE(rs->absolutePosition(), 0);
        QVERIFY(!rs->bof() && !rs->eof());
        rs->moveLast();
        QCOMPARE(rs->value("original").toString(), QStringLiteral("c"));
        // Moving past the last record sets eof, and the position becomes -1. From there, a further
        // moveNext or any read is NoCurrentRecord.
        rs->moveNext();
        QVERIFY(rs->eof());
        QCOMPARE(rs->absolutePosition(), -1);
        QVERIFY_ENGINE_ERROR(EngineError::NoCurrentRecord, rs->moveNext());
        QVERIFY_ENGINE_ERROR(EngineError::NoCurrentRecord, rs->value("original"));
        // From eof, movePrevious lands on the last record again, at position 2.
        rs->movePrevious();
        QCOMPARE(rs->absolutePosition(), 2);
        // Relative moves count from the current record: 2 - 2 = 0 gives "a", then 0 + 1 = 1.
        rs->move(-2);
        QCOMPARE(rs->value("original").toString(), QStringLiteral("a"));
        rs->move(1);
        QCOMPARE(rs->absolutePosition(), 1);
        // A jump past the end does not throw; 1 + 5 lands on eof.
        rs->move(5);
        QVERIFY(rs->eof());
        rs->moveFirst();
        // Stepping before the first record sets bof, and moveNext from there returns to position
        // 0.
        rs->movePrevious();
        QVERIFY(rs->bof());
        rs->moveNext();
        QCOMPARE(rs->absolutePosition(), 0);
        rs->setAbsolutePosition(2);
        QCOMPARE(rs->value("original").toString(), QStringLiteral("c"));
        // Valid positions run from 0 to recordCount() - 1, which is 0 to 2 here, so 3 and -1 are
        // both refused.
        QVERIFY_ENGINE_ERROR(EngineError::InvalidArgument, rs->setAbsolutePosition(3));
        QVERIFY_ENGINE_ERROR(EngineError::InvalidArgument, rs->setAbsolutePosition(-1));

        // The builder leaves Learned empty. Its set starts with bof and eof both true, position
        // -1, and every move or edit is NoCurrentRecord.
        auto empty = db->openRecordset(VocabularyRules::Learned);
        QCOMPARE(empty->recordCount(), 0);
        QCOMPARE(empty->absolutePosition(), -1);
        QVERIFY(empty->bof() && empty->eof());
        QVERIFY_ENGINE_ERROR(EngineError::NoCurrentRecord, empty->moveFirst());
        QVERIFY_ENGINE_ERROR(EngineError::NoCurrentRecord, empty->moveLast());
        QVERIFY_ENGINE_ERROR(EngineError::NoCurrentRecord, empty->edit());
    }

    void addedRecordsStayAtTheEndUntilRequery()
    {
        auto db = dictionaryWith({"b", "d"});
        auto rs = db->openRecordset(VocabularyRules::General);
        // The set is left on "d", the last record, so the checks below can tell that adding does
        // not move it.
        rs->moveLast();
        rs->addNew();
        QCOMPARE(rs->editMode(), Recordset::EditAdd);
        // The new row starts with original null and the Boolean test reading false.
        QVERIFY(rs->value("original").isNull());
        QCOMPARE(rs->value("test").toBool(), false);
        rs->setValue("original", "a");
        rs->setValue("translation", "t");
        rs->update();
        // The record current before addNew stays current.
        QCOMPARE(rs->value("original").toString(), QStringLiteral("d"));
        QCOMPARE(rs->recordCount(), 3);
        // lastModified() is the bookmark of the added row. Setting it finds "a" at position 2, the
        // end of the keyset, even though "a" sorts before "b".
        rs->setBookmark(rs->lastModified());
        QCOMPARE(rs->absolutePosition(), 2);
        QCOMPARE(rs->value("original").toString(), QStringLiteral("a"));
        // The auto-increment id is filled in by update and is positive.
        QVERIFY(rs->value("id").toInt() > 0);
        // After requery the current record still reads "a".
        rs->requery();
        QCOMPARE(rs->value("original").toString(), QStringLiteral("a"));
    }

    void editKeepsItsPlaceAndCancelDiscards()
    {
        auto db = dictionaryWith({"a", "b", "c"});
        auto rs = db->openRecordset(VocabularyRules::General);
        // The set opens on "a". After the edit its original reads "z", but it stays at position 0
        // instead of moving to where "z" sorts.
        rs->edit();
        rs->setValue("original", "z");
        rs->update();
        QCOMPARE(rs->absolutePosition(), 0);
        QCOMPARE(rs->value("original").toString(), QStringLiteral("z"));
        // After an update, lastModified() is the edited record's own bookmark.
        QCOMPARE(rs->lastModified(), rs->bookmark());

        rs->edit();
        rs->setValue("translation", "changed");
        // During an edit, reads return the new value before it is saved.
        QCOMPARE(rs->value("translation").toString(), QStringLiteral("changed"));
        rs->cancelUpdate();
        // cancelUpdate brings back the stored translation, which dictionaryWith set to "t:a", and
        // leaves edit mode.
        QCOMPARE(rs->value("translation").toString(), QStringLiteral("t:a"));
        QCOMPARE(rs->editMode(), Recordset::EditNone);

        // Outside edit or addNew, both update and setValue are refused with UpdateWithoutEdit.
        QVERIFY_ENGINE_ERROR(EngineError::UpdateWithoutEdit, rs->update());
        QVERIFY_ENGINE_ERROR(EngineError::UpdateWithoutEdit, rs->setValue("original", "q"));
        // Moving away leaves an edit unsaved.
        rs->edit();
        rs->setValue("translation", "lost");
        // Moving away drops the pending change without saving it, so on return the translation is
        // still "t:a".
        rs->moveNext();
        rs->movePrevious();
        QCOMPARE(rs->value("translation").toString(), QStringLiteral("t:a"));

        // A refused save keeps the edit pending.
        rs->setAbsolutePosition(1);
        // Position 1 holds "b". Renaming it to "C" clashes with "c" regardless of case.
        rs->edit();
        rs->setValue("original", "C");
        QVERIFY_ENGINE_ERROR(EngineError::Duplicate, rs->update());
        // The refused update leaves the edit in progress, so the next setValue needs no fresh
        // edit() call.
        QCOMPARE(rs->editMode(), Recordset::EditInProgress);
        rs->setValue("original", "bb");
        rs->update();
        // The expected list ignores case and includes the earlier change to "z". Neither the lost
        // edit nor the refused "C" was saved.
        QCOMPARE(DictionaryBuilder::column(*db, VocabularyRules::General),
                 QStringList({"bb", "c", "z"}));
    }

    void deleteLeavesNoCurrentRecordUntilAMove()
    {
        auto db = dictionaryWith({"a", "b", "c"});
        auto rs = db->openRecordset(VocabularyRules::General);
        // The record at position 1 is "b".
        rs->setAbsolutePosition(1);
        rs->deleteRecord();
        QCOMPARE(rs->recordCount(), 2);
        // After a delete there is no current record: the position is -1, and both reading and
        // deleting again give wordDeleted.
        QCOMPARE(rs->absolutePosition(), -1);
        QVERIFY_ENGINE_ERROR(EngineError::wordDeleted, rs->value("original"));
        QVERIFY_ENGINE_ERROR(EngineError::wordDeleted, rs->deleteRecord());
        // moveNext from the deleted row goes to the row that followed it, "c", not to the first
        // row.
        rs->moveNext();
        QCOMPARE(rs->value("original").toString(), QStringLiteral("c"));
        rs->deleteRecord();
        // With "c" deleted, movePrevious goes back past the deleted "b" to "a".
        rs->movePrevious();
        QCOMPARE(rs->value("original").toString(), QStringLiteral("a"));
        QCOMPARE(DictionaryBuilder::column(*db, VocabularyRules::General), QStringList{"a"});
    }

    void fieldRules_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("error"); // 0: accepted
        const QString emoji = QStringLiteral("😀");
        // Maximum lengths are 100 for original and 255 for translation; one unit over either gives
        // FieldTooSmall.
        QTest::newRow("original 100") << "original" << QVariant(QString(100, 'o')) << 0;
        QTest::newRow("original 101")
            << "original" << QVariant(QString(101, 'o')) << int(EngineError::FieldTooSmall);
        QTest::newRow("translation 255") << "translation" << QVariant(QString(255, 't')) << 0;
        QTest::newRow("translation 256")
            << "translation" << QVariant(QString(256, 't')) << int(EngineError::FieldTooSmall);
        // Sizes count UTF-16 code units, as QString::length does.
        QTest::newRow("50 emoji") << "original" << QVariant(emoji.repeated(50)) << 0;
        // Each emoji is two UTF-16 units: 50 make exactly 100 and are accepted, while 51 make 102
        // and are refused.
        QTest::newRow("51 emoji") << "original" << QVariant(emoji.repeated(51))
                                  << int(EngineError::FieldTooSmall);
        // An empty string is refused for original, which does not allow zero length, and a null is
        // refused because original is required. Pronounce allows an empty string.
        QTest::newRow("empty original")
            << "original" << QVariant(QStringLiteral("")) << int(EngineError::ZeroLength);
        QTest::newRow("null original")
            << "original" << QVariant() << int(EngineError::RequiredNull);
        QTest::newRow("empty pronounce") << "pronounce" << QVariant(QStringLiteral("")) << 0;
        // The auto-increment id cannot be written at all.
        QTest::newRow("id") << "id" << QVariant(5) << int(EngineError::FieldNotUpdatable);
        QTest::newRow("unknown") << "nosuch" << QVariant(1) << int(EngineError::ItemNotFound);
    }

    void fieldRules()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(int, error);
        // A single word, "word", is being edited, so every refused value can be checked against
        // that one-word table.
        auto db = dictionaryWith({"word"});
        auto rs = db->openRecordset(VocabularyRules::General);
        rs->edit();
        try {
            // A refusal can come from setValue or from update. If setValue throws, update is never
            // reached.
            rs->setValue(field, value);
            rs->update();
            // Reaching this line means both calls succeeded, so the row must be one that expects
            // no error.
            QVERIFY2(error == 0, "accepted a value the engine must refuse");
            // Reading back after the save must give the value exactly as it was set.
            QCOMPARE(rs->value(field), value);
        } catch (const EngineError& e) {
            // The error number must match the row. The cancelled edit must then leave the stored
            // word unchanged.
            QCOMPARE(e.number(), error);
            rs->cancelUpdate();
            QCOMPARE(DictionaryBuilder::column(*db, VocabularyRules::General), QStringList{"word"});
        }
    }

    void typesOfOtherFields()
    {
        // This plain database has none of the vocabulary tables, so only its own Numbers table
        // exists.
        auto db = Database::create(freshPath());
        TableDef t = db->createTableDef(QStringLiteral("Numbers"));
        t.appendField(TableDef::createField(QStringLiteral("n"), Field::Long));
        t.appendField(TableDef::createField(QStringLiteral("flag"), Field::Boolean));
        db->append(t);
        auto rs = db->openRecordset(QStringLiteral("Numbers"));
        rs->addNew();
        // Text that is not a number cannot go into a Long.
        QVERIFY_ENGINE_ERROR(EngineError::ConversionError, rs->setValue("n", "twelve"));
        // 2^40 = 1099511627776, far above the 2^31 - 1 a Long of size 4 can hold, so it is a
        // ConversionError rather than being truncated.
        QVERIFY_ENGINE_ERROR(EngineError::ConversionError, rs->setValue("n", qint64(1) << 40));
        // Numeric text is converted, so "12" reads back as the integer 12.
        rs->setValue("n", "12");
        rs->update();
        // Since update keeps the current record where it was, moveFirst is needed to bring the
        // new, and only, row into view.
        rs->moveFirst();
        QCOMPARE(rs->value("n"), QVariant(12));
        // A Yes/No field reads False when nothing was stored.
        QCOMPARE(rs->value("flag"), QVariant(false));
    }

    void find_data()
    {
        // Each row runs one find call once for every step. The scan a step maps to is used only by
        // the marked and ending finds, so rows for the other calls use a single F.
        QTest::addColumn<QString>("call"); // id, marked, original, beginning, ending
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QStringList>("steps"); // F first, N next, L last, P previous
        QTest::addColumn<QStringList>("found"); // originals met; "-" for no match
        const QStringList F{"F"};
        const QStringList none{"-"};
        // Keyset: [tag], a*b, home, hotel, House, дом; a*b and hotel marked;
        // the current record is hotel.
        QTest::newRow("id") << "id"
                            << "дом" << F << QStringList{"дом"};
        QTest::newRow("id at the start") << "id"
                                         << "[tag]" << F << QStringList{"[tag]"};
        // No original equals the empty argument, so the id stays at the 999 set by find() below,
        // and the row expects no match.
        QTest::newRow("id missing") << "id"
                                    << "" << F << none;
        QTest::newRow("marked, first and next")
            << "marked"
            << "" << QStringList{"F", "N", "N"} << QStringList{"a*b", "hotel", "-"};
        // The current record is hotel, the last marked row, so a Next from it finds nothing.
        QTest::newRow("marked, next from the current one") << "marked"
                                                           << "" << QStringList{"N"} << none;
        // Last finds hotel and Previous finds a*b; the third step finds nothing, and the position
        // stays on a*b.
        QTest::newRow("marked, last and previous")
            << "marked"
            << "" << QStringList{"L", "P", "P"} << QStringList{"hotel", "a*b", "-"};
        QTest::newRow("original, other case") << "original"
                                              << "HOUSE" << F << QStringList{"House"};
        QTest::newRow("original, other script's case") << "original"
                                                       << "ДОМ" << F << QStringList{"дом"};
        // findOriginal needs the whole word, so "hous" matches nothing.
        QTest::newRow("original, a beginning is no match") << "original"
                                                           << "hous" << F << none;
        QTest::newRow("original with a bracket") << "original"
                                                 << "[TAG]" << F << QStringList{"[tag]"};
        QTest::newRow("beginning") << "beginning"
                                   << "ho" << F << QStringList{"home"};
        QTest::newRow("beginning, other case") << "beginning"
                                               << "HOU" << F << QStringList{"House"};
        QTest::newRow("beginning, Cyrillic") << "beginning"
                                             << "ДО" << F << QStringList{"дом"};
        QTest::newRow("beginning, the whole last word") << "beginning"
                                                        << "дом" << F << QStringList{"дом"};
        QTest::newRow("beginning, longer than any word") << "beginning"
                                                         << "housex" << F << none;
        // An empty beginning matches every word, so the first one in the keyset, "[tag]", is
        // found.
        QTest::newRow("beginning, empty") << "beginning"
                                          << "" << F << QStringList{"[tag]"};
        QTest::newRow("beginning, bracket itself") << "beginning"
                                                   << "[" << F << QStringList{"[tag]"};
        QTest::newRow("beginning, star itself") << "beginning"
                                                << "a*" << F << QStringList{"a*b"};
        // "*", "?" and "#" are matched literally. No word begins with them, so each finds nothing,
        // while "a*" finds "a*b".
        QTest::newRow("beginning, star is no wildcard") << "beginning"
                                                        << "*" << F << none;
        QTest::newRow("beginning, question mark is no wildcard") << "beginning"
                                                                 << "a?" << F << none;
        QTest::newRow("beginning, hash is no wildcard") << "beginning"
                                                        << "#" << F << none;
        QTest::newRow("beginning, nothing") << "beginning"
                                            << "x" << F << none;
        // First finds House. Next from House finds nothing, since дом does not end in "se".
        QTest::newRow("ending") << "ending"
                                << "se" << QStringList{"F", "N"} << QStringList{"House", "-"};
        QTest::newRow("ending, other case") << "ending"
                                            << "ОМ" << F << QStringList{"дом"};
        // Going backward from the end, House and home end in "e" regardless of case, and no
        // earlier word does.
        QTest::newRow("ending, last and previous")
            << "ending"
            << "E" << QStringList{"L", "P", "P"} << QStringList{"House", "home", "-"};
        // Next starts after the current record, hotel, so House is found and home, which lies
        // before hotel, is skipped.
        QTest::newRow("ending, next from the current one")
            << "ending"
            << "e" << QStringList{"N"} << QStringList{"House"};
        QTest::newRow("ending, star itself") << "ending"
                                             << "*b" << F << QStringList{"a*b"};
        QTest::newRow("ending, question mark is no wildcard") << "ending"
                                                              << "?b" << F << none;
        // "]" is matched literally, as the last character of "[tag]".
        QTest::newRow("ending, closing bracket") << "ending"
                                                 << "]" << F << QStringList{"[tag]"};
        QTest::newRow("ending, whole word") << "ending"
                                            << "HOTEL" << F << QStringList{"hotel"};
    }

    void find()
    {
        QFETCH(QString, call);
        QFETCH(QString, argument);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, found);
        auto db = DictionaryBuilder(freshPath()).take();
        // The builder is used directly so that each word can carry its own marked flag; only hotel
        // and a*b are marked.
        for (const char* w : {"House", "hotel", "home", "дом", "[tag]", "a*b"})
            DictionaryBuilder::addWord(*db, VocabularyRules::General, QString::fromUtf8(w), "x",
                                       QString(),
                                       QByteArrayView(w) == "hotel" || QByteArrayView(w) == "a*b");
        auto rs = db->openRecordset(VocabularyRules::General);
        // 999 is kept when no original equals the argument. The "id missing" row relies on no
        // record carrying that id.
        qint64 id = 999;
        // The loop scans the whole set and takes the id of the record whose original equals the
        // argument.
        for (int i = 0; i < rs->recordCount(); ++i) {
            rs->setAbsolutePosition(i);
            if (rs->value("original").toString() == argument)
                id = rs->value("id").toInt();
        }
        // Position 3 is hotel in the keyset listed in find_data, and every row's Next and Previous
        // steps count from there.
        rs->setAbsolutePosition(3);
        // The spy is made after positioning, so it counts only the emissions from the finds.
        QSignalSpy changed(rs.get(), &Recordset::currentChanged);
        for (int i = 0; i < steps.size(); ++i) {
            // Kept so that a failed find can be shown to leave the position where it was.
            const int before = rs->absolutePosition();
            // Any step other than F, N or L maps to Previous.
            const Recordset::Scan scan = steps[i] == "F"   ? Recordset::Scan::First
                                         : steps[i] == "N" ? Recordset::Scan::Next
                                         : steps[i] == "L" ? Recordset::Scan::Last
                                                           : Recordset::Scan::Previous;
            if (call == "id")
                rs->findId(id);
            else if (call == "marked")
                rs->findMarked(scan);
            else if (call == "original")
                rs->findOriginal(argument);
            else if (call == "beginning")
                rs->findBeginning(argument);
            else
                rs->findEnding(argument, scan);
            // Matched or not, the data control hears of it.
            QCOMPARE(changed.size(), i + 1);
            // A "-" means no match: noMatch is set, and the record that was current before the
            // call stays current.
            if (found[i] == "-") {
                QVERIFY(rs->noMatch());
                QCOMPARE(rs->absolutePosition(), before);
            } else {
                QVERIFY(!rs->noMatch());
                QCOMPARE(rs->value("original").toString(), found[i]);
            }
        }
    }

    // The finds name the vocabulary's fields; another table lacks them.
    void findsNeedTheirField()
    {
        // A table without the vocabulary fields: each find below names a field Numbers lacks, and
        // each one gives UnknownField.
        auto db = Database::create(freshPath());
        TableDef t = db->createTableDef(QStringLiteral("Numbers"));
        t.appendField(TableDef::createField(QStringLiteral("n"), Field::Long));
        db->append(t);
        auto rs = db->openRecordset(QStringLiteral("Numbers"));
        QVERIFY_ENGINE_ERROR(EngineError::UnknownField, rs->findId(1));
        QVERIFY_ENGINE_ERROR(EngineError::UnknownField, rs->findMarked(Recordset::Scan::First));
        QVERIFY_ENGINE_ERROR(EngineError::UnknownField, rs->findOriginal("a"));
        QVERIFY_ENGINE_ERROR(EngineError::UnknownField, rs->findBeginning("a"));
        QVERIFY_ENGINE_ERROR(EngineError::UnknownField,
                             rs->findEnding("a", Recordset::Scan::First));
    }

    // A row another record set deleted is no match, though still in this keyset.
    void findIdSkipsRowsDeletedElsewhere()
    {
        // Both sets are opened before the delete, so rs still holds the deleted row in its keyset.
        auto db = dictionaryWith({"a", "b", "c"});
        auto rs = db->openRecordset(VocabularyRules::General);
        auto other = db->openRecordset(VocabularyRules::General);
        // The last record is "c"; its id is read before it is deleted through the other set.
        other->moveLast();
        const int id = other->value("id").toInt();
        other->deleteRecord();
        rs->moveFirst();
        rs->findId(id);
        QVERIFY(rs->noMatch());
        // With no match, rs stays on the first record, where moveFirst put it.
        QCOMPARE(rs->absolutePosition(), 0);
    }

    // Rows added or re-keyed here sit apart from the index order; a find
    // must still meet them in keyset order.
    void findMeetsAddedAndEditedRowsInKeysetOrder()
    {
        auto db = dictionaryWith({"apple", "mango", "zebra"});
        auto rs = db->openRecordset(VocabularyRules::General);
        rs->addNew();
        rs->setValue("original", "aardvark");
        rs->setValue("translation", "x");
        // The added "aardvark" goes to the end of the keyset, at position 3.
        rs->update();
        // Position 2 holds zebra, which is renamed but keeps its place.
        rs->setAbsolutePosition(2);
        rs->edit();
        rs->setValue("original", "abacus");
        rs->update();
        // Keyset now: apple, mango, abacus, aardvark
        rs->findBeginning(QStringLiteral("a"));
        // apple, at 0, is met before abacus and aardvark, even though those sort earlier by text.
        QCOMPARE(rs->absolutePosition(), 0);
        rs->findBeginning(QStringLiteral("AB"));
        QCOMPARE(rs->absolutePosition(), 2);
        rs->findBeginning(QStringLiteral("aa"));
        QCOMPARE(rs->absolutePosition(), 3);
        // zebra was renamed, so nothing in the keyset begins with "z".
        rs->findBeginning(QStringLiteral("z"));
        QVERIFY(rs->noMatch());
        rs->findOriginal(QStringLiteral("Abacus"));
        QCOMPARE(rs->absolutePosition(), 2);
        // The ending match ignores case, so "VARK" finds aardvark at the end of the keyset.
        rs->findEnding(QStringLiteral("VARK"), Recordset::Scan::First);
        QCOMPARE(rs->absolutePosition(), 3);
    }

    void transactions()
    {
        // The set starts with "a" alone, so whatever ends up stored after the two transactions
        // shows which one was kept.
        auto db = dictionaryWith({"a"});
        db->beginTrans();
        DictionaryBuilder::addWord(*db, VocabularyRules::General, "b", "x");
        // rollback discards the add of "b", while the committed add of "c" stays.
        db->rollback();
        db->beginTrans();
        DictionaryBuilder::addWord(*db, VocabularyRules::General, "c", "x");
        db->commitTrans();
        QCOMPARE(DictionaryBuilder::column(*db, VocabularyRules::General), QStringList({"a", "c"}));
        // With no transaction open, commitTrans is refused with InvalidArgument.
        QVERIFY_ENGINE_ERROR(EngineError::InvalidArgument, db->commitTrans());
    }

    void closedObjectsRefuseUse()
    {
        auto db = dictionaryWith({"a"});
        auto rs = db->openRecordset(VocabularyRules::General);
        // The record set and the table definition are both taken while the database is open.
        TableDef general = db->tableDef(VocabularyRules::General);
        // Closing the database also closes objects taken from it earlier. The record set, the
        // definition and the database itself all refuse further use with ObjectClosed.
        db->close();
        QVERIFY(!rs->isOpen());
        QVERIFY_ENGINE_ERROR(EngineError::ObjectClosed, rs->moveFirst());
        QVERIFY_ENGINE_ERROR(EngineError::ObjectClosed, general.fields());
        QVERIFY_ENGINE_ERROR(EngineError::ObjectClosed, db->tableNames());
    }

    // The file stays a plain SQLite file that the sqlite3 shell reads.
    void sqliteShellReadsTheFile()
    {
        // If no sqlite3 shell is on the PATH, the test is skipped rather than failed.
        const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        if (shell.isEmpty())
            QSKIP("no sqlite3 shell");
        const QString path = freshPath();
        {
            // The inner block ends the database's life before the shell opens the file.
            auto db = DictionaryBuilder(path).take();
            DictionaryBuilder::addWord(*db, VocabularyRules::General, "дом", "house");
        }
        QProcess p;
        // The file path and one SQL statement are passed as arguments, so the shell runs the query
        // and exits without reading standard input.
        p.start(shell, {path, QStringLiteral("SELECT original, translation FROM General;")});
        QVERIFY(p.waitForFinished());
        QCOMPARE(p.exitCode(), 0);
        // The shell's default list output separates columns with "|". The Cyrillic word must come
        // back intact as UTF-8.
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
                 QStringLiteral("дом|house"));
    }
};

QTEST_GUILESS_MAIN(TestEngine)
#include "tst_engine.moc"
