#include "gui/mainwindow/controllers/LanguageController.h"

#include "core/Paths.h"
#include "core/TextTable.h"
#include "core/Texts.h"
#include "gui/GuiLog.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/WindowParts.h"
#include "gui/mainwindow/controllers/FieldAppearanceController.h"
#include "gui/mainwindow/controllers/KeyboardController.h"
#include "gui/mainwindow/controllers/LayoutController.h"
#include "gui/mainwindow/controllers/RecordsController.h"
#include "gui/mainwindow/controllers/SearchController.h"
#include "gui/mainwindow/controllers/SpeechController.h"
#include "gui/mainwindow/controllers/TransferController.h"
#include "gui/mainwindow/controllers/TrayController.h"
#include "gui/mainwindow/controllers/VocabularyController.h"
#include "gui/mainwindow/views/ButtonColumn.h"
#include "gui/mainwindow/views/EditingPanel.h"
#include "gui/mainwindow/views/MainToolBars.h"
#include "gui/mainwindow/views/ViewSupport.h"
#include "gui/mainwindow/views/WordArea.h"
#include "gui/models/CheckAction.h"
#include "gui/models/VocabularySelection.h"
#include "gui/widgets/VocabularyCombo.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>

namespace {
// A missing text leaves the caption as it was.
template <typename Apply> void withText(const Texts& texts, int relativeId, Apply apply)
{
    try {
        apply(texts.text(relativeId));
    } catch (const TextTable::TextNotFound& e) {
        qCWarning(lcWindow) << "caption left as it was:" << e.what();
    }
}

TextId captionId(CheckAction action)
{
    switch (action) {
    case CheckAction::Check:
        return TextId::Check;
    case CheckAction::Next:
        return TextId::Next;
    case CheckAction::Update:
        return TextId::Update;
    case CheckAction::StartShow:
        return TextId::StartShow;
    case CheckAction::StopShow:
        return TextId::StopShow;
    }
    return TextId::Check;
}

void caption(const Texts& texts, QAbstractButton* button, int id)
{
    withText(texts, id, [button](const QString& t) { setCaption(button, t); });
}

// A caption shared by two buttons of the window: the second is announced by
// its own name, which keeps the caption's words.
void caption(const Texts& texts, QAbstractButton* button, int id, int nameId)
{
    withText(texts, id, [&texts, button, nameId](const QString& t) {
        QString name;
        withText(texts, nameId, [&name](const QString& n) { name = n; });
        setCaption(button, t, name);
    });
}

void accessibleName(const Texts& texts, QWidget* w, int id)
{
    withText(texts, id, [w](const QString& t) { w->setAccessibleName(t); });
}
} // namespace

LanguageController::LanguageController(WindowParts& parts) : QObject(&parts.window), m_parts(parts)
{
}

void LanguageController::updateWindowTitle()
{
    QString stem = Paths::fileStem(m_parts.state.databaseName());
    const int dot = stem.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        stem.truncate(dot);
    m_parts.window.setWindowTitle(QStringLiteral("Verbarium - ") + stem);
}

void LanguageController::applyLanguage()
{
    const Texts& texts = m_parts.services.texts;
    updateWindowTitle();
    static const std::pair<const char*, int> tips[] = {{"Pin", 146},  {"New", 230},
                                                       {"Open", 231}, {"Sound", 232},
                                                       {"Test", 235}, {"SlideShow", 236}};
    for (const auto& [key, id] : tips) {
        QAction* action = m_parts.toolbars->action(QString::fromLatin1(key));
        withText(texts, id, [action](const QString& t) {
            action->setText(t);
            // A button with a key names it, as rewind and forward do.
            const QKeySequence key = action->shortcut();
            action->setToolTip(key.isEmpty()
                                   ? t
                                   : t + QStringLiteral(" (") +
                                         key.toString(QKeySequence::NativeText) + QLatin1Char(')'));
        });
    }
    QAction* statistics = m_parts.toolbars->action(QStringLiteral("Statistics"));
    withText(texts, 508, [statistics](const QString& t) {
        statistics->setText(t);
        statistics->setToolTip(t + QStringLiteral(" (F9)"));
    });
    m_parts.vocabularies->setMoveTip(m_parts.vocabulary.target());
    applyListNames();
    applyFieldNames();
    updateEmptyMessage();
    QCheckBox* mark = m_parts.words->markBox();
    withText(texts, 218, [mark](const QString& t) {
        mark->setToolTip(t);
        mark->setAccessibleName(t);
    });
    ButtonColumn& buttons = *m_parts.buttons;
    showCheckCaption(m_parts.checkAction.action());
    withText(texts, 128, [&buttons](const QString& t) {
        buttons.rewindForward(0)->setToolTip(t + QStringLiteral(" (PgUp)"));
        buttons.rewindForward(0)->setAccessibleName(t);
    });
    withText(texts, 129, [&buttons](const QString& t) {
        buttons.rewindForward(1)->setToolTip(t + QStringLiteral(" (PgDn)"));
        buttons.rewindForward(1)->setAccessibleName(t);
    });
    caption(texts, buttons.minimize(),
            int(m_parts.state.isTestView() ? TextId::Hide : TextId::Cancel));
    caption(texts, buttons.about(), 205);
    caption(texts, buttons.options(), 206);
    caption(texts, buttons.editWords(), m_parts.state.isTestView() ? 207 : 208);
    applyPanelCaptions();
    if (m_parts.appearance)
        m_parts.appearance->updateMenuCaptions();
    if (m_parts.speech)
        m_parts.speech->updateCaptions();
    if (m_parts.keyboard)
        m_parts.keyboard->updateCaptions();
    m_parts.tray->updateMenuCaptions();
    m_parts.tray->updateTip();
    // The button column and the panel take the new captions' widths.
    m_parts.layout->relayout();
}

