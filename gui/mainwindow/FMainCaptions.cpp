// Every caption, tool tip and menu entry in the interface language.
#include "gui/mainwindow/FMain.h"

#include "core/Paths.h"
#include "core/TextTable.h"
#include "core/Texts.h"
#include "gui/mainwindow/NotifyIcon.h"
#include "gui/widgets/VocabularyCombo.h"
#include "resources/Resources.h"

#include <QAction>
#include <QLoggingCategory>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace {
Q_LOGGING_CATEGORY(lcCaptions, "verbarium.gui.captions")

// A missing text leaves the caption as it was.
template <typename Apply> void withText(const Texts& texts, int relativeId, Apply apply)
{
    // Only TextNotFound is caught; any other exception from the lookup or from apply reaches the
    // caller.
    try {
        apply(texts.text(relativeId));
    } catch (const TextTable::TextNotFound& e) {
        qCWarning(lcCaptions) << "caption left as it was:" << e.what();
    }
}

// A button that shows its state in its caption keeps that state: the
// caption is looked up among the texts of the previous language.
void keepState(const Texts& texts, qint32 previousLanguage, QPushButton* button,
               std::initializer_list<int> ids)
{
    // The ids are tried in order. The first whose previous-language text equals the button's
    // caption gets its text in the new language. For example, a cmdCheck showing text 202 of the
    // old language ends up with 202 of the new one. When no id matches, or an old text is empty,
    // the caption stays as it is.
    for (int id : ids) {
        const QString previous = Texts::textIn(previousLanguage, id);
        if (!previous.isEmpty() && button->text() == previous) {
            withText(texts, id, [button](const QString& t) { button->setText(t); });
            return;
        }
    }
}

void caption(const Texts& texts, QWidget* w, int id)
{
    // Only buttons get the text as a caption, but every widget gets it as its accessible name.
    withText(texts, id, [w](const QString& t) {
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            b->setText(t);
        w->setAccessibleName(t);
    });
}
} // namespace

void FMain::SetCaption()
{
    // Whatever Paths::fileStem returns is cut at its last dot, so a stem "a.b" gives the title
    // "Verbarium - a", and a stem without a dot is kept whole.
    QString stem = Paths::fileStem(DatabaseName);
    const int dot = stem.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        stem.truncate(dot);
    setWindowTitle(QStringLiteral("Verbarium - ") + stem);
}

