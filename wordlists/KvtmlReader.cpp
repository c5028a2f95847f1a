#include "wordlists/KvtmlReader.h"

#include "wordlists/TextDecoding.h"
#include "wordlists/WordListLog.h"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Bytes handed to expat at a time: its length argument is an int.
constexpr qsizetype ChunkSize = 1 << 20;
// Where a lesson's name is cut: far beyond the longest vocabulary name it
// can become, so that lessons nested thousands deep cost no more memory or
// time than as many side by side.
constexpr qsizetype MaxLessonName = 4 * 64;

// An entry's id: a number in every file Parley and KWordQuiz write, kept
// as one (no text to allocate); any other id as its text.
struct EntryId
{
    qint64 number = -1;
    QString text;

    static EntryId of(const char* id)
    {
        bool ok = false;
        const qint64 number = QByteArrayView(id).toLongLong(&ok);
        if (ok && number >= 0)
            return {number, QString()};
        return {-1, QString::fromUtf8(id)};
    }
};

struct Lesson
{
    QString name;
    QList<EntryId> entries;
};

// A lesson being read and the name of the one it is nested in.
struct OpenLesson
{
    qsizetype index;
    QString parent;
};

// Where each id's entry stands in the list of entries. Editors number
// entries 0, 1, 2, ...: such numbers index a table; numbers far beyond
// the entries seen so far (which would make the table huge) and ids that
// are no numbers go to hashes.
class EntryIndex
{
public:
    std::optional<qsizetype> find(const EntryId& id) const
    {
        if (id.number >= 0 && id.number < qint64(m_dense.size()) && m_dense[id.number] >= 0)
            return m_dense[id.number];
        if (id.number >= 0) {
            if (const auto found = m_numbers.constFind(id.number); found != m_numbers.cend())
                return *found;
        } else if (const auto found = m_texts.constFind(id.text); found != m_texts.cend()) {
            return *found;
        }
        return std::nullopt;
    }
    // `id` must not be in the index yet.
    void insert(const EntryId& id, qsizetype index)
    {
        if (id.number >= 0 && id.number < 2 * index + 1024) {
            if (id.number >= qint64(m_dense.size()))
                m_dense.resize(id.number + 1, -1);
            m_dense[id.number] = index;
        } else if (id.number >= 0) {
            m_numbers.insert(id.number, index);
        } else {
            m_texts.insert(id.text, index);
        }
    }

private:
    std::vector<qsizetype> m_dense; // -1: no entry
    QHash<qint64, qsizetype> m_numbers;
    QHash<QString, qsizetype> m_texts;
};

// The value of attribute `name` in expat's name/value list, or "".
const char* attribute(const char** attributes, const char* name)
{
    for (; *attributes; attributes += 2) {
        if (std::strcmp(attributes[0], name) == 0)
            return attributes[1];
    }
    return "";
}

bool is(const char* name, const char* expected)
{
    return std::strcmp(name, expected) == 0;
}

// An expat parser that reads nothing outside the document: no handler for
// external entities, no parameter entities, and expat's guard against
// entity expansion bombs active from 64 KiB of expanded text on (its
// default of 8 MiB would let a bomb of a few MiB through).
class ExpatParser
{
public:
    // `encoding` overrides the document's declaration; null honours it.
    explicit ExpatParser(const char* encoding) : m_parser(XML_ParserCreate(encoding))
    {
        if (!m_parser)
            throw std::bad_alloc();
        XML_SetParamEntityParsing(m_parser, XML_PARAM_ENTITY_PARSING_NEVER);
        XML_SetBillionLaughsAttackProtectionActivationThreshold(m_parser, 64 * 1024);
    }
    ~ExpatParser() { XML_ParserFree(m_parser); }
    ExpatParser(const ExpatParser&) = delete;
    ExpatParser& operator=(const ExpatParser&) = delete;

    operator XML_Parser() const { return m_parser; }

private:
    XML_Parser m_parser;
};

// The elements a KVTML file is read by; the kind of each open element
// follows from its parent's kind and its name.
enum class Node : quint8
{
    Skipped,
    Root,
    Entries,
    Entry,
    OriginalSide,    // <translation id="0">
    TranslationSide, // <translation id="1">
    Lessons,
    Lesson,
    Version1Lessons,
    Version1Entry,
    // Elements whose text is kept, and markup inside them.
    OriginalText,
    TranslationText,
    PronounceText,
    LessonName,
    Version1LessonName,
    Version1Original,
    Version1Translation,
    Markup
};

