#include "gui/mainwindow/controllers/PageCheckController.h"

#include "gui/dialogs/MessageBoxes.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/WindowParts.h"
#include "store/DataControl.h"
#include "store/Database.h"
#include "store/PageCheck.h"

namespace {

// After the start's own work; the check then takes its time beside the tray.
constexpr int StartDelayMs = 3000;

} // namespace

PageCheckController::PageCheckController(WindowParts& parts)
    : QObject(&parts.window), m_parts(parts)
{
    m_delay.setSingleShot(true);
    m_delay.setInterval(StartDelayMs);
    connect(&m_delay, &QTimer::timeout, this, &PageCheckController::startCheck);
    connect(&parts.data, &DataControl::databaseOpened, this,
            &PageCheckController::onDatabaseOpened);
}

PageCheckController::~PageCheckController() = default;

void PageCheckController::onDatabaseOpened()
{
    // The check of a file no longer open stops.
    m_check.reset();
    m_delay.start();
}

void PageCheckController::startCheck()
{
    Database* database = m_parts.data.database();
    if (!database || !database->isOpen())
        return;
    m_check = std::make_unique<PageCheck>(*database);
    connect(m_check.get(), &PageCheck::damaged, this, &PageCheckController::warn);
    m_check->start();
}

void PageCheckController::warn(const QStringList& findings)
{
    // SQLite's findings name the damaged pages, for whoever repairs the file.
    m_parts.services.messages.show(
        m_parts.text(TextId::DictionaryDamaged).arg(m_parts.data.databaseName()) +
            QStringLiteral("\n\n") + findings.join(QLatin1Char('\n')),
        MessageBoxes::Icon::Warning);
}
