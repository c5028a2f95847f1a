/*
 * Tests AppearanceFile, which reads and writes the INI file holding the look of each of a
 * dictionary's three fields ([Original], [Translation], [Transcription]) and the [General]
 * splitter positions. parse takes the bytes, the appearance in use and optionally the installed
 * layouts: a missing key takes a fixed default, while an unreadable value mostly keeps the current
 * one, so odd() supplies a current look no default equals. render merges an appearance into
 * existing bytes, keeping foreign lines and line endings; save and load carry this to disk,
 * refusing anything but a regular file of sane size and logging failures under
 * verbarium.appearance.
 */
#include "core/FieldAppearance.h"
#include "core/IniDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(ReadingOrder)

namespace {

// Order matters: a named layout that is not installed falls back to the first entry, us.
const QStringList Installed = {QStringLiteral("us"), QStringLiteral("ru"), QStringLiteral("il"),
                               QStringLiteral("us(dvorak)")};

// One key of the translation field's section in an otherwise complete file.
QByteArray withTranslationKey(const QByteArray& key, const QByteArray& value)
{
    // No other section or key is present, so everything else in the parse takes its default; the
    // tests read only fields[1] of the result.
    return "[Translation]\n" + key + "=" + value + "\n";
}

// What the appearance file's log category says while `work` runs.
QStringList appearanceLog(const std::function<void()>& work)
{
    // Static because the handler must be a captureless lambda to convert to the plain function
    // pointer qInstallMessageHandler takes; cleared on each call, so only this run's messages are
    // returned.
    static QStringList said;
    said.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& m) {
            // Messages of other categories are dropped, not passed to the previous handler, while
            // work runs.
            if (QLatin1String(context.category) == QLatin1String("verbarium.appearance"))
                said.append(m);
        });
    work();
    // Reinstating the earlier handler sends later test output to the usual log again.
    qInstallMessageHandler(previous);
    return said;
}

DictionaryAppearance odd()
{
    // A current look that no default equals, so a kept value shows.
    DictionaryAppearance a;
    for (FieldAppearance& f : a.fields) {
        f.font = {QStringLiteral("Courier"), 14, true, true, true, true};
        f.textColour = 0x123456;
        f.backColour = 0x654321;
        // Coding 3 is what a non-numeric or missing Charset leaves in place, as the coding and
        // defaults tests expect.
        f.coding = 3;
        f.layout = QStringLiteral("ru");
        f.readingOrder = ReadingOrder::PseudoRightToLeft;
    }
    // Both differ from the defaults 975 and 3270, so a kept splitter can be told apart from a
    // defaulted one.
    a.splitter = 1500;
    a.vSplitter = 4000;
    return a;
}

// Returns a reference into a static that the next call overwrites, so each result must be used
// before calling again. fields[1] is the field read from the [Translation] section.
const FieldAppearance& translation(const QByteArray& file)
{
    static DictionaryAppearance parsed;
    parsed = AppearanceFile::parse(file, odd(), Installed);
    return parsed.fields[1];
}

// Exactly what render makes of freshAppearance() from an empty base: sections in this order, keys
// in this order within each, LF endings and a final newline.
const QByteArray FreshFile = R"([Original]
FontBold=False
FontItalic=False
FontStrikethru=False
FontUnderline=False
ForeColor=-2147483640
BackColor=-2147483643
FontName=Tahoma
FontSize=9
Charset=7
Layout=us
ReadingOrder=0
[Translation]
FontBold=True
FontItalic=False
FontStrikethru=True
FontUnderline=False
ForeColor=255
BackColor=-2147483643
FontName=DejaVu Sans
FontSize=10
Charset=1
Layout=il
ReadingOrder=1
[Transcription]
FontBold=False
FontItalic=True
FontStrikethru=False
FontUnderline=True
ForeColor=-2147483640
BackColor=16777215
FontName=Tahoma
FontSize=12
Charset=8
Layout=us(dvorak)
ReadingOrder=2
[General]
Splitter=1200
VSplitter=10000
)";

