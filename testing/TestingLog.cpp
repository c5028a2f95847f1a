#include "testing/TestingLog.h"

#include <QFileInfo>

Q_LOGGING_CATEGORY(lcTesting, "verbarium.testing")

void logSkippedStep(const QString& reason, const std::source_location& where)
{
    const QString file = QFileInfo(QString::fromUtf8(where.file_name())).fileName();
    qCInfo(lcTesting).noquote() << QStringLiteral("step skipped in %1 (%2:%3):")
                                       .arg(QString::fromUtf8(where.function_name()), file)
                                       .arg(where.line())
                                << reason;
}
