#include "gui/mainwindow/controllers/TransferController.h"

#include "gui/GuiLog.h"
#include "gui/dialogs/MessageBoxes.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/WindowParts.h"
#include "gui/mainwindow/views/ButtonColumn.h"
#include "gui/mainwindow/views/EditingPanel.h"
#include "gui/mainwindow/views/MainToolBars.h"
#include "gui/mainwindow/views/ViewSupport.h"
#include "gui/mainwindow/views/WordArea.h"
#include "gui/models/CheckAction.h"
#include "gui/models/VocabularySelection.h"
#include "gui/widgets/Guards.h"
#include "gui/widgets/VocabularyCombo.h"
#include "store/Database.h"
#include "store/EngineError.h"
#include "store/Recordset.h"
#include "store/TableDef.h"
#include "store/WordTransfer.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>

namespace {
// A press on a copy arrow opens its menu.
class ArrowTap : public QObject
{
public:
    ArrowTap(QObject* parent, std::function<void()> pressed)
        : QObject(parent), m_pressed(std::move(pressed))
    {
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        m_pressed();
        return true;
    }

private:
    std::function<void()> m_pressed;
};

void logRefusal(const TransferResult& result, const char* what)
{
    if (result.outcome() == TransferResult::Refused && result.error())
        qCWarning(lcWindow) << what << "refused:" << result.error()->text();
}
} // namespace

TransferController::TransferController(WindowParts& parts) : QObject(&parts.window), m_parts(parts)
{
    EditingPanel* panel = parts.panel;
    connect(panel->move(0), &QPushButton::clicked, this, [this] { move(0); });
    connect(panel->move(1), &QPushButton::clicked, this, [this] { move(1); });
    connect(parts.toolbars->action(QStringLiteral("DeleteTo")), &QAction::triggered, this,
            &TransferController::moveToTarget);
    m_copyMenu = new QMenu(&parts.window);
    m_copyMenu->setObjectName(QStringLiteral("mnuPopupCopy"));
    QAction* copy = m_copyMenu->addAction(QString(), this, &TransferController::copyCurrentWord);
    copy->setObjectName(QStringLiteral("mnuCopy"));
    m_copyAllMenu = new QMenu(&parts.window);
    m_copyAllMenu->setObjectName(QStringLiteral("mnuPopupCopyAll"));
    QAction* copyAll = m_copyAllMenu->addAction(QString(), this, &TransferController::copyAllWords);
    copyAll->setObjectName(QStringLiteral("mnuCopyAll"));
    for (int i = 0; i < 2; ++i)
        panel->moveArrow(i)->installEventFilter(new ArrowTap(this, [this, i] { showCopyMenu(i); }));
}

bool TransferController::copyWord(const QString& source, const QString& destination)
{
    // The data control's record set is the one named `source`.
    Q_UNUSED(source);
    Database* db = m_parts.data.database();
    Recordset* current = m_parts.data.recordset();
    if (!db || !current)
        return false;
    return showResult(WordTransfer(*db).copyWord(*current, destination), destination, "CopyRecord");
}

bool TransferController::showResult(const TransferResult& result, const QString& destination,
                                    const char* title)
{
    MessageBoxes& messages = m_parts.services.messages;
    switch (result.outcome()) {
    case TransferResult::Done:
        return true;
    case TransferResult::Duplicate:
        messages.show(m_parts.text(TextId::VocabularyOpen) + destination +
                          m_parts.text(TextId::HasOriginalClose) +
                          m_parts.text(TextId::ChangeItPlease),
                      MessageBoxes::Icon::Warning);
        if (!m_parts.state.isTestView())
            Q_EMIT editWanted();
        return false;
    case TransferResult::Refused:
        // Any other refusal names the engine's reason; the word stays.
        messages.show(result.error() ? result.error()->text() : QString(),
                      MessageBoxes::Icon::Critical, MessageBoxes::Buttons::Ok,
                      QLatin1String(title));
        return false;
    }
    return false;
}

void TransferController::moveAllWords(const QString& source, const QString& destination)
{
    Database* db = m_parts.data.database();
    if (!db)
        return;
    bool all = false;
    {
        WaitCursor wait(m_parts.window);
        // Copy and removal in one transaction: a crash loses or doubles
        // nothing. Done means the source is empty now.
        const TransferResult moved = WordTransfer(*db).moveAll(source, destination);
        logRefusal(moved, "moving all words");
        all = moved.outcome() == TransferResult::Done;
        if (m_parts.data.recordSource() == source) {
            skipOnError([this] { m_parts.data.refresh(); });
            Q_EMIT currentVocabularyChanged();
        }
        m_parts.panel->enableRecords(true, m_parts.state.recordCount());
    }
    if (!all)
        m_parts.services.messages.show(m_parts.text(TextId::SomeWordsNotMovedOpen) + destination +
                                           m_parts.text(TextId::QuoteClose),
                                       MessageBoxes::Icon::Warning);
}

