// Every caption, tool tip and menu entry in the interface language.
#include "gui/mainwindow/FMain.h"

#include "gui/MVerbarium.h"
#include "core/Paths.h"
#include "core/TextTable.h"
#include "gui/mainwindow/NotifyIcon.h"
#include "gui/widgets/VocabularyCombo.h"
#include "resources/Resources.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

using namespace MVerbarium;

namespace {
// A missing text leaves the caption as it was.
template <typename Apply> void withText(int relativeId, Apply apply)
{
    try {
        apply(Text(relativeId));
    } catch (const std::exception&) {
    }
}

QString textIn(qint32 language, int relativeId)
{
    try {
        return TextTable::LoadText(language + relativeId);
    } catch (const std::exception&) {
        return QString();
    }
}

// A button that shows its state in its caption keeps that state: the
// caption is looked up among the texts of the previous language.
void keepState(QPushButton* button, std::initializer_list<int> ids)
{
    for (int id : ids) {
        const QString previous = textIn(glPrevLanguage, id);
        if (!previous.isEmpty() && button->text() == previous) {
            withText(id, [button](const QString& t) { button->setText(t); });
            return;
        }
    }
}

void caption(QWidget* w, int id)
{
    withText(id, [w](const QString& t) {
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            b->setText(t);
        w->setAccessibleName(t);
    });
}
} // namespace

void FMain::SetCaption()
{
    QString stem = Paths::fileStem(DatabaseName);
    const int dot = stem.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        stem.truncate(dot);
    setWindowTitle(QStringLiteral("Verbarium - ") + stem);
}

void FMain::ChangeLanguage()
{
    SetCaption();
    static const std::pair<const char*, int> tips[] = {{"Pin", 146}, {"New", 230}, {"Open", 231},
                                                       {"Sound", 232}, {"Test", 235}, {"SlideShow", 236}};
    for (const auto& [key, id] : tips) {
        QAction* action = toolbarButton(QString::fromLatin1(key));
        withText(id, [action](const QString& t) {
            action->setText(t);
            action->setToolTip(t);
        });
    }
    SetMoveToolTip(cboUserVocabs->currentText());

    // The field tools and the fields stand for their word field.
    static const int fieldNames[] = {109, 110, 127};
    for (int i = 0; i < 3; ++i) {
        withText(fieldNames[i], [this, i](const QString& field) {
            txtField[i]->setAccessibleName(field);
            txtField[i + 10]->setAccessibleName(field);
            picFieldTools[i]->setAccessibleName(field);
            imgKbLayout[i]->setAccessibleName(field);
            imgTextDirection[i]->setAccessibleName(field);
            imgCoding[i]->setAccessibleName(field);
            if (i == 0)
                txtFind->setAccessibleName(field);
        });
        withText(233, [this, i](const QString& t) {
            imgTextDirection[i]->setToolTip(t);
            imgTextDirection[i]->setAccessibleDescription(t);
        });
        withText(234, [this, i](const QString& t) {
            imgCoding[i]->setToolTip(t);
            imgCoding[i]->setAccessibleDescription(t);
        });
    }
    UpdateNoRecordCaption();
    withText(218, [this](const QString& t) {
        chkTest->setToolTip(t);
        chkTest->setAccessibleName(t);
    });
    keepState(cmdCheck, {201, 202, 203, 237, 238});
    cmdCheck->setAccessibleName(cmdCheck->text());
    withText(128, [this](const QString& t) {
        picRewFwd[0]->setToolTip(t + QStringLiteral(" (PgUp)"));
        picRewFwd[0]->setAccessibleName(t);
    });
    withText(129, [this](const QString& t) {
        picRewFwd[1]->setToolTip(t + QStringLiteral(" (PgDn)"));
        picRewFwd[1]->setAccessibleName(t);
    });
    keepState(cmdMinimize, {204, 124});
    cmdMinimize->setAccessibleName(cmdMinimize->text());
    caption(cmdAbout, 205);
    caption(cmdOptions, 206);
    caption(cmdEditWords, mfTestView ? 207 : 208);
    withText(s.settings.readFind() == 101 ? 217 : 216, [this](const QString& t) {
        cmdFind->setToolTip(t);
        cmdFind->setAccessibleName(t);
    });
    withText(228, [this](const QString& t) { msCurrentLabel = t; });
    withText(229, [this](const QString& t) { msTotalLabel = t; });
    caption(cmdEdit, 209);
    caption(cmdAddNew, 210);
    caption(cmdDelete, 211);
    caption(cmdMove[0], 212);
    caption(cmdMove[1], 213);
    withText(226, [this](const QString& t) { imgExtendedMove[0]->setAccessibleName(t); });
    withText(227, [this](const QString& t) { imgExtendedMove[1]->setAccessibleName(t); });
    caption(cmdAddNewVocabulary, 210);
    caption(cmdDeleteVocabulary, 211);
    SetTrayMenuCaptions();
    // While loading, the icon was just added with the tip of this language.
    if (mfLoaded && !isVisible() && s.tray.isShown()) {
        if (glTestStatus == 1)
            NotifyIcon(s.tray, NotifyMessage::Modify, windowIcon(), TrayTip(239));
        else
            NotifyIcon(s.tray, NotifyMessage::Modify, Resources::trayDisabledIcon(), TrayTip(240));
    }
    // Qt fonts cover every script: no character set to choose for the
    // captions.
    // The button column and the panel take the new captions' widths.
    Form_Resize();
}

void FMain::UpdateNoRecordCaption()
{
    try {
        lblNoOneRecord->setText(Text(214) + cboVocabularies->currentText() + Text(215));
    } catch (const std::exception&) {
    }
    lblNoOneRecord->setAccessibleName(lblNoOneRecord->text().trimmed());
}