// The [Original] field gets only its layout set, so a default-constructed field must render as the
// [Original] lines above, Charset=7 included.
DictionaryAppearance freshAppearance()
{
    DictionaryAppearance a;
    for (FieldAppearance& f : a.fields)
        f.layout = QStringLiteral("us");
    FieldAppearance& t = a.fields[1];
    t.font = {QStringLiteral("DejaVu Sans"), 10, true, false, true, false};
    t.textColour = 255;
    t.coding = 1;
    t.layout = QStringLiteral("il");
    t.readingOrder = ReadingOrder::RealRightToLeft;
    FieldAppearance& p = a.fields[2];
    p.font = {QStringLiteral("Tahoma"), 12, false, true, false, true};
    p.backColour = 0xffffff;
    p.coding = 8;
    p.layout = QStringLiteral("us(dvorak)");
    p.readingOrder = ReadingOrder::PseudoRightToLeft;
    a.splitter = 1200;
    a.vSplitter = 10000;
    return a;
}

// Compares every member except voice, which the voice test checks on its own.
bool same(const FieldAppearance& a, const FieldAppearance& b)
{
    return a.font.name == b.font.name && a.font.pointSize == b.font.pointSize &&
           a.font.bold == b.font.bold && a.font.italic == b.font.italic &&
           a.font.strikeOut == b.font.strikeOut && a.font.underline == b.font.underline &&
           a.textColour == b.textColour && a.backColour == b.backColour && a.coding == b.coding &&
           a.layout == b.layout && a.readingOrder == b.readingOrder;
}

} // namespace

