#include "gui/mainwindow/controllers/LanguageController.h"

#include "core/Paths.h"
#include "core/TextTable.h"
#include "core/Texts.h"
#include "gui/GuiLog.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/WindowParts.h"
#include "gui/mainwindow/controllers/LayoutController.h"
#include "gui/mainwindow/controllers/RecordsController.h"
#include "gui/mainwindow/controllers/SearchController.h"
#include "gui/mainwindow/controllers/TrayController.h"
#include "gui/mainwindow/controllers/VocabularyController.h"
#include "gui/mainwindow/views/ButtonColumn.h"
#include "gui/mainwindow/views/EditingPanel.h"
#include "gui/mainwindow/views/MainToolBars.h"
#include "gui/mainwindow/views/WordArea.h"
#include "gui/widgets/VocabularyCombo.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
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

// A button that shows its state in its caption keeps that state: the
// caption is looked up among the texts of the previous language.
void keepState(const Texts& texts, qint32 previousLanguage, QPushButton* button,
               std::initializer_list<int> ids)
{
    for (int id : ids) {
        const QString previous = Texts::textIn(previousLanguage, id);
        if (!previous.isEmpty() && button->text() == previous) {
            withText(texts, id, [button](const QString& t) { button->setText(t); });
            return;
        }
    }
}

// The caption and the accessible name together.
void caption(const Texts& texts, QWidget* w, int id)
{
    withText(texts, id, [w](const QString& t) {
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            b->setText(t);
        w->setAccessibleName(t);
    });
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
            action->setToolTip(t);
        });
    }
    m_parts.vocabularies->setMoveTip(m_parts.panel->targetList()->currentText());
    applyFieldNames();
    updateEmptyMessage();
    QCheckBox* mark = m_parts.words->markBox();
    withText(texts, 218, [mark](const QString& t) {
        mark->setToolTip(t);
        mark->setAccessibleName(t);
    });
    ButtonColumn& buttons = *m_parts.buttons;
    keepState(texts, m_captionLanguage, buttons.check(), {201, 202, 203, 237, 238});
    buttons.check()->setAccessibleName(buttons.check()->text());
    withText(texts, 128, [&buttons](const QString& t) {
        buttons.rewindForward(0)->setToolTip(t + QStringLiteral(" (PgUp)"));
        buttons.rewindForward(0)->setAccessibleName(t);
    });
    withText(texts, 129, [&buttons](const QString& t) {
        buttons.rewindForward(1)->setToolTip(t + QStringLiteral(" (PgDn)"));
        buttons.rewindForward(1)->setAccessibleName(t);
    });
    keepState(texts, m_captionLanguage, buttons.minimize(), {204, 124});
    buttons.minimize()->setAccessibleName(buttons.minimize()->text());
    caption(texts, buttons.about(), 205);
    caption(texts, buttons.options(), 206);
    caption(texts, buttons.editWords(), m_parts.state.isTestView() ? 207 : 208);
    applyPanelCaptions();
    m_parts.tray->updateMenuCaptions();
    m_parts.tray->updateTip();
    m_captionLanguage = texts.language();
    // The button column and the panel take the new captions' widths.
    m_parts.layout->relayout();
}

void LanguageController::applyFieldNames()
{
    const Texts& texts = m_parts.services.texts;
    WordArea& words = *m_parts.words;
    // The field tools and the fields stand for their word field.
    static const int fieldNames[] = {109, 110, 127};
    for (int i = 0; i < 3; ++i) {
        withText(texts, fieldNames[i], [this, &words, i](const QString& field) {
            words.field(i)->setAccessibleName(field);
            words.field(i + 10)->setAccessibleName(field);
            words.fieldTools(i)->setAccessibleName(field);
            words.keyboardImage(i)->setAccessibleName(field);
            words.directionImage(i)->setAccessibleName(field);
            words.codingImage(i)->setAccessibleName(field);
            if (i == 0)
                m_parts.panel->findBox()->setAccessibleName(field);
        });
        withText(texts, 233, [&words, i](const QString& t) {
            words.directionImage(i)->setToolTip(t);
            words.directionImage(i)->setAccessibleDescription(t);
        });
        withText(texts, 234, [&words, i](const QString& t) {
            words.codingImage(i)->setToolTip(t);
            words.codingImage(i)->setAccessibleDescription(t);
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
    caption(texts, panel.addVocabulary(), 210);
    caption(texts, panel.deleteVocabulary(), 211);
}

void LanguageController::updateEmptyMessage()
{
    QLabel* message = m_parts.words->emptyMessage();
    withText(m_parts.services.texts, 214, [this, message](const QString& before) {
        withText(m_parts.services.texts, 215, [this, message, &before](const QString& after) {
            message->setText(before + m_parts.toolbars->vocabularyList()->currentText() + after);
        });
    });
    message->setAccessibleName(message->text().trimmed());
}
