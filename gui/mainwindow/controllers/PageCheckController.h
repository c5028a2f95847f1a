#pragma once

#include <QObject>
#include <QTimer>

#include <memory>

class PageCheck;

struct WindowParts;

// Checks the pages of each dictionary the window opens, a moment after it
// opened (start-up and the first quiz come first), and warns when some are
// damaged. The check runs beside the program (PageCheck) and only on a file
// not found sound before at its present state.
class PageCheckController : public QObject
{
    Q_OBJECT
public:
    explicit PageCheckController(WindowParts& parts);
    ~PageCheckController() override;

private:
    void onDatabaseOpened();
    void startCheck();
    void warn(const QStringList& findings);

    WindowParts& m_parts;
    QTimer m_delay;
    std::unique_ptr<PageCheck> m_check;
};
