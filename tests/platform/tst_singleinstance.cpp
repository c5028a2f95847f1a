#include "platform/linux/LockFileSingleInstance.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

const char* const HoldLockArgument = "--hold-lock";

// The child process: takes the lock the way the program does (before any
// application object exists), says so, and holds it until its stdin closes.
int holdLock(const char* path)
{
    LockFileSingleInstance instance(QString::fromLocal8Bit(path));
    if (!instance.tryAcquire())
        return 1;
    std::cout << "locked" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString lockPath() const { return m_dir.filePath(QStringLiteral("verbarium.lock")); }

    // Starts a child that holds the lock; fails the test if it does not get it.
    bool startHolder(QProcess& holder)
    {
        holder.start(QCoreApplication::applicationFilePath(),
                     {QString::fromLatin1(HoldLockArgument), lockPath()});
        if (!holder.waitForStarted())
            return false;
        while (!holder.canReadLine()) {
            if (!holder.waitForReadyRead(30000))
                return false;
        }
        return holder.readLine().trimmed() == "locked";
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void cleanup() { QFile::remove(lockPath()); }

    void secondCopyIsRefusedWhileTheFirstRuns()
    {
        QProcess holder;
        QVERIFY(startHolder(holder));

        LockFileSingleInstance second(lockPath());
        QVERIFY(!second.tryAcquire());

        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished());
        QCOMPARE(holder.exitCode(), 0);
        QVERIFY(second.tryAcquire());
    }

    void lockOfKilledCopyIsCleared()
    {
        QProcess holder;
        QVERIFY(startHolder(holder));
        holder.kill();
        // Reaped, so that its pid no longer counts as a running process.
        QVERIFY(holder.waitForFinished());
        QVERIFY(QFile::exists(lockPath()));

        LockFileSingleInstance next(lockPath());
        QVERIFY(next.tryAcquire());
    }

    void longRunningCopyKeepsTheLock()
    {
        QProcess holder;
        QVERIFY(startHolder(holder));
        // A lock file a day old still belongs to the copy that runs.
        QFile lockFile(lockPath());
        QVERIFY(lockFile.open(QIODevice::ReadWrite));
        QVERIFY(lockFile.setFileTime(QDateTime::currentDateTime().addDays(-1),
                                     QFileDevice::FileModificationTime));
        lockFile.close();

        LockFileSingleInstance second(lockPath());
        QVERIFY(!second.tryAcquire());

        holder.kill();
        QVERIFY(holder.waitForFinished());
    }

    void holderAsksAgainWithoutLosingTheLock()
    {
        LockFileSingleInstance instance(lockPath());
        QVERIFY(instance.tryAcquire());
        QVERIFY(instance.tryAcquire());
        QVERIFY(QFile::exists(lockPath()));
    }

    void defaultLockLivesInTheRuntimeFolder()
    {
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
        const QString inRuntime = LockFileSingleInstance::defaultLockPath();
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.filePath(QStringLiteral("gone"))));
        const QString runtimeMissing = LockFileSingleInstance::defaultLockPath();
        qunsetenv("XDG_RUNTIME_DIR");
        const QString runtimeUnset = LockFileSingleInstance::defaultLockPath();
        if (saved.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", saved);

        QCOMPARE(inRuntime, m_dir.filePath(QStringLiteral("verbarium.lock")));
        // Without a usable runtime folder the lock goes where it can be made.
        QCOMPARE(runtimeMissing, runtimeUnset);
        QVERIFY(QFileInfo(QFileInfo(runtimeUnset).absolutePath()).isWritable());
    }
};

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], HoldLockArgument) == 0)
        return holdLock(argv[2]);
    QCoreApplication app(argc, argv);
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleinstance.moc"
