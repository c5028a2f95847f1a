#include "store/UnicodeNoCase.h"

#include <QChar>
#include <QList>

#include <sqlite3.h>

namespace UnicodeNoCase {
namespace {

// Past every code point: invalid bytes keep their place in a total order.
constexpr char32_t InvalidBase = 0x110000;

// Decodes one code point at `i`, advancing `i`.
char32_t decodeUtf8(const unsigned char* s, int n, int& i)
{
    const unsigned char lead = s[i];
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++i;
        return InvalidBase + lead;
    }
    if (i + extra >= n) {
        ++i;
        return InvalidBase + lead;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char c = s[i + k];
        if ((c & 0xC0) != 0x80) {
            ++i;
            return InvalidBase + lead;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return InvalidBase + lead;
    }
    i += extra + 1;
    return cp;
}

char32_t foldAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? char32_t(c + ('a' - 'A')) : char32_t(c);
}

int collate(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    return compareUtf8(static_cast<const char*>(a), lengthA, static_cast<const char*>(b), lengthB);
}

void utf16Length(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // Two bytes per UTF-16 code unit, so bytes / 2 is the length.
    sqlite3_result_int64(context, sqlite3_value_bytes16(argv[0]) / 2);
}

void foldFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = sqlite3_value_text(argv[0]);
    const int size = sqlite3_value_bytes(argv[0]);
    int i = 0;
    while (i < size && text[i] < 0x80 && !(text[i] >= 'A' && text[i] <= 'Z'))
        ++i;
    if (i == size) { // already folded ASCII, the usual case
        sqlite3_result_text(context, reinterpret_cast<const char*>(text), size, SQLITE_TRANSIENT);
        return;
    }
    const QByteArray folded =
        fold(QString::fromUtf8(reinterpret_cast<const char*>(text), size)).toUtf8();
    sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

// keystale(text, key): 1 unless `key` is the folded `text` (both Null counts
// as right). Checks every row when a vocabulary opens, so plain ASCII is
// compared in place without building the folded text.
void keyStaleFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    const bool textNull = sqlite3_value_type(argv[0]) == SQLITE_NULL;
    const bool keyNull = sqlite3_value_type(argv[1]) == SQLITE_NULL;
    if (textNull || keyNull || sqlite3_value_type(argv[1]) != SQLITE_TEXT) {
        sqlite3_result_int(context, textNull == keyNull && textNull ? 0 : 1);
        return;
    }
    const auto* text = sqlite3_value_text(argv[0]);
    const int size = sqlite3_value_bytes(argv[0]);
    const auto* key = sqlite3_value_text(argv[1]);
    const int keySize = sqlite3_value_bytes(argv[1]);
    int i = 0;
    while (i < size && i < keySize && text[i] < 0x80 && char32_t(key[i]) == foldAscii(text[i]))
        ++i;
    if (i == size) {
        sqlite3_result_int(context, i == keySize ? 0 : 1);
        return;
    }
    if (text[i] < 0x80) { // an ASCII byte that differs
        sqlite3_result_int(context, 1);
        return;
    }
    const QByteArray folded =
        fold(QString::fromUtf8(reinterpret_cast<const char*>(text), size)).toUtf8();
    sqlite3_result_int(context, QByteArrayView(folded) ==
                                        QByteArrayView(reinterpret_cast<const char*>(key), keySize)
                                    ? 0
                                    : 1);
}

} // namespace

char32_t fold(char32_t codePoint)
{
    if (codePoint < 0x80)
        return foldAscii(static_cast<unsigned char>(codePoint));
    if (codePoint > 0x10FFFF)
        return codePoint;
    return QChar::toCaseFolded(codePoint);
}

QString fold(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (char32_t cp : text.toUcs4()) {
        const char32_t f = fold(cp);
        if (QChar::requiresSurrogates(f)) {
            result.append(QChar(QChar::highSurrogate(f)));
            result.append(QChar(QChar::lowSurrogate(f)));
        } else {
            result.append(QChar(char16_t(f)));
        }
    }
    return result;
}

int compareUtf8(const char* a, int lengthA, const char* b, int lengthB)
{
    const auto* sa = reinterpret_cast<const unsigned char*>(a);
    const auto* sb = reinterpret_cast<const unsigned char*>(b);
    int i = 0;
    int j = 0;
    // Fast path while both sides are ASCII; positions stay aligned.
    while (i < lengthA && j < lengthB && sa[i] < 0x80 && sb[j] < 0x80) {
        const char32_t ca = foldAscii(sa[i]);
        const char32_t cb = foldAscii(sb[j]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    while (i < lengthA && j < lengthB) {
        const char32_t ca = fold(decodeUtf8(sa, lengthA, i));
        const char32_t cb = fold(decodeUtf8(sb, lengthB, j));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (i < lengthA)
        return 1;
    if (j < lengthB)
        return -1;
    return 0;
}

int compare(QStringView a, QStringView b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    auto next = [](QStringView s, qsizetype& k) -> char32_t {
        const QChar c = s[k++];
        if (c.isHighSurrogate() && k < s.size() && s[k].isLowSurrogate())
            return QChar::surrogateToUcs4(c, s[k++]);
        return c.unicode();
    };
    while (i < a.size() && j < b.size()) {
        const char32_t ca = fold(next(a, i));
        const char32_t cb = fold(next(b, j));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

bool startsWith(QStringView text, QStringView foldedPrefix)
{
    const QString folded = fold(text.left(foldedPrefix.size() * 2));
    return QStringView(folded).startsWith(foldedPrefix);
}

void registerWith(sqlite3* db)
{
    sqlite3_create_collation_v2(db, CollationName, SQLITE_UTF8, nullptr, &collate, nullptr);
    sqlite3_create_function_v2(db, LengthFunction, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               &utf16Length, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, FoldFunction, 1,
                               SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               &foldFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, KeyStaleFunction, 2,
                               SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               &keyStaleFunction, nullptr, nullptr, nullptr);
}

} // namespace UnicodeNoCase
