#include "wordlists/DelimitedReader.h"

#include "wordlists/AnkiText.h"

#include "wordlists/TextDecoding.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <set>

namespace {

// Where Anki's header lines put the columns that are no note fields.
struct AnkiLayout
{
    bool found = false;
    bool html = false;
    std::optional<QChar> separator;
    int deckColumn = -1; // 0-based
    std::set<int> otherColumns;
};

std::optional<QChar> ankiSeparator(QStringView value)
{
    const QString v = value.trimmed().toString().toLower();
    static const QHash<QString, QChar> named = {{QStringLiteral("tab"), QLatin1Char('\t')},
                                                {QStringLiteral("comma"), QLatin1Char(',')},
                                                {QStringLiteral("semicolon"), QLatin1Char(';')},
                                                {QStringLiteral("space"), QLatin1Char(' ')},
                                                {QStringLiteral("pipe"), QLatin1Char('|')},
                                                {QStringLiteral("colon"), QLatin1Char(':')}};
    if (const auto found = named.constFind(v); found != named.cend())
        return *found;
    const QStringView raw = value.trimmed();
    if (raw.size() == 1)
        return raw.front();
    return std::nullopt;
}

// Reads the "#key:value" lines at the start; `position` moves past them.
AnkiLayout readAnkiHeader(QStringView text, qsizetype& position)
{
    AnkiLayout layout;
    while (position < text.size() && text[position] == QLatin1Char('#')) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), position);
        if (end < 0)
            end = text.size();
        QStringView line = text.sliced(position, end - position);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        position = end + 1;
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QString key = line.sliced(1, colon - 1).trimmed().toString().toLower();
        const QStringView value = line.sliced(colon + 1);
        bool number = false;
        const int column = value.trimmed().toInt(&number) - 1;
        layout.found = true;
        if (key == QLatin1String("separator"))
            layout.separator = ankiSeparator(value);
        else if (key == QLatin1String("html"))
            layout.html = value.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        else if (key == QLatin1String("deck column") && number && column >= 0)
            layout.deckColumn = column;
        else if ((key == QLatin1String("tags column") || key == QLatin1String("notetype column") ||
                  key == QLatin1String("guid column")) &&
                 number && column >= 0)
            layout.otherColumns.insert(column);
    }
    position = qMin(position, text.size());
    return layout;
}

// The delimiter a CSV file uses: the one of comma, semicolon and tab seen
// most often outside quotes in its first lines; on a tie the one least
// likely inside a word: tab, then semicolon.
QChar guessDelimiter(QStringView text, qsizetype position)
{
    int counts[3] = {0, 0, 0};
    const QChar candidates[3] = {QLatin1Char('\t'), QLatin1Char(';'), QLatin1Char(',')};
    bool quoted = false;
    int lines = 0;
    for (qsizetype i = position; i < text.size() && lines < 20; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('\n'))
            ++lines;
        else if (!quoted) {
            for (int k = 0; k < 3; ++k)
                counts[k] += c == candidates[k];
        }
    }
    int best = 0;
    for (int k = 1; k < 3; ++k) {
        if (counts[k] > counts[best])
            best = k;
    }
    return candidates[best];
}

bool isHeaderRow(const QStringList& fields)
{
    if (fields.size() < 2 || fields.size() > 3)
        return false;
    static const QStringList names = {QStringLiteral("original"), QStringLiteral("translation"),
                                      QStringLiteral("pronounce")};
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].trimmed().compare(names[i], Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

// An empty line holds no word; a line of spaces or of empty fields is a
// word without its texts, skipped and reported by the import.
bool emptyLine(const QStringList& fields)
{
    return fields.size() == 1 && fields.front().isEmpty();
}

} // namespace

QStringList DelimitedReader::nextRecord(QStringView text, qsizetype& position, QChar delimiter)
{
    QStringList fields;
    QString field;
    const qsizetype size = text.size();
    qsizetype i = position;
    bool atFieldStart = true;
    while (i < size) {
        const QChar c = text[i];
        if (atFieldStart && c == QLatin1Char('"')) {
            // A quoted field: "" is one quote; it ends at a lone quote.
            ++i;
            qsizetype start = i;
            while (i < size) {
                const qsizetype quote = text.indexOf(QLatin1Char('"'), i);
                if (quote < 0) {
                    // Never closed: the rest of the file is the field.
                    field += text.sliced(start);
                    i = size;
                    break;
                }
                field += text.sliced(start, quote - start);
                if (quote + 1 < size && text[quote + 1] == QLatin1Char('"')) {
                    field += QLatin1Char('"');
                    i = quote + 2;
                    start = i;
                    continue;
                }
                i = quote + 1;
                break;
            }
            atFieldStart = false;
            continue;
        }
        atFieldStart = false;
        if (c == delimiter) {
            fields.append(field);
            field.clear();
            atFieldStart = true;
            ++i;
            continue;
        }
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            i += (c == QLatin1Char('\r') && i + 1 < size && text[i + 1] == QLatin1Char('\n')) ? 2
                                                                                              : 1;
            position = i;
            fields.append(field);
            return fields;
        }
        // Plain characters up to the next special one, in one piece.
        qsizetype end = i + 1;
        while (end < size) {
            const QChar d = text[end];
            if (d == delimiter || d == QLatin1Char('\n') || d == QLatin1Char('\r'))
                break;
            ++end;
        }
        field += text.sliced(i, end - i);
        i = end;
    }
    position = size;
    fields.append(field);
    return fields;
}

