// The check of a dictionary's pages: a page of random bytes is found and
// named, a sound file is remembered as checked until another program writes
// it, and the check gives way to the program's own writes.
#include "store/CheckedKeys.h"
#include "store/Connection.h"
#include "store/PageCheck.h"
#include "store/PageCheckGate.h"
#include "tests/store/StoreTestSupport.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using VocabularyRules::General;

namespace {

int pragma(const QString& path, const char* name)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    const QByteArray sql = QByteArray("PRAGMA ") + name;
    sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr);
    const int value = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
    sqlite3_finalize(s);
    sqlite3_close(db);
    return value;
}

// The root page of the first table or index of `type` on General.
int rootPage(const QString& path, const char* type)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT rootpage FROM sqlite_schema WHERE type = ?1 AND tbl_name = "
                       "'General' AND rootpage > 0 ORDER BY rootpage",
                       -1, &s, nullptr);
    sqlite3_bind_text(s, 1, type, -1, SQLITE_STATIC);
    const int page = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
    sqlite3_finalize(s);
    sqlite3_close(db);
    return page;
}

// Page `page` (1-based) of the file filled with random bytes, as a failing
// disk or a careless tool leaves it.
void damagePage(const QString& path, int page)
{
    const int size = pragma(path, "page_size");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray noise(size, Qt::Uninitialized);
    QRandomGenerator random{quint32(page)};
    for (char& c : noise)
        c = char(random.generate());
    QVERIFY(file.seek(qint64(page - 1) * size));
    QCOMPARE(file.write(noise), qint64(size));
}

// Whether any connection holds a read lock on the file: a third one cannot
// take it for itself then.
bool readLockHeld(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const bool held = sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_BUSY;
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return held;
}

// A change made by another SQLite program, on its own connection.
void writeAsAnotherProgram(const QString& path, const char* sql)
{
    sqlite3* other = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &other), SQLITE_OK);
    QCOMPARE(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
}

// Whether another process would find SQLite's read lock on the file: a
// child looks for a lock in the way of a write over the shared range.
bool readLockSeenByOthers(const QString& path)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 0x40000002; // SQLite's shared range, 510 bytes
        lock.l_len = 510;
        const bool held = fd >= 0 && ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
        ::_exit(held ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

} // namespace

class TestPageCheck : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir{StoreTest::scratchTemplate()};
    int m_files = 0;

    QString newPath() { return m_dir.filePath(QStringLiteral("p%1.vdb").arg(++m_files)); }

