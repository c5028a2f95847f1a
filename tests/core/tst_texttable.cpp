/*
 * Checks the compiled-in text table in three ways: against its own storage rules, against the
 * readable source it is generated from, and against wording that other code relies on.
 * initTestCase parses the raw resource into m_stored, collecting malformed and duplicate lines in
 * m_storageFaults. It also loads the readable source into m_source; Qt Test runs it before the
 * other slots, which read these members. Ids are absolute: a language base, recovered as id / 1000
 * * 1000, plus a relative id from TextTable::relativeIds(). joinPoints extracts what concatenation
 * depends on, so Russian and German rows can be compared with English ones.
 */
#include "core/TextTable.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The language bases; every generated row set walks these together with TextTable::relativeIds().
const QList<int> kBases = {TextTable::Russian, TextTable::English, TextTable::German};

QString languageTag(int base)
{
    // Any base that is neither Russian nor English is tagged "de".
    return base == TextTable::Russian ? u"ru"_s : base == TextTable::English ? u"en"_s : u"de"_s;
}

QByteArray rowName(int absoluteId)
{
    // Integer division strips the relative part, so the tag follows the language base; for example
    // 2112 is tagged by base 2000. The name is converted to Latin-1 because QTest::newRow takes a
    // char pointer.
    return QString(languageTag(absoluteId / 1000 * 1000) + u' ' + QString::number(absoluteId))
        .toLatin1();
}

// What joined texts rely on: spaces, quotes and line breaks at the edges,
// the empty and filled lines, and the quotes around embedded names.
struct JoinPoints
{
    // The run of spaces, CRs, LFs and quotes at the start of the text; trailing holds the matching
    // run at the end.
    QString leading;
    QString trailing;
    // One entry per CR LF-separated line, true when that line has content, so empty lines must
    // line up between languages.
    QList<bool> filledLines;
    // Counts every quote, including those inside the text, since embedded names are wrapped in
    // quotes across joined rows.
    qsizetype quotes = 0;
};

JoinPoints joinPoints(const QString& text)
{
    // Greedy edge groups around a lazy core take every leading and trailing space, CR, LF and
    // quote. DotMatchesEverythingOption lets the core span line breaks. For example, "\"
    // vocabulary?" gives leading "\" " and an empty trailing part.
    static const QRegularExpression edges(uR"(^([ \r\n"]*)(.*?)([ \r\n"]*)$)"_s,
                                          QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = edges.match(text);
    JoinPoints points;
    points.leading = match.captured(1);
    points.trailing = match.captured(3);
    // Splitting on CR LF means an empty text yields one unfilled line, and a text ending in CR LF
    // yields a final unfilled line.
    for (const QString& line : text.split(u"\r\n"_s))
        points.filledLines.append(!line.isEmpty());
    points.quotes = text.count(u'"');
    return points;
}

// Readable source rows: "<id>\t<text>" with the escapes \r \n \\ \s.
QHash<int, QString> readSource(const QString& path, QString* error)
{
    QHash<int, QString> rows;
    QFile file(path);
    // On failure the message goes to *error, which must not be null, and an empty hash is
    // returned.
    if (!file.open(QIODevice::ReadOnly)) {
        *error = u"cannot read "_s + path;
        return rows;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (const QString& line : lines) {
        // Blank lines, "#" comment lines and lines without a tab contribute nothing.
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype tab = line.indexOf(u'\t');
        if (tab < 0)
            continue;
        QString text;
        for (qsizetype i = tab + 1; i < line.size(); ++i) {
            // A backslash that is the last character is kept as it is; otherwise the next
            // character is consumed as an escape code.
            if (line[i] != u'\\' || i + 1 == line.size()) {
                text.append(line[i]);
                continue;
            }
            const QChar code = line[++i];
            // Any other code yields the character itself, so a doubled backslash becomes one
            // backslash.
            text.append(code == u'r' ? u'\r' : code == u'n' ? u'\n' : code == u's' ? u' ' : code);
        }
        // An id that does not parse becomes 0 through toInt, and a repeated id replaces the
        // earlier text.
        rows.insert(line.first(tab).toInt(), text);
    }
    return rows;
}

} // namespace

// Data-driven checks over the whole table; the members below are filled once by initTestCase and
// only read afterwards.
class TstTextTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void storedRowsAreOnlyTableIds();
    void everyRowIsStoredAndDecodes_data();
    void everyRowIsStoredAndDecodes();
    void rowsMatchReadableSource_data();
    void rowsMatchReadableSource();

    void fixedWording_data();
    void fixedWording();
    void noRecordMessageAroundGeneral_data();
    void noRecordMessageAroundGeneral();
    void translationsKeepJoinPoints_data();
    void translationsKeepJoinPoints();
    void idsOutsideTableThrow_data();
    void idsOutsideTableThrow();

    void decodeHexRow_data();
    void decodeHexRow();
    void decodeHexRowRejects_data();
    void decodeHexRowRejects();

private:
    QHash<int, QByteArray> m_stored; // raw rows of the compiled-in table
    QStringList m_storageFaults;     // lines that are not "<id>\t<row>", duplicates
    QHash<int, QString> m_source;    // the readable source the table is generated from
    // Empty when the source was read; otherwise rowsMatchReadableSource fails every row with this
    // message.
    QString m_sourceError;
};