class TestFieldAppearance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Three inputs without a usable key: empty, section headers only, and a lone comment with a
    // CRLF ending; all must give the same defaults.
    void missingKeysTakeTheDefaults()
    {
        const DictionaryAppearance current = odd();
        for (const QByteArray& file :
             {QByteArray(), QByteArray("[Original]\n[Translation]\n[General]\n"),
              QByteArray("; nothing but a comment\r\n")}) {
            const DictionaryAppearance a = AppearanceFile::parse(file, current, Installed);
            for (const FieldAppearance& f : a.fields) {
                QCOMPARE(f.font.name, QStringLiteral("Tahoma"));
                QCOMPARE(f.font.pointSize, 9.0);
                QVERIFY(!f.font.bold && !f.font.italic && !f.font.strikeOut && !f.font.underline);
                QCOMPARE(f.textColour, -2147483640);
                QCOMPARE(f.backColour, -2147483643);
                // The coding has no default of its own: the field keeps its own.
                QCOMPARE(f.coding, 3);
                // No layout named: the desktop's stays.
                QCOMPARE(f.layout, QString());
                QCOMPARE(f.readingOrder, ReadingOrder::LeftToRight);
            }
            // Default splitter positions, whatever current value was passed.
            QCOMPARE(a.splitter, 975.0);
            QCOMPARE(a.vSplitter, 3270.0);
        }
    }

    // Two outcomes for a bad size: above 72 resets to the default 9, while zero, negative or
    // non-numeric keeps the current 14. A comma is read as a decimal point before rounding: 8,25
    // is 8.25, rounded to 8; 9.75 rounds to 10.
    void fontSize_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<double>("size");
        QTest::newRow("100 is no size") << QByteArray("100") << 9.0;
        QTest::newRow("73 is no size") << QByteArray("73") << 9.0;
        QTest::newRow("72 kept") << QByteArray("72") << 72.0;
        QTest::newRow("12 kept") << QByteArray("12") << 12.0;
        QTest::newRow("9.75 rounded") << QByteArray("9.75") << 10.0;
        QTest::newRow("decimal comma") << QByteArray("8,25") << 8.0;
        QTest::newRow("zero keeps the size") << QByteArray("0") << 14.0;
        QTest::newRow("negative keeps the size") << QByteArray("-3") << 14.0;
        QTest::newRow("not a number keeps the size") << QByteArray("big") << 14.0;
    }
    void fontSize()
    {
        QFETCH(QByteArray, value);
        QFETCH(double, size);
        QCOMPARE(translation(withTranslationKey("FontSize", value)).font.pointSize, size);
    }

    // Numbers outside 0 to 8 all become 8 (12, -1, 204); only a value that is no number keeps the
    // current coding 3.
    void coding_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("coding");
        QTest::newRow("Hebrew") << QByteArray("1") << 1;
        QTest::newRow("Western") << QByteArray("0") << 0;
        QTest::newRow("Thai") << QByteArray("8") << 8;
        QTest::newRow("12 becomes Thai") << QByteArray("12") << 8;
        QTest::newRow("-1 becomes Thai") << QByteArray("-1") << 8;
        QTest::newRow("a character set code") << QByteArray("204") << 8;
        QTest::newRow("garbage keeps the coding") << QByteArray("cyr") << 3;
    }
    void coding()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, coding);
        QCOMPARE(translation(withTranslationKey("Charset", value)).coding, coding);
    }

    // A named layout must be installed exactly, letter case included, else the first installed one
    // is used. Eight-digit hex ids are first turned into symbols, then checked the same way:
    // 00000407 gives de, not installed, so us. An id with no known symbol, or an empty value,
    // gives an empty layout, which leaves the desktop's own.
    void layout_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("layout");
        QTest::newRow("installed") << QByteArray("il") << "il";
        QTest::newRow("variant") << QByteArray("us(dvorak)") << "us(dvorak)";
        QTest::newRow("not installed: the first") << QByteArray("de") << "us";
        QTest::newRow("letter case counts") << QByteArray("RU") << "us";
        QTest::newRow("Russian by number") << QByteArray("00000419") << "ru";
        QTest::newRow("Hebrew by number") << QByteArray("0000040D") << "il";
        QTest::newRow("Dvorak by number") << QByteArray("00010409") << "us(dvorak)";
        QTest::newRow("German by number, not installed") << QByteArray("00000407") << "us";
        QTest::newRow("unknown number: none") << QByteArray("00000c1a") << "";
        QTest::newRow("empty: none") << QByteArray("") << "";
    }
    void layout()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, layout);
        QCOMPARE(translation(withTranslationKey("Layout", value)).layout, layout);
    }

    // Read before the installed layouts are known (at start, without the
    // window): named layouts stay as they are, to be checked later.
    void layoutsKeptAsNamedWithoutTheList()
    {
        const QByteArray file = "[Original]\nLayout=de\n[Translation]\nLayout=00000419\n"
                                "[Transcription]\nLayout=\n";
        // Without the installed list, named symbols pass unchecked, numbered ids are still
        // converted (00000419 to ru) and empty stays empty; installedLayout applies the check
        // afterwards with the same fallback as parse.
        const DictionaryAppearance a = AppearanceFile::parse(file, odd());
        QCOMPARE(a.fields[0].layout, QStringLiteral("de"));
        QCOMPARE(a.fields[1].layout, QStringLiteral("ru"));
        QCOMPARE(a.fields[2].layout, QString());
        QCOMPARE(AppearanceFile::installedLayout(QStringLiteral("de"), Installed),
                 QStringLiteral("us"));
        QCOMPARE(AppearanceFile::installedLayout(QStringLiteral("ru"), Installed),
                 QStringLiteral("ru"));
        QCOMPARE(AppearanceFile::installedLayout(QString(), Installed), QString());
    }

    // layoutSymbol converts only values of exactly eight hex digits, in either letter case; an
    // unknown id gives empty, and anything else, such as a seven-digit value or a symbol with a
    // variant, comes back unchanged.
    void numberedLayoutNames_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("symbol");
        QTest::newRow("us") << "00000409"
                            << "us";
        QTest::newRow("de") << "00000407"
                            << "de";
        QTest::newRow("ru") << "00000419"
                            << "ru";
        QTest::newRow("fr") << "0000040c"
                            << "fr";
        QTest::newRow("fr upper case") << "0000040C"
                                       << "fr";
        QTest::newRow("il") << "0000040d"
                            << "il";
        QTest::newRow("ara") << "00000401"
                             << "ara";
        QTest::newRow("unknown") << "0000ffff"
                                 << "";
        QTest::newRow("symbol") << "de(neo)"
                                << "de(neo)";
        QTest::newRow("seven digits") << "0000409"
                                      << "0000409";
    }
    void numberedLayoutNames()
    {
        QFETCH(QString, stored);
        QFETCH(QString, symbol);
        QCOMPARE(AppearanceFile::layoutSymbol(stored), symbol);
    }

    // True and False match in any letter case, with surrounding quotes removed; a number is true
    // unless zero, so -1 and 2.5 are true. Garbage or empty keeps the current value, which odd()
    // sets true.
    void booleans_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("bold");
        QTest::newRow("True") << QByteArray("True") << true;
        QTest::newRow("False") << QByteArray("False") << false;
        QTest::newRow("lower case") << QByteArray("false") << false;
        QTest::newRow("upper case") << QByteArray("TRUE") << true;
        QTest::newRow("quoted") << QByteArray("\"False\"") << false;
        QTest::newRow("-1") << QByteArray("-1") << true;
        QTest::newRow("0") << QByteArray("0") << false;
        QTest::newRow("2.5") << QByteArray("2.5") << true;
        QTest::newRow("garbage keeps it") << QByteArray("yes") << true;
        QTest::newRow("empty keeps it") << QByteArray("") << true;
    }
    void booleans()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, bold);
        // The current look is bold, so only a read False clears it.
        QCOMPARE(translation(withTranslationKey("FontBold", value)).font.bold, bold);
        // The same values under a lower-case key name, showing that key names match regardless of
        // case.
        QCOMPARE(translation(withTranslationKey("fontunderline", value)).font.underline, bold);
    }

    // Only 0, 1 and 2 name an order; anything else keeps the current PseudoRightToLeft.
    void readingOrder_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<ReadingOrder>("order");
        QTest::newRow("0") << QByteArray("0") << ReadingOrder::LeftToRight;
        QTest::newRow("1") << QByteArray("1") << ReadingOrder::RealRightToLeft;
        QTest::newRow("2") << QByteArray("2") << ReadingOrder::PseudoRightToLeft;
        QTest::newRow("3 changes nothing") << QByteArray("3") << ReadingOrder::PseudoRightToLeft;
        QTest::newRow("-1 changes nothing") << QByteArray("-1") << ReadingOrder::PseudoRightToLeft;
        QTest::newRow("garbage changes nothing")
            << QByteArray("rtl") << ReadingOrder::PseudoRightToLeft;
    }
    void readingOrder()
    {
        QFETCH(QByteArray, value);
        QFETCH(ReadingOrder, order);
        QCOMPARE(translation(withTranslationKey("ReadingOrder", value)).readingOrder, order);
    }

    // Colours are read as signed 32-bit integers: 99999999999 does not fit and red is no number,
    // so both are ignored. Splitters accept a decimal comma and keep the fraction (1234,5 gives
    // 1234.5), unlike font sizes, which are rounded.
    void coloursAndSplitters()
    {
        const QByteArray file = "[Original]\nForeColor=255\nBackColor=-2147483633\n"
                                "[Translation]\nForeColor=red\nBackColor=99999999999\n"
                                "[General]\nSplitter=1234,5\nVSplitter=wide\n";
        const DictionaryAppearance a = AppearanceFile::parse(file, odd(), Installed);
        QCOMPARE(a.fields[0].textColour, 255);
        QCOMPARE(a.fields[0].backColour, -2147483633);
        // Unreadable values keep the colours in use.
        QCOMPARE(a.fields[1].textColour, 0x123456);
        QCOMPARE(a.fields[1].backColour, 0x654321);
        QCOMPARE(a.splitter, 1234.5);
        QCOMPARE(a.vSplitter, 4000.0);
    }

    // Stored colours hold red in the low byte, so 0x563412 becomes 0xff123456 with full alpha
    // added. The two stored values named window text and window map to the text and base colours
    // passed in; another negative value is taken byte by byte, so 0x8000000f gives 0xff0f0000.
    void colourToRgb_data()
    {
        QTest::addColumn<qint32>("stored");
        QTest::addColumn<quint32>("rgb");
        const quint32 text = 0xff101010, base = 0xfff0f0f0;
        QTest::newRow("window text") << qint32(-2147483640) << text;
        QTest::newRow("window") << qint32(-2147483643) << base;
        QTest::newRow("red") << qint32(0x0000ff) << quint32(0xffff0000);
        QTest::newRow("green") << qint32(0x00ff00) << quint32(0xff00ff00);
        QTest::newRow("blue") << qint32(0xff0000) << quint32(0xff0000ff);
        QTest::newRow("mixed") << qint32(0x563412) << quint32(0xff123456);
        QTest::newRow("another system colour") << qint32(0x8000000f) << quint32(0xff0f0000);
    }
    void colourToRgb()
    {
        QFETCH(qint32, stored);
        QFETCH(quint32, rgb);
        QCOMPARE(AppearanceFile::colourToRgb(stored, 0xff101010, 0xfff0f0f0), rgb);
        // Only non-negative values round-trip, since a system colour code cannot be recovered from
        // an RGB value.
        if (stored >= 0)
            QCOMPARE(AppearanceFile::rgbToColour(rgb), stored);
    }

    void valuesAreCutAt254Characters()
    {
        // The cut applies to any value, so 300 characters of font name read back as 254.
        const QString name(300, QLatin1Char('x'));
        const FieldAppearance& f = translation(withTranslationKey("FontName", name.toLatin1()));
        QCOMPARE(f.font.name, QString(254, QLatin1Char('x')));
        // A layout symbol whose 255th character differs is still cut to the
        // installed one's 254.
        const QString longSymbol = QString(254, QLatin1Char('u')) + QLatin1Char('!');
        // Were matching done before the cut, this symbol would not be installed and us would be
        // chosen instead.
        const DictionaryAppearance a =
            AppearanceFile::parse(withTranslationKey("Layout", longSymbol.toLatin1()), odd(),
                                  {QStringLiteral("us"), QString(254, QLatin1Char('u'))});
        QCOMPARE(a.fields[1].layout, QString(254, QLatin1Char('u')));
    }

    // render from an empty base must give FreshFile byte for byte, and parse must give
    // freshAppearance back.
    void writesSectionsAndKeysInTheirOrder()
    {
        QCOMPARE(AppearanceFile::render({}, freshAppearance()), FreshFile);
        const DictionaryAppearance read = AppearanceFile::parse(FreshFile, odd(), Installed);
        const DictionaryAppearance expected = freshAppearance();
        // QVERIFY2 puts the failing field's index in the message.
        for (int i = 0; i < 3; ++i)
            QVERIFY2(same(read.fields[i], expected.fields[i]), qPrintable(QString::number(i)));
        QCOMPARE(read.splitter, 1200.0);
        QCOMPARE(read.vSplitter, 10000.0);
        // Written again unchanged, the file stays byte for byte.
        QCOMPARE(AppearanceFile::render(FreshFile, read), FreshFile);
        // A size between whole points is written as it is; reading rounds it.
        DictionaryAppearance between = freshAppearance();
        between.fields[1].font.pointSize = 9.75;
        const QByteArray written = AppearanceFile::render(FreshFile, between);
        QVERIFY(written.contains("\nFontSize=9.75\n"));
        QCOMPARE(AppearanceFile::parse(written, odd(), Installed).fields[1].font.pointSize, 10.0);
    }

    void voiceIsAKeyOfItsOwnWrittenOnceChosen()
    {
        // Without the key, the voice was never chosen, whatever was in use.
        DictionaryAppearance current = freshAppearance();
        current.fields[0].voice = QStringLiteral("ru");
        DictionaryAppearance read = AppearanceFile::parse(FreshFile, current, Installed);
        for (const FieldAppearance& field : read.fields)
            QVERIFY(field.voice.isEmpty());

        // A chosen language, a silent field and a language this desktop may
        // lack are all kept as written, after the field's other keys.
        read.fields[0].voice = QStringLiteral("none");
        read.fields[1].voice = QStringLiteral("he");
        read.fields[2].voice = QStringLiteral("xh");
        // In each section Voice comes right after ReadingOrder, just before the next section
        // header.
        const QByteArray written = AppearanceFile::render(FreshFile, read);
        QVERIFY(written.contains("ReadingOrder=0\nVoice=none\n[Translation]"));
        QVERIFY(written.contains("ReadingOrder=1\nVoice=he\n[Transcription]"));
        QVERIFY(written.contains("ReadingOrder=2\nVoice=xh\n[General]"));
        const DictionaryAppearance again = AppearanceFile::parse(written, odd(), Installed);
        QCOMPARE(again.fields[0].voice, QStringLiteral("none"));
        QCOMPARE(again.fields[1].voice, QStringLiteral("he"));
        QCOMPARE(again.fields[2].voice, QStringLiteral("xh"));
        for (int i = 0; i < 3; ++i)
            QVERIFY(same(again.fields[i], freshAppearance().fields[i]));
        // Rendering the re-read file again changes nothing, so a written voice is stable.
        QCOMPARE(AppearanceFile::render(written, again), written);
        // Spaces around the value are not part of it.
        QCOMPARE(
            AppearanceFile::parse("[Original]\nVoice= de \n", odd(), Installed).fields[0].voice,
            QStringLiteral("de"));
        // Back on its guess, a field empties its key, which reads as never chosen.
        DictionaryAppearance guessed = again;
        guessed.fields[1].voice.clear();
        const QByteArray emptied = AppearanceFile::render(written, guessed);
        QVERIFY(emptied.contains("ReadingOrder=1\nVoice=\n[Transcription]"));
        QVERIFY(AppearanceFile::parse(emptied, odd(), Installed).fields[1].voice.isEmpty());
    }

    // Written with CRLF endings, a lower-case [general], an upper-case FONTNAME, an unknown key
    // holding a comma, a foreign section and a last line with no ending: parse must match sections
    // and keys regardless of case, and render must keep all of it.
    void aFileWrittenElsewhereKeepsItsOtherLines()
    {
        const QByteArray file = "; kept\r\n"
                                "[general]\r\n"
                                "VSplitter = 3000 \r\n"
                                "Extra=1\r\n"
                                "\r\n"
                                "[Original]\r\n"
                                "FONTNAME=Arial\r\n"
                                "Unknown=value, with a comma\r\n"
                                "[Other]\r\n"
                                "Key=Value";
        DictionaryAppearance a = AppearanceFile::parse(file, odd(), Installed);
        QCOMPARE(a.fields[0].font.name, QStringLiteral("Arial"));
        QCOMPARE(a.vSplitter, 3000.0);
        const QByteArray written = AppearanceFile::render(file, a);
        // Rendering its own output again must change nothing.
        QCOMPARE(AppearanceFile::render(written, a), written);
        const QList<QByteArray> lines = written.split('\n');
        // Every line ends as the file's lines do; old lines stay where they were.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            QVERIFY2(lines[i].endsWith('\r'), lines[i].constData());
        QCOMPARE(lines[0], QByteArray("; kept\r"));
        QCOMPARE(lines[1], QByteArray("[general]\r"));
        // A key that holds its value already stays as it was written.
        QCOMPARE(lines[2], QByteArray("VSplitter = 3000 \r"));
        QCOMPARE(lines[3], QByteArray("Extra=1\r"));
        // A missing key goes at the end of its section's lines, before the blank line; 975 is the
        // default, as the file held no Splitter.
        QCOMPARE(lines[4], QByteArray("Splitter=975\r"));
        QCOMPARE(lines[5], QByteArray("\r"));
        QCOMPARE(lines[6], QByteArray("[Original]\r"));
        QCOMPARE(lines[7], QByteArray("FONTNAME=Arial\r"));
        QCOMPARE(lines[8], QByteArray("Unknown=value, with a comma\r"));
        // Missing keys of [Original] follow its existing lines, starting with FontBold, the first
        // key in the usual order.
        QCOMPARE(lines[9], QByteArray("FontBold=False\r"));
        // Sections absent from the file go at its end, after the foreign [Other], whose last line
        // first gains the file's CRLF ending.
        QVERIFY(written.contains("[Other]\r\nKey=Value\r\n[Translation]\r\n"));
        QVERIFY(written.endsWith("ReadingOrder=0\r\n"));
        // The existing [Original] is reused, not written a second time.
        QCOMPARE(written.count("[Original]"), 1);
    }

    // A non-Latin font name is written as UTF-8 and read back unchanged.
    void textIsUtf8()
    {
        DictionaryAppearance a = freshAppearance();
        a.fields[0].font.name = QStringLiteral("Шрифт אב");
        const QByteArray written = AppearanceFile::render({}, a);
        QVERIFY(
            written.contains(QByteArray("FontName=" + QStringLiteral("Шрифт אב").toUtf8() + "\n")));
        QCOMPARE(AppearanceFile::parse(written, odd(), Installed).fields[0].font.name,
                 QStringLiteral("Шрифт אב"));
    }

    // Files written elsewhere in an 8-bit code page: the code page of their
    // first coding that is not Western, else the Western one.
    void eightBitFilesReadInTheirCodePage_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("name");
        // Charset=0 in [Original] is Western and skipped; the next coding, 7, picks code page 1251
        // for the whole file.
        QTest::newRow("Cyrillic, 1251")
            << QByteArray(
                   "[Original]\nCharset=0\n[Translation]\nFontName=\xD2\xE0\xF5\xEE\xEC\xE0\n"
                   "Charset=7\n")
            << QStringLiteral("Тахома");
        // Charset=3 comes after the name it decodes, so the code page is chosen from the whole
        // file before any value is read.
        QTest::newRow("Greek, 1253")
            << QByteArray(
                   "[Translation]\nFontName=\xC1\xF1\xE9\xE1\xEB\n[Transcription]\nCharset=3\n")
            << QStringLiteral("Αριαλ");
        // The coding 1 of [Original] comes first and wins over the Translation's own 7.
        QTest::newRow("Hebrew, 1255")
            << QByteArray(
                   "[Original]\nCharset=1\n[Translation]\nFontName=\xF9\xEC\xE5\xED\nCharset=7\n")
            << QStringLiteral("שלום");
        QTest::newRow("Central European, 1250")
            << QByteArray("[Translation]\nFontName=\x8Akoda \xB9\nCharset=6\n")
            << QStringLiteral("Škoda ą");
        QTest::newRow("Turkish, 1254")
            << QByteArray("[Translation]\nFontName=\xDEi\xFEli\nCharset=4\n")
            << QStringLiteral("Şişli");
        QTest::newRow("no coding: Western")
            << QByteArray("[Translation]\nFontName=Caf\xe9\n") << QStringLiteral("Café");
        // Bytes that are valid UTF-8 are read as UTF-8, even with coding 7 present.
        QTest::newRow("UTF-8 stays UTF-8")
            << QByteArray("[Translation]\nFontName=" + QStringLiteral("Тахома").toUtf8() +
                          "\nCharset=7\n")
            << QStringLiteral("Тахома");
    }
    void eightBitFilesReadInTheirCodePage()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, name);
        QCOMPARE(translation(file).font.name, name);
    }

    // Written back only when a value changes, and then as UTF-8 throughout.
    void anEightBitFileTurnsUtf8OnlyWhenChanged()
    {
        QByteArray file = FreshFile;
        file.replace("FontName=DejaVu Sans", "FontName=\xD2\xE0\xF5\xEE\xEC\xE0");
        file.replace("[General]\n", "[General]\n; \xEA\xEE\xEC\xEC\xE5\xED\xF2\xE0\xF0\xE8\xE9\n");
        DictionaryAppearance a = AppearanceFile::parse(file, odd(), Installed);
        QCOMPARE(a.fields[1].font.name, QStringLiteral("Тахома"));
        // With nothing changed, render returns the original 8-bit bytes untouched.
        QCOMPARE(AppearanceFile::render(file, a), file);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Dict.ini"));
        QFile stored(path);
        QVERIFY(stored.open(QIODevice::WriteOnly));
        stored.write(file);
        stored.close();
        // A save that changes nothing leaves the stored bytes as they were.
        QVERIFY(AppearanceFile::save(path, a));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll(), file);
        stored.close();

        // One changed value makes save re-encode the whole file as UTF-8, the 8-bit comment
        // included.
        a.fields[0].font.pointSize = 11;
        QVERIFY(AppearanceFile::save(path, a));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        const QByteArray written = stored.readAll();
        QVERIFY(
            written.contains(QByteArray("FontName=" + QStringLiteral("Тахома").toUtf8() + "\n")));
        QVERIFY(written.contains(QByteArray("; " + QStringLiteral("комментарий").toUtf8() + "\n")));
        QVERIFY(written.contains("[Original]\nFontBold=False\n"));
        QCOMPARE(AppearanceFile::parse(written, odd(), Installed).fields[0].font.pointSize, 11.0);
        QCOMPARE(AppearanceFile::parse(written, odd(), Installed).fields[1].font.name,
                 QStringLiteral("Тахома"));
    }

    void savesAndLoadsAFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Dict.ini"));
        // Loading a file that does not exist gives no value rather than defaults.
        QVERIFY(!AppearanceFile::load(path, odd(), Installed));
        QVERIFY(AppearanceFile::save(path, freshAppearance()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // save writes exactly what render makes from an empty base.
        QCOMPARE(file.readAll(), FreshFile);
        const std::optional<DictionaryAppearance> loaded =
            AppearanceFile::load(path, odd(), Installed);
        QVERIFY(loaded);
        QCOMPARE(loaded->vSplitter, 10000.0);
        QCOMPARE(loaded->fields[1].layout, QStringLiteral("il"));
    }

    // A pipe, a folder or an oversized file in place of the appearance file
    // gives the defaults at once, stays as it is, and is said once.
    void onlyARegularFileOfSaneSizeIsRead()
    {
        QTemporaryDir dir;
        const QByteArray valid = "[General]\nSplitter=1234\n";
        const QString pipe = dir.filePath(QStringLiteral("pipe.ini"));
        // mkfifo, from POSIX, creates a named pipe that is opened by path like a file.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QString folder = dir.filePath(QStringLiteral("folder.ini"));
        QVERIFY(QDir().mkpath(folder));
        // Sparse: a valid beginning, then far more than an appearance file holds.
        const QString huge = dir.filePath(QStringLiteral("huge.ini"));
        {
            QFile file(huge);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(valid);
            // resize extends the file without writing data, so it reports 64 MiB while holding
            // only the valid start.
            QVERIFY(file.resize(64 * 1024 * 1024));
        }
        // Feeds the pipe once a reader opened it, so a reading load returns.
        std::atomic<bool> done = false;
        // Opening a FIFO for writing with O_NONBLOCK fails while no reader has it open, so the
        // thread retries every 20 ms until done is set.
        std::thread writer([&] {
            while (!done) {
                const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    (void)!::write(fd, valid.constData(), size_t(valid.size()));
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        QStringList loaded;
        bool saved = true;
        const QStringList said = appearanceLog([&] {
            // The pipe is loaded twice to check that a second failure on the same path is not
            // logged again.
            for (const QString& path : {pipe, pipe, folder, huge}) {
                if (AppearanceFile::load(path, odd(), Installed))
                    loaded.append(path);
            }
            saved = AppearanceFile::save(pipe, freshAppearance());
        });
        done = true;
        // Joined before the checks, so the writer stops even when no load ever opened the pipe.
        writer.join();
        QCOMPARE(loaded, QStringList());
        QVERIFY(!saved);
        // The failed save left the pipe in place instead of replacing it with a regular file.
        QVERIFY(!QFileInfo(pipe).isFile());
        // The pipe read twice and written once, the folder, the huge file.
        QCOMPARE(said.size(), 4);
        QVERIFY2(said[0].contains(QLatin1String("not a regular file")), qPrintable(said[0]));
        // With the second pipe load silent, said[1] is the folder's message and said[2] the huge
        // file's.
        QVERIFY2(said[2].contains(QLatin1String("larger than")), qPrintable(said[2]));
        QVERIFY2(said[3].contains(QLatin1String("left unwritten")), qPrintable(said[3]));
    }

    void anUnwritableFolderLeavesTheFileUnwrittenAndSaysSoOnce()
    {
        QTemporaryDir dir;
        // A "folder" that is a file: no user, root included, may create in it.
        const QString notAFolder = dir.filePath(QStringLiteral("plain"));
        QFile plain(notAFolder);
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        const QString path = notAFolder + QStringLiteral("/Dict.ini");
        bool first = true;
        bool second = true;
        const QStringList said = appearanceLog([&] {
            // Two saves to a path that cannot be created: both fail, and only the first one logs.
            first = AppearanceFile::save(path, freshAppearance());
            second = AppearanceFile::save(path, freshAppearance());
        });
        QVERIFY(!first);
        QVERIFY(!second);
        QCOMPARE(said.size(), 1);
        QVERIFY2(said[0].contains(QLatin1String("left unwritten")), qPrintable(said[0]));
        // Nothing was created at the path.
        QVERIFY(!QFile::exists(path));
    }
};

// QTEST_MAIN supplies main, which builds the application object and runs each private slot as a
// test.
QTEST_MAIN(TestFieldAppearance)

#include "tst_fieldappearance.moc"
