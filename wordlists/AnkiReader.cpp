/*
 * Turns a zipped deck package into word sections, one per deck name, with each note becoming a
 * word. A Package opens the zip, and collectionEntry picks the newest collection entry, using the
 * meta entry's version where there is one. unpackCollection then writes that entry, zstd-decoded
 * where needed, to a temporary file that Collection opens read-only as SQLite. readSchema takes
 * deck names and field layouts either from the decks and fields tables or from the col table's
 * JSON, and read walks the notes in id order. Each sound keeps a shared pointer to the Package, so
 * media entries are unpacked only when read, after read() has returned. Progress gives the first
 * half to unpacking and the second half to the notes.
 */
#include "wordlists/AnkiReader.h"

#include "wordlists/AnkiText.h"
#include "wordlists/WordListLog.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>

#include <sqlite3.h>
#include <zip.h>
#include <zstd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// What one deck may unpack to. The collection of a large shared deck is a
// few hundred megabytes; a word's sound a few hundred kilobytes.
constexpr qint64 MaxCollectionBytes = qint64(1) << 30;
// Limit for the media map entry after decompression: 64 MiB.
constexpr qint64 MaxMediaMapBytes = qint64(64) << 20;
// Each sound's read() stops with TooLarge past 32 MiB.
constexpr qint64 MaxMediaFileBytes = qint64(32) << 20;
// The meta entry holds only a small protobuf message, so 1 MiB is its limit.
constexpr qint64 MaxMetaBytes = qint64(1) << 20;
// Checked once, when the zip is opened; an archive with more entries is refused as TooLarge before
// anything is unpacked.
constexpr zip_int64_t MaxEntries = 2'000'000;
// A note's fields are read up to this many characters: every field the
// dictionary can hold fits; a note cut inside the fields a word takes is
// reported as too long.
constexpr int NotePrefixChars = 64 * 1024;

// The unit separator (U+001F), which lies between a note's fields and, in the newer schema,
// between the parts of a nested deck name.
const QString FieldSeparator = QStringLiteral("\x1f");

// Reports a file as not a word list, naming only its file name, and never returns. Every
// structural fault in the package goes through here.
[[noreturn]] void damaged(const QString& path, const QString& what)
{
    throw WordListError(WordListError::NotAWordList,
                        QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), what));
}

