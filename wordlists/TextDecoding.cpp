#include "wordlists/TextDecoding.h"

#include "core/TextTable.h"

#include <QStringDecoder>

namespace TextDecoding {
namespace {

bool hasUtf8Bom(const QByteArray& bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF");
}

bool hasUtf16Bom(const QByteArray& bytes)
{
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

bool isAsciiLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

Encoding detect(const QByteArray& bytes)
{
    if (hasUtf8Bom(bytes))
        return Encoding::Utf8;
    if (hasUtf16Bom(bytes))
        return Encoding::Utf16;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return Encoding::Utf8;
    // Cyrillic words in 1251 are runs of high bytes; Latin words in 1252
    // hold a high byte between ASCII letters.
    qint64 runs = 0;
    qint64 mixed = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0xC0)
            continue;
        const auto next = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        const auto previous = i > 0 ? static_cast<unsigned char>(bytes[i - 1]) : 0;
        if (next >= 0xC0)
            ++runs;
        if (isAsciiLetter(next) || isAsciiLetter(previous))
            ++mixed;
    }
    return runs > mixed ? Encoding::Cp1251 : Encoding::Cp1252;
}

QString decode(const QByteArray& bytes)
{
    switch (detect(bytes)) {
    case Encoding::Utf8: {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        return utf8(hasUtf8Bom(bytes) ? QByteArrayView(bytes).sliced(3) : QByteArrayView(bytes));
    }
    case Encoding::Utf16: {
        // The decoder reads the mark and drops it.
        QStringDecoder utf16(QStringDecoder::Utf16);
        return utf16(bytes);
    }
    case Encoding::Cp1251:
        return TextTable::decodeCodePage(bytes, 1251);
    case Encoding::Cp1252:
        return TextTable::decodeCodePage(bytes, 1252);
    }
    return QString();
}

} // namespace TextDecoding
