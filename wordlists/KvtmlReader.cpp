#include "wordlists/KvtmlReader.h"

#include "wordlists/TextDecoding.h"
#include "wordlists/WordListLog.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QXmlStreamReader>

#include <optional>
#include <vector>

namespace {

// An entry's id: a number in every file Parley and KWordQuiz write, kept
// as one (no text to allocate); any other id as its text.
struct EntryId
{
    qint64 number = -1;
    QString text;

    static EntryId of(QStringView id)
    {
        bool ok = false;
        const qint64 number = id.toLongLong(&ok);
        if (ok && number >= 0)
            return {number, QString()};
        return {-1, id.toString()};
    }
};

struct Lesson
{
    QString name;
    QList<EntryId> entries;
};

// Where each id's entry stands in the list of entries.
class EntryIndex
{
public:
    std::optional<qsizetype> find(const EntryId& id) const
    {
        if (id.number >= 0) {
            if (const auto found = m_numbers.constFind(id.number); found != m_numbers.cend())
                return *found;
        } else if (const auto found = m_texts.constFind(id.text); found != m_texts.cend()) {
            return *found;
        }
        return std::nullopt;
    }
    void insert(const EntryId& id, qsizetype index)
    {
        if (id.number >= 0)
            m_numbers.insert(id.number, index);
        else
            m_texts.insert(id.text, index);
    }

private:
    QHash<qint64, qsizetype> m_numbers;
    QHash<QString, qsizetype> m_texts;
};

class Parser
{
public:
    Parser(QIODevice& device, ImportProgress* progress)
        : m_xml(&device), m_total(device.size()), m_progress(progress)
    {
    }
    // Text already decoded: its encoding declaration no longer counts.
    Parser(const QString& text, ImportProgress* progress)
        : m_xml(text), m_total(text.size()), m_progress(progress)
    {
    }

    QList<WordSection> parse()
    {
        if (!m_xml.readNextStartElement() || m_xml.name() != QLatin1String("kvtml"))
            fail(m_xml.hasError() ? m_xml.errorString()
                                  : QStringLiteral("no <kvtml> root element"));
        const bool version2 = m_xml.attributes().value(QLatin1String("version")).startsWith(u'2');
        QList<WordSection> sections = version2 ? parseVersion2() : parseVersion1();
        if (m_xml.hasError())
            fail(m_xml.errorString());
        return sections;
    }

private:
    [[noreturn]] void fail(const QString& why)
    {
        throw WordListError(WordListError::NotAWordList,
                            QStringLiteral("line %1: %2").arg(m_xml.lineNumber()).arg(why));
    }

    void tick()
    {
        if (!m_progress || ++m_ticks % 512 != 0)
            return;
        if (!m_progress->advance(ImportProgress::Phase::Reading,
                                 qMin(m_xml.characterOffset(), m_total), m_total))
            throw WordListError(WordListError::Cancelled, QString());
    }

    // The text of the current element with its children's (markup some
    // editors leave); unresolved entity references give nothing.
    QString text()
    {
        QString out;
        int depth = 1;
        while (depth > 0 && !m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement:
                ++depth;
                break;
            case QXmlStreamReader::EndElement:
                --depth;
                break;
            case QXmlStreamReader::Characters:
                out += m_xml.text();
                break;
            default:
                break;
            }
        }
        return out;
    }