void TstTextTable::initTestCase()
{
    // If the resource cannot be opened, QVERIFY2 fails initTestCase, and Qt Test then skips the
    // remaining slots.
    QFile file(QString::fromLatin1(TextTable::ResourcePath));
    QVERIFY2(file.open(QIODevice::ReadOnly), "the text table is not compiled in");
    static const QRegularExpression rowPattern(uR"(^(\d+)\t(.*)$)"_s);
    // Splitting on LF and chopping a trailing CR accepts either line ending in the resource.
    for (QByteArray line : file.readAll().split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // Latin-1 maps each byte to one character and back, so the raw row bytes survive the regex
        // round trip unchanged.
        const QRegularExpressionMatch match = rowPattern.match(QString::fromLatin1(line));
        if (!match.hasMatch()) {
            m_storageFaults << u"malformed line: "_s + QString::fromLatin1(line);
            continue;
        }
        const int id = match.captured(1).toInt();
        // A duplicate is recorded as a fault, yet the later row still replaces the earlier one in
        // m_stored.
        if (m_stored.contains(id))
            m_storageFaults << u"stored twice: "_s + QString::number(id);
        m_stored.insert(id, match.captured(2).toLatin1());
    }

    // The path is joined at compile time from a build macro and a literal. A read failure is kept,
    // not asserted here, so only the slots that use the source fail.
    m_source = readSource(QStringLiteral(VERBARIUM_SOURCE_RESOURCES "/texts/texts.source.tsv"),
                          &m_sourceError);
}

void TstTextTable::storedRowsAreOnlyTableIds()
{
    // A mistyped id would leave its intended row missing and add one nobody asks for.
    QStringList faults = m_storageFaults;
    for (auto row = m_stored.cbegin(); row != m_stored.cend(); ++row) {
        // For example 2112 splits into base 2000 and relative 112; both must be known for the row
        // to count as a table id.
        const int base = row.key() / 1000 * 1000;
        if (!kBases.contains(base) || !TextTable::relativeIds().contains(row.key() - base))
            faults << u"not a table id: "_s + QString::number(row.key());
    }
    // Faults from initTestCase and from this scan are reported together in one failure message.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"; "_s)));
}

void TstTextTable::everyRowIsStoredAndDecodes_data()
{
    QTest::addColumn<int>("id");
    // One row for every table id, so a missing row fails under its own name.
    for (int base : kBases)
        for (int relative : TextTable::relativeIds())
            QTest::newRow(rowName(base + relative).constData()) << base + relative;
}

void TstTextTable::everyRowIsStoredAndDecodes()
{
    QFETCH(int, id);
    QVERIFY2(m_stored.contains(id), "row missing from the stored table");

    const QByteArray stored = m_stored.value(id);
    // Rows outside the English base must be stored as pairs of upper-case hex digits, which are
    // later decoded through a code page; English rows are not checked this way.
    if (id / 1000 * 1000 != TextTable::English) {
        static const QRegularExpression hexRow(u"^(?:[0-9A-F]{2})+$"_s);
        QVERIFY2(hexRow.match(QString::fromLatin1(stored)).hasMatch(),
                 QByteArray("not an even number of upper-case hex digits: ").append(stored));
    }

    QString text;
    // TextTable::text throws for unknown ids; wrapping the call turns that into a failure of this
    // row instead of an uncaught exception.
    QVERIFY_THROWS_NO_EXCEPTION(text = TextTable::text(id));
    QVERIFY(!text.isEmpty());
    // Line breaks are allowed only as CR LF pairs: removing every pair first exposes any lone CR
    // or LF.
    QVERIFY2(!text.contains(u'\t'), "a tab in a text");
    const QString withoutBreaks = QString(text).remove(u"\r\n"_s);
    QVERIFY2(!withoutBreaks.contains(u'\r') && !withoutBreaks.contains(u'\n'),
             "a line break that is not a CR LF pair");
}

