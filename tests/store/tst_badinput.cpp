// Files and texts the engine must survive: each gives a clear error number
// or is stored and read back as typed, never a crash and never a changed row.
#include "store/Database.h"
#include "store/EngineError.h"
#include "store/ExclusiveLock.h"
#include "store/Recordset.h"
#include "store/Statements.h"
#include "store/TableDef.h"
#include "store/VocabularyRules.h"
#include "tests/store/StoreTestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using namespace StoreTest;

namespace {

QByteArray fileHash(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Runs SQL with the plain C API, as another program would.
void runSql(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    // That program's own collation, unknown to the engine.
    sqlite3_create_collation(db, "foreign_order", SQLITE_UTF8, nullptr,
                             [](void*, int na, const void* a, int nb, const void* b) {
                                 const int c = memcmp(a, b, size_t(qMin(na, nb)));
                                 return c != 0 ? c : na - nb;
                             });
    char* error = nullptr;
    sqlite3_exec(db, sql, nullptr, nullptr, &error);
    QVERIFY2(!error, error);
    sqlite3_close(db);
}

// Everything a start-up does with a dictionary: open, list, open and read
// every vocabulary.
void readEverything(const QString& path)
{
    auto db = Database::open(path);
    for (const QString& name : VocabularyRules::vocabularyNames(*db)) {
        auto rs = db->openRecordset(name);
        for (int i = 0; i < rs->recordCount(); ++i) {
            rs->setAbsolutePosition(i);
            for (const Field& f : rs->fields())
                rs->value(f.name);
        }
    }
}

} // namespace

class TestBadInput : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir{ScratchFolder::pathTemplate()};
    int m_files = 0;

    QString freshPath() { return m_dir.filePath(QStringLiteral("b%1.vdb").arg(++m_files)); }

    QString filledDictionary(int words)
    {
        const QString path = freshPath();
        auto db = DictionaryBuilder(path).take();
        db->beginTrans();
        for (int i = 0; i < words; ++i)
            DictionaryBuilder::addWord(*db, VocabularyRules::General,
                                       QStringLiteral("word%1").arg(i), QString(200, QChar(u'я')));
        db->commitTrans();
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        ScratchFolder::use(m_dir);
    }

