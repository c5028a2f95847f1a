#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

// The text of a classic initialisation file ("[Section]" headers,
// "Key=Value" lines, ";" comments), read and changed the way profile files
// are: names compare without regard to letter case, a value is the trimmed
// text after the first "=" with one pair of enclosing quotes removed, and a
// change touches only the line of its key. Every other byte (comments,
// unknown keys, blank lines, line ends) stays as it was, so a file read and
// written again without changes is the same file. New text is UTF-8; a file
// that is not valid UTF-8 is read in its 8-bit code page (Latin-1 until one
// is set), and becomes UTF-8 at its first change.
class IniDocument
{
public:
    explicit IniDocument(QByteArrayView bytes = {});

    // False for a file in an 8-bit code page.
    bool isUtf8() const { return m_utf8; }
    // The Windows code page (CodePage::decode) of a file that is not UTF-8.
    void setCodePage(int codePage);

    // Missing section or key: no value.
    std::optional<QString> value(const QString& section, const QString& key) const;
    // Replaces the value of the key's first line in place; a new key goes
    // after the last line of its section, a new section at the end of the
    // file. The value is written as it is; a key that holds it already is
    // left alone.
    void setValue(const QString& section, const QString& key, const QString& value);

    QByteArray toBytes() const;

private:
    struct Entry
    {
        QString section; // a header line names this section; empty otherwise
        QString key;     // a key line: its key; empty otherwise
    };
    Entry parse(qsizetype line) const;
    QString decoded(qsizetype line) const { return m_text[line]; }
    void decodeLines(int codePage);
    // A key line and the empty line that ends the file after it.
    void appendLine(const QByteArray& line, const QString& text);
    // Index of the header line of `section`, or -1.
    qsizetype findSection(const QString& section) const;
    QByteArray lineEnd() const;

    // The text split at each "\n"; a "\r" before it stays in its line.
    QList<QByteArray> m_lines;
    // Each line as text, without its "\r".
    QList<QString> m_text;
    bool m_utf8 = true;
};
