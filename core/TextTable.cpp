#include "core/TextTable.h"

#include <QByteArray>
#include <QDebug>
#include <QHash>
#include <QResource>

#include <array>

namespace TextTable {

TextNotFound::TextNotFound(int absoluteId, const std::string& reason)
    : std::runtime_error("text " + std::to_string(absoluteId) + ": " + reason), m_id(absoluteId)
{
}

namespace {

// Bytes 0x80-0xFF of the two code pages; our own tables, so that decoding does
// not depend on which codecs the installed ICU happens to know.
constexpr char16_t kNone = 0xFFFF;

constexpr std::array<char16_t, 128> kCp1251 = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    kNone,  0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, // F8
};

constexpr std::array<char16_t, 128> kCp1252 = {
    0x20AC, kNone,  0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, kNone,  0x017D, kNone,  // 88
    kNone,  0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, kNone,  0x017E, 0x0178, // 98
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, // A0
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // B0
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, // B8
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, // C0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF, // C8
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, // D0
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF, // D8
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, // E0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, // E8
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7, // F0
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF, // F8
};

// Only upper case counts: the table is written that way, and a lower-case
// digit means the row was not made by the generator.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// English rows: \r, \n, \\ and \s (a space that no editor strips at a line end).
QString unescapeEnglish(QByteArrayView field)
{
    QString text;
    text.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (static_cast<unsigned char>(c) > 0x7F)
            throw std::invalid_argument("English rows must be ASCII");
        if (c != '\\') {
            text.append(QLatin1Char(c));
            continue;
        }
        const char code = ++i < field.size() ? field[i] : '\0';
        switch (code) {
        case 'r':
            text.append(u'\r');
            break;
        case 'n':
            text.append(u'\n');
            break;
        case 's':
            text.append(u' ');
            break;
        case '\\':
            text.append(u'\\');
            break;
        default:
            throw std::invalid_argument("unknown escape in English row");
        }
    }
    return text;
}

// The rows stay as the table holds them and are decoded when asked for: a
// program resting in the tray needs a handful of its texts, not all of them.
struct Table
{
    QByteArray data; // the compiled-in table, not copied
    QHash<int, QByteArrayView> rows;
    QHash<int, std::string> faults; // rows that are present but unusable
};

QString decodeRow(int id, QByteArrayView field)
{
    if (id >= English && id < German)
        return unescapeEnglish(field);
    const int codePage = id < English ? 1251 : 1252;
    return decodeHexRow(QString::fromLatin1(field), codePage);
}

Table readTable()
{
    Table table;
    const QResource resource(QString::fromLatin1(ResourcePath));
    if (!resource.isValid()) {
        qWarning("Text table %s cannot be read", ResourcePath);
        return table;
    }
    table.data = resource.compressionAlgorithm() == QResource::NoCompression
                     ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                               resource.size())
                     : resource.uncompressedData();
    const QByteArrayView data(table.data);
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype end = data.indexOf('\n', start);
        if (end < 0)
            end = data.size();
        QByteArrayView line = data.sliced(start, end - start);
        start = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const qsizetype tab = line.indexOf('\t');
        bool ok = false;
        const int id = tab > 0 ? line.first(tab).toInt(&ok) : 0;
        if (!ok || id < Russian || id >= German + 1000) {
            qWarning("Text table line without a valid id: %s", line.toByteArray().constData());
            continue;
        }
        if (table.rows.contains(id) || table.faults.contains(id)) {
            // Neither copy is trusted: which one was meant cannot be known.
            table.rows.remove(id);
            table.faults.insert(id, "the table holds it twice");
            continue;
        }
        table.rows.insert(id, line.sliced(tab + 1));
    }
    return table;
}

const Table& table()
{
    static const Table instance = readTable();
    return instance;
}

// The upper half (bytes 0x80..0xFF) of a code page the table uses.
const std::array<char16_t, 128>* highHalf(int codePage)
{
    if (codePage == 1251)
        return &kCp1251;
    if (codePage == 1252)
        return &kCp1252;
    throw std::invalid_argument("unsupported code page " + std::to_string(codePage));
}

} // namespace

QString decodeHexRow(QStringView hex, int codePage)
{
    const std::array<char16_t, 128>* high = highHalf(codePage);
    if (hex.size() % 2 != 0)
        throw std::invalid_argument("odd number of hex digits");

    QString text(hex.size() / 2, Qt::Uninitialized);
    for (qsizetype k = 0; k < text.size(); ++k) {
        const int upper = hexDigit(hex[2 * k]);
        const int lower = hexDigit(hex[2 * k + 1]);
        if (upper < 0 || lower < 0)
            throw std::invalid_argument("not upper-case hex digits");
        const int byte = upper * 16 + lower;
        const char16_t unicode = byte < 0x80 ? char16_t(byte) : (*high)[byte - 0x80];
        if (unicode == kNone)
            throw std::invalid_argument(QStringLiteral("byte %1 is undefined in code page %2")
                                            .arg(QString::number(byte, 16).toUpper())
                                            .arg(codePage)
                                            .toStdString());
        text[k] = QChar(unicode);
    }
    return text;
}

QString decodeCodePage(QByteArrayView bytes, int codePage)
{
    const std::array<char16_t, 128>* high = highHalf(codePage);
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype k = 0; k < bytes.size(); ++k) {
        const auto byte = static_cast<unsigned char>(bytes[k]);
        const char16_t unicode = byte < 0x80 ? char16_t(byte) : (*high)[byte - 0x80];
        text[k] = QChar(unicode == kNone ? char16_t(0xFFFD) : unicode);
    }
    return text;
}

QString text(int absoluteId)
{
    const Table& t = table();
    if (const auto found = t.rows.constFind(absoluteId); found != t.rows.cend()) {
        try {
            return decodeRow(absoluteId, *found);
        } catch (const std::invalid_argument& error) {
            throw TextNotFound(absoluteId, error.what());
        }
    }
    if (const auto fault = t.faults.constFind(absoluteId); fault != t.faults.cend())
        throw TextNotFound(absoluteId, *fault);
    throw TextNotFound(absoluteId, "not in the text table");
}

const QList<int>& relativeIds()
{
    static const QList<int> ids = [] {
        QList<int> list;
        const auto addRange = [&list](int first, int last) {
            for (int id = first; id <= last; ++id)
                list.append(id);
        };
        addRange(0, 7);
        addRange(100, 114);
        addRange(120, 138);
        addRange(140, 153);
        addRange(160, 172);
        addRange(200, 218);
        list << 220 << 222 << 223;
        addRange(225, 240);
        addRange(250, 252);
        addRange(254, 267);
        addRange(269, 287);
        addRange(300, 331);
        addRange(400, 409);
        addRange(425, 437);
        addRange(452, 455);
        addRange(500, 529);
        list << 350 << 351 << 390 << 450;
        addRange(600, 611);
        addRange(650, 651);
        addRange(652, 655);
        addRange(675, 679);
        return list;
    }();
    return ids;
}

} // namespace TextTable