void TstTextTable::rowsMatchReadableSource_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("expected");
    // The expected text comes from m_source, which initTestCase filled before this data slot runs;
    // an absent id yields an empty QString, which the body reports.
    for (int base : kBases)
        for (int relative : TextTable::relativeIds())
            QTest::newRow(rowName(base + relative).constData())
                << base + relative << m_source.value(base + relative);
}

void TstTextTable::rowsMatchReadableSource()
{
    // The stored table is generated from the readable source; a stale table or
    // a wrong code page entry shows up here.
    QFETCH(int, id);
    QFETCH(QString, expected);
    // Checked per row, so a source that cannot be read fails every row with its message.
    QVERIFY2(m_sourceError.isEmpty(), qPrintable(m_sourceError));
    QVERIFY2(!expected.isEmpty(), "row missing from the readable source");
    QString text;
    QVERIFY_THROWS_NO_EXCEPTION(text = TextTable::text(id));
    QCOMPARE(text, expected);
}

void TstTextTable::fixedWording_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("expected");

    // The English wording other parts of the program are written against (relative ids).
    const QList<std::pair<int, QString>> english = {
        {0, u"About "_s},
        {1, u"Version: "_s},
        {6, u"E-mail"_s},
        {7, u"Home Page"_s},
        {100, u"Options"_s},
        {107, u"General"_s},
        {108, u"Test"_s},
        {109, u"Original words"_s},
        {110, u"Translation"_s},
        {111, u"Interface Language"_s},
        {112, u"Russian"_s},
        {113, u"English"_s},
        {114, u"German"_s},
        {120, u"Timer"_s},
        {121, u"Show Word Test every:"_s},
        {122, u"min"_s},
        {123, u"sec"_s},
        {124, u"Cancel"_s},
        {125, u"Load at Startup"_s},
        {126, u"Language"_s},
        {127, u"Transcription"_s},
        {128, u"Rewind"_s},
        {129, u"Forward"_s},
        {130, u"Western European"_s},
        {131, u"Hebrew"_s},
        {132, u"Arabic"_s},
        {133, u"Greek"_s},
        {134, u"Turkish"_s},
        {135, u"Baltic"_s},
        {136, u"Central European"_s},
        {137, u"Cyrillic"_s},
        {138, u"Thai"_s},
        {140, u"All the words"_s},
        {141, u"words"_s},
        {143, u"View"_s},
        {144, u"Font"_s},
        {145, u"Back Color"_s},
        {146, u"Always On Top"_s},
        {147, u"Only chosen"_s},
        {148, u"Set focus to 'Hide' button after"_s},
        {149, u"checked words"_s},
        {150, u"Verbarium will be disabled"_s},
        {153, u"An error occurred trying to create the program icon in Startup folder"_s},
        {160, u"Alt-F4 or Button Close"_s},
        {161, u"exits the program"_s},
        {162, u"hides to system tray"_s},
        {163, u"Enable sound effects"_s},
        {164, u"Single-click to show the program"_s},
        {165, u"msec"_s},
        {166, u"Wait before showing the answer:"_s},
        {167, u"Wait before showing next word:"_s},
        {168, u"Choose words randomly"_s},
        {169, u"Consider length of words"_s},
        {170, u"Show transcription with:"_s},
        {200, u"Enter correct translation:"_s},
        {201, u"Check"_s},
        {202, u"Update"_s},
        {203, u"Next"_s},
        {204, u"Hide"_s},
        {205, u"About..."_s},
        {206, u"Options..."_s},
        {207, u"Edit Words >>"_s},
        {208, u"Test View <<"_s},
        {209, u"Edit"_s},
        {210, u"Add New"_s},
        {211, u"Delete"_s},
        {212, u"Move To >"_s},
        {213, u"Move All >>"_s},
        {214, u"\r\n\r\n\r\nThere is no record in the \""_s},
        {215, u"\" vocabulary.\r\nUse 'Edit Words' button to add new words."_s},
        {216, u"Words searching"_s},
        {217, u"List of words"_s},
        {218, u"To test or not to test? That is a question!"_s},
        {220, u"Show"_s},
        {222, u"Disable"_s},
        {223, u"Enable"_s},
        {225, u"Exit"_s},
        {226, u"Copy To >"_s},
        {227, u"Copy All To >>"_s},
        {228, u"Current: "_s},
        {229, u" / Total: "_s},
        {230, u"New Dictionary"_s},
        {231, u"Open Dictionary"_s},
        {232, u"Pronounce"_s},
        {233, u"Text direction"_s},
        {234, u"Coding"_s},
        {235, u"Test mode"_s},
        {236, u"Slide-Show"_s},
        {237, u"Start"_s},
        {238, u"Stop"_s},
        {239, u" is enabled"_s},
        {240, u" is disabled"_s},
        {250, u"Incorrect name"_s},
        {251, u"You cannot use \".\", \"!\", \"[\" and \"]\" symbols for vocabulary name."_s},
        {252, u"Maximum lengh for vocabulary name is 64 symbols."_s},
        {254, u"Vocabulary \""_s},
        {255, u"\" vocabulary?"_s},
        {256, u"\" has created successfully.\r\nNow it is available from the vocabularies list."_s},
        {257, u" symbols are inadmissible."_s},
        {258, u"Enter an original word."_s},
        {259, u"Enter the translation."_s},
        {260, u"Move this word to \""_s},
        {261, u"\" vocabulary (Yes) or delete (No)?"_s},
        {262, u"Would you like to move all words from this\r\nvocabulary to vocabulary \""_s},
        {263, u"\" first (Yes)\r\nor delete it without words saving (No)?"_s},
        {264, u"Are you sure you want to copy all words\r\nfrom \""_s},
        {265, u"Are you sure you want to move all words\r\nfrom \""_s},
        {266, u"\" to \""_s},
        {267, u"\" vocabulary?"_s},
        {269, u"\" already consists that original word."_s},
        {270, u"\r\nChange it, please."_s},
        {271, u"\r\nChange the original word first."_s},
        {272, u"Several words have not been moved because they have equivalents\r\n"
              u"for original words in the vocabulary of \""_s},
        {273, u"\"."_s},
        {274, u"Would you like to add \""_s},
        {275, u"\" vocabulary for learned words at once?"_s},
        {276, u"The main database is already opened.\r\nClose it and launch Verbarium again."_s},
        {277, u"The number of testing words is higher than 95.\r\n"
              u"Do you want to test only chosen words?"_s},
        {278, u"This file does not exist.\r\nCreate a new dictionary?"_s},
        {279, u"Current vocabulary"_s},
        {280, u"Target vocabulary"_s},
        {281, u"Add New vocabulary"_s},
        {282, u"Delete vocabulary"_s},
        {283, u"Search"_s},
        {284, u"Keyboard layout"_s},
        {285, u"Dictionary"_s},
        {286, u"Vocabulary"_s},
        {287, u"Browse words"_s},
        {350, u"Real Right To Left"_s},
        {351, u"Pseudo Right To Left"_s},
    };
    // The relative ids in the list are made absolute by adding the English base.
    for (const auto& [relative, text] : english)
        QTest::newRow(rowName(TextTable::English + relative).constData())
            << TextTable::English + relative << text;

    // Translations that are fixed rather than free: button captions compared
    // across languages, joined tray tips, language names (absolute ids).
    const QList<std::pair<int, QString>> translated = {
        {112, u"Русский"_s},     {113, u"Английский"_s},    {114, u"Немецкий"_s},
        {124, u"Отмена"_s},      {201, u"Проверить"_s},     {202, u"Обновить"_s},
        {203, u"Следующее"_s},   {204, u"Убрать"_s},        {222, u"Выключить"_s},
        {223, u"Включить"_s},    {237, u"Начать"_s},        {238, u"Стоп"_s},
        {239, u" включен"_s},    {240, u" выключен"_s},     {2000, u"Über "_s},
        {2112, u"Russisch"_s},   {2113, u"Englisch"_s},     {2114, u"Deutsch"_s},
        {2124, u"Abbruch"_s},    {2201, u"Prüfen"_s},       {2202, u"Update"_s},
        {2203, u"Nächstes"_s},   {2204, u"Minimieren"_s},   {2222, u"Disable"_s},
        {2223, u"Enable"_s},     {2237, u"Start"_s},        {2238, u"Stop"_s},
        {2239, u" ist aktiv"_s}, {2240, u" ist inaktiv"_s},
    };
    // These ids are absolute already and are used as given.
    for (const auto& [id, text] : translated)
        QTest::newRow(rowName(id).constData()) << id << text;
}

