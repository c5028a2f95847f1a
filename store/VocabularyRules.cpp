#include "store/VocabularyRules.h"

#include "gui/dialogs/MessageBoxes.h"
#include "core/TextTable.h"
#include "store/Connection.h"
#include "store/DataControl.h"
#include "store/Database.h"
#include "store/EngineError.h"
#include "store/TableDef.h"

namespace VocabularyRules {

Field IdField()
{
    Field f = TableDef::createField(QStringLiteral("id"), Field::Long);
    f.attributes = Field::AutoIncrement;
    return f;
}

Field OriginalField()
{
    Field f = TableDef::createField(QStringLiteral("original"), Field::Text, 100);
    f.required = true;
    return f;
}

Field TranslationField()
{
    Field f = TableDef::createField(QStringLiteral("translation"), Field::Text, 255);
    f.required = true;
    return f;
}

Field PronounceField()
{
    Field f = TableDef::createField(QStringLiteral("pronounce"), Field::Text, 100);
    f.allowZeroLength = true;
    return f;
}

Field TestField()
{
    return TableDef::createField(QStringLiteral("test"), Field::Boolean);
}

bool CreateDictionary(DataControl& datDataBase, const QString& path, MessageBoxes& boxes)
{
    try {
        // The engine's object is released at once; the file stays.
        Database::create(path, QLatin1String(Database::LangGeneral));
        datDataBase.setDatabaseName(path);
        datDataBase.setRecordSource(QString());
        datDataBase.refresh();
        CreateTable(*datDataBase.database(), General);
        CreateTable(*datDataBase.database(), Learned);
        return true;
    } catch (const EngineError& e) {
        boxes.show(e.text(), MessageBoxes::Icon::Critical, MessageBoxes::Buttons::Ok,
                   QStringLiteral("CreateDictionary"));
        return false;
    }
}

void CreateTable(Database& db, const QString& tableName)
{
    TableDef table = db.createTableDef(tableName);
    table.appendField(IdField());
    table.appendField(OriginalField());
    table.appendField(TranslationField());
    table.appendField(PronounceField());
    table.appendField(TestField());
    Index index = TableDef::createIndex(QStringLiteral("original_idx"));
    index.fields = {QStringLiteral("original")};
    index.unique = true;
    index.primary = true;
    table.appendIndex(index);
    db.append(table);
}

bool CorrectTableName(const QString& tableName, MessageBoxes& boxes, int language)
{
    auto refuse = [&](int text) {
        boxes.show(TextTable::LoadText(language + text), MessageBoxes::Icon::Warning,
                   MessageBoxes::Buttons::Ok, TextTable::LoadText(language + 250));
        return false;
    };
    if (tableName.size() > 64)
        return refuse(252);
    for (QChar c : tableName) {
        if (c == QLatin1Char('.') || c == QLatin1Char('!') || c == QLatin1Char('[') ||
            c == QLatin1Char(']'))
            return refuse(251);
    }
    return true;
}

bool IsVocabulary(const TableDef& table)
{
    if (table.name().startsWith(QLatin1String("MSys")))
        return false;
    bool original = false;
    bool translation = false;
    for (const Field& f : table.fields()) {
        original = original || (f.name == QLatin1String("original") && f.size == 100);
        translation = translation || (f.name == QLatin1String("translation") && f.size == 255);
    }
    return original && translation;
}

QStringList VocabularyNames(const Database& db)
{
    QStringList names;
    for (const TableDef& table : db.tableDefs()) {
        if (IsVocabulary(table))
            names.append(table.name());
    }
    return names;
}

QString LearnedPartner(const QString& vocabulary)
{
    return vocabulary + QStringLiteral(" ") + Learned;
}

int MissingFields(const QList<Field>& fields)
{
    auto has = [&](const char* name, int type) {
        for (const Field& f : fields) {
            if (f.name == QLatin1String(name))
                return f.type == type;
        }
        return false;
    };
    int flags = 0;
    if (!has("id", Field::Long))
        flags |= MissingId;
    if (!has("test", Field::Boolean))
        flags |= MissingTest;
    if (!has("pronounce", Field::Text))
        flags |= MissingPronounce;
    return flags;
}

int UpgradeOlderTable(Database& db, const QString& tableName)
{
    TableDef table = db.tableDef(tableName);
    if (!IsVocabulary(table))
        return 0;
    const int flags = MissingFields(table.fields());
    if (flags == 0)
        return 0;
    auto add = [&](const Field& field) {
        try {
            table.appendField(field);
        } catch (const EngineError& e) {
            // A field of that name with another type stays as it is.
            if (e.number() != EngineError::FieldDefinedTwice)
                throw;
        }
    };
    Transaction transaction(db.connection());
    if (flags & MissingId)
        add(IdField());
    if (flags & MissingTest)
        add(TestField());
    if (flags & MissingPronounce)
        add(PronounceField());
    transaction.commit();
    return flags;
}

bool EnsurePronounce(Database& db, const QString& tableName)
{
    try {
        TableDef table = db.tableDef(tableName);
        if (MissingFields(table.fields()) & MissingPronounce)
            table.appendField(PronounceField());
        return true;
    } catch (const EngineError&) {
        return false;
    }
}

} // namespace VocabularyRules
