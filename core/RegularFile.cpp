#include "core/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

Contents read(const QString& path, qint64 maxBytes)
{
    Contents result;
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        result.missing = errno == ENOENT;
        result.refusal = qt_error_string(errno);
        return result;
    }
    struct stat s = {};
    if (::fstat(fd, &s) != 0 || !S_ISREG(s.st_mode)) {
        result.refusal = QStringLiteral("not a regular file");
    } else if (s.st_size > maxBytes) {
        result.refusal = QStringLiteral("larger than %1 bytes").arg(maxBytes);
    } else {
        QByteArray bytes(qsizetype(s.st_size), Qt::Uninitialized);
        qsizetype done = 0;
        int error = 0;
        // A file that grows while read is cut at the size it had.
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                error = errno;
            if (n <= 0)
                break;
            done += n;
        }
        if (error == 0) {
            bytes.truncate(done);
            result.bytes = bytes;
        } else {
            result.refusal = qt_error_string(error);
        }
    }
    ::close(fd);
    return result;
}

bool replaceable(const QString& path)
{
    struct stat s = {};
    // A path that names nothing is for the writer to create or fail on.
    return ::stat(QFile::encodeName(path).constData(), &s) != 0 || S_ISREG(s.st_mode);
}

bool isReadable(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.isFile() && info.isReadable();
}

} // namespace RegularFile