void TstTextTable::fixedWording()
{
    QFETCH(int, id);
    QFETCH(QString, expected);
    QString text;
    QVERIFY_THROWS_NO_EXCEPTION(text = TextTable::text(id));
    QCOMPARE(text, expected);
}

void TstTextTable::noRecordMessageAroundGeneral_data()
{
    QTest::addColumn<int>("base");
    QTest::addColumn<QString>("exact"); // empty: only the shape is known
    QTest::newRow("en") << TextTable::English
                        << u"\r\n\r\n\r\nThere is no record in the \"General\" vocabulary.\r\n"
                           u"Use 'Edit Words' button to add new words."_s;
    QTest::newRow("ru") << TextTable::Russian << QString();
    QTest::newRow("de") << TextTable::German << QString();
}

void TstTextTable::noRecordMessageAroundGeneral()
{
    QFETCH(int, base);
    QFETCH(QString, exact);
    QString before, after;
    QVERIFY_THROWS_NO_EXCEPTION(before = TextTable::text(base + 214));
    QVERIFY_THROWS_NO_EXCEPTION(after = TextTable::text(base + 215));
    // Joins the two rows around a vocabulary name the way the message is assembled, here with
    // "General".
    const QString joined = before + u"General"_s + after;

    // Three line breaks, the line naming "General" in quotes, a break, the hint.
    const QStringList lines = joined.split(u"\r\n"_s);
    // For English, the split gives three empty strings, the line naming "General" and the hint
    // line, which makes five parts.
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.first(3), QStringList(3, QString()));
    QVERIFY2(lines[3].contains(u"\"General\""_s), qPrintable(lines[3]));
    QVERIFY(!lines[4].trimmed().isEmpty());
    // An exact text is known only for English; the other languages are checked for shape alone.
    if (!exact.isEmpty())
        QCOMPARE(joined, exact);
}

