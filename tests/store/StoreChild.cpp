// A second process for the exclusive-use tests.
//   hold PATH       opens the dictionary, says "ready", keeps it until stdin closes
//   move PATH A B   opens it, says "ready", moves all words A -> B -> A until killed
//   open PATH TABLE opens the vocabulary as a new process does, says "count <words>"
//   answer PATH TABLE opens it, says "ready", records answers to its first
//                   word until killed, each with a changed mark in one transaction
// An engine error is printed as "error <number>" with exit code 2.
#include "store/AnswerHistory.h"
#include "store/Connection.h"
#include "store/Database.h"
#include "store/EngineError.h"
#include "store/Recordset.h"
#include "store/Statements.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 1;
    try {
        auto db = Database::open(args[2]);
        if (args[1] == QLatin1String("open") && args.size() == 4) {
            std::printf("count %d\n", db->openRecordset(args[3])->recordCount());
            return 0;
        }
        std::puts("ready");
        std::fflush(stdout);
        if (args[1] == QLatin1String("hold")) {
            while (std::getchar() != EOF) {
            }
            return 0;
        }
        if (args[1] == QLatin1String("answer") && args.size() == 4) {
            auto words = db->openRecordset(args[3]);
            const qint64 id = words->value(QStringLiteral("id")).toLongLong();
            AnswerHistory history(*db);
            const qint64 first =
                history.memory(args[3], id, AnswerSide::Original).value_or(WordMemory()).lastAt;
            for (qint64 at = first + 1;; ++at) {
                Transaction transaction(db->connection());
                WordMemory memory =
                    history.memory(args[3], id, AnswerSide::Original).value_or(WordMemory());
                ++memory.answers;
                memory.lastAt = at;
                words->writeMark(id, memory.answers % 2 == 1);
                history.record({args[3], id, AnswerSide::Original, AnswerResult::Right, at, 1},
                               memory);
                transaction.commit();
            }
        }
        if (args[1] == QLatin1String("move") && args.size() == 5) {
            for (;;) {
                Statements::moveAll(*db, args[3], args[4]);
                Statements::moveAll(*db, args[4], args[3]);
            }
        }
        return 1;
    } catch (const EngineError& e) {
        std::printf("error %d\n", e.number());
        return 2;
    }
}