QList<WordSection> DelimitedReader::read(const QString& path, ImportProgress* progress)
{
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        throw WordListError(WordListError::CannotOpen, file.errorString());
    TextDecoding::MixedText decoded;
    {
        // The bytes go once decoded: a large list is not held twice.
        const QByteArray bytes = file.readAll();
        if (bytes.contains('\0') && TextDecoding::detect(bytes) != TextDecoding::Encoding::Utf16)
            throw WordListError(WordListError::NotAWordList,
                                QStringLiteral("%1 holds binary data").arg(path));
        decoded = TextDecoding::decodeLines(bytes);
    }
    return readText(decoded.text, progress, decoded.recodedLines, decoded.codePage);
}

QList<WordSection> DelimitedReader::readText(const QString& text, ImportProgress* progress,
                                             const QList<qint64>& recodedLines, int codePage) const
{
    if (text.contains(QChar(0)))
        throw WordListError(WordListError::NotAWordList, QStringLiteral("binary data"));
    qsizetype position = 0;
    AnkiLayout anki;
    if (m_kind == Kind::Plain || text.startsWith(QLatin1String("#separator:")) ||
        text.startsWith(QLatin1String("#html:")))
        anki = readAnkiHeader(text, position);
    QChar delimiter = QLatin1Char('\t');
    if (anki.separator)
        delimiter = *anki.separator;
    else if (m_kind == Kind::Csv) {
        // Spreadsheets write "sep=;" as the first line when asked to.
        if (text.sliced(position).startsWith(QLatin1String("sep=")) && text.size() > position + 4) {
            delimiter = text[position + 4];
            nextRecord(text, position, QChar(0xFFFF));
        } else {
            delimiter = guessDelimiter(text, position);
        }
    }

    QList<WordSection> sections;
    QHash<QString, int> sectionOf;
    const auto section = [&](const QString& name) -> WordSection& {
        auto found = sectionOf.constFind(name);
        if (found == sectionOf.cend()) {
            found = sectionOf.insert(name, int(sections.size()));
            sections.append({name, {}});
        }
        return sections[*found];
    };
    section(QString());

    // Lines are the file's own: header lines read above count too.
    qint64 line = 1 + QStringView(text).first(position).count(QLatin1Char('\n'));
    bool first = true;
    qsizetype reported = 0;
    auto recoded = recodedLines.cbegin();
    while (position < text.size()) {
        const qsizetype start = position;
        const QStringList fields = nextRecord(text, position, delimiter);
        const qint64 place = line;
        // Quoted fields may span lines: count every line break read.
        const QStringView span = QStringView(text).sliced(start, position - start);
        line += span.count(QLatin1Char('\n')) + (span.endsWith(QLatin1Char('\r')) ? 1 : 0);
        if (progress && position - reported > 65536) {
            reported = position;
            if (!progress->advance(ImportProgress::Phase::Reading, position, text.size()))
                throw WordListError(WordListError::Cancelled, QString());
        }
        if (emptyLine(fields))
            continue;
        if (first && !anki.found && isHeaderRow(fields)) {
            first = false;
            continue;
        }
        first = false;
        QStringList values;
        QString deck;
        for (int i = 0; i < fields.size(); ++i) {
            if (i == anki.deckColumn)
                deck = fields[i].trimmed().replace(QLatin1String("::"), QLatin1String(" - "));
            else if (!anki.otherColumns.contains(i))
                values.append(anki.html ? AnkiText::plainText(fields[i]) : fields[i]);
        }
        ListedWord word;
        word.original = values.value(0);
        word.translation = values.value(1);
        // Anki's further fields are notes of every kind, not pronunciations.
        if (!anki.found)
            word.pronounce = values.value(2);
        word.place = place;
        // Lines before this record's are behind us.
        while (recoded != recodedLines.cend() && *recoded < place)
            ++recoded;
        if (recoded != recodedLines.cend() && *recoded < qMax(line, place + 1))
            word.codePage = codePage;
        section(deck).words.append(word);
    }
    if (sections.size() > 1 && sections.front().words.isEmpty())
        sections.removeFirst();
    return sections;
}