void TstTextTable::translationsKeepJoinPoints_data()
{
    QTest::addColumn<int>("relative");
    QTest::addColumn<int>("base");
    // English is the reference, so only Russian and German rows are compared with it.
    for (int base : {TextTable::Russian, TextTable::German})
        for (int relative : TextTable::relativeIds())
            QTest::newRow(rowName(base + relative).constData()) << relative << base;
}

void TstTextTable::translationsKeepJoinPoints()
{
    QFETCH(int, relative);
    QFETCH(int, base);
    QString englishText, translatedText;
    QVERIFY_THROWS_NO_EXCEPTION(englishText = TextTable::text(TextTable::English + relative));
    QVERIFY_THROWS_NO_EXCEPTION(translatedText = TextTable::text(base + relative));
    const JoinPoints english = joinPoints(englishText);
    const JoinPoints translated = joinPoints(translatedText);
    // Leading and trailing runs must match character for character, because joined texts rely on
    // these spaces, breaks and quotes.
    QCOMPARE(translated.leading, english.leading);
    QCOMPARE(translated.trailing, english.trailing);
    QCOMPARE(translated.filledLines, english.filledLines);
    QCOMPARE(translated.quotes, english.quotes);
}

void TstTextTable::idsOutsideTableThrow_data()
{
    QTest::addColumn<int>("id");
    // Ids expected not to be in the table: a negative id, gaps between relative ids in each base,
    // and ids beyond the known bases.
    for (int id :
         {-1,  8,   99,  115, 119,  139,  154,  159,  173,  199,  219,  221,  224,  241,  249,
          253, 268, 288, 999, 1008, 1221, 1268, 1288, 2224, 2253, 2288, 3000, 3201, 65535})
        QTest::newRow(QByteArray::number(id).constData()) << id;
}

void TstTextTable::idsOutsideTableThrow()
{
    QFETCH(int, id);
    try {
        TextTable::text(id);
        // Reached only if no exception was thrown; an exception of any other type escapes the
        // catch and also fails the row.
        QFAIL("no TextNotFound for an id outside the table");
    } catch (const TextTable::TextNotFound& error) {
        // The exception must carry the id that was requested.
        QCOMPARE(error.id(), id);
    }
}