// Deleters for std::unique_ptr, so that every zip, zstd and SQLite handle is released on every
// exit, including the exceptions thrown in the middle of a read.
struct ZipClose
{
    void operator()(zip_t* archive) const { zip_close(archive); }
};
struct ZipFileClose
{
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
struct ZstdFree
{
    void operator()(ZSTD_DStream* stream) const { ZSTD_freeDStream(stream); }
};
struct SqliteClose
{
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalize
{
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

// The opened package. Shared by the sounds of the words, which read their
// media entries only when an import takes them.
class Package
{
public:
    // zip_open fills `error` on failure. Missing files and open or read errors become CannotOpen
    // with the full path; any other code means the file is there but is not a zip, and is reported
    // through damaged().
    explicit Package(const QString& path) : m_path(path)
    {
        int error = 0;
        m_zip.reset(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error));
        if (!m_zip) {
            zip_error_t e;
            zip_error_init_with_code(&e, error);
            const QString why = QString::fromUtf8(zip_error_strerror(&e));
            zip_error_fini(&e);
            if (error == ZIP_ER_OPEN || error == ZIP_ER_READ || error == ZIP_ER_NOENT)
                throw WordListError(WordListError::CannotOpen,
                                    QStringLiteral("%1: %2").arg(path, why));
            damaged(path, QStringLiteral("not a zip archive (%1)").arg(why));
        }
        if (zip_get_num_entries(m_zip.get(), 0) > MaxEntries)
            throw WordListError(WordListError::TooLarge, QStringLiteral("%1: more than %2 entries")
                                                             .arg(QFileInfo(path).fileName())
                                                             .arg(MaxEntries));
    }

    const QString& path() const { return m_path; }

    // The index of an entry, or -1.
    zip_int64_t find(const char* name) const { return zip_name_locate(m_zip.get(), name, 0); }

    // Unpacks an entry (and its zstd frame, when `zstd`) into `out`, no more
    // than `limit` bytes. `read` is told the packed bytes consumed.
    void unpack(zip_int64_t index, bool zstd, qint64 limit, QIODevice& out,
                const std::function<void(qint64)>& read = {}) const
    {
        // The entry's name is kept only for error messages.
        const QString entry = QString::fromUtf8(zip_get_name(m_zip.get(), index, 0));
        std::unique_ptr<zip_file_t, ZipFileClose> file(zip_fopen_index(m_zip.get(), index, 0));
        if (!file)
            damaged(m_path, QStringLiteral("%1 cannot be read (%2)")
                                .arg(entry, QString::fromUtf8(zip_strerror(m_zip.get()))));
        // A decompression stream exists only for zstd entries; plain entries pass their bytes
        // straight to `out`.
        std::unique_ptr<ZSTD_DStream, ZstdFree> stream;
        if (zstd) {
            stream.reset(ZSTD_createDStream());
            ZSTD_initDStream(stream.get());
        }
        std::vector<char> in(64 * 1024);
        // The zstd output buffer has the library's recommended size, so one input chunk may need
        // several decompress calls (the inner loop) before all of it is consumed.
        std::vector<char> unpacked(zstd ? ZSTD_DStreamOutSize() : 0);
        qint64 written = 0;
        qint64 consumed = 0;
        // Starts non-zero so that a zstd entry with no bytes at all still counts as ending inside
        // its frame at the final check. ZSTD_decompressStream returns 0 once a frame is complete.
        size_t frameLeft = 1;
        // The running total is checked before each write, so output may reach exactly `limit` but
        // never pass it. For example, with the 32 MiB sound limit, a chunk that brings the total
        // to 32 MiB plus one byte throws TooLarge, and that chunk is not written.
        const auto put = [&](const char* data, qint64 size) {
            written += size;
            if (written > limit)
                throw WordListError(WordListError::TooLarge,
                                    QStringLiteral("%1: %2 unpacks to more than %3 MiB")
                                        .arg(QFileInfo(m_path).fileName(), entry)
                                        .arg(limit >> 20));
            if (out.write(data, size) != size)
                throw WordListError(WordListError::CannotOpen,
                                    QStringLiteral("%1: cannot write the unpacked %2 (%3)")
                                        .arg(m_path, entry, out.errorString()));
        };
        for (;;) {
            const zip_int64_t n = zip_fread(file.get(), in.data(), in.size());
            if (n < 0)
                damaged(m_path, QStringLiteral("%1 is damaged (%2)")
                                    .arg(entry, QString::fromUtf8(zip_file_strerror(file.get()))));
            if (n == 0)
                break;
            // `consumed` is cumulative and counts packed bytes, so the callback can measure
            // progress against the package's size on disk.
            consumed += n;
            if (read)
                read(consumed);
            if (!zstd) {
                put(in.data(), n);
                continue;
            }
            ZSTD_inBuffer input{in.data(), size_t(n), 0};
            while (input.pos < input.size) {
                ZSTD_outBuffer output{unpacked.data(), unpacked.size(), 0};
                frameLeft = ZSTD_decompressStream(stream.get(), &output, &input);
                if (ZSTD_isError(frameLeft))
                    damaged(m_path,
                            QStringLiteral("%1 is not zstd data (%2)")
                                .arg(entry, QString::fromUtf8(ZSTD_getErrorName(frameLeft))));
                put(unpacked.data(), qint64(output.pos));
            }
        }
        // A stream that ran out while the decoder still expected bytes was cut short.
        if (zstd && frameLeft != 0)
            damaged(m_path, QStringLiteral("%1 ends inside its zstd frame").arg(entry));
    }

    // Unpacks into memory. Used for the meta entry, the media map and each sound.
    QByteArray unpack(zip_int64_t index, bool zstd, qint64 limit) const
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        unpack(index, zstd, limit, buffer);
        return bytes;
    }

private:
    QString m_path;
    std::unique_ptr<zip_t, ZipClose> m_zip;
};

// Unpacks its entry again on every read(), with the same zstd flag the collection entry chose. The
// shared Package keeps the zip open for as long as any sound lives.
class PackageSound : public ListedSound
{
public:
    PackageSound(std::shared_ptr<const Package> package, zip_int64_t index, bool zstd, QString name)
        : m_package(std::move(package)), m_index(index), m_zstd(zstd), m_name(std::move(name))
    {
    }
    QString name() const override { return m_name; }
    QByteArray read() const override
    {
        return m_package->unpack(m_index, m_zstd, MaxMediaFileBytes);
    }

private:
    std::shared_ptr<const Package> m_package;
    zip_int64_t m_index;
    bool m_zstd;
    QString m_name;
};

// A sound a note names that the deck does not hold: reported when the
// import comes to it, like a sound that cannot be read.
class MissingSound : public ListedSound
{
public:
    explicit MissingSound(QString name) : m_name(std::move(name)) {}
    QString name() const override { return m_name; }
    QByteArray read() const override
    {
        // The failure is deferred to read(), so one missing sound does not stop the rest of the
        // deck from being listed.
        throw WordListError(WordListError::NotAWordList,
                            QStringLiteral("the deck does not hold %1").arg(m_name));
    }

private:
    QString m_name;
};

// The few protobuf messages of the newer layout, read by hand: a varint,
// or a length-delimited field, per key.
class ProtoReader
{
public:
    // Holds a reference to `bytes`, which must outlive the reader; every caller keeps the message
    // in a local. Errors are std::runtime_error, which callers turn into damaged() reports.
    explicit ProtoReader(const QByteArray& bytes) : m_bytes(bytes) {}
    bool atEnd() const { return m_pos >= m_bytes.size(); }

