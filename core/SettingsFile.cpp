#include "core/SettingsFile.h"

#include <QSet>

#include <optional>

namespace SettingsFile {

namespace {

constexpr QByteArrayView kBom("\xef\xbb\xbf");

bool isLineSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One logical line as the QSettings reader splits the file: a backslash
// joins the next byte (line ends included), quotes span line ends, and an
// unquoted ";" starts a comment that runs to the end of the physical line.
struct Line
{
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype equals = -1; // offset of the first unquoted "=", or -1
};

QList<Line> splitLines(QByteArrayView data)
{
    QList<Line> lines;
    const qsizetype n = data.size();
    qsizetype pos = 0;
    const auto skipComment = [&] {
        while (pos < n && data[pos] != '\n' && data[pos] != '\r')
            ++pos;
    };
    while (true) {
        while (pos < n && isLineSpace(data[pos]))
            ++pos;
        if (pos >= n)
            break;
        if (data[pos] == ';') {
            skipComment();
            continue;
        }
        Line line;
        line.start = pos;
        bool inQuotes = false;
        qsizetype i = pos;
        while (i < n) {
            const char c = data[i];
            if ((c == '\n' || c == '\r' || c == ';') && !inQuotes)
                break;
            if (c == '"') {
                inQuotes = !inQuotes;
            } else if (c == '=' && !inQuotes && line.equals < 0) {
                line.equals = i - line.start;
            } else if (c == '\\' && i + 1 < n) {
                ++i;
                const char next = data[i];
                if (i + 1 < n && ((next == '\n' && data[i + 1] == '\r') ||
                                  (next == '\r' && data[i + 1] == '\n')))
                    ++i;
            }
            ++i;
        }
        line.length = i - line.start;
        lines.append(line);
        pos = i;
        if (pos < n && data[pos] == ';')
            skipComment();
    }
    return lines;
}

// A key or group name: "\" stands for "/", "%XX" and "%UXXXX" for one
// character.
QString unescapedKey(QByteArrayView raw)
{
    const QString text = QString::fromUtf8(raw);
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c == u'\\') {
            result += u'/';
            ++i;
            continue;
        }
        if (c == u'%' && i + 1 < text.size()) {
            const bool wide = text[i + 1] == u'U';
            const qsizetype first = i + (wide ? 2 : 1);
            const qsizetype digits = wide ? 4 : 2;
            if (first + digits <= text.size()) {
                bool ok = false;
                const ushort code = QStringView(text).sliced(first, digits).toUShort(&ok, 16);
                if (ok) {
                    result += QChar(code);
                    i = first + digits;
                    continue;
                }
            }
        }
        result += c;
        ++i;
    }
    return result;
}

// The text of a value, or nothing when the reader would make it a list.
std::optional<QString> unescapedValue(QByteArrayView raw)
{
    QString out;
    bool inQuotes = false;
    bool quoted = false;
    qsizetype keep = 0; // trailing blanks before this length are kept
    qsizetype i = 0;
    const qsizetype n = raw.size();
    const auto skipBlanks = [&] {
        while (i < n && (raw[i] == ' ' || raw[i] == '\t'))
            ++i;
        keep = out.size();
    };
    skipBlanks();
    while (i < n) {
        const char c = raw[i];
        if (c == '\\') {
            if (++i >= n)
                break;
            const char e = raw[i++];
            switch (e) {
            case 'a':
                out += u'\a';
                break;
            case 'b':
                out += u'\b';
                break;
            case 'f':
                out += u'\f';
                break;
            case 'n':
                out += u'\n';
                break;
            case 'r':
                out += u'\r';
                break;
            case 't':
                out += u'\t';
                break;
            case 'v':
                out += u'\v';
                break;
            case '"':
            case '?':
            case '\'':
            case '\\':
                out += QLatin1Char(e);
                break;
            case 'x':
                if (i < n && hexValue(raw[i]) >= 0) {
                    char16_t code = 0;
                    for (int h; i < n && (h = hexValue(raw[i])) >= 0; ++i)
                        code = char16_t((code << 4) + h);
                    out += QChar(code);
                }
                break;
            case '\n':
            case '\r':
                if (i < n && (raw[i] == '\n' || raw[i] == '\r') && raw[i] != e)
                    ++i;
                break;
            default:
                if (e >= '0' && e <= '7') {
                    char16_t code = char16_t(e - '0');
                    for (; i < n && raw[i] >= '0' && raw[i] <= '7'; ++i)
                        code = char16_t((code << 3) + (raw[i] - '0'));
                    out += QChar(code);
                }
                break;
            }
            keep = out.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipBlanks();
        } else if (c == ',' && !inQuotes) {
            return std::nullopt;
        } else {
            qsizetype j = i + 1;
            while (j < n && raw[j] != '\\' && raw[j] != '"' && raw[j] != ',')
                ++j;
            out += QString::fromUtf8(raw.sliced(i, j - i));
            i = j;
        }
    }
    if (!quoted) {
        qsizetype end = out.size();
        while (end > keep && (out[end - 1] == u' ' || out[end - 1] == u'\t'))
            --end;
        out.truncate(end);
    }
    return out;
}

