// Our KVTML export opened by KDE's own reader (libkeduvocdocument, the
// library of Parley and KWordQuiz), run as the separate program
// tests/kvtml-kde-reader: it must find every word, the lesson and every
// pronunciation.
#include "store/Database.h"
#include "tests/support/DictionaryBuilder.h"
#include "tests/support/ScratchFolder.h"
#include "wordlists/WordExport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The reader's escapes (\t, \n, \r, \\) undone.
QString unescaped(QStringView field)
{
    QString out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] != QLatin1Char('\\') || i + 1 == field.size()) {
            out += field[i];
            continue;
        }
        const QChar next = field[++i];
        out += next == QLatin1Char('t')   ? QChar(u'\t')
               : next == QLatin1Char('n') ? QChar(u'\n')
               : next == QLatin1Char('r') ? QChar(u'\r')
                                          : next;
    }
    return out;
}

} // namespace

class TestKdeReader : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir{ScratchFolder::pathTemplate()};

    // The reader's lines for the file, each split into its fields.
    QList<QStringList> readWithKde(const QString& file)
    {
        QProcess reader;
        reader.start(QStringLiteral(KVTML_KDE_READER), {file});
        if (!reader.waitForFinished(60000) || reader.exitStatus() != QProcess::NormalExit ||
            reader.exitCode() != 0) {
            qWarning("%s", reader.readAllStandardError().constData());
            return {};
        }
        QList<QStringList> lines;
        const QString out = QString::fromUtf8(reader.readAllStandardOutput());
        for (QStringView line : QStringView(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            QStringList fields;
            for (QStringView f : line.split(QLatin1Char('\t')))
                fields.append(unescaped(f));
            lines.append(fields);
        }
        return lines;
    }

private slots:
    void initTestCase() { ScratchFolder::use(m_dir); }

    void kdeReaderFindsEveryWord()
    {
        DictionaryBuilder builder(m_dir.filePath(QStringLiteral("kde.vdb")));
        builder.vocabulary(QStringLiteral("Verbs"));
        QList<QStringList> words;
        for (int i = 0; i < 111; ++i)
            words.append({QStringLiteral("word%1").arg(i, 3, 10, QLatin1Char('0')),
                          QStringLiteral("Wort %1").arg(i),
                          i % 3 ? QString() : u"pɹəˈ%1"_qs.arg(i)});
        words.append({u"дом"_qs, u"Haus & <Hof>"_qs, u"dom"_qs});
        words.append({u"say \"hi\""_qs, u"a  b"_qs, QString()});
        for (const QStringList& w : words)
            builder.word(QStringLiteral("Verbs"), w[0], w[1], w[2]);
        const QString file = m_dir.filePath(QStringLiteral("verbs.kvtml"));
        QCOMPARE(WordExport::write(builder.database(), QStringLiteral("Verbs"), file).words,
                 words.size());

        const QList<QStringList> lines = readWithKde(file);
        QVERIFY2(!lines.isEmpty(), "KDE's reader refused the export");
        QList<QStringList> found;
        QStringList lessons;
        for (const QStringList& line : lines) {
            if (line.value(0) == QLatin1String("lesson"))
                lessons.append(line.value(1));
            else if (line.value(0) == QLatin1String("word"))
                found.append(line.mid(1));
        }
        QVERIFY2(lessons.contains(QStringLiteral("Verbs")), qPrintable(lessons.join(", ")));
        QCOMPARE(found.size(), words.size());
        for (qsizetype i = 0; i < words.size(); ++i) {
            // KDE's reader collapses white space, line breaks included.
            QStringList expected = QStringList{QStringLiteral("Verbs")} + words[i];
            for (QString& field : expected)
                field = field.simplified();
            QVERIFY2(found.contains(expected), qPrintable(expected.join(" | ")));
        }
    }
};

QTEST_GUILESS_MAIN(TestKdeReader)
#include "tst_kdereader.moc"