    // Little-endian base 128: seven bits per byte, low group first, ending at the first byte whose
    // high bit is clear. Bytes 0x96 0x01 give 0x16 | 1 << 7 = 150. A run of more than ten bytes
    // throws.
    quint64 varint()
    {
        quint64 value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (atEnd())
                throw std::runtime_error("truncated varint");
            const auto byte = quint8(m_bytes[m_pos++]);
            value |= quint64(byte & 0x7f) << shift;
            if (!(byte & 0x80))
                return value;
        }
        throw std::runtime_error("overlong varint");
    }
    QByteArray bytes()
    {
        // The length is compared as unsigned against what remains, so a huge or truncated length
        // throws instead of reading past the message.
        const quint64 size = varint();
        if (size > quint64(m_bytes.size() - m_pos))
            throw std::runtime_error("field beyond the message");
        const QByteArray out = m_bytes.mid(m_pos, qsizetype(size));
        m_pos += qsizetype(size);
        return out;
    }
    // Wire types 0 (varint), 1 (8 bytes), 2 (length-delimited) and 5 (4 bytes) can be skipped;
    // groups (3 and 4) and anything else throw.
    void skip(int wireType)
    {
        switch (wireType) {
        case 0:
            varint();
            return;
        case 1:
            advance(8);
            return;
        case 2:
            bytes();
            return;
        case 5:
            advance(4);
            return;
        default:
            throw std::runtime_error("unknown wire type");
        }
    }

private:
    void advance(qsizetype n)
    {
        if (n > m_bytes.size() - m_pos)
            throw std::runtime_error("field beyond the message");
        m_pos += n;
    }
    const QByteArray& m_bytes;
    qsizetype m_pos = 0;
};

// PackageMetadata { Version version = 1; }, 3 being the newer layout.
int packageVersion(const QByteArray& meta)
{
    // Key 8 is field 1 with wire type 0. If the field appears more than once the last value wins;
    // without it the version is 0, which collectionEntry treats as the older layout. Bytes 08 03
    // give 3.
    ProtoReader r(meta);
    int version = 0;
    while (!r.atEnd()) {
        const quint64 key = r.varint();
        if (key == (1 << 3 | 0))
            version = int(r.varint());
        else
            r.skip(int(key & 7));
    }
    return version;
}