// The reader's typed forms ("@Variant(...)" and the like) are no text.
std::optional<QString> textOf(const QString& value)
{
    if (!value.startsWith(u'@'))
        return value;
    if (value.endsWith(u')')) {
        if (value.startsWith(QLatin1String("@String(")))
            return value.sliced(8).chopped(1);
        if (value.startsWith(QLatin1String("@ByteArray(")))
            return QString::fromUtf8(value.sliced(11).chopped(1).toLatin1());
        for (const char* typed :
             {"@Variant(", "@DateTime(", "@Rect(", "@Size(", "@Point(", "@Invalid("})
            if (value.startsWith(QLatin1String(typed)))
                return std::nullopt;
    }
    if (value.startsWith(QLatin1String("@@")))
        return value.sliced(1);
    return value;
}

struct KeyLine
{
    Line line;
    QString key; // full path: "Group/key", or "key" at the top level
};

struct Parsed
{
    qsizetype offset = 0; // bytes of a leading byte-order mark
    QList<KeyLine> keys;
    // End of the last line of the first section named `group`, or -1.
    qsizetype groupEnd = -1;
};

Parsed parse(QByteArrayView file, const QString& group)
{
    Parsed parsed;
    if (file.startsWith(kBom))
        parsed.offset = kBom.size();
    const QByteArrayView data = file.sliced(parsed.offset);
    QString section;
    bool inFirstGroup = false;
    for (const Line& line : splitLines(data)) {
        const QByteArrayView text = data.sliced(line.start, line.length);
        if (text.startsWith('[')) {
            qsizetype close = text.indexOf(']');
            if (close < 0)
                close = text.size();
            const QByteArrayView name = text.sliced(1, close - 1).trimmed();
            if (name.compare("general", Qt::CaseInsensitive) == 0)
                section.clear();
            else if (name.compare("%general", Qt::CaseInsensitive) == 0)
                section = QString::fromLatin1(name.sliced(1));
            else
                section = unescapedKey(name);
            const bool isGroup = section == group;
            inFirstGroup = isGroup && parsed.groupEnd < 0;
            if (inFirstGroup)
                parsed.groupEnd = parsed.offset + line.start + line.length;
            continue;
        }
        if (inFirstGroup)
            parsed.groupEnd = parsed.offset + line.start + line.length;
        if (line.equals < 0)
            continue;
        const QString key = unescapedKey(text.first(line.equals).trimmed());
        Line absolute = line;
        absolute.start += parsed.offset;
        parsed.keys.append({absolute, section.isEmpty() ? key : section + u'/' + key});
    }
    return parsed;
}

QByteArray keyLine(const QString& key, const QString& value)
{
    return key.toUtf8() + '=' + escapedValue(value);
}

} // namespace

QHash<QString, QString> readGroup(QByteArrayView file, const QString& group)
{
    QHash<QString, QString> values;
    const QString prefix = group + u'/';
    for (const KeyLine& k : parse(file, group).keys) {
        if (!k.key.startsWith(prefix) || k.key.indexOf(u'/', prefix.size()) >= 0)
            continue;
        const QString key = k.key.sliced(prefix.size());
        const auto raw = unescapedValue(
            file.sliced(k.line.start + k.line.equals + 1, k.line.length - k.line.equals - 1));
        const auto text = raw ? textOf(*raw) : std::nullopt;
        // The last line of a key wins, as in QSettings.
        if (text)
            values.insert(key, *text);
        else
            values.remove(key);
    }
    return values;
}

