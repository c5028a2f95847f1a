#include "core/FieldAppearance.h"

#include "core/CodePage.h"
#include "core/IniDocument.h"
#include "core/RegularFile.h"

#include <QFile>
#include <QHash>
#include <QLocale>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

Q_LOGGING_CATEGORY(lcAppearance, "verbarium.appearance")

namespace AppearanceFile {

namespace {

// An appearance file holds a few dozen short lines.
constexpr qint64 MaxFileBytes = 1024 * 1024;

// A file that cannot be read or written is said once per process, not at
// every vocabulary shown.
void reportOnce(const QString& what, const QString& path, const QString& message)
{
    static QSet<QString> reported;
    const QString key = what + QLatin1Char('\n') + path;
    if (reported.contains(key))
        return;
    reported.insert(key);
    qCInfo(lcAppearance).noquote() << message;
}

const char* const Sections[] = {"Original", "Translation", "Transcription"};
const QString General = QStringLiteral("General");

// A value is read into a buffer of 255 characters, the last one its end.
constexpr qsizetype MaxValueLength = 254;

std::optional<QString> read(const IniDocument& text, const QString& section, const char* key)
{
    std::optional<QString> value = text.value(section, QLatin1String(key));
    if (value)
        value->truncate(MaxValueLength);
    return value;
}

// A number in either decimal separator: files move between desktops whose
// number formats differ.
std::optional<double> number(const QString& value)
{
    QString text = value.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double result = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(result))
        return std::nullopt;
    return result;
}

// A whole number within 32 bits, rounded from a decimal one.
std::optional<qint32> integer(const QString& value)
{
    const std::optional<double> n = number(value);
    if (!n)
        return std::nullopt;
    const double rounded = std::nearbyint(*n);
    if (rounded < double(std::numeric_limits<qint32>::min()) ||
        rounded > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(rounded);
}

// "True", "False" in any letter case, or a number: non-zero is true.
std::optional<bool> boolean(const QString& value)
{
    const QString text = value.trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (const std::optional<double> n = number(text))
        return *n != 0;
    return std::nullopt;
}

// Missing: the default; unreadable: the value as it was.
template <typename T, typename Convert>
T valueOr(const std::optional<QString>& stored, T fallback, const T& current, Convert convert)
{
    if (!stored)
        return fallback;
    if (const auto converted = convert(*stored))
        return T(*converted);
    return current;
}

QString decimal(double value)
{
    if (value == std::floor(value) && std::abs(value) < 1e9)
        return QString::number(qint64(value));
    return QLocale::c().toString(value, 'g', 6);
}

QString flag(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// The file's text. One written elsewhere in an 8-bit code page is read in
// the code page of its first coding that is not Western (the desktop that
// wrote it had that code page for its non-Latin text), else in the Western
// one.
IniDocument readText(QByteArrayView file)
{
    IniDocument text(file);
    if (text.isUtf8())
        return text;
    int codePage = CodePage::ofCoding(0);
    for (const char* section : Sections) {
        const std::optional<QString> stored = read(text, QLatin1String(section), "Charset");
        const std::optional<qint32> coding = stored ? integer(*stored) : std::nullopt;
        if (coding && *coding != 0) {
            codePage = CodePage::ofCoding(*coding < 0 || *coding > 8 ? 8 : *coding);
            break;
        }
    }
    text.setCodePage(codePage);
    return text;
}

FieldAppearance parseField(const IniDocument& text, const QString& section,
                           const FieldAppearance& current, const QStringList& installedLayouts)
{
    FieldAppearance field = current;
    FieldFont& font = field.font;
    font.bold = valueOr(read(text, section, "FontBold"), false, current.font.bold, boolean);
    font.italic = valueOr(read(text, section, "FontItalic"), false, current.font.italic, boolean);
    font.strikeOut =
        valueOr(read(text, section, "FontStrikethru"), false, current.font.strikeOut, boolean);
    font.underline =
        valueOr(read(text, section, "FontUnderline"), false, current.font.underline, boolean);
    field.textColour = valueOr(read(text, section, "ForeColor"), FieldAppearance::WindowTextColour,
                               current.textColour, integer);
    field.backColour = valueOr(read(text, section, "BackColor"), FieldAppearance::WindowColour,
                               current.backColour, integer);
    if (const std::optional<QString> name = read(text, section, "FontName"))
        font.name = name->isEmpty() ? current.font.name : *name;
    else
        font.name = FieldFont().name;

    // Whole points; a size no font has keeps the one in use.
    font.pointSize = valueOr(read(text, section, "FontSize"), FieldFont().pointSize,
                             current.font.pointSize, [](const QString& v) -> std::optional<double> {
                                 const std::optional<double> n = number(v);
                                 if (!n)
                                     return std::nullopt;
                                 const double size = std::round(*n);
                                 if (size <= 0)
                                     return std::nullopt;
                                 return size > 72 ? 9.0 : size;
                             });
    field.coding = valueOr(read(text, section, "Charset"), current.coding, current.coding,
                           [](const QString& v) -> std::optional<int> {
                               const std::optional<qint32> n = integer(v);
                               if (!n)
                                   return std::nullopt;
                               return *n < 0 || *n > 8 ? 8 : *n;
                           });

    // No layout named: the field leaves the desktop's layout alone.
    field.layout.clear();
    if (const std::optional<QString> stored = read(text, section, "Layout")) {
        const QString symbol = layoutSymbol(stored->trimmed());
        if (!symbol.isEmpty())
            field.layout = installedLayout(symbol, installedLayouts);
    }

    field.readingOrder =
        valueOr(read(text, section, "ReadingOrder"), ReadingOrder::LeftToRight,
                current.readingOrder, [](const QString& v) -> std::optional<ReadingOrder> {
                    const std::optional<qint32> n = integer(v);
                    if (!n || *n < 0 || *n > 2)
                        return std::nullopt;
                    return ReadingOrder(*n);
                });
    if (const std::optional<QString> voice = read(text, section, "Voice"))
        field.voice = voice->trimmed();
    else
        field.voice.clear();
    return field;
}

void renderField(IniDocument& text, const QString& section, const FieldAppearance& field)
{
    const QList<std::pair<const char*, QString>> keys = {
        {"FontBold", flag(field.font.bold)},
        {"FontItalic", flag(field.font.italic)},
        {"FontStrikethru", flag(field.font.strikeOut)},
        {"FontUnderline", flag(field.font.underline)},
        {"ForeColor", QString::number(field.textColour)},
        {"BackColor", QString::number(field.backColour)},
        {"FontName", field.font.name},
        {"FontSize", decimal(field.font.pointSize)},
        {"Charset", QString::number(field.coding)},
        {"Layout", field.layout},
        {"ReadingOrder", QString::number(int(field.readingOrder))},
    };
    for (const auto& [key, value] : keys)
        text.setValue(section, QLatin1String(key), value);
    // Written once chosen only, so that a file stays as older versions wrote
    // it; a field back on its guess empties the key it had.
    if (!field.voice.isEmpty() || text.value(section, QStringLiteral("Voice")))
        text.setValue(section, QStringLiteral("Voice"), field.voice);
}

} // namespace

DictionaryAppearance parse(QByteArrayView file, const DictionaryAppearance& current,
                           const QStringList& installedLayouts)
{
    const IniDocument text = readText(file);
    DictionaryAppearance appearance = current;
    for (int i = 0; i < 3; ++i)
        appearance.fields[i] =
            parseField(text, QLatin1String(Sections[i]), current.fields[i], installedLayouts);
    appearance.splitter = valueOr(read(text, General, "Splitter"),
                                  DictionaryAppearance::DefaultSplitter, current.splitter, number);
    appearance.vSplitter =
        valueOr(read(text, General, "VSplitter"), DictionaryAppearance::DefaultVSplitter,
                current.vSplitter, number);
    return appearance;
}

QByteArray render(QByteArrayView existing, const DictionaryAppearance& appearance)
{
    IniDocument text = readText(existing);
    for (int i = 0; i < 3; ++i)
        renderField(text, QLatin1String(Sections[i]), appearance.fields[i]);
    text.setValue(General, QStringLiteral("Splitter"), decimal(appearance.splitter));
    text.setValue(General, QStringLiteral("VSplitter"), decimal(std::round(appearance.vSplitter)));
    return text.toBytes();
}

std::optional<DictionaryAppearance> load(const QString& path, const DictionaryAppearance& current,
                                         const QStringList& installedLayouts)
{
    const RegularFile::Contents contents = RegularFile::read(path, MaxFileBytes);
    if (!contents.bytes) {
        if (!contents.missing)
            reportOnce(QStringLiteral("read"), path,
                       QStringLiteral("appearance file not read, defaults used: %1 (%2)")
                           .arg(path, contents.refusal));
        return std::nullopt;
    }
    return parse(*contents.bytes, current, installedLayouts);
}

bool save(const QString& path, const DictionaryAppearance& appearance)
{
    // Only a missing or regular file is replaced: a pipe or device in its
    // place stays as the user left it.
    if (!RegularFile::replaceable(path)) {
        reportOnce(
            QStringLiteral("write"), path,
            QStringLiteral("appearance file left unwritten: %1 is not a regular file").arg(path));
        return false;
    }
    const std::optional<QByteArray> old = RegularFile::read(path, MaxFileBytes).bytes;
    const bool exists = old.has_value();
    const QByteArray existing = old.value_or(QByteArray());
    const QByteArray bytes = render(existing, appearance);
    // A file that already says it all stays untouched, in its own code page.
    if (exists && bytes == existing)
        return true;
    QSaveFile file(path);
    // A folder that refuses the temporary file may still let the file itself
    // be written.
    file.setDirectWriteFallback(true);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    reportOnce(
        QStringLiteral("write"), path,
        QStringLiteral("appearance file left unwritten: %1 %2").arg(path, file.errorString()));
    return false;
}

quint32 colourToRgb(qint32 stored, quint32 windowText, quint32 window)
{
    if (stored == FieldAppearance::WindowTextColour)
        return windowText;
    if (stored == FieldAppearance::WindowColour)
        return window;
    const quint32 bgr = quint32(stored);
    const quint32 red = bgr & 0xff;
    const quint32 green = (bgr >> 8) & 0xff;
    const quint32 blue = (bgr >> 16) & 0xff;
    return 0xff000000u | red << 16 | green << 8 | blue;
}

qint32 rgbToColour(quint32 rgb)
{
    const quint32 red = (rgb >> 16) & 0xff;
    const quint32 green = (rgb >> 8) & 0xff;
    const quint32 blue = rgb & 0xff;
    return qint32(blue << 16 | green << 8 | red);
}

QString installedLayout(const QString& symbol, const QStringList& installedLayouts)
{
    if (symbol.isEmpty() || installedLayouts.isEmpty() || installedLayouts.contains(symbol))
        return symbol;
    return installedLayouts.first();
}

QString layoutSymbol(const QString& stored)
{
    static const QHash<QString, QString> known = {
        {QStringLiteral("00000409"), QStringLiteral("us")},
        {QStringLiteral("00010409"), QStringLiteral("us(dvorak)")},
        {QStringLiteral("00020409"), QStringLiteral("us(intl)")},
        {QStringLiteral("00000809"), QStringLiteral("gb")},
        {QStringLiteral("00000407"), QStringLiteral("de")},
        {QStringLiteral("00000807"), QStringLiteral("ch")},
        {QStringLiteral("00000419"), QStringLiteral("ru")},
        {QStringLiteral("00000422"), QStringLiteral("ua")},
        {QStringLiteral("00000423"), QStringLiteral("by")},
        {QStringLiteral("0000040c"), QStringLiteral("fr")},
        {QStringLiteral("0000080c"), QStringLiteral("be")},
        {QStringLiteral("0000040d"), QStringLiteral("il")},
        {QStringLiteral("00000401"), QStringLiteral("ara")},
        {QStringLiteral("00000408"), QStringLiteral("gr")},
        {QStringLiteral("0000041f"), QStringLiteral("tr")},
        {QStringLiteral("00000410"), QStringLiteral("it")},
        {QStringLiteral("0000040a"), QStringLiteral("es")},
        {QStringLiteral("00000816"), QStringLiteral("pt")},
        {QStringLiteral("00000416"), QStringLiteral("br")},
        {QStringLiteral("00000413"), QStringLiteral("nl")},
        {QStringLiteral("00000415"), QStringLiteral("pl")},
        {QStringLiteral("00000405"), QStringLiteral("cz")},
        {QStringLiteral("0000041b"), QStringLiteral("sk")},
        {QStringLiteral("0000040e"), QStringLiteral("hu")},
        {QStringLiteral("0000041d"), QStringLiteral("se")},
        {QStringLiteral("00000406"), QStringLiteral("dk")},
        {QStringLiteral("00000414"), QStringLiteral("no")},
        {QStringLiteral("0000040b"), QStringLiteral("fi")},
        {QStringLiteral("00000425"), QStringLiteral("ee")},
        {QStringLiteral("00000426"), QStringLiteral("lv")},
        {QStringLiteral("00000427"), QStringLiteral("lt")},
        {QStringLiteral("00000402"), QStringLiteral("bg")},
        {QStringLiteral("00000418"), QStringLiteral("ro")},
        {QStringLiteral("0000041e"), QStringLiteral("th")},
    };
    // Eight hex digits; checked by hand, as a regular expression here would
    // load its engine into every start.
    const bool numbered =
        stored.size() == 8 && std::all_of(stored.cbegin(), stored.cend(), [](QChar c) {
            const char16_t u = c.unicode();
            return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
        });
    if (!numbered)
        return stored;
    return known.value(stored.toLower());
}

} // namespace AppearanceFile
