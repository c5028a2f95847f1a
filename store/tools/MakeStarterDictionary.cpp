// Builds the starter dictionary at build time from its text source:
//   verbarium-make-dictionary general.tsv Dict.vdb
// The source is UTF-8 with a header line naming the columns original,
// translation and pronounce. "General" receives its rows, "Learned" stays
// empty. Any refused row stops the build with the line and the reason.
#include "store/Database.h"
#include "store/EngineError.h"
#include "store/Recordset.h"
#include "store/VocabularyRules.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {

int fail(const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return fail(QStringLiteral("usage: verbarium-make-dictionary SOURCE.tsv OUTPUT.vdb"));
    const QString source = args[1];
    const QString output = args[2];

    QFile file(source);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(source + QStringLiteral(": cannot be read"));
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    const QStringList header = in.readLine().split(QLatin1Char('\t'));
    const qsizetype original = header.indexOf(QStringLiteral("original"));
    const qsizetype translation = header.indexOf(QStringLiteral("translation"));
    const qsizetype pronounce = header.indexOf(QStringLiteral("pronounce"));
    if (original < 0 || translation < 0)
        return fail(source + QStringLiteral(":1: the header must name original and translation"));

    // Built beside the output and renamed at the end, so a failed build
    // never leaves a half-filled dictionary in place.
    const QString building = output + QStringLiteral(".building");
    QFile::remove(building);
    int line = 1;
    try {
        auto db = Database::create(building);
        VocabularyRules::createTable(*db, VocabularyRules::General);
        VocabularyRules::createTable(*db, VocabularyRules::Learned);
        auto rs =
            db->openRecordset(VocabularyRules::General, Database::Dynaset, Database::AppendOnly);
        db->beginTrans();
        while (!in.atEnd()) {
            ++line;
            const QString text = in.readLine();
            if (text.trimmed().isEmpty())
                continue;
            const QStringList columns = text.split(QLatin1Char('\t'));
            if (columns.size() <= std::max(original, translation))
                throw EngineError(EngineError::InvalidArgument, QStringLiteral("too few columns"));
            rs->addNew();
            rs->setValue(QStringLiteral("original"), columns[original]);
            rs->setValue(QStringLiteral("translation"), columns[translation]);
            if (pronounce >= 0 && pronounce < columns.size())
                rs->setValue(QStringLiteral("pronounce"), columns[pronounce]);
            rs->update();
        }
        db->commitTrans();
    } catch (const EngineError& e) {
        QFile::remove(building);
        return fail(QStringLiteral("%1:%2: %3").arg(source).arg(line).arg(e.text()));
    }
    QFile::remove(output);
    if (!QFile::rename(building, output))
        return fail(output + QStringLiteral(": cannot be written"));
    return 0;
}