QByteArray escapedValue(const QString& value)
{
    QString text = value;
    if (text.contains(QChar::Null))
        text = QLatin1String("@String(") + text + u')';
    else if (text.startsWith(u'@'))
        text.prepend(u'@');

    QByteArray out;
    QString plain; // a run of characters written as UTF-8
    bool quote = false;
    bool escapeHexDigit = false; // the last escape would swallow a hex digit
    const auto flush = [&] {
        out += plain.toUtf8();
        plain.clear();
    };
    const auto escape = [&](const QByteArray& sequence) {
        flush();
        out += sequence;
    };
    for (const QChar qc : std::as_const(text)) {
        const char16_t c = qc.unicode();
        if (c == u';' || c == u',' || c == u'=')
            quote = true;
        if (escapeHexDigit && c < 0x80 && hexValue(char(c)) >= 0) {
            escape("\\x" + QByteArray::number(c, 16));
            continue;
        }
        escapeHexDigit = false;
        switch (c) {
        case u'\0':
            escape("\\0");
            escapeHexDigit = true;
            break;
        case u'\a':
            escape("\\a");
            break;
        case u'\b':
            escape("\\b");
            break;
        case u'\f':
            escape("\\f");
            break;
        case u'\n':
            escape("\\n");
            break;
        case u'\r':
            escape("\\r");
            break;
        case u'\t':
            escape("\\t");
            break;
        case u'\v':
            escape("\\v");
            break;
        case u'"':
            escape("\\\"");
            break;
        case u'\\':
            escape("\\\\");
            break;
        default:
            if (c < 0x20 || c == 0x7f) {
                escape("\\x" + QByteArray::number(c, 16));
                escapeHexDigit = true;
            } else {
                plain += qc;
            }
        }
    }
    flush();
    if (quote || out.startsWith(' ') || out.endsWith(' '))
        out = '"' + out + '"';
    return out;
}

QByteArray withValues(QByteArrayView file, const QString& group,
                      const QList<QPair<QString, QString>>& values)
{
    const Parsed parsed = parse(file, group);
    QHash<QString, QString> wanted;
    for (const auto& [key, value] : values)
        wanted.insert(group + u'/' + key, value);

    struct Edit
    {
        qsizetype start;
        qsizetype length;
        QByteArray text;
    };
    QList<Edit> edits;
    QSet<QString> placed;
    for (const KeyLine& k : parsed.keys) {
        const auto it = wanted.constFind(k.key);
        if (it == wanted.constEnd())
            continue;
        QByteArray text;
        if (!placed.contains(k.key)) {
            text = keyLine(k.key.sliced(group.size() + 1), *it);
            placed.insert(k.key);
        }
        edits.append({k.line.start, k.line.length, text});
    }
    QByteArray added;
    for (const auto& [key, value] : values) {
        const QString full = group + u'/' + key;
        if (placed.contains(full))
            continue;
        placed.insert(full);
        added += '\n' + keyLine(key, value);
    }

    QByteArray result;
    qsizetype copied = 0;
    const auto copyUpTo = [&](qsizetype end) {
        result += file.sliced(copied, end - copied);
        copied = end;
    };
    for (const Edit& e : std::as_const(edits)) {
        if (parsed.groupEnd >= 0 && parsed.groupEnd <= e.start && !added.isEmpty()) {
            copyUpTo(parsed.groupEnd);
            result += std::exchange(added, {});
        }
        copyUpTo(e.start);
        result += e.text;
        copied = e.start + e.length;
    }
    if (parsed.groupEnd >= 0 && !added.isEmpty()) {
        copyUpTo(parsed.groupEnd);
        result += std::exchange(added, {});
    }
    copyUpTo(file.size());
    if (!added.isEmpty()) {
        if (!result.isEmpty() && !result.endsWith('\n') && !result.endsWith('\r'))
            result += '\n';
        result += '[' + group.toUtf8() + ']' + added + '\n';
    }
    return result;
}

QByteArray groupOnly(const QString& group, const QList<QPair<QString, QString>>& values)
{
    QByteArray result = '[' + group.toUtf8() + "]\n";
    for (const auto& [key, value] : values)
        result += keyLine(key, value) + '\n';
    return result;
}

} // namespace SettingsFile
