#include "wordlists/AccessReader.h"

#include "wordlists/WordListLog.h"

#include <QFile>
#include <QFileInfo>

#include <mdbtools.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

struct MdbClose
{
    void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
struct TableFree
{
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};

bool isText(const MdbColumn* column)
{
    return column->col_type == MDB_TEXT || column->col_type == MDB_MEMO;
}

// The columns of a word, as 1-based column numbers; 0 for none.
struct Columns
{
    int original = 0;
    int translation = 0;
    int pronounce = 0;
    int test = 0;
};

Columns chooseColumns(MdbTableDef* table)
{
    Columns named;
    std::vector<int> texts;
    for (unsigned int i = 0; i < table->num_cols; ++i) {
        const auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        const QString name = QString::fromUtf8(column->name);
        const int number = int(i) + 1;
        if (isText(column)) {
            texts.push_back(number);
            if (name.compare(QLatin1String("original"), Qt::CaseInsensitive) == 0)
                named.original = number;
            else if (name.compare(QLatin1String("translation"), Qt::CaseInsensitive) == 0)
                named.translation = number;
            else if (name.compare(QLatin1String("pronounce"), Qt::CaseInsensitive) == 0)
                named.pronounce = number;
        } else if (column->col_type == MDB_BOOL &&
                   name.compare(QLatin1String("test"), Qt::CaseInsensitive) == 0) {
            named.test = number;
        }
    }
    if (named.original && named.translation)
        return named;
    Columns first;
    first.test = named.test;
    first.original = texts.size() > 0 ? texts[0] : 0;
    first.translation = texts.size() > 1 ? texts[1] : 0;
    first.pronounce = texts.size() > 2 ? texts[2] : 0;
    return first;
}

// The user tables of the file, read from its system table MSysObjects (the
// table definition on page 2) the way libmdb's catalog does, but without
// the objects' property blobs: libmdb can loop over a damaged one without
// end, and no word needs them.
std::vector<MdbCatalogEntry> userTables(MdbHandle* mdb, const QString& path)
{
    MdbCatalogEntry objects{};
    objects.mdb = mdb;
    objects.object_type = MDB_TABLE;
    objects.table_pg = 2;
    std::snprintf(objects.object_name, sizeof objects.object_name, "MSysObjects");
    std::unique_ptr<MdbTableDef, TableFree> table(mdb_read_table(&objects));
    if (!table || !mdb_read_columns(table.get()))
        throw WordListError(WordListError::NotAWordList,
                            QStringLiteral("%1: the table list cannot be read").arg(path));
    const char* const names[] = {"Id", "Name", "Type", "Flags"};
    const size_t size = mdb->bind_size;
    std::vector<std::vector<char>> buffers(4, std::vector<char>(size + 1, '\0'));
    int lengths[4] = {0, 0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        int number = 0;
        for (unsigned int i = 0; i < table->num_cols; ++i) {
            const auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
            if (qstrcmp(column->name, names[k]) == 0)
                number = int(i) + 1;
        }
        if (!number)
            throw WordListError(WordListError::NotAWordList,
                                QStringLiteral("%1: the table list has no %2").arg(path, names[k]));
        mdb_bind_column(table.get(), number, buffers[k].data(), &lengths[k]);
    }
    const auto value = [&](int k) {
        return QByteArray(buffers[k].data(), qBound(0, lengths[k], int(size)));
    };
    std::vector<MdbCatalogEntry> tables;
    mdb_rewind_table(table.get());
    const qint64 limit = 2 * qint64(table->num_rows) + 1000;
    qint64 rows = 0;
    while (mdb_fetch_row(table.get())) {
        if (++rows > limit)
            throw WordListError(WordListError::NotAWordList,
                                QStringLiteral("%1: the table list has no end").arg(path));
        MdbCatalogEntry entry{};
        entry.mdb = mdb;
        entry.object_type = value(2).toInt() & 0x7F;
        entry.table_pg = value(0).toLongLong() & 0x00FFFFFF;
        entry.flags = int(value(3).toLongLong());
        const QByteArray name = value(1);
        std::snprintf(entry.object_name, sizeof entry.object_name, "%s", name.constData());
        if (mdb_is_user_table(&entry))
            tables.push_back(entry);
        for (int k = 0; k < 4; ++k)
            lengths[k] = 0;
    }
    return tables;
}

using MdbPointer = std::unique_ptr<MdbHandle, MdbClose>;

MdbPointer openDatabase(const QString& path)
{
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        throw WordListError(WordListError::CannotOpen, file.errorString());
    file.close();
    const QByteArray name = QFile::encodeName(path);
    MdbPointer mdb(mdb_open(name.constData(), MDB_NOFLAGS));
    if (!mdb)
        throw WordListError(WordListError::NotAWordList,
                            QStringLiteral("%1 is no Access database").arg(path));
    // libmdb reads Jet 3 text in code page 1252 unless told another; the
    // file's header names the one it was written in (1251 for Russian).
    const int codePage = mdb->f->code_page;
    const bool windowsCodePage = (codePage >= 1250 && codePage <= 1258) || codePage == 874 ||
                                 codePage == 932 || codePage == 936 || codePage == 949 ||
                                 codePage == 950;
    if (mdb->f->jet_version == MDB_VER_JET3 && codePage != 1252 && windowsCodePage &&
        qEnvironmentVariableIsEmpty("MDB_JET3_CHARSET")) {
        mdb.reset();
        qputenv("MDB_JET3_CHARSET", "CP" + QByteArray::number(codePage));
        mdb.reset(mdb_open(name.constData(), MDB_NOFLAGS));
        qunsetenv("MDB_JET3_CHARSET");
        if (!mdb)
            throw WordListError(WordListError::NotAWordList,
                                QStringLiteral("%1 is no Access database").arg(path));
    }
    return mdb;
}

// The words of one user table; none when it cannot be read or has no text
// column (logged, the table left out).
std::optional<WordSection> readTable(MdbHandle* mdb, MdbCatalogEntry* entry, const QString& path,
                                     ImportProgress* progress)
{
    std::unique_ptr<MdbTableDef, TableFree> table(mdb_read_table(entry));
    if (!table || !mdb_read_columns(table.get())) {
        qCInfo(wordListLog) << "table" << entry->object_name << "of" << path
                            << "cannot be read; left out";
        return std::nullopt;
    }
    const Columns columns = chooseColumns(table.get());
    if (!columns.original) {
        qCInfo(wordListLog) << "table" << entry->object_name << "of" << path
                            << "has no text column; left out";
        return std::nullopt;
    }
    const size_t size = mdb->bind_size;
    std::vector<std::vector<char>> buffers(4, std::vector<char>(size + 1, '\0'));
    int lengths[4] = {0, 0, 0, 0};
    const int numbers[4] = {columns.original, columns.translation, columns.pronounce, columns.test};
    for (int k = 0; k < 4; ++k) {
        if (numbers[k])
            mdb_bind_column(table.get(), numbers[k], buffers[k].data(), &lengths[k]);
    }
    const auto value = [&](int k) {
        if (!numbers[k])
            return QString();
        const int length = qBound(0, lengths[k], int(size));
        return QString::fromUtf8(buffers[k].data(), length);
    };
    mdb_rewind_table(table.get());
    WordSection section{QString::fromUtf8(entry->object_name), {}};
    qint64 row = 0;
    // A damaged page chain can hand out rows without end: far more rows
    // than the table declares means the file is broken.
    const qint64 limit = 2 * qint64(table->num_rows) + 1000;
    while (mdb_fetch_row(table.get())) {
        if (row >= limit)
            throw WordListError(WordListError::NotAWordList,
                                QStringLiteral("%1: table %2 gives more rows than it holds")
                                    .arg(path, section.name));
        ListedWord word;
        word.original = value(0);
        word.translation = value(1);
        word.pronounce = value(2);
        const QString test = value(3).trimmed();
        word.marked = !test.isEmpty() && test != QLatin1String("0") &&
                      test.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
        word.place = ++row;
        section.words.append(word);
        for (int k = 0; k < 4; ++k)
            lengths[k] = 0;
        if (progress && row % 1024 == 0 &&
            !progress->advance(ImportProgress::Phase::Reading, row,
                               qMax<qint64>(row, table->num_rows)))
            throw WordListError(WordListError::Cancelled, QString());
    }
    return section;
}

} // namespace

QList<WordSection> AccessReader::read(const QString& path, ImportProgress* progress)
{
    const MdbPointer mdb = openDatabase(path);
    std::vector<MdbCatalogEntry> tables = userTables(mdb.get(), path);
    QList<WordSection> sections;
    for (MdbCatalogEntry& entry : tables) {
        if (std::optional<WordSection> section = readTable(mdb.get(), &entry, path, progress))
            sections.append(std::move(*section));
    }
    if (sections.isEmpty())
        throw WordListError(WordListError::NotAWordList,
                            QStringLiteral("%1 holds no table with text").arg(path));
    return sections;
}