void TstTextTable::decodeHexRow_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QString>("expected");
    // Each row pairs upper-case hex digits, two per byte, with a code page and the exact text they
    // must decode to.
    QTest::newRow("1251 word") << u"CFF0EEE2E5F0E8F2FC"_s << 1251 << u"Проверить"_s;
    QTest::newRow("1251 alphabet ends") << u"C0DFE0FF"_s << 1251 << u"АЯая"_s;
    QTest::newRow("1251 yo") << u"A8B8"_s << 1251 << u"Ёё"_s;
    QTest::newRow("1251 Ukrainian") << u"AABAAFBFB2B3A5B4"_s << 1251 << u"ЄєЇїІіҐґ"_s;
    QTest::newRow("1251 numero") << u"B9"_s << 1251 << u"№"_s;
    QTest::newRow("1251 Serbian") << u"808A8E9F"_s << 1251 << u"ЂЉЋџ"_s;
    QTest::newRow("1251 euro") << u"88"_s << 1251 << u"€"_s;
    QTest::newRow("1251 guillemets") << u"ABBB"_s << 1251 << u"«»"_s;
    QTest::newRow("1252 trailing space") << u"DC62657220"_s << 1252 << u"Über "_s;
    QTest::newRow("1252 umlauts") << u"E4F6FCC4D6DCDF"_s << 1252 << u"äöüÄÖÜß"_s;
    QTest::newRow("1252 euro") << u"80"_s << 1252 << u"€"_s;
    QTest::newRow("1252 0x8A 0x9F") << u"8A9F"_s << 1252 << u"ŠŸ"_s;
    QTest::newRow("1252 no-break space") << u"A0"_s << 1252 << u"\u00A0"_s;
    // Rows repeated for both code pages: bytes that decode the same in 1251 and 1252, and empty
    // input that gives empty text.
    for (int codePage : {1251, 1252}) {
        const auto tag = [codePage](const char* what) {
            return QByteArray::number(codePage).append(' ').append(what);
        };
        QTest::newRow(tag("line break").constData()) << u"410D0A42"_s << codePage << u"A\r\nB"_s;
        QTest::newRow(tag("dashes, ellipsis").constData()) << u"969785"_s << codePage << u"–—…"_s;
        QTest::newRow(tag("quotes").constData()) << u"22939484"_s << codePage << u"\"“”„"_s;
        QTest::newRow(tag("empty").constData()) << QString() << codePage << QString();
    }
}

void TstTextTable::decodeHexRow()
{
    QFETCH(QString, hex);
    QFETCH(int, codePage);
    QFETCH(QString, expected);
    QCOMPARE(TextTable::decodeHexRow(hex, codePage), expected);
}

void TstTextTable::decodeHexRowRejects_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<int>("codePage");
    // Every row must throw std::invalid_argument: an odd number of digits, anything other than 0-9
    // and A-F, bytes the code page leaves undefined, or an unsupported code page.
    QTest::newRow("odd digit count") << u"CFF0E"_s << 1251;
    QTest::newRow("single digit") << u"4"_s << 1252;
    QTest::newRow("lower case") << u"cff0"_s << 1251;
    QTest::newRow("mixed case") << u"Dc62"_s << 1252;
    QTest::newRow("non-hex letter") << u"4G"_s << 1252;
    QTest::newRow("space") << u"41 42"_s << 1252;
    QTest::newRow("sign") << u"+1"_s << 1251;
    // A full-width digit is rejected although Unicode classes it as a digit.
    QTest::newRow("full-width digit") << u"4１"_s << 1251;
    QTest::newRow("1251 undefined 98") << u"4198"_s << 1251;
    for (const char* undefined : {"81", "8D", "8F", "90", "9D"})
        QTest::newRow(QByteArray("1252 undefined ").append(undefined).constData())
            << QString::fromLatin1(undefined) << 1252;
    QTest::newRow("other code page") << u"41"_s << 1250;
}

void TstTextTable::decodeHexRowRejects()
{
    QFETCH(QString, hex);
    QFETCH(int, codePage);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, TextTable::decodeHexRow(hex, codePage));
}

QTEST_GUILESS_MAIN(TstTextTable)
#include "tst_texttable.moc"