    void filesThatAreNoDictionary_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QList<int>>("errors");
        const QList<int> format{EngineError::UnrecognizedFormat};
        QTest::newRow("zero-length file") << "empty" << format;
        QTest::newRow("random bytes") << "random" << format;
        QTest::newRow("truncated dictionary")
            << "truncated" << QList<int>{EngineError::DamagedFile, EngineError::UnrecognizedFormat};
        QTest::newRow("folder in place of the file")
            << "folder" << QList<int>{EngineError::InvalidPath};
    }

    void filesThatAreNoDictionary()
    {
        QFETCH(QString, kind);
        QFETCH(QList<int>, errors);
        QString path = freshPath();
        if (kind == "empty") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (kind == "random") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QRandomGenerator random(7);
            QByteArray bytes(8192, 0);
            random.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
            f.write(bytes);
        } else if (kind == "truncated") {
            path = filledDictionary(400);
            QFile f(path);
            QVERIFY(f.resize(f.size() / 2));
        } else {
            QVERIFY(QDir().mkpath(path));
        }
        const QByteArray before = kind == "folder" ? QByteArray() : fileHash(path);
        try {
            readEverything(path);
            QFAIL("read a file that is no dictionary without an error");
        } catch (const EngineError& e) {
            QVERIFY2(errors.contains(e.number()), qPrintable(e.text()));
        }
        if (kind != "folder")
            QCOMPARE(fileHash(path), before);
        // The failed open leaves no lock behind.
        QVERIFY(!QFile::exists(path + ".lock"));
    }

    void readOnlyFileOpensForReadingOnly()
    {
        const QString path = filledDictionary(3);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup);
        const QByteArray before = fileHash(path);
        {
            auto db = Database::open(path);
            QVERIFY(db->isReadOnly());
            QCOMPARE(DictionaryBuilder::column(*db, VocabularyRules::General).size(), 3);
            auto rs = db->openRecordset(VocabularyRules::General);
            QVERIFY_ENGINE_ERROR(EngineError::ReadOnly, rs->addNew());
            QVERIFY_ENGINE_ERROR(EngineError::ReadOnly, rs->edit());
            QVERIFY_ENGINE_ERROR(EngineError::ReadOnly, rs->deleteRecord());
            QVERIFY_ENGINE_ERROR(EngineError::ReadOnly,
                                 Statements::moveAll(*db, "General", "Learned"));
            QVERIFY_ENGINE_ERROR(EngineError::ReadOnly, VocabularyRules::createTable(*db, "New"));
            QVERIFY_ENGINE_ERROR(EngineError::ReadOnly, db->deleteTableDef("Learned"));
        }
        QCOMPARE(fileHash(path), before);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }

    void readOnlyFolderRefusesNewDictionaries()
    {
        const QString folder = m_dir.filePath("locked");
        QVERIFY(QDir().mkpath(folder));
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        QVERIFY_ENGINE_ERROR(EngineError::NoPermission, Database::create(folder + "/New.vdb"));
        QVERIFY(!QFile::exists(folder + "/New.vdb"));
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void anotherProgramsFile()
    {
        const QString path = freshPath();
        runSql(path, "CREATE TABLE people(name TEXT, age INTEGER PRIMARY KEY);"
                     "INSERT INTO people VALUES ('Ann', 30);"
                     "CREATE TABLE odd(original TEXT(100) COLLATE foreign_order, "
                     "translation TEXT(255));"
                     "INSERT INTO odd VALUES ('x', 'y');"
                     "CREATE TABLE coll(original TEXT(100) PRIMARY KEY COLLATE foreign_order, "
                     "translation TEXT(255));"
                     "CREATE TABLE keyed(original TEXT(100) PRIMARY KEY, translation TEXT(255)) "
                     "WITHOUT ROWID;");
        const QByteArray before = fileHash(path);
        {
            auto db = Database::open(path);
            QCOMPARE(VocabularyRules::vocabularyNames(*db), QStringList({"coll", "keyed", "odd"}));
            QVERIFY_ENGINE_ERROR(EngineError::TableNotFound,
                                 db->openRecordset(VocabularyRules::General));
            // Ordered by a collation the engine does not know.
            QVERIFY_ENGINE_ERROR(EngineError::Reserved, db->openRecordset("coll"));
            QVERIFY_ENGINE_ERROR(EngineError::NotSupported, db->openRecordset("keyed"));
            auto odd = db->openRecordset("odd");
            QCOMPARE(odd->value("original").toString(), QStringLiteral("x"));
            QCOMPARE(VocabularyRules::upgradeOlderTable(*db, "people"), 0);
            auto people = db->openRecordset("people");
            QCOMPARE(people->value("name").toString(), QStringLiteral("Ann"));
            QCOMPARE(people->value("age").toInt(), 30);
        }
        QCOMPARE(fileHash(path), before);
    }

    // Words the user may type: stored and read back unchanged, and found by
    // their beginning as the search box finds them.
    void awkwardWords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::newRow("double quotes") << "say \"hi\"";
        QTest::newRow("single quote") << "it's";
        QTest::newRow("brackets") << "[x] marks";
        QTest::newRow("percent") << "50% off";
        QTest::newRow("underscore") << "a_b";
        QTest::newRow("star") << "*star";
        QTest::newRow("question mark") << "?what";
        QTest::newRow("hash") << "#1";
        QTest::newRow("right to left") << "שָׁלוֹם";
        QTest::newRow("Arabic") << "مرحبا";
        QTest::newRow("emoji") << "😀 smile";
        QTest::newRow("SQL") << "'); DROP TABLE General; --";
        QTest::newRow("100 characters") << QString(99, 'l') + "!";
    }

    void awkwardWords()
    {
        QFETCH(QString, word);
        auto db = DictionaryBuilder(freshPath()).take();
        // Decoys that a wildcard or a lost escape would find first.
        for (const char* decoy :
             {"!", "0", "50x off", "a", "axb", "xstar", "x", "1", "'", "say", "l"})
            DictionaryBuilder::addWord(*db, VocabularyRules::General, decoy, "decoy");
        DictionaryBuilder::addWord(*db, VocabularyRules::General, word, word, word);
        auto rs = db->openRecordset(VocabularyRules::General);
        rs->findOriginal(word);
        QVERIFY(!rs->noMatch());
        QCOMPARE(rs->value("translation").toString(), word);
        QCOMPARE(rs->value("pronounce").toString(), word);

        // Found by its beginning and its ending, every character standing
        // for itself: no decoy comes first.
        rs->moveFirst();
        rs->findBeginning(word);
        QVERIFY(!rs->noMatch());
        QCOMPARE(rs->value("original").toString(), word);
        rs->moveFirst();
        rs->findEnding(word, Recordset::Scan::First);
        QVERIFY(!rs->noMatch());
        QCOMPARE(rs->value("original").toString(), word);
    }
};

QTEST_GUILESS_MAIN(TestBadInput)
#include "tst_badinput.moc"