// The media map: the name a note uses for each numbered zip entry.
// MediaEntries { repeated MediaEntry entries = 1; } with MediaEntry
// { string name = 1; uint32 size = 2; bytes sha1 = 3;
//   optional uint32 legacy_zip_filename = 255; }.
QHash<QString, QString> mediaEntries(const QByteArray& map)
{
    // Only key 10 (field 1, length-delimited) holds entries. An entry's zip name is its position
    // among the entries unless field 255 (key 2040) names it, so the third entry without that
    // field maps to "2". An entry without a name gets an empty key, which refuseUnsafeNames
    // rejects. A name given twice keeps its later entry.
    QHash<QString, QString> names;
    ProtoReader entries(map);
    int position = 0;
    while (!entries.atEnd()) {
        const quint64 key = entries.varint();
        if (key != (1 << 3 | 2)) {
            entries.skip(int(key & 7));
            continue;
        }
        const QByteArray entry = entries.bytes();
        ProtoReader r(entry);
        QString name;
        int zipName = position;
        while (!r.atEnd()) {
            const quint64 field = r.varint();
            if (field == (1 << 3 | 2))
                name = QString::fromUtf8(r.bytes());
            else if (field == (255 << 3 | 0))
                zipName = int(r.varint());
            else
                r.skip(int(field & 7));
        }
        names.insert(name, QString::number(zipName));
        ++position;
    }
    return names;
}

// The older map is a JSON object from zip entry name to the name notes use, and it is inverted
// here. A non-string value becomes an empty name, which is refused later; with duplicate names,
// the key iterated last wins.
QHash<QString, QString> jsonMedia(const QByteArray& map, const QString& path)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(map, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        damaged(path, QStringLiteral("the media map is not JSON (%1)").arg(error.errorString()));
    QHash<QString, QString> names;
    const QJsonObject object = doc.object();
    for (auto i = object.begin(); i != object.end(); ++i)
        names.insert(i.value().toString(), i.key());
    return names;
}

// Checks the note-side names, the keys of the map, which become the names of sounds. The first
// offending name throws UnsafeName. Because hash order is arbitrary, which name the message shows
// can vary, and ".." is refused anywhere in a name, so "a..b.mp3" fails too.
void refuseUnsafeNames(const QHash<QString, QString>& names, const QString& path)
{
    for (auto i = names.begin(); i != names.end(); ++i) {
        const QString& name = i.key();
        if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String("..")) ||
            name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
            name.contains(QChar(0)))
            throw WordListError(WordListError::UnsafeName,
                                QStringLiteral("%1: the media map names \"%2\"")
                                    .arg(QFileInfo(path).fileName(), name));
    }
}