void TransferController::move(int index)
{
    const QString current = m_parts.vocabulary.current();
    const QString target = m_parts.vocabulary.target();
    if (index == 1) {
        if (m_parts.services.messages.show(
                m_parts.text(TextId::MoveAllOpen) + current + m_parts.text(TextId::FromToMiddle) +
                    target + m_parts.text(TextId::VocabularySureQuestionClose),
                MessageBoxes::Icon::Question, MessageBoxes::Buttons::YesNo, QString(),
                MessageBoxes::Answer::No) != MessageBoxes::Answer::Yes)
            return;
        QCheckBox* mark = m_parts.words->markBox();
        mark->setUpdatesEnabled(false);
        moveAllWords(current, target);
        mark->setUpdatesEnabled(true);
        return;
    }
    moveWord(current, target);
}

void TransferController::moveWord(const QString& source, const QString& destination)
{
    // The data control's record set is the one named `source`.
    Q_UNUSED(source);
    Database* db = m_parts.data.database();
    Recordset* current = m_parts.data.recordset();
    m_wordMoved = false;
    if (!db || !current)
        return;
    int position = 0;
    qint32 id = 0;
    skipOnError([&] { position = qMax(current->absolutePosition(), 0); });
    skipOnError([&] { id = current->value(QStringLiteral("id")).toInt(); });
    // The copy and the deletion are one change (the store's rule): a crash
    // between them leaves the word in exactly one vocabulary.
    m_wordMoved =
        showResult(WordTransfer(*db).moveWord(*current, destination), destination, "cmdMove_Click");
    if (m_wordMoved)
        Q_EMIT wordMovedAway(position, id, m_keepLocked);
}

void TransferController::copyCurrentWord()
{
    WaitCursor wait(m_parts.window);
    copyWord(m_parts.vocabulary.current(), m_parts.vocabulary.target());
}

void TransferController::copyAllWords()
{
    m_parts.panel->moveArrow(1)->setFrameShadow(QFrame::Raised);
    const QString current = m_parts.vocabulary.current();
    const QString target = m_parts.vocabulary.target();
    if (m_parts.services.messages.show(
            m_parts.text(TextId::CopyAllOpen) + current + m_parts.text(TextId::FromToMiddle) +
                target + m_parts.text(TextId::VocabularySureClose),
            MessageBoxes::Icon::Question, MessageBoxes::Buttons::YesNo, QString(),
            MessageBoxes::Answer::No) != MessageBoxes::Answer::Yes)
        return;
    WaitCursor wait(m_parts.window);
    if (Database* db = m_parts.data.database())
        logRefusal(WordTransfer(*db).copyAll(current, target), "copying all words");
}

void TransferController::moveToTarget()
{
    MainWindow& window = m_parts.window;
    m_keepLocked = true;
    move(0);
    window.setUpdatesEnabled(false);
    if (m_wordMoved) {
        if (m_parts.state.isTestView()) {
            if (m_parts.checkAction.action() == CheckAction::Next)
                m_parts.checkAction.setAction(CheckAction::Check);
            Q_EMIT nextWordWanted();
        } else {
            m_parts.panel->addNew()->setFocus();
        }
    }
    m_keepLocked = false;
    window.setUpdatesEnabled(true);
}

void TransferController::setCopyCaptions(const QString& copy, const QString& copyAll)
{
    for (const auto& [menu, caption] :
         {std::pair{m_copyMenu, copy}, std::pair{m_copyAllMenu, copyAll}}) {
        menu->actions().constFirst()->setText(caption);
        menu->setAccessibleName(caption);
    }
}

void TransferController::showCopyMenu(int index)
{
    QPushButton* button = m_parts.panel->move(index);
    if (!ownEnabled(button) || !button->isEnabled())
        return;
    QMenu* menu = index == 0 ? m_copyMenu : m_copyAllMenu;
    QLabel* arrow = m_parts.panel->moveArrow(index);
    arrow->setFrameShadow(QFrame::Sunken);
    // Just below the move button, one pixel to its left.
    menu->exec(button->mapToGlobal(QPoint(-1, button->height())));
    arrow->setFrameShadow(QFrame::Raised);
}
