// The save of a word being added or edited: the checks on the texts as
// typed (too long for the field's size, missing texts), duplicates on add
// and on update, and what is stored.
#include "store/Database.h"
#include "store/EngineError.h"
#include "store/Recordset.h"
#include "store/TableDef.h"
#include "store/VocabularyRules.h"
#include "store/WordEditing.h"
#include "tests/store/StoreTestSupport.h"

#include <QTemporaryDir>
#include <QTest>

using namespace StoreTest;
using VocabularyRules::General;

class TestWordEditing : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir{StoreTest::scratchTemplate()};
    int m_files = 0;

    // General holds house (id 1) and tree (id 2); Narrow has an original of
    // 50 and a translation of 80 characters.
    std::unique_ptr<Database> dictionary()
    {
        auto db = newDictionary(m_dir.filePath(QStringLiteral("e%1.vdb").arg(++m_files)));
        addWord(*db, General, "house", "Haus");
        addWord(*db, General, "tree", "Baum");
        TableDef narrow = db->createTableDef("Narrow");
        narrow.appendField(TableDef::createField("original", Field::Text, 50));
        narrow.appendField(TableDef::createField("translation", Field::Text, 80));
        db->append(narrow);
        return db;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        useFolder(m_dir);
    }

    void checks_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<int>("outcome"); // -1: the word may be saved
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("excess");
        const int ok = -1;
        const QString n100(100, 'o');
        QTest::newRow("both typed") << General << "go"
                                    << "gehen" << ok << 0 << 0 << 0;
        QTest::newRow("nothing typed") << General << ""
                                       << "" << int(SaveResult::NothingTyped) << 0 << 0 << 0;
        QTest::newRow("original only")
            << General << "go"
            << "" << int(SaveResult::MissingTranslation) << int(SaveResult::Translation) << 0 << 0;
        QTest::newRow("translation only")
            << General << ""
            << "gehen" << int(SaveResult::MissingOriginal) << int(SaveResult::Original) << 0 << 0;
        QTest::newRow("original of 100") << General << n100 << "x" << ok << 0 << 0 << 0;
        QTest::newRow("original of 101")
            << General << n100 + "o"
            << "x" << int(SaveResult::TooLong) << int(SaveResult::Original) << 100 << 1;
        QTest::newRow("counted before trimming")
            << General << n100 + " "
            << "x" << int(SaveResult::TooLong) << int(SaveResult::Original) << 100 << 1;
        QTest::newRow("characters beyond the BMP count twice")
            << General << QString::fromUtf8("😀").repeated(51) << "x" << int(SaveResult::TooLong)
            << int(SaveResult::Original) << 100 << 2;
        QTest::newRow("translation of 260")
            << General << "go" << QString(260, 't') << int(SaveResult::TooLong)
            << int(SaveResult::Translation) << 255 << 5;
        QTest::newRow("both too long: original first")
            << General << QString(103, 'o') << QString(260, 't') << int(SaveResult::TooLong)
            << int(SaveResult::Original) << 100 << 3;
        QTest::newRow("too long before missing")
            << General << "" << QString(256, 't') << int(SaveResult::TooLong)
            << int(SaveResult::Translation) << 255 << 1;
        QTest::newRow("the table's own sizes")
            << "Narrow" << QString(51, 'o') << "x" << int(SaveResult::TooLong)
            << int(SaveResult::Original) << 50 << 1;
        QTest::newRow("the table's own sizes, translation")
            << "Narrow"
            << "go" << QString(81, 't') << int(SaveResult::TooLong) << int(SaveResult::Translation)
            << 80 << 1;
        QTest::newRow("spaces are typed text") << General << " "
                                               << "gehen" << ok << 0 << 0 << 0;
        const QString nul(QChar(0));
        QTest::newRow("a NUL in the original")
            << General << "go" + nul + "x"
            << "gehen" << int(SaveResult::HoldsNul) << int(SaveResult::Original) << 0 << 0;
        QTest::newRow("a NUL in the translation, before its size")
            << General << "go" << QString(300, 't') + nul << int(SaveResult::HoldsNul)
            << int(SaveResult::Translation) << 0 << 0;
    }

    void checks()
    {
        QFETCH(QString, table);
        QFETCH(QString, original);
        QFETCH(QString, translation);
        QFETCH(int, outcome);
        QFETCH(int, field);
        QFETCH(int, limit);
        QFETCH(int, excess);
        auto db = dictionary();
        auto rs = db->openRecordset(table);
        rs->addNew();
        const std::optional<SaveResult> problem = WordEditing::check(*rs, original, translation);
        QCOMPARE(problem ? int(problem->outcome()) : -1, outcome);
        if (!problem)
            return;
        QCOMPARE(int(problem->field()), field);
        QCOMPARE(problem->limit(), limit);
        QCOMPARE(problem->excess(), qsizetype(excess));
        // A word refused by a check is not saved.
        QCOMPARE(int(WordEditing::save(*rs, original, translation).outcome()), outcome);
        QCOMPARE(rs->editMode(), Recordset::EditAdd);
        QCOMPARE(db->tableDef(table).recordCount(), table == General ? 2 : 0);
    }

    void save_data()
    {
        QTest::addColumn<QString>("edited"); // empty: a new word
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("number"); // the engine's error, 0 for none
        QTest::addColumn<QStringList>("after");
        QTest::newRow("new word") << ""
                                  << "go"
                                  << "gehen" << int(SaveResult::Saved) << 0
                                  << QStringList({"go=gehen", "house=Haus", "tree=Baum"});
        QTest::newRow("new word, texts trimmed")
            << ""
            << "  go "
            << "\tgehen  " << int(SaveResult::Saved) << 0
            << QStringList({"go=gehen", "house=Haus", "tree=Baum"});
        QTest::newRow("new word, original there in another case")
            << ""
            << "HOUSE"
            << "Hütte" << int(SaveResult::Duplicate) << int(EngineError::Duplicate)
            << QStringList({"house=Haus", "tree=Baum"});
        QTest::newRow("update keeping its own original")
            << "house"
            << "house"
            << "Gebäude" << int(SaveResult::Saved) << 0
            << QStringList({"house=Gebäude", "tree=Baum"});
        QTest::newRow("update changing only the letter case")
            << "house"
            << "House"
            << "Haus" << int(SaveResult::Saved) << 0 << QStringList({"House=Haus", "tree=Baum"});
        QTest::newRow("update to another word's original")
            << "house"
            << "Tree"
            << "Haus" << int(SaveResult::Duplicate) << int(EngineError::Duplicate)
            << QStringList({"house=Haus", "tree=Baum"});
        QTest::newRow("spaces only: the engine refuses the empty original")
            << ""
            << "   "
            << "gehen" << int(SaveResult::Refused) << int(EngineError::ZeroLength)
            << QStringList({"house=Haus", "tree=Baum"});
    }

    void save()
    {
        QFETCH(QString, edited);
        QFETCH(QString, original);
        QFETCH(QString, translation);
        QFETCH(int, outcome);
        QFETCH(int, number);
        QFETCH(QStringList, after);
        auto db = dictionary();
        auto rs = db->openRecordset(General);
        if (edited.isEmpty()) {
            rs->addNew();
        } else {
            rs->findOriginal(edited);
            rs->edit();
        }
        const Recordset::EditMode mode = rs->editMode();
        const SaveResult result = WordEditing::save(*rs, original, translation);
        QCOMPARE(int(result.outcome()), outcome);
        QCOMPARE(result.error() ? result.error()->number() : 0, number);

        QStringList stored;
        const QStringList originals = column(*db, General);
        const QStringList translations = column(*db, General, "translation");
        for (qsizetype i = 0; i < originals.size(); ++i)
            stored << originals[i] + "=" + translations[i];
        QCOMPARE(stored, after);
        if (outcome != SaveResult::Saved) {
            // The edit stays pending for the user to correct.
            QCOMPARE(rs->editMode(), mode);
            QCOMPARE(int(result.field()), int(SaveResult::Original));
            return;
        }
        // The saved word is current, with its id.
        QCOMPARE(rs->editMode(), Recordset::EditNone);
        QCOMPARE(rs->value("original").toString(), original.trimmed());
        QCOMPARE(result.added(), edited.isEmpty());
        QCOMPARE(result.id(), edited.isEmpty() ? 3 : 1);
        QCOMPARE(rs->value("id").toInt(), result.id());
    }

    void pronunciationAndMarkAreSavedAsTheRecordHoldsThem()
    {
        auto db = dictionary();
        auto rs = db->openRecordset(General);
        rs->addNew();
        rs->setValue("pronounce", QString::fromUtf8("ɡəʊ"));
        rs->setValue("test", true);
        QCOMPARE(WordEditing::save(*rs, "go", "gehen").outcome(), SaveResult::Saved);
        QCOMPARE(rs->value("pronounce").toString(), QString::fromUtf8("ɡəʊ"));
        QCOMPARE(rs->value("test").toBool(), true);
    }

    void savingWithoutAnEditIsRefused()
    {
        auto db = dictionary();
        auto rs = db->openRecordset(General);
        const SaveResult result = WordEditing::save(*rs, "go", "gehen");
        QCOMPARE(result.outcome(), SaveResult::Refused);
        QVERIFY(result.error());
        QCOMPARE(column(*db, General), QStringList({"house", "tree"}));
    }
};

QTEST_GUILESS_MAIN(TestWordEditing)
#include "tst_wordediting.moc"