class Collection
{
public:
    // The 16-byte header is checked first, so a file that is not SQLite gets a clear message
    // before SQLite touches it. The handle is stored before rc is checked because sqlite3_open_v2
    // can return a handle even when it fails, and that handle still has to be closed.
    Collection(const QString& file, const QString& packagePath) : m_package(packagePath)
    {
        QFile header(file);
        if (!header.open(QIODevice::ReadOnly) ||
            header.read(16) != QByteArrayLiteral("SQLite format 3\0"))
            damaged(packagePath, QStringLiteral("the collection is not an SQLite database"));
        sqlite3* db = nullptr;
        const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &db,
                                       SQLITE_OPEN_READONLY, nullptr);
        m_db.reset(db);
        if (rc != SQLITE_OK)
            damaged(packagePath, QStringLiteral("the collection cannot be opened (%1)")
                                     .arg(QString::fromUtf8(sqlite3_errstr(rc))));
        // Nothing the file defines runs while it is read.
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        // Both tables are required because the note query in read() joins notes to their cards.
        for (const char* table : {"notes", "cards"}) {
            if (!isTable(QString::fromLatin1(table)))
                damaged(packagePath,
                        QStringLiteral("the collection has no table %1").arg(QLatin1String(table)));
        }
    }

    bool isTable(const QString& name)
    {
        // The name is bound as a parameter. SQLITE_TRANSIENT makes SQLite copy it, since `utf8`
        // dies when this method returns.
        auto s = prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
        const QByteArray utf8 = name.toUtf8();
        sqlite3_bind_text(s.get(), 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return step(s.get());
    }

    std::unique_ptr<sqlite3_stmt, StatementFinalize> prepare(const char* sql)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db.get(), sql, -1, &statement, nullptr) != SQLITE_OK)
            damaged(m_package, QStringLiteral("the collection cannot be read (%1)")
                                   .arg(QString::fromUtf8(sqlite3_errmsg(m_db.get()))));
        return std::unique_ptr<sqlite3_stmt, StatementFinalize>(statement);
    }

    // True for a row, false at the end.
    bool step(sqlite3_stmt* statement)
    {
        // Any result other than a row or the end, such as a corrupt page or an I/O error, is
        // reported as a damaged collection.
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            damaged(m_package, QStringLiteral("the collection is damaged (%1)")
                                   .arg(QString::fromUtf8(sqlite3_errmsg(m_db.get()))));
        return false;
    }

private:
    QString m_package;
    std::unique_ptr<sqlite3, SqliteClose> m_db;
};

QString columnText(sqlite3_stmt* s, int column)
{
    // A NULL column gives a null QString. The byte count is passed so that text containing NUL is
    // not cut short.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(s, column)) : QString();
}

// Field indexes within a note: the first field is the original, the second the translation, and by
// default there is no reading.
struct NoteType
{
    int original = 0;
    int translation = 1;
    int reading = -1;
};

NoteType noteTypeOf(const QStringList& fieldNames)
{
    NoteType type;
    // The search starts at index 2, so the first two fields are always the original and the
    // translation. The first field that looks like a reading wins: for fields Front, Back, IPA,
    // the reading is 2.
    for (int i = 2; i < fieldNames.size(); ++i) {
        if (AnkiReader::isReadingField(fieldNames[i])) {
            type.reading = i;
            break;
        }
    }
    return type;
}

// Decks by id, with "::" (older) or the unit separator (newer) between the
// names of nested decks turned into " - ", as nested lessons are named.
QString deckName(QString name)
{
    // For example, "Spanish::Verbs" becomes "Spanish - Verbs".
    name.replace(QLatin1String("::"), QLatin1String(" - "));
    name.replace(FieldSeparator, QLatin1String(" - "));
    return name;
}

// The newer schema needs both the decks and fields tables. Field names are collected per note type
// in ord order. Otherwise the col row's JSON is used; if that JSON does not parse it yields empty
// objects, so every note falls back to the default NoteType and to the "Default" deck name.
void readSchema(Collection& c, const QString& path, QHash<qint64, QString>& decks,
                QHash<qint64, NoteType>& types)
{
    if (c.isTable(QStringLiteral("decks")) && c.isTable(QStringLiteral("fields"))) {
        auto d = c.prepare("SELECT id, name FROM decks");
        while (c.step(d.get()))
            decks.insert(sqlite3_column_int64(d.get(), 0), deckName(columnText(d.get(), 1)));
        auto f = c.prepare("SELECT ntid, name FROM fields ORDER BY ntid, ord");
        QHash<qint64, QStringList> names;
        while (c.step(f.get()))
            names[sqlite3_column_int64(f.get(), 0)].append(columnText(f.get(), 1));
        for (auto i = names.begin(); i != names.end(); ++i)
            types.insert(i.key(), noteTypeOf(i.value()));
        return;
    }
    if (!c.isTable(QStringLiteral("col")))
        damaged(path, QStringLiteral("the collection has neither decks nor a col table"));
    auto col = c.prepare("SELECT decks, models FROM col LIMIT 1");
    if (!c.step(col.get()))
        damaged(path, QStringLiteral("the collection's col table is empty"));
    const QJsonObject deckObjects =
        QJsonDocument::fromJson(columnText(col.get(), 0).toUtf8()).object();
    for (auto i = deckObjects.begin(); i != deckObjects.end(); ++i)
        decks.insert(i.key().toLongLong(), deckName(i.value()[QLatin1String("name")].toString()));
    const QJsonObject models = QJsonDocument::fromJson(columnText(col.get(), 1).toUtf8()).object();
    for (auto i = models.begin(); i != models.end(); ++i) {
        QList<std::pair<int, QString>> fields;
        for (const QJsonValue field : i.value()[QLatin1String("flds")].toArray())
            fields.append(
                {field[QLatin1String("ord")].toInt(), field[QLatin1String("name")].toString()});
        // The fields are sorted by ord, and by name where two share an ord, so their indexes match
        // the order of the note's fields.
        std::sort(fields.begin(), fields.end());
        QStringList names;
        for (const auto& field : fields)
            names.append(field.second);
        types.insert(i.key().toLongLong(), noteTypeOf(names));
    }
}