bool keepsText(Node node)
{
    return node >= Node::OriginalText;
}

class Parser
{
public:
    explicit Parser(ImportProgress* progress, const char* encoding = nullptr)
        : m_xml(encoding), m_progress(progress)
    {
        XML_SetUserData(m_xml, this);
        XML_SetElementHandler(
            m_xml,
            [](void* self, const XML_Char* name, const XML_Char** attributes) {
                guarded(self, [&](Parser& p) { p.startElement(name, attributes); });
            },
            [](void* self, const XML_Char*) { guarded(self, [](Parser& p) { p.endElement(); }); });
        XML_SetCharacterDataHandler(m_xml, [](void* self, const XML_Char* text, int length) {
            guarded(self, [&](Parser& p) {
                if (p.m_collecting)
                    p.m_text.append(text, std::size_t(length));
            });
        });
        XML_SetSkippedEntityHandler(m_xml, [](void* self, const XML_Char*, int) {
            auto* parser = static_cast<Parser*>(self);
            if (!std::exchange(parser->m_skippedEntity, true))
                qCInfo(wordListLog) << "KVTML entity references the file does not declare; "
                                       "left out";
        });
        m_text.reserve(256);
    }

    // The device read straight into expat's buffer, a chunk at a time.
    QList<WordSection> parse(QIODevice& device)
    {
        m_total = device.size();
        for (;;) {
            void* buffer = XML_GetBuffer(m_xml, int(ChunkSize));
            if (!buffer)
                throw std::bad_alloc();
            const qint64 length = device.read(static_cast<char*>(buffer), ChunkSize);
            if (length < 0)
                throw WordListError(WordListError::CannotOpen, device.errorString());
            check(XML_ParseBuffer(m_xml, int(length), length == 0));
            if (length == 0)
                return sections();
        }
    }

    // Bytes in memory: a file's text re-read from its code page, as UTF-8.
    QList<WordSection> parse(QByteArrayView utf8)
    {
        m_total = utf8.size();
        for (;;) {
            const QByteArrayView chunk = utf8.first(qMin(ChunkSize, utf8.size()));
            utf8 = utf8.sliced(chunk.size());
            check(XML_Parse(m_xml, chunk.data(), int(chunk.size()), utf8.isEmpty()));
            if (utf8.isEmpty())
                return sections();
        }
    }

private:
    // Exceptions never cross expat's C frames: the first one stops the
    // parser and is thrown again once XML_Parse has returned.
    template <typename Handler> static void guarded(void* self, Handler&& handler)
    {
        auto* parser = static_cast<Parser*>(self);
        if (parser->m_failure)
            return;
        try {
            handler(*parser);
        } catch (...) {
            parser->m_failure = std::current_exception();
            XML_StopParser(parser->m_xml, XML_FALSE);
        }
    }

    void check(XML_Status status)
    {
        if (status == XML_STATUS_OK)
            return;
        if (m_failure)
            std::rethrow_exception(m_failure);
        fail(QString::fromLatin1(XML_ErrorString(XML_GetErrorCode(m_xml))));
    }

    [[noreturn]] void fail(const QString& why) const
    {
        throw WordListError(
            WordListError::NotAWordList,
            QStringLiteral("line %1: %2").arg(XML_GetCurrentLineNumber(m_xml)).arg(why));
    }

    void tick()
    {
        if (!m_progress || ++m_ticks % 512 != 0)
            return;
        if (!m_progress->advance(ImportProgress::Phase::Reading,
                                 qMin<qint64>(XML_GetCurrentByteIndex(m_xml), m_total), m_total))
            throw WordListError(WordListError::Cancelled, QString());
    }

    void startElement(const char* name, const char** attributes)
    {
        const Node node =
            m_open.empty() ? root(name, attributes) : childOf(m_open.back(), name, attributes);
        if (keepsText(node) && !m_collecting) {
            m_text.clear();
            m_collecting = true;
        }
        m_open.push_back(node);
    }

    Node root(const char* name, const char** attributes)
    {
        if (!is(name, "kvtml"))
            fail(QStringLiteral("no <kvtml> root element"));
        m_version2 = attribute(attributes, "version")[0] == '2';
        return Node::Root;
    }

