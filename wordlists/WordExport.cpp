#include "wordlists/WordExport.h"

#include "store/Connection.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/WordBatch.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <algorithm>

namespace WordExport {
namespace {

struct Row
{
    QString original;
    QString translation;
    QString pronounce;
};

QString quoted(const QString& field, QChar delimiter)
{
    if (!field.contains(delimiter) && !field.contains(QLatin1Char('"')) &&
        !field.contains(QLatin1Char('\n')) && !field.contains(QLatin1Char('\r')) &&
        field.trimmed().size() == field.size())
        return field;
    QString out = field;
    out.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

void writeDelimited(QIODevice& out, const QList<Row>& rows, QChar delimiter)
{
    const auto line = [&](const QString& a, const QString& b, const QString& c) {
        const QString text = quoted(a, delimiter) + delimiter + quoted(b, delimiter) + delimiter +
                             quoted(c, delimiter) + QLatin1String("\r\n");
        out.write(text.toUtf8());
    };
    line(QStringLiteral("original"), QStringLiteral("translation"), QStringLiteral("pronounce"));
    for (const Row& r : rows)
        line(r.original, r.translation, r.pronounce);
}

// Whether XML 1.0 can hold the character at all (as text or a reference).
bool xmlAllows(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x20)
        return u == u'\t' || u == u'\n' || u == u'\r';
    return u != 0xFFFE && u != 0xFFFF;
}

// The text without the characters XML cannot hold; `changed` tells.
QString forXml(const QString& text, bool& changed)
{
    if (std::all_of(text.cbegin(), text.cend(), xmlAllows))
        return text;
    changed = true;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A lone surrogate is no character either.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else if (xmlAllows(c) && !c.isSurrogate()) {
            out += c;
        }
    }
    return out;
}

// XML reads a carriage return as a line feed unless it is a reference.
void writeText(QXmlStreamWriter& xml, const QString& element, const QString& text)
{
    xml.writeStartElement(element);
    const QList<QStringView> parts = QStringView(text).split(QLatin1Char('\r'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            xml.writeEntityReference(QStringLiteral("#13"));
        if (!parts[i].isEmpty())
            xml.writeCharacters(parts[i].toString());
    }
    xml.writeEndElement();
}

void writeKvtml(QIODevice& out, const QString& vocabulary, const QList<Row>& rows,
                ExportReport& report)
{
    // One element a line, indented as KDE's editors write it: their reader
    // knows a KVTML file by its first lines.
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral(
        "<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">"));
    xml.writeStartElement(QStringLiteral("kvtml"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("2.0"));
    xml.writeStartElement(QStringLiteral("information"));
    xml.writeTextElement(QStringLiteral("generator"), QStringLiteral("Verbarium"));
    bool changed = false;
    xml.writeTextElement(QStringLiteral("title"), forXml(vocabulary, changed));
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("identifiers"));
    for (const char* id : {"0", "1"}) {
        xml.writeStartElement(QStringLiteral("identifier"));
        xml.writeAttribute(QStringLiteral("id"), QLatin1String(id));
        xml.writeTextElement(QStringLiteral("name"), *id == '0' ? QStringLiteral("Original")
                                                                : QStringLiteral("Translation"));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("entries"));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        bool changed = false;
        const QString original = forXml(rows[i].original, changed);
        const QString translation = forXml(rows[i].translation, changed);
        const QString pronounce = forXml(rows[i].pronounce, changed);
        if (changed)
            report.controlsLeftOut.append(rows[i].original);
        xml.writeStartElement(QStringLiteral("entry"));
        xml.writeAttribute(QStringLiteral("id"), QString::number(i));
        xml.writeStartElement(QStringLiteral("translation"));
        xml.writeAttribute(QStringLiteral("id"), QStringLiteral("0"));
        writeText(xml, QStringLiteral("text"), original);
        if (!pronounce.isEmpty())
            writeText(xml, QStringLiteral("pronunciation"), pronounce);
        xml.writeEndElement();
        xml.writeStartElement(QStringLiteral("translation"));
        xml.writeAttribute(QStringLiteral("id"), QStringLiteral("1"));
        writeText(xml, QStringLiteral("text"), translation);
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("lessons"));
    xml.writeStartElement(QStringLiteral("container"));
    xml.writeTextElement(QStringLiteral("name"), forXml(vocabulary, changed));
    xml.writeTextElement(QStringLiteral("inpractice"), QStringLiteral("true"));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        xml.writeEmptyElement(QStringLiteral("entry"));
        xml.writeAttribute(QStringLiteral("id"), QString::number(i));
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
}

} // namespace

std::optional<Format> formatFor(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("kvtml"))
        return Format::Kvtml;
    if (suffix == QLatin1String("csv"))
        return Format::Csv;
    if (suffix == QLatin1String("tsv"))
        return Format::Tsv;
    return std::nullopt;
}

ExportReport write(Database& db, const QString& vocabulary, const QString& path,
                   ImportProgress* progress)
{
    const std::optional<Format> format = formatFor(path);
    if (!format)
        throw WordListError(WordListError::UnknownFormat, QFileInfo(path).fileName());
    // Replacing the dictionary with its own export would lose it.
    if (WordLists::sameFile(path, db.name()))
        throw WordListError(WordListError::SameFile, path);
    const QString table = Schema::requireTable(db.connection(), vocabulary);
    QList<Row> rows;
    const qint64 total = WordBatch::wordCount(db, table);
    rows.reserve(total);
    WordBatch::forEachWord(db, table, [&](const QString& o, const QString& t, const QString& p) {
        rows.append({o, t, p});
        if (progress && rows.size() % 1024 == 0 &&
            !progress->advance(ImportProgress::Phase::Reading, rows.size(), total))
            throw WordListError(WordListError::Cancelled, QString());
    });
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw WordListError(WordListError::CannotOpen, file.errorString());
    ExportReport report;
    report.words = rows.size();
    for (const Row& r : rows)
        report.spacesAtEnds += r.original.trimmed().size() != r.original.size() ||
                               r.translation.trimmed().size() != r.translation.size();
    if (*format == Format::Kvtml)
        writeKvtml(file, table, rows, report);
    else
        writeDelimited(file, rows, *format == Format::Csv ? QLatin1Char(',') : QLatin1Char('\t'));
    if (!file.commit())
        throw WordListError(WordListError::CannotOpen, file.errorString());
    return report;
}

} // namespace WordExport
