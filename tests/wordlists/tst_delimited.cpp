// CSV, TSV and Anki text read into words: quoting, delimiters, encodings,
// byte-order marks, empty lines, header rows and hostile files.
#include "tests/support/ScratchFolder.h"
#include "wordlists/DelimitedReader.h"
#include "wordlists/TextDecoding.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(DelimitedReader::Kind)

namespace {

// "original|translation|pronounce" per word, one vocabulary section per
// entry of the outer list ("name:" first when the section has a name).
QStringList flatten(const QList<WordSection>& sections)
{
    QStringList out;
    for (const WordSection& s : sections) {
        if (!s.name.isEmpty())
            out.append(s.name + QLatin1Char(':'));
        for (const ListedWord& w : s.words)
            out.append(w.original + QLatin1Char('|') + w.translation + QLatin1Char('|') +
                       w.pronounce);
    }
    return out;
}

} // namespace

class TestDelimited : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir{ScratchFolder::pathTemplate()};

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    void readsFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("words");

        QTest::newRow("comma") << "a.csv" << QByteArray("house,Haus\ntree,Baum,tri:\n")
                               << QStringList{"house|Haus|", "tree|Baum|tri:"};
        QTest::newRow("semicolon, as German spreadsheets write")
            << "a.csv" << QByteArray("house;Haus, das\ntree;Baum\n")
            << QStringList{"house|Haus, das|", "tree|Baum|"};
        QTest::newRow("tab in a .csv")
            << "a.csv" << QByteArray("house\tHaus, das\n") << QStringList{"house|Haus, das|"};
        QTest::newRow("sep= line") << "a.csv" << QByteArray("sep=|\nhouse|Haus,das;x\n")
                                   << QStringList{"house|Haus,das;x|"};
        QTest::newRow("RFC 4180 quoting")
            << "a.csv"
            << QByteArray("\"say \"\"hi\"\"\",\"a, b\"\r\n\"two\r\nlines\",x\r\nlast,\"\"\r\n")
            << QStringList{"say \"hi\"|a, b|", "two\r\nlines|x|", "last||"};
        QTest::newRow("no line break at the end")
            << "a.csv" << QByteArray("house,Haus") << QStringList{"house|Haus|"};
        // A record of spaces or empty fields is a word without its texts,
        // which the import skips and reports with its line.
        QTest::newRow("empty lines skipped, blank records kept")
            << "a.csv" << QByteArray("\n\nhouse,Haus\n\n,\n  ,  \ntree,Baum\n\n")
            << QStringList{"house|Haus|", "||", "  |  |", "tree|Baum|"};
        QTest::newRow("a record with one field keeps an empty translation")
            << "a.csv" << QByteArray("lonely\n") << QStringList{"lonely||"};
        QTest::newRow("our header row")
            << "a.csv" << QByteArray("original,translation,pronounce\nh,H,\n")
            << QStringList{"h|H|"};
        QTest::newRow("header only in the first row")
            << "a.csv" << QByteArray("h,H\noriginal,translation\n")
            << QStringList{"h|H|", "original|translation|"};
        QTest::newRow("tsv keeps commas and semicolons")
            << "a.tsv" << QByteArray("a,b;c\td;e,f\n") << QStringList{"a,b;c|d;e,f|"};
        QTest::newRow("UTF-8 with BOM")
            << "a.csv" << QByteArray("\xEF\xBB\xBFhouse,\xD0\xB4\xD0\xBE\xD0\xBC\n")
            << QStringList{QString::fromUtf8("house|дом|")};
        QTest::newRow("UTF-8 without BOM") << "a.csv"
                                           << QByteArray("Stra\xC3\x9F"
                                                         "e,street\n")
                                           << QStringList{QString::fromUtf8("Straße|street|")};
        QTest::newRow("UTF-16 with BOM, as spreadsheets save Unicode text")
            << "a.txt" << QByteArray("\xFF\xFEh\0o\0\t\0H\0\n\0", 12) << QStringList{"ho|H|"};
        QTest::newRow("Windows-1251")
            << "a.csv" << QByteArray("\xE4\xEE\xEC,house\n\xEA\xEE\xF8\xEA\xE0,cat\n")
            << QStringList{QString::fromUtf8("дом|house|"), QString::fromUtf8("кошка|cat|")};
        QTest::newRow("Windows-1252")
            << "a.csv"
            << QByteArray("M\xFCller,miller\nStra\xDF"
                          "e,street\ncaf\xE9,coffee\n")
            << QStringList{QString::fromUtf8("Müller|miller|"), QString::fromUtf8("Straße|street|"),
                           QString::fromUtf8("café|coffee|")};
        QTest::newRow("Anki: header lines, tab, html")
            << "notes.txt"
            << QByteArray("#separator:tab\n#html:true\n"
                          "<b>house</b>\tHaus<br>das&nbsp;Haus [sound:haus.mp3]\textra\n"
                          "a &amp; b\t&lt;c&gt; &#1076;\n")
            << QStringList{"house|Haus das Haus|", QString::fromUtf8("a & b|<c> д|")};
        QTest::newRow("Anki: html false keeps tags")
            << "notes.txt" << QByteArray("#separator:Comma\n#html:false\n<b>x</b>,y\n")
            << QStringList{"<b>x</b>|y|"};
        QTest::newRow("Anki: guid, notetype, deck and tags columns")
            << "notes.txt"
            << QByteArray("#separator:semicolon\n#html:false\n#guid column:1\n"
                          "#notetype column:2\n#deck column:3\n#tags column:6\n"
                          "g1;Basic;French::Verbs;aller;to go;tag1\n"
                          "g2;Basic;French;oui;yes;tag2\n")
            << QStringList{"French - Verbs:", "aller|to go|", "French:", "oui|yes|"};
        QTest::newRow("plain .txt without header: tab")
            << "a.txt" << QByteArray("a,b\tc\n") << QStringList{"a,b|c|"};
        QTest::newRow("old Mac line ends")
            << "a.csv" << QByteArray("a,b\rc,d\r") << QStringList{"a|b|", "c|d|"};
        QTest::newRow("unclosed quote takes the rest")
            << "a.csv" << QByteArray("a,b\n\"c,d\ne,f\n") << QStringList{"a|b|", "c,d\ne,f\n||"};
    }
    void readsFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, words);
        auto reader = WordLists::readerFor(writeFile(name, bytes));
        QVERIFY(reader);
        QCOMPARE(flatten(reader->read(m_dir.filePath(name), nullptr)), words);
    }

    void linesOfWordsCountQuotedBreaks()
    {
        DelimitedReader reader(DelimitedReader::Kind::Csv);
        const QList<WordSection> s = reader.readText(QStringLiteral("a,b\n\"c\nd\",e\n\nf,g\n"));
        QCOMPARE(s.size(), 1);
        QCOMPARE(s[0].words.size(), 3);
        QCOMPARE(s[0].words[0].place, 1);
        QCOMPARE(s[0].words[1].place, 2);
        QCOMPARE(s[0].words[2].place, 5);
    }

    void encodingGuesses_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("encoding");
        QTest::newRow("ascii") << QByteArray("plain") << int(TextDecoding::Encoding::Utf8);
        QTest::newRow("russian 1251") << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2 \xEC\xE8\xF0")
                                      << int(TextDecoding::Encoding::Cp1251);
        QTest::newRow("german 1252") << QByteArray("Gr\xFC\xDF"
                                                   "e an \xC4rzte")
                                     << int(TextDecoding::Encoding::Cp1252);
        QTest::newRow("bom wins over bad bytes")
            << QByteArray("\xEF\xBB\xBF\xFF") << int(TextDecoding::Encoding::Utf8);
    }
    void encodingGuesses()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, encoding);
        QCOMPARE(int(TextDecoding::detect(bytes)), encoding);
    }

    void aLineInAnotherEncodingLeavesTheRestUtf8_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QList<int>>("codePages");
        const QByteArray apple = "\xD1\x8F\xD0\xB1\xD0\xBB\xD0\xBE\xD0\xBA\xD0\xBE"; // яблоко
        QTest::newRow("one line in 1251")
            << QByteArray(apple +
                          ",apple\n\xE3\xF0\xF3\xF8\xE0,pear\n\xD0\xB4\xD0\xBE\xD0\xBC,house\n")
            << QStringList{"яблоко|apple|", "груша|pear|", "дом|house|"} << QList<int>{0, 1251, 0};
        QTest::newRow("one line in 1252, quoted over two lines")
            << QByteArray("\"\xC4pfel\nrot\",apples\n" + apple + ",apple\n")
            << QStringList{"Äpfel\nrot|apples|", "яблоко|apple|"} << QList<int>{1252, 0};
        QTest::newRow("the last line, without a line break")
            << QByteArray(apple + ",apple\r\n\xE3\xF0\xF3\xF8\xE0,pear")
            << QStringList{"яблоко|apple|", "груша|pear|"} << QList<int>{0, 1251};
        QTest::newRow("no UTF-8 line: all 1251")
            << QByteArray("\xE3\xF0\xF3\xF8\xE0,pear\n\xE4\xEE\xEC,house\n")
            << QStringList{"груша|pear|", "дом|house|"} << QList<int>{0, 0};
        QTest::newRow("a byte-order mark inside a word is kept")
            << QByteArray("\xEF\xBB\xBF"
                          "a,b\n\xEF\xBB\xBF"
                          "c,d\n")
            << QStringList{"a|b|", QChar(0xFEFF) + QStringLiteral("c|d|")} << QList<int>{0, 0};
    }
    void aLineInAnotherEncodingLeavesTheRestUtf8()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, words);
        QFETCH(QList<int>, codePages);
        const QString path = writeFile(QStringLiteral("mixed.csv"), bytes);
        const QList<WordSection> s = WordLists::readerFor(path)->read(path, nullptr);
        QCOMPARE(flatten(s), words);
        QList<int> read;
        for (const ListedWord& w : s.value(0).words)
            read.append(w.codePage);
        QCOMPARE(read, codePages);
    }

    void hostileFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("binary") << QByteArray("\x7F"
                                              "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0",
                                              16);
        QTest::newRow("nul inside text") << QByteArray("a,b\nc\0,d\n", 9);
    }
    void hostileFiles()
    {
        QFETCH(QByteArray, bytes);
        const QString path = writeFile(QStringLiteral("bad.csv"), bytes);
        try {
            WordLists::readerFor(path)->read(path, nullptr);
            QFAIL("a binary file was read as words");
        } catch (const WordListError& e) {
            QCOMPARE(e.reason(), WordListError::NotAWordList);
        }
    }

    void tenMegabytesOnOneLine()
    {
        // Generated here rather than kept in the repository.
        QByteArray bytes(10 * 1024 * 1024, 'x');
        bytes[5] = ',';
        const QString path = writeFile(QStringLiteral("long.csv"), bytes);
        const QList<WordSection> s = WordLists::readerFor(path)->read(path, nullptr);
        QCOMPARE(s.size(), 1);
        QCOMPARE(s[0].words.size(), 1);
        QCOMPARE(s[0].words[0].original, QStringLiteral("xxxxx"));
        QCOMPARE(s[0].words[0].translation.size(), bytes.size() - 6);
    }

    void missingFileCannotOpen()
    {
        try {
            WordLists::readerFor(QStringLiteral("x.csv"))
                ->read(m_dir.filePath("none.csv"), nullptr);
            QFAIL("a missing file was read");
        } catch (const WordListError& e) {
            QCOMPARE(e.reason(), WordListError::CannotOpen);
        }
    }
};

QTEST_GUILESS_MAIN(TestDelimited)
#include "tst_delimited.moc"