// Only the first [sound:...] tag counts, searched field by field. "[sound: cat.mp3 ]" gives
// "cat.mp3".
QString firstSound(const QStringList& fields)
{
    static const QRegularExpression sound(QStringLiteral("\\[sound:([^\\]]+)\\]"));
    for (const QString& field : fields) {
        const QRegularExpressionMatch m = sound.match(field);
        if (m.hasMatch())
            return m.captured(1).trimmed();
    }
    return QString();
}

// The entry holding the collection: the newest the package has.
struct CollectionEntry
{
    // The zip index of the chosen collection entry, left at -1 until one is found.
    zip_int64_t index = -1;
    bool zstd = false;   // the collection is a zstd frame (collection.anki21b)
    bool latest = false; // the package's own format: zstd media, the media map in protobuf
};

// The zstd entry is taken when meta says version 3 or more, or whenever it exists. Failing that,
// the plain entries are tried, newer name first. If meta says the newer layout but the zstd entry
// is missing, the plain entry is used while `latest` stays true, so the media are still read as
// zstd and protobuf. A meta entry that does not parse is reported as damaged.
CollectionEntry collectionEntry(const Package& package)
{
    CollectionEntry entry;
    if (const zip_int64_t meta = package.find("meta"); meta >= 0) {
        try {
            entry.latest = packageVersion(package.unpack(meta, false, MaxMetaBytes)) >= 3;
        } catch (const std::runtime_error& e) {
            damaged(
                package.path(),
                QStringLiteral("the meta entry is damaged (%1)").arg(QString::fromUtf8(e.what())));
        }
    }
    if (entry.latest || package.find("collection.anki21b") >= 0) {
        entry.index = package.find("collection.anki21b");
        entry.zstd = true;
    }
    if (entry.index < 0) {
        entry.index = package.find("collection.anki21");
        entry.zstd = false;
    }
    if (entry.index < 0)
        entry.index = package.find("collection.anki2");
    if (entry.index < 0)
        damaged(package.path(), QStringLiteral("no collection inside (not an Anki deck)"));
    return entry;
}

// SQLite reads a file: the collection is unpacked into a temporary one.
// `read` is told the packed bytes consumed.
void unpackCollection(const Package& package, const CollectionEntry& entry,
                      QTemporaryFile& unpacked, const std::function<void(qint64)>& read)
{
    // QTemporaryFile creates a uniquely named file on open and removes it when destroyed, so the
    // unpacked collection lasts only as long as read().
    if (!unpacked.open())
        throw WordListError(WordListError::CannotOpen,
                            QStringLiteral("%1: no temporary file for the collection (%2)")
                                .arg(package.path(), unpacked.errorString()));
    package.unpack(entry.index, entry.zstd, MaxCollectionBytes, unpacked, read);
    // Flushed so that size() and the header read below see every unpacked byte.
    unpacked.flush();
    // A collection saved in WAL mode would need a -wal and -shm file beside
    // it even to be read: marked as a rollback-journal file, it reads alone.
    if (unpacked.size() >= 20 && unpacked.seek(18)) {
        // Bytes 18 and 19 of an SQLite header are the write and read format versions: 2 means WAL
        // and 1 means the rollback journal. They are rewritten only when both are 2.
        const QByteArray versions = unpacked.read(2);
        if (versions == QByteArrayLiteral("\2\2") && unpacked.seek(18))
            unpacked.write("\1\1", 2);
        // Flushed again so that SQLite, which opens the file by name, sees the patched header.
        unpacked.flush();
    }
}

