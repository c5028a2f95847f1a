// Exclusive use across processes, locks left by killed processes, and a
// process killed in the middle of moving all words.
#include "store/Database.h"
#include "store/EngineError.h"
#include "store/ExclusiveLock.h"
#include "store/UnicodeNoCase.h"
#include "store/VocabularyRules.h"
#include "tests/store/StoreTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sqlite3.h>

using namespace StoreTest;

namespace {

QString startChild(QProcess& child, const QStringList& arguments)
{
    return StoreTest::startChild(child, QStringLiteral(STORE_CHILD), arguments);
}

void killChild(QProcess& child)
{
    child.kill(); // SIGKILL
    child.waitForFinished();
}

bool integrityOk(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    UnicodeNoCase::registerWith(db);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr);
    const bool ok = sqlite3_step(s) == SQLITE_ROW &&
                    QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) == "ok";
    sqlite3_finalize(s);
    sqlite3_close_v2(db);
    return ok;
}

} // namespace

class TestExclusive : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir{ScratchFolder::pathTemplate()};
    int m_files = 0;

    QString dictionary()
    {
        const QString path = m_dir.filePath(QStringLiteral("x%1.vdb").arg(++m_files));
        auto db = DictionaryBuilder(path).take();
        DictionaryBuilder::addWord(*db, VocabularyRules::General, "word", "слово");
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        ScratchFolder::use(m_dir);
    }

    void anotherProcessIsRefusedAtOnce()
    {
        const QString path = dictionary();
        QProcess child;
        QCOMPARE(startChild(child, {"hold", path}), QStringLiteral("ready"));
        try {
            Database::open(path);
            QFAIL("opened a dictionary another process holds");
        } catch (const EngineError& e) {
            QCOMPARE(e.number(), int(EngineError::FileInUse));
            QVERIFY2(e.description().contains(QString::number(child.processId())),
                     qPrintable(e.description()));
        }
        // A normal end releases the dictionary.
        child.closeWriteChannel();
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitCode(), 0);
        QVERIFY(Database::open(path)->isOpen());
    }

    void thisProcessMayOpenAgainAndHoldsOthersOff()
    {
        const QString path = dictionary();
        auto first = Database::open(path);
        auto second = Database::open(path);
        QVERIFY(second->isOpen());
        first.reset();
        QProcess child;
        QCOMPARE(startChild(child, {"hold", path}), QStringLiteral("error 3045"));
        child.waitForFinished();
        second.reset();
        QCOMPARE(startChild(child, {"hold", path}), QStringLiteral("ready"));
        killChild(child);
    }

    void lockOfAKilledProcessIsTakenOver()
    {
        const QString path = dictionary();
        QProcess child;
        QCOMPARE(startChild(child, {"hold", path}), QStringLiteral("ready"));
        killChild(child);
        QVERIFY(QFile::exists(path + ".lock")); // left behind, stale
        QVERIFY(Database::open(path)->isOpen());
    }

    // Whatever a crash or another program left as the lock file, a lock
    // nobody holds is taken over, and the lock taken then holds others off.
    void leftoverLockIsTakenOver_data()
    {
        QTest::addColumn<QString>("leftover");
        QTest::newRow("empty file") << "empty";
        QTest::newRow("garbage") << "garbage";
        QTest::newRow("unreadable, of a dead process") << "dead";
        QTest::newRow("empty folder") << "folder";
        QTest::newRow("folder with content") << "full folder";
    }

    void leftoverLockIsTakenOver()
    {
        QFETCH(QString, leftover);
        const QString path = dictionary();
        const QString lockName = path + ".lock";
        if (leftover == "folder" || leftover == "full folder") {
            QVERIFY(QDir().mkpath(lockName));
            if (leftover == "full folder") {
                QFile inside(lockName + "/keep.txt");
                QVERIFY(inside.open(QIODevice::WriteOnly));
                inside.write("the user's own file");
            }
        } else {
            QFile file(lockName);
            QVERIFY(file.open(QIODevice::WriteOnly));
            if (leftover == "garbage") {
                file.write("\x01\xff not a lock\n\n\n\x7f", 18);
            } else if (leftover == "dead") {
                QProcess gone;
                gone.start("true");
                QVERIFY(gone.waitForFinished());
                file.write(QByteArray::number(gone.processId()) + "\nverbarium\n" +
                           QSysInfo::machineHostName().toUtf8() + "\n");
            }
            file.close();
            if (leftover == "dead")
                QVERIFY(QFile::setPermissions(lockName, {}));
        }

        auto db = Database::open(path);
        QVERIFY(db->isOpen());
        QProcess child;
        QCOMPARE(startChild(child, {"hold", path}), QStringLiteral("error 3045"));
        child.waitForFinished();
        if (leftover == "full folder") {
            // Nothing of the user's is removed: the lock lives elsewhere.
            QVERIFY(QFile::exists(lockName + "/keep.txt"));
            QVERIFY(QFile::exists(
                ExclusiveLock::fallbackLockFileName(QFileInfo(path).canonicalFilePath())));
        } else {
            QVERIFY(QFileInfo(lockName).isFile());
        }
        db.reset();
        QCOMPARE(startChild(child, {"hold", path}), QStringLiteral("ready"));
        killChild(child);
    }

    // A live holder keeps the dictionary even when its lock file was emptied,
    // garbled or made unreadable by someone else.
    void liveHolderKeepsItsLock_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("untouched") << "";
        QTest::newRow("emptied") << "empty";
        QTest::newRow("garbled") << "garbage";
        QTest::newRow("unreadable") << "unreadable";
    }

    void liveHolderKeepsItsLock()
    {
        QFETCH(QString, damage);
        const QString path = dictionary();
        const QString lockName = path + ".lock";
        QProcess child;
        QCOMPARE(startChild(child, {"hold", path}), QStringLiteral("ready"));
        if (damage == "empty" || damage == "garbage") {
            QFile file(lockName);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            if (damage == "garbage")
                file.write("garbage\n");
        } else if (damage == "unreadable") {
            QVERIFY(QFile::setPermissions(lockName, {}));
        }
        QVERIFY_ENGINE_ERROR(EngineError::FileInUse, Database::open(path));
        QVERIFY(QFile::exists(lockName));
        killChild(child);
        QVERIFY(Database::open(path)->isOpen());
    }

    void readOnlyFolderLocksInTheRuntimeFolder()
    {
        const QString folder = m_dir.filePath("readonly");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + "/Dict.vdb";
        DictionaryBuilder(path).take();
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        QProcess child;
        QCOMPARE(startChild(child, {"hold", path}), QStringLiteral("ready"));
        QVERIFY(!QFile::exists(path + ".lock"));
        QVERIFY(QFile::exists(
            ExclusiveLock::fallbackLockFileName(QFileInfo(path).canonicalFilePath())));
        QVERIFY_ENGINE_ERROR(EngineError::FileInUse, Database::open(path));
        killChild(child);
        auto db = Database::open(path);
        QVERIFY(db->isReadOnly());
        QVERIFY_ENGINE_ERROR(EngineError::ReadOnly,
                             DictionaryBuilder::addWord(*db, VocabularyRules::General, "new", "x"));
        db.reset();
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Move all runs in one transaction: wherever the process dies, every word
    // is found once, with its translation, all in one of the two vocabularies.
    void killedInTheMiddleOfMovingAllWords()
    {
        const QString path = m_dir.filePath("moving.vdb");
        QSet<QString> words;
        {
            auto db = DictionaryBuilder(path).take();
            db->beginTrans();
            for (int i = 0; i < 1500; ++i) {
                const QString w = QStringLiteral("word%1").arg(i);
                DictionaryBuilder::addWord(*db, VocabularyRules::General, w, "t" + w);
                words.insert(w + "=t" + w);
            }
            db->commitTrans();
        }
        QRandomGenerator random(20240613);
        int insideTransaction = 0;
        for (int round = 0; round < 40; ++round) {
            QProcess child;
            QCOMPARE(startChild(child, {"move", path, "General", "Learned"}),
                     QStringLiteral("ready"));
            QThread::msleep(random.bounded(5, 80));
            QVERIFY2(child.state() == QProcess::Running, child.readAll().constData());
            killChild(child);
            if (QFile::exists(path + "-journal") && QFile(path + "-journal").size() > 0)
                ++insideTransaction;

            auto db = Database::open(path); // rolls back a half-done move
            QSet<QString> general;
            QSet<QString> learned;
            for (const QString& table : {VocabularyRules::General, VocabularyRules::Learned}) {
                const QStringList o = DictionaryBuilder::column(*db, table);
                const QStringList t = DictionaryBuilder::column(*db, table, "translation");
                for (int i = 0; i < o.size(); ++i)
                    (table == VocabularyRules::General ? general : learned)
                        .insert(o[i] + "=" + t[i]);
                QCOMPARE(o.size(), QSet<QString>(o.begin(), o.end()).size());
            }
            QVERIFY2(general.isEmpty() || learned.isEmpty(), "a move was left half done");
            QCOMPARE(general.isEmpty() ? learned : general, words);
            db.reset();
            QVERIFY(integrityOk(path));
        }
        qInfo("kills inside a transaction: %d of 40", insideTransaction);
        // Without this the test would prove nothing.
        QVERIFY2(insideTransaction > 0, "no kill landed inside a transaction");
    }
};

QTEST_GUILESS_MAIN(TestExclusive)
#include "tst_exclusive.moc"
