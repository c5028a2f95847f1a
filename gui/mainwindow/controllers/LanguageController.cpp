/*
 * Sets the window's captions, tool tips and accessible names from the Texts of the interface
 * language, and sets its title from the dictionary file's stem. applyLanguage is the entry point.
 * It works through the toolbar actions, list names, word fields, empty message, button column and
 * editing panel in turn. Each text is fetched through withText, so a text missing from the table
 * logs a warning and leaves only that control as it was. Texts that other parts show (record
 * counter, copy captions) go out as signals, and languageApplied is emitted last, once every
 * caption here is set. showCheckCaption and updateEmptyMessage are public and can also run on
 * their own.
 */
#include "gui/mainwindow/controllers/LanguageController.h"

#include "core/Paths.h"
#include "core/TextTable.h"
#include "core/Texts.h"
#include "gui/GuiLog.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/WindowParts.h"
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
template <typename Apply> void withText(const Texts& texts, TextId id, Apply apply)
{
    // Only TextTable::TextNotFound is caught here; any other exception from the lookup or from
    // `apply` passes on to the caller.
    try {
        apply(texts.text(id));
    } catch (const TextTable::TextNotFound& e) {
        qCWarning(lcWindow) << "caption left as it was:" << e.what();
    }
}

// Maps each check action to the caption the check button shows for it.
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
    // Reached only by a value outside the five named actions, for instance one made by a cast;
    // such a value shows the Check caption.
    return TextId::Check;
}

void caption(const Texts& texts, QAbstractButton* button, TextId id)
{
    withText(texts, id, [button](const QString& t) { setCaption(button, t); });
}

// A caption shared by two buttons of the window: the second is announced by
// its own name, which keeps the caption's words.
void caption(const Texts& texts, QAbstractButton* button, TextId id, TextId nameId)
{
    // Nothing is set when the caption text is missing. When only the name text is missing, `name`
    // stays an empty QString and is passed to setCaption like that.
    withText(texts, id, [&texts, button, nameId](const QString& t) {
        QString name;
        withText(texts, nameId, [&name](const QString& n) { name = n; });
        setCaption(button, t, name);
    });
}

void accessibleName(const Texts& texts, QWidget* w, TextId id)
{
    withText(texts, id, [w](const QString& t) { w->setAccessibleName(t); });
}
} // namespace

LanguageController::LanguageController(WindowParts& parts) : QObject(&parts.window), m_parts(parts)
{
}

// A stem such as "Latin.old" becomes "Latin": everything from the last dot on is cut. A stem with
// no dot stays whole.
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
    // Built once. The keys are the object names MainToolBars::action looks the actions up by, each
    // paired with the text for its caption.
    static const std::pair<const char*, TextId> tips[] = {
        {"Pin", TextId::AlwaysOnTop},     {"New", TextId::NewDictionary},
        {"Open", TextId::OpenDictionary}, {"Sound", TextId::Pronounce},
        {"Test", TextId::TestMode},       {"SlideShow", TextId::SlideShow}};
    for (const auto& [key, id] : tips) {
        QAction* action = m_parts.toolbars->action(QString::fromLatin1(key));
        withText(texts, id, [action](const QString& t) {
            action->setText(t);
            // A button with a key names it, as rewind and forward do.
            const QKeySequence key = action->shortcut();
            // The tip appends the action's own shortcut in the platform's notation, e.g. "Open
            // (Ctrl+O)"; an action without a shortcut gets the bare text.
            action->setToolTip(key.isEmpty()
                                   ? t
                                   : t + QStringLiteral(" (") +
                                         key.toString(QKeySequence::NativeText) + QLatin1Char(')'));
        });
    }
    QAction* statistics = m_parts.toolbars->action(QStringLiteral("Statistics"));
    withText(texts, TextId::Statistics, [statistics](const QString& t) {
        statistics->setText(t);
        // Unlike the actions above, this tip's key is written as a fixed "(F9)" rather than read
        // from the action's shortcut.
        statistics->setToolTip(t + QStringLiteral(" (F9)"));
    });
    applyListNames();
    applyFieldNames();
    updateEmptyMessage();
    QCheckBox* mark = m_parts.words->markBox();
    withText(texts, TextId::TestMark, [mark](const QString& t) {
        mark->setToolTip(t);
        mark->setAccessibleName(t);
    });
    ButtonColumn& buttons = *m_parts.buttons;
    // The check button is captioned for the action in force now, so a language change in the
    // middle of a test keeps the button's current meaning.
    showCheckCaption(m_parts.checkAction.action());
    withText(texts, TextId::Rewind, [&buttons](const QString& t) {
        // Index 0 of rewindForward is rewind (PgUp) and index 1 is forward (PgDn); each gets its
        // key in the tip and the bare text as accessible name.
        buttons.rewindForward(0)->setToolTip(t + QStringLiteral(" (PgUp)"));
        buttons.rewindForward(0)->setAccessibleName(t);
    });
    withText(texts, TextId::Forward, [&buttons](const QString& t) {
        buttons.rewindForward(1)->setToolTip(t + QStringLiteral(" (PgDn)"));
        buttons.rewindForward(1)->setAccessibleName(t);
    });
    // Both captions depend on the view. In the test view the buttons read Hide and EditWords;
    // otherwise they read Cancel and TestView.
    caption(texts, buttons.minimize(), m_parts.state.isTestView() ? TextId::Hide : TextId::Cancel);
    caption(texts, buttons.about(), TextId::About);
    caption(texts, buttons.options(), TextId::Options);
    caption(texts, buttons.editWords(),
            m_parts.state.isTestView() ? TextId::EditWords : TextId::TestView);
    applyPanelCaptions();
    Q_EMIT languageApplied();
}

