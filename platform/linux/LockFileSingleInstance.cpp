#include "platform/linux/LockFileSingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <sys/socket.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcInstance, "verbarium.instance")

// A path is sent as its length (4 bytes, big-endian) and its bytes; the
// running copy answers with one byte once it has taken it.
constexpr char Taken = 'Y';
constexpr quint32 MaxPathBytes = 64 * 1024;
constexpr int ConnectMs = 2000;
constexpr int StartingMs = 3000;
// The running copy may be in a dialog; it still answers from that dialog's
// event loop.
constexpr int AnswerMs = 10000;

// Whether the other end of a local socket runs as this user: an abstract
// name can be taken by anyone.
bool sameUser(qintptr descriptor)
{
    struct ucred credentials = {};
    socklen_t size = sizeof credentials;
    return ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           credentials.uid == ::getuid();
}

// Reads one handed-over path from a later copy and answers it.
void serve(QLocalSocket* socket, const std::function<void(const QString&)>& open)
{
    if (!sameUser(socket->socketDescriptor())) {
        qCWarning(lcInstance) << "refused a file handed over by another user";
        socket->abort();
        socket->deleteLater();
        return;
    }
    auto received = std::make_shared<QByteArray>();
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, received, open] {
        received->append(socket->readAll());
        if (received->size() < 4)
            return;
        const quint32 size = qFromBigEndian<quint32>(received->constData());
        if (size > MaxPathBytes) {
            socket->abort();
            return;
        }
        if (quint32(received->size()) < 4 + size)
            return;
        const QString path = QFile::decodeName(received->mid(4, size));
        socket->write(&Taken, 1);
        socket->flush();
        socket->disconnectFromServer();
        // Opening may show dialogs: not from within this socket's signal.
        QTimer::singleShot(0, [open, path] { open(path); });
    });
}

} // namespace

LockFileSingleInstance::LockFileSingleInstance(const QString& lockPath)
    : m_lockPath(lockPath), m_socketName(socketNameFor(lockPath)), m_lock(lockPath)
{
    // Never judge the lock by its age: a copy may run for weeks. Only a lock
    // whose process is gone counts as stale.
    m_lock.setStaleLockTime(0);
}

LockFileSingleInstance::~LockFileSingleInstance() = default;

bool LockFileSingleInstance::tryAcquire()
{
    if (m_lock.isLocked())
        return true;
    return m_lock.tryLock(0);
}

bool LockFileSingleInstance::handOver(const QString& path)
{
    QLocalSocket socket;
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    // A copy that has just taken the lock listens once its dictionary is open.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        socket.connectToServer(m_socketName);
        if (socket.waitForConnected(ConnectMs))
            break;
        if (waited.elapsed() > StartingMs) {
            qCInfo(lcInstance) << "no running copy takes files:" << socket.errorString();
            return false;
        }
        QThread::msleep(100);
    }
    if (!sameUser(socket.socketDescriptor())) {
        qCWarning(lcInstance) << "the socket" << m_socketName << "belongs to another user";
        return false;
    }
    const QByteArray bytes = QFile::encodeName(path);
    QByteArray message(4, '\0');
    qToBigEndian<quint32>(quint32(bytes.size()), message.data());
    message += bytes;
    socket.write(message);
    if (!socket.waitForBytesWritten(ConnectMs))
        return false;
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(AnswerMs))
            return false;
    }
    char answer = 0;
    return socket.read(&answer, 1) == 1 && answer == Taken;
}

void LockFileSingleInstance::acceptHandOvers(std::function<void(const QString&)> open)
{
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
    if (!m_server->listen(m_socketName)) {
        // Files named on later command lines then get a clear refusal.
        qCWarning(lcInstance) << "cannot take files from later copies:" << m_server->errorString();
        m_server.reset();
        return;
    }
    QLocalServer* server = m_server.get();
    QObject::connect(server, &QLocalServer::newConnection, server, [server, open] {
        while (QLocalSocket* socket = server->nextPendingConnection())
            serve(socket, open);
    });
}

QString LockFileSingleInstance::defaultLockPath()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir(runtime).filePath(QStringLiteral("verbarium.lock"));
    // The temporary folder is shared by all users: the name carries the uid.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
        .filePath(QStringLiteral("verbarium-%1.lock").arg(::getuid()));
}

QString LockFileSingleInstance::socketNameFor(const QString& lockPath)
{
    const QByteArray hash =
        QCryptographicHash::hash(QFile::encodeName(lockPath), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("verbarium-%1-%2").arg(::getuid()).arg(QLatin1String(hash.left(16)));
}