    QList<WordSection> parseVersion2()
    {
        // Entries in file order; lessons name them by id.
        QList<ListedWord> words;
        EntryIndex indexOf;
        QList<Lesson> lessons;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("entries")) {
                while (m_xml.readNextStartElement()) {
                    if (m_xml.name() != QLatin1String("entry")) {
                        m_xml.skipCurrentElement();
                        continue;
                    }
                    const EntryId id = EntryId::of(m_xml.attributes().value(QLatin1String("id")));
                    ListedWord word = readEntry();
                    word.place = words.size() + 1;
                    // A repeated id names the later entry, as a lesson sees it.
                    if (const auto found = indexOf.find(id))
                        words[*found] = word;
                    else {
                        indexOf.insert(id, words.size());
                        words.append(word);
                    }
                    tick();
                }
            } else if (m_xml.name() == QLatin1String("lessons")) {
                while (m_xml.readNextStartElement()) {
                    if (m_xml.name() == QLatin1String("container"))
                        readLesson(QString(), lessons);
                    else
                        m_xml.skipCurrentElement();
                }
            } else {
                m_xml.skipCurrentElement();
            }
        }
        if (m_xml.hasError())
            fail(m_xml.errorString());

        QList<WordSection> sections;
        std::vector<bool> inLesson(words.size(), false);
        for (const Lesson& lesson : lessons) {
            WordSection section{lesson.name.isEmpty() ? QStringLiteral("Lesson") : lesson.name, {}};
            section.words.reserve(lesson.entries.size());
            qint64 unknown = 0;
            for (const EntryId& id : lesson.entries) {
                if (const auto found = indexOf.find(id)) {
                    section.words.append(words[*found]);
                    inLesson[*found] = true;
                } else {
                    ++unknown;
                }
            }
            if (unknown)
                qCInfo(wordListLog) << "lesson" << lesson.name << "names" << unknown
                                    << "entries the file lacks; left out";
            sections.append(section);
        }
        WordSection rest;
        for (qsizetype i = 0; i < words.size(); ++i) {
            if (!inLesson[i])
                rest.words.append(words[i]);
        }
        if (!rest.words.isEmpty() || sections.isEmpty())
            sections.prepend(rest);
        return sections;
    }

    ListedWord readEntry()
    {
        ListedWord word;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("translation")) {
                m_xml.skipCurrentElement();
                continue;
            }
            const QXmlStreamAttributes attributes = m_xml.attributes();
            const QStringView id = attributes.value(QLatin1String("id"));
            const int side = id == u"0" ? 0 : id == u"1" ? 1 : -1;
            while (m_xml.readNextStartElement()) {
                if (m_xml.name() == QLatin1String("text") && side == 0)
                    word.original = text();
                else if (m_xml.name() == QLatin1String("text") && side == 1)
                    word.translation = text();
                else if (m_xml.name() == QLatin1String("pronunciation") && side == 0)
                    word.pronounce = text();
                else
                    m_xml.skipCurrentElement();
            }
        }
        return word;
    }

    void readLesson(const QString& parent, QList<Lesson>& lessons)
    {
        const qsizetype index = lessons.size();
        lessons.append(Lesson{parent, {}});
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("name")) {
                const QString name = text().simplified();
                lessons[index].name =
                    parent.isEmpty() ? name : parent + QStringLiteral(" - ") + name;
            } else if (m_xml.name() == QLatin1String("entry")) {
                lessons[index].entries.append(
                    EntryId::of(m_xml.attributes().value(QLatin1String("id"))));
                m_xml.skipCurrentElement();
            } else if (m_xml.name() == QLatin1String("container")) {
                readLesson(lessons[index].name, lessons);
            } else {
                m_xml.skipCurrentElement();
            }
        }
    }

    QList<WordSection> parseVersion1()
    {
        QMap<int, QString> lessonNames;
        QMap<int, WordSection> byLesson;
        qint64 place = 0;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("lesson")) {
                while (m_xml.readNextStartElement()) {
                    if (m_xml.name() == QLatin1String("desc")) {
                        const int no = m_xml.attributes().value(QLatin1String("no")).toInt();
                        lessonNames.insert(no, text().simplified());
                    } else {
                        m_xml.skipCurrentElement();
                    }
                }
            } else if (m_xml.name() == QLatin1String("e")) {
                const int lesson = m_xml.attributes().value(QLatin1String("m")).toInt();
                ListedWord word;
                word.place = ++place;
                bool translated = false;
                while (m_xml.readNextStartElement()) {
                    if (m_xml.name() == QLatin1String("o")) {
                        word.pronounce = m_xml.attributes().value(QLatin1String("p")).toString();
                        word.original = text();
                    } else if (m_xml.name() == QLatin1String("t") && !translated) {
                        word.translation = text();
                        translated = true;
                    } else {
                        m_xml.skipCurrentElement();
                    }
                }
                byLesson[lesson].words.append(word);
                tick();
            } else {
                m_xml.skipCurrentElement();
            }
        }
        if (m_xml.hasError())
            fail(m_xml.errorString());
        QList<WordSection> sections;
        for (auto it = byLesson.begin(); it != byLesson.end(); ++it) {
            it->name = it.key() > 0 ? lessonNames.value(it.key()) : QString();
            sections.append(*it);
        }
        if (sections.isEmpty())
            sections.append(WordSection());
        return sections;
    }

    QXmlStreamReader m_xml;
    qint64 m_total;
    ImportProgress* m_progress;
    qint64 m_ticks = 0;
};

} // namespace

QList<WordSection> KvtmlReader::read(const QString& path, ImportProgress* progress)
{
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        throw WordListError(WordListError::CannotOpen, file.errorString());
    const QByteArray bytes = file.readAll();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        return readDevice(buffer, progress);
    } catch (const WordListError& e) {
        // Files that declare UTF-8 but were saved in a Windows code page
        // (some shipped ones are) are read again in that code page.
        const TextDecoding::Encoding encoding = TextDecoding::detect(bytes);
        if (e.reason() != WordListError::NotAWordList || bytes.contains('\0') ||
            (encoding != TextDecoding::Encoding::Cp1251 &&
             encoding != TextDecoding::Encoding::Cp1252))
            throw;
        return Parser(TextDecoding::decode(bytes), progress).parse();
    }
}

QList<WordSection> KvtmlReader::readDevice(QIODevice& device, ImportProgress* progress) const
{
    return Parser(device, progress).parse();
}
