// A second process for the exclusive-use tests.
//   hold PATH       opens the dictionary, says "ready", keeps it until stdin closes
//   move PATH A B   opens it, says "ready", moves all words A -> B -> A until killed
//   open PATH TABLE opens the vocabulary as a new process does, says "count <words>"
// An engine error is printed as "error <number>" with exit code 2.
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
