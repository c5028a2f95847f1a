#include "platform/linux/LockFileSingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QObject>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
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
constexpr int Backlog = 50;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The abstract address "\0<name>": no file, gone with the process.
struct AbstractAddress
{
    explicit AbstractAddress(const QString& name)
    {
        address.sun_family = AF_UNIX;
        const QByteArray bytes = QFile::encodeName(name);
        const std::size_t length = std::min(std::size_t(bytes.size()), sizeof address.sun_path - 1);
        std::memcpy(address.sun_path + 1, bytes.constData(), length);
        size = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + length);
    }
    const sockaddr* data() const { return reinterpret_cast<const sockaddr*>(&address); }

    sockaddr_un address = {};
    socklen_t size = 0;
};

// A socket descriptor closed when it goes out of scope.
class Socket
{
public:
    explicit Socket(int fd = -1) : m_fd(fd) {}
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket() { reset(); }
    int fd() const { return m_fd; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// Whether the other end of a local socket runs as this user: an abstract
// name can be taken by anyone.
bool sameUser(int fd)
{
    struct ucred credentials = {};
    socklen_t size = sizeof credentials;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           credentials.uid == ::getuid();
}

bool sendAll(int fd, const QByteArray& bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n =
            ::send(fd, bytes.constData() + sent, std::size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

// Reads one handed-over path from a later copy, answers it and closes.
class HandOverConnection : public QObject
{
public:
    HandOverConnection(int fd, std::function<void(const QString&)> open, QObject* parent)
        : QObject(parent), m_socket(fd), m_notifier(fd, QSocketNotifier::Read, this),
          m_open(std::move(open))
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, [this] { readAvailable(); });
    }

private:
    void readAvailable()
    {
        char chunk[4096];
        for (;;) {
            const ssize_t n = ::recv(m_socket.fd(), chunk, sizeof chunk, 0);
            if (n > 0) {
                m_received.append(chunk, n);
                if (quint64(m_received.size()) > 4 + quint64(MaxPathBytes))
                    return finish();
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                break;
            return finish(); // closed by the later copy before it said all
        }
        if (m_received.size() < 4)
            return;
        const quint32 size = qFromBigEndian<quint32>(m_received.constData());
        if (size > MaxPathBytes)
            return finish();
        if (quint32(m_received.size()) < 4 + size)
            return;
        const QString path = QFile::decodeName(m_received.mid(4, size));
        sendAll(m_socket.fd(), QByteArray(1, Taken));
        finish();
        // Opening may show dialogs: not from within this socket's notifier.
        QTimer::singleShot(0, [open = m_open, path] { open(path); });
    }

    void finish()
    {
        m_notifier.setEnabled(false);
        m_socket.reset();
        deleteLater();
    }

    Socket m_socket;
    QSocketNotifier m_notifier;
    std::function<void(const QString&)> m_open;
    QByteArray m_received;
};

} // namespace

// Listens on the abstract name and serves each later copy that connects.
class HandOverServer : public QObject
{
public:
    explicit HandOverServer(std::function<void(const QString&)> open) : m_open(std::move(open)) {}

    // An empty text, or why nothing listens.
    QString listen(const QString& name)
    {
        m_socket.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        const AbstractAddress address(name);
        if (m_socket.fd() < 0 || ::bind(m_socket.fd(), address.data(), address.size) != 0 ||
            ::listen(m_socket.fd(), Backlog) != 0)
            return systemError(errno);
        m_notifier = std::make_unique<QSocketNotifier>(m_socket.fd(), QSocketNotifier::Read);
        connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { acceptAll(); });
        return {};
    }

private:
    void acceptAll()
    {
        for (;;) {
            const int fd = ::accept4(m_socket.fd(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd < 0 && errno == EINTR)
                continue;
            if (fd < 0)
                return;
            if (!sameUser(fd)) {
                qCWarning(lcInstance) << "refused a file handed over by another user";
                ::close(fd);
                continue;
            }
            new HandOverConnection(fd, m_open, this);
        }
    }

    Socket m_socket;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::function<void(const QString&)> m_open;
};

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
    const AbstractAddress address(m_socketName);
    Socket socket;
    // A copy that has just taken the lock listens once its dictionary is open.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        socket.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (socket.fd() >= 0 && ::connect(socket.fd(), address.data(), address.size) == 0)
            break;
        const int error = errno;
        if (socket.fd() < 0 || waited.elapsed() > StartingMs) {
            qCInfo(lcInstance) << "no running copy takes files:" << systemError(error);
            return false;
        }
        QThread::msleep(100);
    }
    if (!sameUser(socket.fd())) {
        qCWarning(lcInstance) << "the socket" << m_socketName << "belongs to another user";
        return false;
    }
    const timeval sendLimit = {ConnectMs / 1000, 0};
    ::setsockopt(socket.fd(), SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof sendLimit);
    const QByteArray bytes = QFile::encodeName(path);
    QByteArray message(4, '\0');
    qToBigEndian<quint32>(quint32(bytes.size()), message.data());
    message += bytes;
    if (!sendAll(socket.fd(), message))
        return false;
    const QDeadlineTimer deadline(AnswerMs);
    pollfd answerReady = {socket.fd(), POLLIN, 0};
    int ready = 0;
    do {
        ready = ::poll(&answerReady, 1, int(deadline.remainingTime()));
    } while (ready < 0 && errno == EINTR);
    char answer = 0;
    return ready == 1 && ::recv(socket.fd(), &answer, 1, 0) == 1 && answer == Taken;
}

void LockFileSingleInstance::acceptHandOvers(std::function<void(const QString&)> open)
{
    auto server = std::make_unique<HandOverServer>(std::move(open));
    const QString error = server->listen(m_socketName);
    if (!error.isEmpty()) {
        // Files named on later command lines then get a clear refusal.
        qCWarning(lcInstance) << "cannot take files from later copies:" << error;
        return;
    }
    m_server = std::move(server);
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