private slots:
    void initTestCase() { StoreTest::useFolder(m_dir); }

    // Each dictionary opens as before (its first page is sound); the check
    // then names the damage.
    void findsAPageOfRandomBytes_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("a page after the vocabulary's root") << "words";
        QTest::newRow("the root of an index") << "index";
        QTest::newRow("the last page") << "last";
    }
    void findsAPageOfRandomBytes()
    {
        QFETCH(QString, where);
        const QString path = newPath();
        DictionaryBuilder(path).numberedWords(General, 3000);
        const int pages = pragma(path, "page_count");
        const int page = where == QLatin1String("words")   ? rootPage(path, "table") + 1
                         : where == QLatin1String("index") ? rootPage(path, "index")
                                                           : pages;
        QVERIFY2(page > 1 && page <= pages, qPrintable(QString::number(page)));
        damagePage(path, page);

        auto db = Database::open(path);
        PageCheck check(*db);
        QSignalSpy damaged(&check, &PageCheck::damaged);
        QSignalSpy sound(&check, &PageCheck::sound);
        QVERIFY(check.start());
        QTRY_COMPARE_WITH_TIMEOUT(damaged.size(), 1, 60000);
        QCOMPARE(sound.size(), 0);
        QVERIFY(!check.isRunning());
        const QStringList findings = damaged.first().first().toStringList();
        QVERIFY(!findings.isEmpty());
        QVERIFY2(findings != QStringList{QStringLiteral("ok")}, qPrintable(findings.join('\n')));
        // Damage is never remembered as checked: the next open warns again.
        QVERIFY(!CheckedKeys::trusted(db->connection().path(), PageCheck::CheckedName));
    }

    void aSoundFileIsCheckedOnceUntilAnotherProgramWritesIt()
    {
        const QString path = newPath();
        {
            DictionaryBuilder builder(path);
            builder.numberedWords(General, 500);
        }
        // Written by another program: not known as ours.
        writeAsAnotherProgram(path, "UPDATE General SET translation = 'x' WHERE rowid = 1");
        {
            auto db = Database::open(path);
            PageCheck check(*db);
            QSignalSpy sound(&check, &PageCheck::sound);
            QVERIFY(check.start());
            QTRY_COMPARE_WITH_TIMEOUT(sound.size(), 1, 60000);
            // Found sound at this state: not read again, neither now nor
            // after the program's own writes.
            QVERIFY(!check.start());
            StoreTest::addWord(*db, General, QStringLiteral("neu"), QStringLiteral("new"));
            PageCheck again(*db);
            QVERIFY(!again.start());
        }
        {
            // The next process of the program trusts it too.
            auto db = Database::open(path);
            PageCheck check(*db);
            QVERIFY(!check.start());
        }
        writeAsAnotherProgram(path, "UPDATE General SET translation = 'y' WHERE rowid = 2");
        auto db = Database::open(path);
        PageCheck check(*db);
        QSignalSpy sound(&check, &PageCheck::sound);
        QVERIFY(check.start());
        QTRY_COMPARE_WITH_TIMEOUT(sound.size(), 1, 60000);
    }

    // The program writes while the check holds its read lock: the write goes
    // through at once (no "locked" error), the check starts again later and
    // ends sound.
    void givesWayToTheProgramsWrites()
    {
        const QString path = newPath();
        {
            sqlite3* raw = nullptr;
            DictionaryBuilder(path).numberedWords(General, 10);
            QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
            // Enough pages that the check takes a while.
            QCOMPARE(sqlite3_exec(raw,
                                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                  "WHERE i < 600000) INSERT INTO General (original, original_key, "
                                  "translation, test) SELECT 'x' || i, 'x' || i, 'y' || i, 0 "
                                  "FROM n",
                                  nullptr, nullptr, nullptr),
                     SQLITE_OK);
            sqlite3_close(raw);
        }
        auto db = Database::open(path);
        // Opening the vocabulary checks the sort keys first, as the window does.
        QCOMPARE(StoreTest::column(*db, General).size(), 600010);
        PageCheck check(*db);
        check.setRetryDelay(10);
        QSignalSpy sound(&check, &PageCheck::sound);
        QVERIFY(check.start());
        // Until the check's thread reads (no events: its end waits).
        const std::shared_ptr<PageCheckGate> gate = db->connection().pageCheckGate();
        while (gate->checking() && !readLockHeld(path)) {
        }
        QVERIFY2(gate->checking(), "the check ended before the write: make the file larger");
        StoreTest::addWord(*db, General, QStringLiteral("written"), QStringLiteral("at once"));
        QTRY_COMPARE_WITH_TIMEOUT(sound.size(), 1, 120000);
        QVERIFY(StoreTest::column(*db, General).contains(QStringLiteral("written")));
    }

    // A read lock of this process (a page check's connection) outlasts the
    // program's reading of the header: closing a descriptor of the file
    // would drop it, and another program could write under the check.
    void readingTheHeaderKeepsTheReadLock()
    {
        const QString path = newPath();
        DictionaryBuilder(path).numberedWords(General, 10);
        auto db = Database::open(path);
        sqlite3* reader = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(path).constData(), &reader, SQLITE_OPEN_READONLY,
                                 nullptr),
                 SQLITE_OK);
        QCOMPARE(sqlite3_exec(reader, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_exec(reader, "SELECT count(*) FROM General", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        QVERIFY(readLockSeenByOthers(path));
        const QString name = db->connection().path();
        QVERIFY(CheckedKeys::fileCounter(name));
        CheckedKeys::trust(name, PageCheck::CheckedName);
        QVERIFY(CheckedKeys::trusted(name, PageCheck::CheckedName));
        QVERIFY(readLockSeenByOthers(path));
        sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(reader);
        QVERIFY(!readLockSeenByOthers(path));
    }
};

QTEST_GUILESS_MAIN(TestPageCheck)
#include "tst_pagecheck.moc"
