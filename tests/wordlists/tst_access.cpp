// Access databases read into words through libmdb: Jet 3 and Jet 4 files
// written by Access itself, the column choice, and hostile files.
#include "store/Database.h"
#include "store/VocabularyRules.h"
#include "tests/support/DictionaryBuilder.h"
#include "tests/support/ScratchFolder.h"
#include "tests/wordlists/SectionLines.h"
#include "wordlists/AccessReader.h"
#include "wordlists/WordImport.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString fixture(const QString& name)
{
    return qEnvironmentVariable("VERBARIUM_SOURCE_DIR") +
           QStringLiteral("/tests/wordlists/data/access/") + name;
}

} // namespace

class TestAccess : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir{ScratchFolder::pathTemplate()};

private slots:
    void initTestCase() { ScratchFolder::use(m_dir); }

    void readsAccessFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("words");
        // Table1 of Jet 3 has the text columns A and B before its numbers;
        // the other tables hold no rows.
        QTest::newRow("Jet 3") << "jet3-tables.mdb"
                               << QStringList{"[Table1]", "a|b|",     "abcdefg|hijklmnop|",
                                              "[Table2]", "[Table3]", "[Table4]"};
        // Jet 4 keeps text in compressed Unicode; one text column gives no
        // translations.
        QTest::newRow("Jet 4") << "jet4-one-table.mdb"
                               << QStringList{"[Table1]", "One||", "Two||", "Three||"};
        // A memo column beside the numbers: the one text column there is.
        QTest::newRow("Jet 4, numbers and a memo")
            << "jet4-numeric.mdb" << QStringList{"[test]", "some data||"};
    }
    void readsAccessFiles()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, words);
        const QStringList all = sectionLines(AccessReader().read(fixture(file), nullptr));
        QCOMPARE(all, words);
    }

    // The Jet 3 file with its header's code page and one letter of
    // "abcdefg" changed to the byte E4: "ä" in 1252, "д" in 1251.
    void jet3TextInTheFilesCodePage_data()
    {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<QString>("word");
        QTest::newRow("1252") << false << QString::fromUtf8("äbcdefg");
        QTest::newRow("1251") << true << QString::fromUtf8("дbcdefg");
    }
    void jet3TextInTheFilesCodePage()
    {
        QFETCH(bool, russian);
        QFETCH(QString, word);
        QFile real(fixture(QStringLiteral("jet3-tables.mdb")));
        QVERIFY(real.open(QIODevice::ReadOnly));
        QByteArray bytes = real.readAll();
        const qsizetype text = bytes.indexOf("abcdefg");
        QVERIFY(text > 0);
        bytes[text] = '\xE4';
        // The header is stored scrambled with a fixed key stream: flipping
        // bits flips the same bits of 1252 (0x04E4) into 1251 (0x04E3).
        if (russian)
            bytes[0x3C] = char(bytes[0x3C] ^ 0x07);
        const QString path = m_dir.filePath(QStringLiteral("codepage.mdb"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        const QList<WordSection> sections = AccessReader().read(path, nullptr);
        QCOMPARE(sections.value(0).words.value(1).original, word);
    }

    void importsEveryTableAsAVocabulary()
    {
        const QString vdb = m_dir.filePath(QStringLiteral("jet3.vdb"));
        const ImportReport report =
            WordImport::intoNewDictionary(fixture(QStringLiteral("jet3-tables.mdb")), vdb);
        QCOMPARE(report.imported, 2);
        QCOMPARE(report.vocabularies, (QStringList{"Table1", "Table2", "Table3", "Table4"}));
        auto db = Database::open(vdb);
        QCOMPARE(DictionaryBuilder::pairs(*db, QStringLiteral("Table1")),
                 (QStringList{"a=b", "abcdefg=hijklmnop"}));
        // A table of three rows without a translation gives no word: nothing
        // is created for it.
        const QString j4 = m_dir.filePath(QStringLiteral("j4.vdb"));
        try {
            WordImport::intoNewDictionary(fixture(QStringLiteral("jet4-one-table.mdb")), j4);
            QFAIL("a list without words was imported");
        } catch (const WordListError& e) {
            QCOMPARE(e.reason(), WordListError::NoWords);
        }
        QVERIFY(!QFileInfo::exists(j4));
    }

    // 21 bytes of the Jet 3 file changed (found by mutating it): libmdb's
    // own table list parses the damaged property blobs without end; the
    // reader needs no properties and reads the tables as before.
    void damagedPropertiesDoNotStall()
    {
        QFile real(fixture(QStringLiteral("jet3-tables.mdb")));
        QVERIFY(real.open(QIODevice::ReadOnly));
        QByteArray bytes = real.readAll();
        const std::pair<int, char> damage[] = {
            {8637, '\x2A'},  {24441, '\x80'},  {31448, '\x12'},  {35448, '\x8E'},  {41887, '\x5E'},
            {49933, '\x79'}, {50180, '\x9B'},  {50812, '\x81'},  {54444, '\x5E'},  {80632, '\x3A'},
            {83046, '\x3D'}, {84536, '\xF2'},  {85840, '\xFD'},  {88403, '\x66'},  {89669, '\x03'},
            {97021, '\x0F'}, {105515, '\xA4'}, {110703, '\x94'}, {113496, '\x16'}, {116190, '\x53'},
            {118127, '\x84'}};
        for (const auto& [offset, value] : damage)
            bytes[offset] = value;
        const QString path = m_dir.filePath(QStringLiteral("damaged.mdb"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        QStringList names;
        for (const WordSection& s : AccessReader().read(path, nullptr))
            names.append(s.name);
        QCOMPARE(names, (QStringList{"Table1", "Table2", "Table3", "Table4"}));
    }

    void hostileFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QFile real(fixture(QStringLiteral("jet4-one-table.mdb")));
        if (!real.open(QIODevice::ReadOnly))
            qFatal("fixture missing");
        const QByteArray jet4 = real.readAll();
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("house,Haus\n");
        QTest::newRow("binary") << QByteArray(8192, '\xAB');
        QTest::newRow("first page only") << jet4.left(4096);
        QTest::newRow("cut in the middle") << jet4.left(jet4.size() / 2);
    }
    void hostileFiles()
    {
        QFETCH(QByteArray, bytes);
        const QString path = m_dir.filePath(QStringLiteral("bad.mdb"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        const QString vdb = m_dir.filePath(QStringLiteral("bad.vdb"));
        try {
            WordImport::intoNewDictionary(path, vdb);
            QFAIL("a broken file gave a dictionary");
        } catch (const WordListError& e) {
            QCOMPARE(e.reason(), WordListError::NotAWordList);
        }
        QVERIFY(!QFile::exists(vdb));
    }
};

QTEST_GUILESS_MAIN(TestAccess)
#include "tst_access.moc"
