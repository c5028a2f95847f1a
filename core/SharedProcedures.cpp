#include "core/SharedProcedures.h"

#include <QFileInfo>

#include <array>
#include <utility>

bool isReadableFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.isFile() && info.isReadable();
}

namespace {
// Coding index -> font character set code, the codes that appearance files
// store. Western European is written as 0; a 3 read there means the same.
constexpr std::array<int, 9> kCharsets = {0, 177, 178, 161, 162, 186, 238, 204, 222};
} // namespace

int codingToCharset(int coding)
{
    if (coding < 0 || coding >= int(kCharsets.size()))
        return 0;
    return kCharsets[coding];
}

int charsetToCoding(int charset)
{
    if (charset == 3)
        return 0;
    for (int coding = 0; coding < int(kCharsets.size()); ++coding)
        if (kCharsets[coding] == charset)
            return coding;
    return 0;
}

QString searchableBeginning(const QString& text)
{
    QString result = text;
    for (QChar cut : {QLatin1Char(']'), QLatin1Char('"')}) {
        const qsizetype at = result.indexOf(cut);
        if (at >= 0)
            result.truncate(at);
    }
    return result;
}

QString cleanFileName(QString text)
{
    if (text.isEmpty())
        return text;
    for (QChar cut : {QLatin1Char('\r'), QLatin1Char('\n')}) {
        const qsizetype at = text.indexOf(cut);
        if (at >= 0)
            text.truncate(at);
    }
    static const QString forbidden = QStringLiteral("\r\n\\/:*?\"><|.");
    for (QChar c : forbidden)
        text.remove(c);
    return text;
}