// The package's media map: the names notes use to the entries holding them.
QHash<QString, QString> mediaMap(const Package& package, bool latest)
{
    // Without a media entry the map stays empty, and every sound a note names becomes a
    // MissingSound. In the newer layout the map is zstd-packed protobuf; in the older one it is
    // JSON, and a blank file counts as no media.
    QHash<QString, QString> media;
    const zip_int64_t map = package.find("media");
    if (map < 0)
        return media;
    const QByteArray bytes = package.unpack(map, latest, MaxMediaMapBytes);
    if (latest) {
        try {
            media = mediaEntries(bytes);
        } catch (const std::runtime_error& e) {
            damaged(
                package.path(),
                QStringLiteral("the media map is damaged (%1)").arg(QString::fromUtf8(e.what())));
        }
    } else if (!bytes.trimmed().isEmpty()) {
        media = jsonMedia(bytes, package.path());
    }
    refuseUnsafeNames(media, package.path());
    return media;
}

// The word of one note: the fields of its type, and the first sound it
// names, read from the package when it holds it.
ListedWord wordOfNote(const QStringList& fields, const NoteType& type, bool cut, qint64 place,
                      const std::shared_ptr<Package>& package, bool latest,
                      const QHash<QString, QString>& media)
{
    ListedWord word;
    // QStringList::value gives an empty string for a missing index, so a note with fewer fields
    // than its type expects yields empty text.
    word.original = AnkiText::plainText(fields.value(type.original));
    word.translation = AnkiText::plainText(fields.value(type.translation));
    if (type.reading >= 0)
        word.pronounce = AnkiText::plainText(fields.value(type.reading));
    word.place = place;
    // The cut fell inside a field the word takes.
    const qsizetype cutField = fields.size() - 1;
    word.oversized = cut && (cutField <= type.translation || cutField == type.reading);
    const QString sound = firstSound(fields);
    if (!sound.isEmpty()) {
        // The note's exact name is tried first, then its NFC form, for packages whose map and
        // notes differ in Unicode normalization.
        const QString entry =
            media.value(sound, media.value(sound.normalized(QString::NormalizationForm_C)));
        // Map values are zip entry names. An entry the zip does not hold turns the sound into a
        // MissingSound rather than an error.
        const zip_int64_t index = entry.isEmpty() ? -1 : package->find(entry.toUtf8().constData());
        if (index >= 0)
            word.sound = std::make_shared<PackageSound>(package, index, latest, sound);
        else
            word.sound = std::make_shared<MissingSound>(sound);
    }
    return word;
}

} // namespace

// The name is lowercased and split on runs of anything that is not a letter; it matches when any
// part is exactly one of the words. "Word (IPA)" and "phonetic_spelling" match, while "Readings"
// does not.
bool AnkiReader::isReadingField(const QString& name)
{
    static const QSet<QString> words{
        QStringLiteral("reading"),      QStringLiteral("pronunciation"),
        QStringLiteral("ipa"),          QStringLiteral("transcription"),
        QStringLiteral("phonetic"),     QStringLiteral("phonetics"),
        QStringLiteral("aussprache"),   QStringLiteral("lautschrift"),
        QStringLiteral("транскрипция"), QStringLiteral("произношение")};
    static const QRegularExpression nonLetters(QStringLiteral("[^\\p{L}]+"));
    const QStringList parts = name.toLower().split(nonLetters, Qt::SkipEmptyParts);
    return std::any_of(parts.begin(), parts.end(),
                       [](const QString& part) { return words.contains(part); });
}

