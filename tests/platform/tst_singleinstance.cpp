#include "platform/linux/LockFileSingleInstance.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <QtEndian>

#include <cstdio>
#include <cstring>
#include <future>
#include <iostream>
#include <string>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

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

    // The running copy takes a path from a later one and answers; a message
    // claiming a longer path than any is cut off without an answer.
    void handOverReachesTheRunningCopy()
    {
        LockFileSingleInstance running(lockPath());
        QVERIFY(running.tryAcquire());
        QStringList opened;
        running.acceptHandOvers([&opened](const QString& file) { opened.append(file); });

        const int raw = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QVERIFY(raw >= 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const QByteArray name =
            QFile::encodeName(LockFileSingleInstance::socketNameFor(lockPath()));
        std::memcpy(address.sun_path + 1, name.constData(), std::size_t(name.size()));
        QCOMPARE(::connect(raw, reinterpret_cast<const sockaddr*>(&address),
                           socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size())),
                 0);
        char oversize[4];
        qToBigEndian<quint32>(0x7fffffff, oversize);
        QCOMPARE(::send(raw, oversize, 4, MSG_NOSIGNAL), ssize_t(4));
        char answer = 0;
        QTRY_COMPARE(::recv(raw, &answer, 1, MSG_DONTWAIT), ssize_t(0));
        ::close(raw);

        // The later copy blocks until answered: it runs beside this event loop.
        const QString path = m_dir.filePath(QStringLiteral("два слова.vdb"));
        std::future<bool> later = std::async(std::launch::async, [this, path] {
            LockFileSingleInstance copy(lockPath());
            return copy.handOver(path);
        });
        QTRY_COMPARE(opened, QStringList{path});
        QVERIFY(later.get());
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