void FMain::ChangeLanguage()
{
    SetCaption();
    // For each of these toolbar keys, the text becomes both the action's text and its tool tip.
    static const std::pair<const char*, int> tips[] = {{"Pin", 146}, {"New", 230}, {"Open", 231},
                                                       {"Sound", 232}, {"Test", 235}, {"SlideShow", 236}};
    for (const auto& [key, id] : tips) {
        QAction* action = toolbarButton(QString::fromLatin1(key));
        withText(s.texts, id, [action](const QString& t) {
            action->setText(t);
            action->setToolTip(t);
        });
    }
    // The move tool tip is rebuilt for the target vocabulary now selected.
    SetMoveToolTip(cboUserVocabs->currentText());

    // The field tools and the fields stand for their word field.
    static const int fieldNames[] = {109, 110, 127};
    // A word field, its twin at index i + 10, and its three tool images share one name; txtFind is
    // named after the first field.
    for (int i = 0; i < 3; ++i) {
        withText(s.texts, fieldNames[i], [this, i](const QString& field) {
            txtField[i]->setAccessibleName(field);
            txtField[i + 10]->setAccessibleName(field);
            picFieldTools[i]->setAccessibleName(field);
            imgKbLayout[i]->setAccessibleName(field);
            imgTextDirection[i]->setAccessibleName(field);
            imgCoding[i]->setAccessibleName(field);
            if (i == 0)
                txtFind->setAccessibleName(field);
        });
        withText(s.texts, 233, [this, i](const QString& t) {
            imgTextDirection[i]->setToolTip(t);
            imgTextDirection[i]->setAccessibleDescription(t);
        });
        withText(s.texts, 234, [this, i](const QString& t) {
            imgCoding[i]->setToolTip(t);
            imgCoding[i]->setAccessibleDescription(t);
        });
    }
    UpdateNoRecordCaption();
    withText(s.texts, 218, [this](const QString& t) {
        chkTest->setToolTip(t);
        chkTest->setAccessibleName(t);
    });
    // keepState compares against m_captionLanguage, the language of the previous pass (1000 at
    // first), so these calls must come before m_captionLanguage is updated at the end.
    keepState(s.texts, m_captionLanguage, cmdCheck, {201, 202, 203, 237, 238});
    // The accessible name follows the caption, whether it was translated or left unchanged.
    cmdCheck->setAccessibleName(cmdCheck->text());
    withText(s.texts, 128, [this](const QString& t) {
        picRewFwd[0]->setToolTip(t + QStringLiteral(" (PgUp)"));
        picRewFwd[0]->setAccessibleName(t);
    });
    withText(s.texts, 129, [this](const QString& t) {
        picRewFwd[1]->setToolTip(t + QStringLiteral(" (PgDn)"));
        picRewFwd[1]->setAccessibleName(t);
    });
    keepState(s.texts, m_captionLanguage, cmdMinimize, {204, 124});
    cmdMinimize->setAccessibleName(cmdMinimize->text());
    caption(s.texts, cmdAbout, 205);
    caption(s.texts, cmdOptions, 206);
    // The edit button's caption depends on whether the test view is showing.
    caption(s.texts, cmdEditWords, mfTestView ? 207 : 208);
    // The find tip follows the tool stored in the settings, not the tool held by the window.
    withText(s.texts, s.settingsStore.readFind() == 101 ? 217 : 216, [this](const QString& t) {
        cmdFind->setToolTip(t);
        cmdFind->setAccessibleName(t);
    });
    // These two labels are only stored in fields here; no control's text changes.
    withText(s.texts, 228, [this](const QString& t) { msCurrentLabel = t; });
    withText(s.texts, 229, [this](const QString& t) { msTotalLabel = t; });
    caption(s.texts, cmdEdit, 209);
    caption(s.texts, cmdAddNew, 210);
    caption(s.texts, cmdDelete, 211);
    caption(s.texts, cmdMove[0], 212);
    caption(s.texts, cmdMove[1], 213);
    withText(s.texts, 226, [this](const QString& t) { imgExtendedMove[0]->setAccessibleName(t); });
    withText(s.texts, 227, [this](const QString& t) { imgExtendedMove[1]->setAccessibleName(t); });
    // The vocabulary buttons reuse the texts of the record Add and Delete buttons.
    caption(s.texts, cmdAddNewVocabulary, 210);
    caption(s.texts, cmdDeleteVocabulary, 211);
    SetTrayMenuCaptions();
    // While loading, the icon was just added with the tip of this language.
    if (mfLoaded && !isVisible() && s.tray.isShown()) {
        // The tip and icon follow the popup cycle: the window icon while it is enabled, the
        // disabled icon otherwise.
        if (mPopupCycle.isEnabled())
            NotifyIcon(s.tray, NotifyMessage::Modify, windowIcon(), TrayTip(239));
        else
            NotifyIcon(s.tray, NotifyMessage::Modify, Resources::trayDisabledIcon(), TrayTip(240));
    }
    // Qt fonts cover every script: no character set to choose for the
    // captions.
    m_captionLanguage = s.texts.language();
    // The button column and the panel take the new captions' widths.
    Form_Resize();
}

// The label is the current vocabulary name between two texts. If any std::exception is thrown
// while building it, the old text stays. Either way, the accessible name is set from the label's
// trimmed text.
void FMain::UpdateNoRecordCaption()
{
    try {
        lblNoOneRecord->setText(text(214) + cboVocabularies->currentText() + text(215));
    } catch (const std::exception&) {
    }
    lblNoOneRecord->setAccessibleName(lblNoOneRecord->text().trimmed());
}