    Node childOf(Node parent, const char* name, const char** attributes)
    {
        switch (parent) {
        case Node::Root:
            if (m_version2 && is(name, "entries"))
                return Node::Entries;
            if (m_version2 && is(name, "lessons"))
                return Node::Lessons;
            if (!m_version2 && is(name, "lesson"))
                return Node::Version1Lessons;
            if (!m_version2 && is(name, "e")) {
                m_word = ListedWord();
                m_word.place = ++m_place;
                m_version1Lesson = QByteArrayView(attribute(attributes, "m")).toInt();
                m_translated = false;
                return Node::Version1Entry;
            }
            break;
        case Node::Entries:
            if (is(name, "entry")) {
                m_entryId = EntryId::of(attribute(attributes, "id"));
                m_word = ListedWord();
                return Node::Entry;
            }
            break;
        case Node::Entry:
            if (is(name, "translation")) {
                const char* side = attribute(attributes, "id");
                if (is(side, "0"))
                    return Node::OriginalSide;
                if (is(side, "1"))
                    return Node::TranslationSide;
            }
            break;
        case Node::OriginalSide:
            if (is(name, "text"))
                return Node::OriginalText;
            if (is(name, "pronunciation"))
                return Node::PronounceText;
            break;
        case Node::TranslationSide:
            if (is(name, "text"))
                return Node::TranslationText;
            break;
        case Node::Lessons:
            if (is(name, "container")) {
                openLesson(QString());
                return Node::Lesson;
            }
            break;
        case Node::Lesson:
            if (is(name, "name"))
                return Node::LessonName;
            if (is(name, "entry")) {
                m_lessons[m_openLessons.back().index].entries.append(
                    EntryId::of(attribute(attributes, "id")));
            } else if (is(name, "container")) {
                openLesson(m_lessons[m_openLessons.back().index].name);
                return Node::Lesson;
            }
            break;
        case Node::Version1Lessons:
            if (is(name, "desc")) {
                m_version1LessonNo = QByteArrayView(attribute(attributes, "no")).toInt();
                return Node::Version1LessonName;
            }
            break;
        case Node::Version1Entry:
            if (is(name, "o")) {
                m_word.pronounce = QString::fromUtf8(attribute(attributes, "p"));
                return Node::Version1Original;
            }
            if (is(name, "t") && !std::exchange(m_translated, true))
                return Node::Version1Translation;
            break;
        case Node::Skipped:
            break;
        default: // inside a kept text
            return Node::Markup;
        }
        return Node::Skipped;
    }

    // A nested lesson is named "Parent - Child"; until its <name> comes, or
    // without one, it carries its parent's name.
    void openLesson(const QString& parent)
    {
        m_openLessons.push_back({m_lessons.size(), parent});
        m_lessons.append(Lesson{parent, {}});
        tick();
    }

    void endElement()
    {
        const Node node = m_open.back();
        m_open.pop_back();
        if (keepsText(node) && node != Node::Markup)
            m_collecting = false;
        switch (node) {
        case Node::Entry:
            addEntry();
            break;
        case Node::OriginalText:
            m_word.original = takeText();
            break;
        case Node::TranslationText:
            m_word.translation = takeText();
            break;
        case Node::PronounceText:
            m_word.pronounce = takeText();
            break;
        case Node::LessonName: {
            const QString name = takeText().simplified().left(MaxLessonName);
            const OpenLesson& lesson = m_openLessons.back();
            m_lessons[lesson.index].name =
                lesson.parent.isEmpty()
                    ? name
                    : QString(lesson.parent + QStringLiteral(" - ") + name).left(MaxLessonName);
            break;
        }
        case Node::Lesson:
            m_openLessons.pop_back();
            break;
        case Node::Version1LessonName:
            m_version1LessonNames.insert(m_version1LessonNo, takeText().simplified());
            break;
        case Node::Version1Original:
            m_word.original = takeText();
            break;
        case Node::Version1Translation:
            m_word.translation = takeText();
            break;
        case Node::Version1Entry:
            m_version1Sections[m_version1Lesson].words.append(std::move(m_word));
            tick();
            break;
        default:
            break;
        }
    }

    // The kept text with its markup's; one allocation per word. A leading
    // U+FEFF is text here, which fromUtf8 would drop as a byte-order mark.
    QString takeText() const
    {
        QString text = QString::fromUtf8(m_text.data(), qsizetype(m_text.size()));
        if (m_text.starts_with("\xEF\xBB\xBF"))
            text.prepend(QChar(0xFEFF));
        return text;
    }

