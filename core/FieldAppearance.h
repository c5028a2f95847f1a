#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcAppearance)

// How a word field reads its text.
enum class ReadingOrder : int
{
    LeftToRight = 0,
    RealRightToLeft = 1,   // the field's own right-to-left layout
    PseudoRightToLeft = 2, // each typed character goes in front of the earlier ones
};

// A word field's font, as the appearance file keeps it.
struct FieldFont
{
    QString name = QStringLiteral("Tahoma");
    double pointSize = 9;
    bool bold = false;
    bool italic = false;
    bool strikeOut = false;
    bool underline = false;
};

// The look and input aids of one word field (its twin shares them).
struct FieldAppearance
{
    // Colours are stored as the file writes them: 0x00BBGGRR, or one of
    // these two codes for the desktop's own text and background colours.
    static constexpr qint32 WindowTextColour = qint32(0x80000008); // -2147483640
    static constexpr qint32 WindowColour = qint32(0x80000005);     // -2147483643

    FieldFont font;
    qint32 textColour = WindowTextColour;
    qint32 backColour = WindowColour;
    int coding = 7; // index of the coding menu, 0..8 (7: Cyrillic)
    // Keyboard layout symbol ("us", "ru", "us(dvorak)"); empty: none chosen,
    // the field types with the desktop's layout.
    QString layout;
    ReadingOrder readingOrder = ReadingOrder::LeftToRight;
    // The language the field's words are spoken in ("ru", "he"), "none" for
    // a silent field, empty when never chosen (then it is guessed). Kept as
    // stored, a language without a voice on this desktop included.
    QString voice;
};

// What a dictionary's appearance file keeps: the three word fields
// (original, translation, transcription) and the two splitters (twips).
struct DictionaryAppearance
{
    static constexpr double DefaultSplitter = 975;
    static constexpr double DefaultVSplitter = 3270;
    // A VSplitter of this value: the transcription column is closed.
    static constexpr double ClosedColumn = 10000;

    std::array<FieldAppearance, 3> fields;
    double splitter = DefaultSplitter;
    double vSplitter = DefaultVSplitter;
};

// The appearance file beside each dictionary: sections "Original",
// "Translation", "Transcription" with eleven keys each, then "General" with
// the splitters, in that order. A field whose voice was chosen has a twelfth
// key, "Voice", which older versions ignore.
namespace AppearanceFile {

// The file's values over `current`: a missing key takes its default, a value
// that cannot be read keeps the current one, and sizes above 72 points,
// codings outside 0..8 and layouts that are not installed are corrected.
// `installedLayouts` are the symbols of the installed layouts, in order;
// none: the layouts stay as named, to be checked when they are known. A
// missing or empty "Layout", or a number without a known layout, names no
// layout (an empty symbol).
DictionaryAppearance parse(QByteArrayView file, const DictionaryAppearance& current,
                           const QStringList& installedLayouts = {});
// `existing` with every key set to the values of `appearance`; other lines
// stay as they were, and a file whose keys say it all already comes back
// unchanged. A file that is not UTF-8 is read in the code page of its
// codings (the first one that is not Western; else Western) and turns
// UTF-8 when a value changes.
QByteArray render(QByteArrayView existing, const DictionaryAppearance& appearance);

// The file at `path` over `current`; none when there is no such file.
std::optional<DictionaryAppearance> load(const QString& path, const DictionaryAppearance& current,
                                         const QStringList& installedLayouts = {});
// Writes the file, creating it if needed; one that holds these values
// already is left untouched. A file that cannot be written (a
// read-only folder) stays as it was: false, logged once for that path.
bool save(const QString& path, const DictionaryAppearance& appearance);

// A stored colour as 0xAARRGGBB (opaque): the two desktop codes give the
// `windowText` and `window` colours handed in, any other value is read as
// 0x00BBGGRR.
quint32 colourToRgb(qint32 stored, quint32 windowText, quint32 window);
// 0x..RRGGBB as the file stores it (0x00BBGGRR).
qint32 rgbToColour(quint32 rgb);

// The layout a field with the layout `symbol` gets: the symbol when it is
// installed (or no list is given), none for none, and the first installed
// layout for one that is not installed.
QString installedLayout(const QString& symbol, const QStringList& installedLayouts);

// The layout symbol a stored "Layout" value names: eight hexadecimal digits
// of a layout written on another desktop give their XKB layout where the
// match is well known, and nothing where it is not; any other value is a
// symbol itself.
QString layoutSymbol(const QString& stored);

} // namespace AppearanceFile
