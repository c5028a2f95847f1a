#include "core/IniDocument.h"

#include "core/CodePage.h"

#include <QStringDecoder>

IniDocument::IniDocument(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    QStringDecoder check(QStringDecoder::Utf8);
    [[maybe_unused]] const QString probe = check(bytes);
    m_utf8 = !check.hasError();
    // Split at every "\n": a file ending in a line break ends in an empty line.
    m_lines = bytes.toByteArray().split('\n');
    decodeLines(0);
}

void IniDocument::setCodePage(int codePage)
{
    if (!m_utf8)
        decodeLines(codePage);
}

void IniDocument::decodeLines(int codePage)
{
    m_text.clear();
    m_text.reserve(m_lines.size());
    for (const QByteArray& line : std::as_const(m_lines)) {
        QByteArrayView bytes = line;
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        if (m_utf8)
            m_text.append(QString::fromUtf8(bytes));
        else if (codePage == 0)
            m_text.append(QString::fromLatin1(bytes));
        else
            m_text.append(CodePage::decode(bytes, codePage));
    }
}

IniDocument::Entry IniDocument::parse(qsizetype line) const
{
    const QString text = decoded(line).trimmed();
    Entry entry;
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        entry.section = (close < 0 ? text.mid(1) : text.mid(1, close - 1)).trimmed();
        // "[]" still starts a section, one no name finds.
        if (entry.section.isEmpty())
            entry.section = QStringLiteral("[]");
        return entry;
    }
    if (text.startsWith(QLatin1Char(';')))
        return entry;
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (equals > 0)
        entry.key = text.left(equals).trimmed();
    return entry;
}

qsizetype IniDocument::findSection(const QString& section) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        if (parse(i).section.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

std::optional<QString> IniDocument::value(const QString& section, const QString& key) const
{
    const qsizetype header = findSection(section);
    if (header < 0)
        return std::nullopt;
    for (qsizetype i = header + 1; i < m_lines.size(); ++i) {
        const Entry entry = parse(i);
        if (!entry.section.isEmpty())
            break;
        if (entry.key.compare(key, Qt::CaseInsensitive) != 0)
            continue;
        const QString text = decoded(i);
        QString value = text.mid(text.indexOf(QLatin1Char('=')) + 1).trimmed();
        if (value.size() >= 2 &&
            (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return std::nullopt;
}

QByteArray IniDocument::lineEnd() const
{
    // New lines end the way the file's first line does.
    return !m_lines.isEmpty() && m_lines.first().endsWith('\r') ? QByteArrayLiteral("\r")
                                                                : QByteArray();
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    if (this->value(section, key) == value)
        return;
    const QString text = key + QLatin1Char('=') + value;
    const QByteArray line = text.toUtf8() + lineEnd();
    if (!m_utf8) {
        // The whole file becomes UTF-8, so that the new line reads back whole.
        for (qsizetype i = 0; i < m_lines.size(); ++i)
            m_lines[i] = m_text[i].toUtf8() + (m_lines[i].endsWith('\r') ? "\r" : "");
        m_utf8 = true;
    }
    const qsizetype header = findSection(section);
    if (header < 0) {
        if (!m_lines.isEmpty() && m_lines.last().isEmpty()) {
            m_lines.removeLast();
            m_text.removeLast();
        } else if (!m_lines.isEmpty()) {
            m_lines.last().append(lineEnd());
        }
        const QString header = QStringLiteral("[%1]").arg(section);
        m_lines.append(header.toUtf8() + lineEnd());
        m_text.append(header);
        appendLine(line, text);
        return;
    }
    qsizetype lastContent = header;
    for (qsizetype i = header + 1; i < m_lines.size(); ++i) {
        const Entry entry = parse(i);
        if (!entry.section.isEmpty())
            break;
        if (entry.key.compare(key, Qt::CaseInsensitive) == 0) {
            m_lines[i] = line;
            m_text[i] = text;
            return;
        }
        if (!decoded(i).trimmed().isEmpty())
            lastContent = i;
    }
    if (lastContent == m_lines.size() - 1) {
        // The section's last line ends the file without a line break.
        m_lines.last().append(lineEnd());
        appendLine(line, text);
        return;
    }
    m_lines.insert(lastContent + 1, line);
    m_text.insert(lastContent + 1, text);
}

void IniDocument::appendLine(const QByteArray& line, const QString& text)
{
    m_lines.append(line);
    m_text.append(text);
    m_lines.append(QByteArray());
    m_text.append(QString());
}

QByteArray IniDocument::toBytes() const
{
    return m_lines.join('\n');
}
