#include "store/VocabularyRules.h"

#include "store/Connection.h"
#include "store/DataControl.h"
#include "store/Database.h"
#include "store/EngineError.h"
#include "store/Schema.h"
#include "store/Statements.h"
#include "store/StoreLog.h"
#include "store/TableDef.h"
#include "store/UnicodeNoCase.h"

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

VocabularyChange VocabularyChange::badName(NameProblem problem)
{
    VocabularyChange change(BadName);
    change.m_problem = problem;
    return change;
}

VocabularyChange VocabularyChange::wordsLeft(std::optional<EngineError> error)
{
    VocabularyChange change(WordsLeft);
    change.m_error = std::move(error);
    return change;
}

VocabularyChange VocabularyChange::refused(const EngineError& error)
{
    VocabularyChange change(Refused);
    change.m_error = error;
    return change;
}

std::optional<EngineError> createDictionary(DataControl& data, const QString& path)
{
    try {
        // The engine's object is released at once; the file stays.
        Database::create(path);
        data.setDatabaseName(path);
        data.setRecordSource(QString());
        data.refresh();
        createTable(*data.database(), General);
        createTable(*data.database(), Learned);
        return std::nullopt;
    } catch (const EngineError& e) {
        return e;
    }
}

void createTable(Database& db, const QString& tableName)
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

NameProblem checkName(const QString& name)
{
    if (name.size() > MaxNameLength)
        return NameProblem::TooLong;
    for (QChar c : name) {
        if (c == QLatin1Char('.') || c == QLatin1Char('!') || c == QLatin1Char('[') ||
            c == QLatin1Char(']'))
            return NameProblem::ForbiddenCharacter;
    }
    return NameProblem::None;
}

VocabularyChange createVocabulary(Database& db, const QString& name)
{
    if (const NameProblem problem = checkName(name); problem != NameProblem::None)
        return VocabularyChange::badName(problem);
    try {
        createTable(db, name);
        return VocabularyChange::done();
    } catch (const EngineError& e) {
        return VocabularyChange::refused(e);
    }
}

std::optional<QString> offeredPartner(const QString& name)
{
    if (name.contains(Learned))
        return std::nullopt;
    const QString partner = learnedPartner(name);
    if (checkName(partner) != NameProblem::None)
        return std::nullopt;
    return partner;
}

bool isStandard(const QString& name)
{
    return name == General || name == Learned;
}

QString receivingVocabulary(const QStringList& vocabularies)
{
    return vocabularies.contains(Learned) ? Learned : General;
}

QString keepingVocabulary(const QString& current)
{
    return current == Learned ? General : Learned;
}

VocabularyChange deleteVocabulary(Database& db, const QString& name, const QString& moveTo)
{
    std::optional<EngineError> moveFailure;
    if (!moveTo.isEmpty()) {
        try {
            if (Statements::moveAllAndDelete(db, name, moveTo))
                return VocabularyChange::done();
        } catch (const EngineError& e) {
            // Nothing moved; an empty vocabulary still goes below.
            qCInfo(storeLog) << "moving the words of" << name << "to" << moveTo
                             << "failed:" << e.text();
            moveFailure = e;
        }
        try {
            if (db.tableDef(name).recordCount() != 0)
                return VocabularyChange::wordsLeft(moveFailure);
        } catch (const EngineError& e) {
            return VocabularyChange::refused(e);
        }
    }
    try {
        db.deleteTableDef(name);
        return VocabularyChange::done();
    } catch (const EngineError& e) {
        return VocabularyChange::refused(e);
    }
}

bool isVocabulary(const TableDef& table)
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

QStringList vocabularyNames(const Database& db)
{
    QStringList names;
    for (const TableDef& table : db.tableDefs()) {
        if (isVocabulary(table))
            names.append(table.name());
    }
    return names;
}

void openVocabulary(DataControl& data, const QString& name)
{
    data.setRecordSource(QString());
    data.refresh();
    if (name.isEmpty() || !vocabularyNames(*data.database()).contains(name))
        throw EngineError(EngineError::TableNotFound,
                          QStringLiteral("'%1' is not a vocabulary of the dictionary.").arg(name));
    data.setRecordSource(name);
    data.refresh();
}

QString learnedPartner(const QString& vocabulary)
{
    return vocabulary + QStringLiteral(" ") + Learned;
}

int missingFields(const QList<Field>& fields)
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

namespace {

bool lacksOriginalKey(Database& db, const QString& table)
{
    return !Schema::keyColumns(db.connection(), table).contains(QStringLiteral("original"));
}

// The layout's unique index on the original, with its key column.
void addOriginalKey(Database& db, const QString& table)
{
    Index index = TableDef::createIndex(QStringLiteral("original_idx"));
    index.fields = {QStringLiteral("original")};
    index.unique = true;
    index.primary = true;
    // Beside what the other tool made: its own index of that name stays.
    for (const Index& existing : Schema::readIndexes(db.connection(), table)) {
        if (UnicodeNoCase::equal(existing.name, index.name))
            index.name = QStringLiteral("original_key_idx");
        index.primary = index.primary && !existing.primary;
    }
    Schema::addIndex(db.connection(), table, index);
}

} // namespace

bool needsUpgrade(Database& db, const QString& tableName)
{
    const TableDef table = db.tableDef(tableName);
    return isVocabulary(table) &&
           (missingFields(table.fields()) != 0 || lacksOriginalKey(db, table.name()));
}

int upgradeOlderTable(Database& db, const QString& tableName)
{
    TableDef table = db.tableDef(tableName);
    if (!isVocabulary(table))
        return 0;
    if (lacksOriginalKey(db, table.name()))
        addOriginalKey(db, table.name());
    const int flags = missingFields(table.fields());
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

bool ensurePronounce(Database& db, const QString& tableName)
{
    try {
        TableDef table = db.tableDef(tableName);
        if (missingFields(table.fields()) & MissingPronounce)
            table.appendField(PronounceField());
        return true;
    } catch (const EngineError& e) {
        qCInfo(storeLog) << "no pronounce field for" << tableName << "-" << e.text();
        return false;
    }
}

} // namespace VocabularyRules