    void addEntry()
    {
        m_word.place = m_words.size() + 1;
        // A repeated id names the later entry, as a lesson sees it.
        if (const auto found = m_indexOf.find(m_entryId)) {
            m_words[*found] = std::move(m_word);
        } else {
            m_indexOf.insert(m_entryId, m_words.size());
            m_words.append(std::move(m_word));
        }
        tick();
    }

    QList<WordSection> sections() { return m_version2 ? version2Sections() : version1Sections(); }

    // Runs once, after the whole file: words in no lesson move out.
    QList<WordSection> version2Sections()
    {
        // How many lessons name each entry: the last one takes the word,
        // the ones before copy it; words no lesson names form the rest.
        std::vector<int> namings(m_words.size(), 0);
        for (const Lesson& lesson : m_lessons) {
            for (const EntryId& id : lesson.entries) {
                if (const auto found = m_indexOf.find(id))
                    ++namings[*found];
            }
        }
        WordSection rest;
        if (std::all_of(namings.cbegin(), namings.cend(), [](int n) { return n == 0; })) {
            rest.words = std::move(m_words);
        } else {
            for (qsizetype i = 0; i < m_words.size(); ++i) {
                if (namings[i] == 0)
                    rest.words.append(std::move(m_words[i]));
            }
        }
        QList<WordSection> sections;
        if (!rest.words.isEmpty() || m_lessons.isEmpty())
            sections.append(std::move(rest));
        for (const Lesson& lesson : m_lessons) {
            WordSection section{lesson.name.isEmpty() ? QStringLiteral("Lesson") : lesson.name, {}};
            section.words.reserve(lesson.entries.size());
            qint64 unknown = 0;
            for (const EntryId& id : lesson.entries) {
                if (const auto found = m_indexOf.find(id)) {
                    if (--namings[*found] == 0)
                        section.words.append(std::move(m_words[*found]));
                    else
                        section.words.append(m_words[*found]);
                } else {
                    ++unknown;
                }
            }
            if (unknown)
                qCInfo(wordListLog) << "lesson" << lesson.name << "names" << unknown
                                    << "entries the file lacks; left out";
            sections.append(std::move(section));
        }
        return sections;
    }

    QList<WordSection> version1Sections() const
    {
        QList<WordSection> sections;
        for (auto it = m_version1Sections.begin(); it != m_version1Sections.end(); ++it) {
            sections.append(*it);
            sections.back().name = it.key() > 0 ? m_version1LessonNames.value(it.key()) : QString();
        }
        if (sections.isEmpty())
            sections.append(WordSection());
        return sections;
    }

    ExpatParser m_xml;
    ImportProgress* m_progress;
    qint64 m_total = 0;
    qint64 m_ticks = 0;
    std::exception_ptr m_failure;
    bool m_skippedEntity = false;

    std::vector<Node> m_open;
    bool m_version2 = false;
    // The text of the element being read, in UTF-8 as expat gives it; its
    // capacity stays for the next one.
    std::string m_text;
    bool m_collecting = false;
    ListedWord m_word;

    // Version 2: entries in file order; lessons name them by id.
    EntryId m_entryId;
    QList<ListedWord> m_words;
    EntryIndex m_indexOf;
    QList<Lesson> m_lessons;
    std::vector<OpenLesson> m_openLessons;

    // Version 1: sections by the lesson numbers of "m".
    qint64 m_place = 0;
    int m_version1Lesson = 0;
    bool m_translated = false;
    int m_version1LessonNo = 0;
    QMap<int, QString> m_version1LessonNames;
    QMap<int, WordSection> m_version1Sections;
};

} // namespace

QList<WordSection> KvtmlReader::read(const QString& path, ImportProgress* progress)
{
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        throw WordListError(WordListError::CannotOpen, file.errorString());
    try {
        return Parser(progress).parse(file);
    } catch (const WordListError& e) {
        if (e.reason() != WordListError::NotAWordList || !file.seek(0))
            throw;
        // Files that declare UTF-8 but were saved in a Windows code page
        // (some shipped ones are) are read again in that code page.
        const QByteArray bytes = file.readAll();
        const TextDecoding::Encoding encoding = TextDecoding::detect(bytes);
        if (bytes.contains('\0') || (encoding != TextDecoding::Encoding::Cp1251 &&
                                     encoding != TextDecoding::Encoding::Cp1252))
            throw;
        return Parser(progress, "UTF-8").parse(TextDecoding::decode(bytes).toUtf8());
    }
}

QList<WordSection> KvtmlReader::readDevice(QIODevice& device, ImportProgress* progress) const
{
    return Parser(progress).parse(device);
}