void LanguageController::showCheckCaption(CheckAction action)
{
    caption(m_parts.services.texts, m_parts.buttons->check(), captionId(action));
}

void LanguageController::applyListNames()
{
    const Texts& texts = m_parts.services.texts;
    MainToolBars& toolbars = *m_parts.toolbars;
    accessibleName(texts, toolbars.dictionaryBar(), TextId::Dictionary);
    accessibleName(texts, toolbars.vocabularyBar(), TextId::Vocabulary);
    // A list is announced by its role; its entry is its value.
    accessibleName(texts, toolbars.vocabularyList(), TextId::CurrentVocabulary);
    VocabularyCombo* target = m_parts.panel->targetList();
    accessibleName(texts, target, TextId::TargetVocabulary);
    // The editable part exists only when the list has a line edit; it then carries the same name
    // as the list.
    if (target->lineEdit())
        accessibleName(texts, target->lineEdit(), TextId::TargetVocabulary);
    accessibleName(texts, m_parts.panel->findBox(), TextId::Search);
    accessibleName(texts, m_parts.panel->records(), TextId::BrowseWords);
}

void LanguageController::applyFieldNames()
{
    const Texts& texts = m_parts.services.texts;
    WordArea& words = *m_parts.words;
    // The fields and their tool strips are named after their word field; each
    // image says what it does and for which field, being one of three alike.
    static const TextId fieldNames[] = {TextId::OriginalWords, TextId::Translation,
                                        TextId::Transcription};
    // Index i runs over the three word fields in the order of fieldNames: original words,
    // translation, transcription. The field, its twin and its tool strip share the field's name.
    for (int i = 0; i < 3; ++i) {
        withText(texts, fieldNames[i], [&texts, &words, i](const QString& field) {
            words.field(i)->setAccessibleName(field);
            words.twin(i)->setAccessibleName(field);
            words.fieldTools(i)->setAccessibleName(field);
            const std::pair<QLabel*, TextId> images[] = {
                {words.keyboardImage(i), TextId::KeyboardLayout},
                {words.directionImage(i), TextId::TextDirection},
                {words.codingImage(i), TextId::Coding}};
            for (const auto& [image, id] : images) {
                withText(texts, id, [image, &field, &words, i](const QString& what) {
                    // The keyboard image's tip names the field's layout.
                    if (image != words.keyboardImage(i))
                        image->setToolTip(what);
                    // The name joins what the image does to the field's name, e.g. "Coding:
                    // Translation", so the three alike images stay apart.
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
    // The counter texts go out only when both are found, so a listener never gets one new text
    // with one old.
    withText(texts, TextId::CurrentRecord, [this, &texts](const QString& current) {
        withText(texts, TextId::TotalRecords, [this, &current](const QString& total) {
            Q_EMIT counterTextsChanged(current, total);
        });
    });
    caption(texts, panel.edit(), TextId::Edit);
    caption(texts, panel.addNew(), TextId::AddNew);
    caption(texts, panel.deleteWord(), TextId::Delete);
    caption(texts, panel.move(0), TextId::MoveTo);
    caption(texts, panel.move(1), TextId::MoveAll);
    // The arrows get accessible names only, from the copy texts rather than the move texts the
    // buttons show.
    withText(texts, TextId::CopyTo,
             [&panel](const QString& t) { panel.moveArrow(0)->setAccessibleName(t); });
    withText(texts, TextId::CopyAll,
             [&panel](const QString& t) { panel.moveArrow(1)->setAccessibleName(t); });
    // As with the counter, the copy captions are emitted only as a pair.
    withText(texts, TextId::CopyTo, [this, &texts](const QString& copy) {
        withText(texts, TextId::CopyAll, [this, &copy](const QString& copyAll) {
            Q_EMIT copyCaptionsChanged(copy, copyAll);
        });
    });
    // The vocabulary buttons share the Add new and Delete captions of the word buttons, and are
    // told apart by their own names.
    caption(texts, panel.addVocabulary(), TextId::AddNew, TextId::AddNewVocabulary);
    caption(texts, panel.deleteVocabulary(), TextId::Delete, TextId::DeleteVocabulary);
}

void LanguageController::updateEmptyMessage()
{
    QLabel* message = m_parts.words->emptyMessage();
    withText(m_parts.services.texts, TextId::NoRecordOpen, [this, message](const QString& before) {
        withText(m_parts.services.texts, TextId::NoRecordClose,
                 [this, message, &before](const QString& after) {
                     message->setText(before + m_parts.vocabulary.current() + after);
                 });
    });
    // This runs even when a text was missing, so the accessible name always follows whatever text
    // the label shows, without its surrounding blanks.
    message->setAccessibleName(message->text().trimmed());
}
