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

// Decoders that keep a U+FEFF the text holds: the mark at the start of a
// file is dropped before them, once.
constexpr QStringConverter::Flags Keep =
    QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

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
        QStringDecoder utf8(QStringDecoder::Utf8, Keep);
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

MixedText decodeLines(const QByteArray& bytes)
{
    const Encoding whole = detect(bytes);
    if (whole == Encoding::Utf8 || whole == Encoding::Utf16)
        return {decode(bytes), {}, 0};
    // Lines with bytes above 0x7F: valid UTF-8 ones stay UTF-8.
    struct Line
    {
        QByteArrayView bytes;
        bool utf8;
    };
    QList<Line> lines;
    QByteArray foreign;
    bool anyUtf8 = false;
    for (qsizetype start = 0; start < bytes.size();) {
        qsizetype end = bytes.indexOf('\n', start);
        end = end < 0 ? bytes.size() : end + 1;
        const QByteArrayView line = QByteArrayView(bytes).sliced(start, end - start);
        start = end;
        bool high = false;
        for (const char c : line)
            high = high || static_cast<unsigned char>(c) > 0x7F;
        bool utf8 = true;
        if (high) {
            QStringDecoder decoder(QStringDecoder::Utf8, Keep);
            (void)decoder(line).operator QString();
            utf8 = !decoder.hasError();
            anyUtf8 = anyUtf8 || utf8;
            if (!utf8)
                foreign += line;
        }
        lines.append({line, utf8});
    }
    if (!anyUtf8)
        return {decode(bytes), {}, 0};
    const int codePage = detect(foreign) == Encoding::Cp1251 ? 1251 : 1252;
    MixedText result;
    result.codePage = codePage;
    result.text.reserve(bytes.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].utf8) {
            // A byte-order mark only at the very start is one.
            QStringDecoder decoder(QStringDecoder::Utf8, Keep);
            result.text += i == 0 && lines[i].bytes.startsWith("\xEF\xBB\xBF")
                               ? decoder(lines[i].bytes.sliced(3)).operator QString()
                               : decoder(lines[i].bytes).operator QString();
        } else {
            result.text += TextTable::decodeCodePage(lines[i].bytes, codePage);
            result.recodedLines.append(i + 1);
        }
    }
    return result;
}

} // namespace TextDecoding
