#include "core/CodePage.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <iconv.h>
#include <optional>

namespace CodePage {

namespace {
constexpr std::array<int, 9> kCodePages = {1252, 1255, 1256, 1253, 1254, 1257, 1250, 1251, 874};
constexpr char16_t kUndefined = 0xFFFD;

// Bytes 0x80-0xFF of the code page, each converted on its own by the C
// library; none when it does not know the code page.
std::optional<std::array<char16_t, 128>> upperHalf(int codePage)
{
    const QByteArray name = "CP" + QByteArray::number(codePage);
    const iconv_t handle = iconv_open("UTF-16LE", name.constData());
    if (handle == iconv_t(-1))
        return std::nullopt;
    std::array<char16_t, 128> half{};
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        char in = char(byte);
        char16_t out[2] = {};
        char* from = &in;
        char* to = reinterpret_cast<char*>(out);
        size_t inLeft = 1;
        size_t outLeft = sizeof out;
        // Hebrew and Vietnamese converters hold a character back for a
        // combining mark that may follow: the flush hands it over.
        const bool converted = iconv(handle, &from, &inLeft, &to, &outLeft) != size_t(-1) &&
                               iconv(handle, nullptr, nullptr, &to, &outLeft) != size_t(-1) &&
                               outLeft == sizeof out - sizeof(char16_t);
        half[size_t(byte - 0x80)] = converted ? out[0] : kUndefined;
        iconv(handle, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(handle);
    return half;
}
} // namespace

int ofCoding(int coding)
{
    if (coding < 0 || coding >= int(kCodePages.size()))
        return 1252;
    return kCodePages[size_t(coding)];
}

QString decode(QByteArrayView bytes, int codePage)
{
    const bool known =
        std::find(kCodePages.begin(), kCodePages.end(), codePage) != kCodePages.end();
    const std::optional<std::array<char16_t, 128>> half =
        known ? upperHalf(codePage) : std::nullopt;
    if (!half)
        return QString::fromLatin1(bytes);
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype k = 0; k < bytes.size(); ++k) {
        const auto byte = static_cast<unsigned char>(bytes[k]);
        text[k] = QChar(byte < 0x80 ? char16_t(byte) : (*half)[byte - 0x80]);
    }
    return text;
}

namespace {
// Coding index -> font character set code, the codes that appearance files
// store. Western European is written as 0; a 3 read there means the same.
constexpr std::array<int, 9> kCharsets = {0, 177, 178, 161, 162, 186, 238, 204, 222};
} // namespace

int charsetOfCoding(int coding)
{
    if (coding < 0 || coding >= int(kCharsets.size()))
        return 0;
    return kCharsets[coding];
}

int codingOfCharset(int charset)
{
    if (charset == 3)
        return 0;
    for (int coding = 0; coding < int(kCharsets.size()); ++coding)
        if (kCharsets[coding] == charset)
            return coding;
    return 0;
}

} // namespace CodePage