void LanguageController::showCheckCaption(CheckAction action)
{
    caption(m_parts.services.texts, m_parts.buttons->check(), int(captionId(action)));
}

void LanguageController::applyListNames()
{
    const Texts& texts = m_parts.services.texts;
    MainToolBars& toolbars = *m_parts.toolbars;
    accessibleName(texts, toolbars.dictionaryBar(), 285);
    accessibleName(texts, toolbars.vocabularyBar(), 286);
    // A list is announced by its role; its entry is its value.
    accessibleName(texts, toolbars.vocabularyList(), 279);
    VocabularyCombo* target = m_parts.panel->targetList();
    accessibleName(texts, target, 280);
    if (target->lineEdit())
        accessibleName(texts, target->lineEdit(), 280);
    accessibleName(texts, m_parts.panel->findBox(), 283);
    accessibleName(texts, m_parts.panel->records(), 287);
}

void LanguageController::applyFieldNames()
{
    const Texts& texts = m_parts.services.texts;
    WordArea& words = *m_parts.words;
    // The fields and their tool strips are named after their word field; each
    // image says what it does and for which field, being one of three alike.
    static const int fieldNames[] = {109, 110, 127};
    for (int i = 0; i < 3; ++i) {
        withText(texts, fieldNames[i], [&texts, &words, i](const QString& field) {
            words.field(i)->setAccessibleName(field);
            words.twin(i)->setAccessibleName(field);
            words.fieldTools(i)->setAccessibleName(field);
            const std::pair<QLabel*, int> images[] = {{words.keyboardImage(i), 284},
                                                      {words.directionImage(i), 233},
                                                      {words.codingImage(i), 234}};
            for (const auto& [image, id] : images) {
                withText(texts, id, [image, &field, &words, i](const QString& what) {
                    // The keyboard image's tip names the field's layout.
                    if (image != words.keyboardImage(i))
                        image->setToolTip(what);
                    image->setAccessibleName(what + QStringLiteral(": ") + field);
                    image->setAccessibleDescription(what);
                });
            }
        });
    }
}

void LanguageController::applyPanelCaptions()
{
    const Texts& texts = m_parts.services.texts;
    EditingPanel& panel = *m_parts.panel;
    m_parts.search->updateToolCaption();
    withText(texts, 228, [this, &texts](const QString& current) {
        withText(texts, 229, [this, &current](const QString& total) {
            m_parts.records->setCounterTexts(current, total);
        });
    });
    caption(texts, panel.edit(), 209);
    caption(texts, panel.addNew(), 210);
    caption(texts, panel.deleteWord(), 211);
    caption(texts, panel.move(0), 212);
    caption(texts, panel.move(1), 213);
    withText(texts, 226, [&panel](const QString& t) { panel.moveArrow(0)->setAccessibleName(t); });
    withText(texts, 227, [&panel](const QString& t) { panel.moveArrow(1)->setAccessibleName(t); });
    withText(texts, 226, [this, &texts](const QString& copy) {
        withText(texts, 227, [this, &copy](const QString& copyAll) {
            m_parts.transfer->setCopyCaptions(copy, copyAll);
        });
    });
    caption(texts, panel.addVocabulary(), 210, 281);
    caption(texts, panel.deleteVocabulary(), 211, 282);
}

void LanguageController::updateEmptyMessage()
{
    QLabel* message = m_parts.words->emptyMessage();
    withText(m_parts.services.texts, 214, [this, message](const QString& before) {
        withText(m_parts.services.texts, 215, [this, message, &before](const QString& after) {
            message->setText(before + m_parts.vocabulary.current() + after);
        });
    });
    message->setAccessibleName(message->text().trimmed());
}