QList<WordSection> AnkiReader::read(const QString& path, ImportProgress* progress)
{
    // The package's size on disk is the progress total, and `done` is clamped to it.
    const qint64 fileSize = QFileInfo(path).size();
    const auto cancelled = [&](qint64 done) {
        return progress && !progress->advance(ImportProgress::Phase::Reading,
                                              std::min(done, fileSize), fileSize);
    };
    // Shared, so that the sounds returned in the sections keep the zip open after read returns.
    auto package = std::make_shared<Package>(path);
    const CollectionEntry entry = collectionEntry(*package);
    QTemporaryFile unpacked;
    // Unpacking reports half of the packed bytes consumed, so it fills the first half of the
    // progress range.
    unpackCollection(*package, entry, unpacked, [&](qint64 done) {
        if (cancelled(done / 2))
            throw WordListError(WordListError::Cancelled, QString());
    });
    const QHash<QString, QString> media = mediaMap(*package, entry.latest);

    Collection c(unpacked.fileName(), path);
    QHash<qint64, QString> decks;
    QHash<qint64, NoteType> types;
    readSchema(c, path, decks, types);

    // The count is used only to scale progress; if it yields no row it stays 0, and the division
    // below uses at least 1.
    qint64 notes = 0;
    {
        auto count = c.prepare("SELECT count(*) FROM notes");
        if (c.step(count.get()))
            notes = sqlite3_column_int64(count.get(), 0);
    }
    // A note's deck is that of its first card (the home deck of a card
    // moved into a filtered deck).
    auto rows = c.prepare("SELECT n.mid, substr(n.flds, 1, ?1),"
                          " (SELECT CASE WHEN c.odid != 0 THEN c.odid ELSE c.did END"
                          "  FROM cards c WHERE c.nid = n.id ORDER BY c.ord, c.id LIMIT 1)"
                          ", length(n.flds) > ?1 FROM notes n ORDER BY n.id");
    // ?1 is used twice: substr and length both count characters in text, so a note's fields are
    // read up to 64 Ki characters and the fourth column flags a longer note. A note without cards
    // gets a NULL deck.
    sqlite3_bind_int(rows.get(), 1, NotePrefixChars);
    QMap<QString, WordSection> sections;
    qint64 place = 0;
    while (c.step(rows.get())) {
        ++place;
        // A note whose type is not in the schema gets the default NoteType.
        const NoteType type = types.value(sqlite3_column_int64(rows.get(), 0));
        const QStringList fields = columnText(rows.get(), 1).split(FieldSeparator);
        const qint64 deck = sqlite3_column_type(rows.get(), 2) == SQLITE_NULL
                                ? 1
                                : sqlite3_column_int64(rows.get(), 2);
        QString name = decks.value(deck);
        // A deck id with no name, including the NULL case mapped to 1, falls back to deck 1's
        // name, or to "Default" when deck 1 is unnamed too.
        if (name.isEmpty())
            name = decks.value(1, QStringLiteral("Default"));
        const bool cut = sqlite3_column_int(rows.get(), 3) != 0;
        // Sections are keyed by their converted name, so decks whose names convert alike share a
        // section. `place` numbers the notes from 1 across the whole collection, not within each
        // section.
        WordSection& section = sections[name];
        section.name = name;
        section.words.append(wordOfNote(fields, type, cut, place, package, entry.latest, media));
        // Cancellation is checked every 1024 notes, in the second half of the range. With fileSize
        // 100 and 4096 notes, note 2048 reports 50 + 50 * 2048 / 4096 = 75.
        if (place % 1024 == 0 &&
            cancelled(fileSize / 2 + fileSize / 2 * place / std::max<qint64>(notes, 1)))
            throw WordListError(WordListError::Cancelled, QString());
    }
    if (cancelled(fileSize))
        throw WordListError(WordListError::Cancelled, QString());
    // QMap returns the sections sorted by name; within each section, words keep note id order.
    return sections.values();
}
