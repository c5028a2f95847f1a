// Creating a vocabulary from the name typed into the target box (with the
// offer of its learned-words partner) and deleting the one named there.
#include "gui/mainwindow/FMain.h"
#include "gui/widgets/Guards.h"

#include "gui/dialogs/MessageBoxes.h"
#include "gui/widgets/VocabularyCombo.h"
#include "store/Database.h"
#include "store/EngineError.h"
#include "store/Statements.h"
#include "store/TableDef.h"
#include "store/VocabularyRules.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>

void FMain::ConnectVocabularyEditing()
{
    connect(cmdAddNewVocabulary, &QPushButton::clicked, this, &FMain::cmdAddNewVocabulary_Click);
    connect(cmdDeleteVocabulary, &QPushButton::clicked, this, &FMain::cmdDeleteVocabulary_Click);
}

bool FMain::CreateVocabulary(const QString& name)
{
    Database* db = datDataBase.database();
    if (!db)
        return false;
    try {
        VocabularyRules::CreateTable(*db, name);
    } catch (const EngineError& e) {
        // The engine may still refuse a name that passed the name rules
        // (one differing only in letter case from an existing vocabulary).
        s.messages.show(e.text(), MessageBoxes::Icon::Critical, MessageBoxes::Buttons::Ok,
                        QStringLiteral("cmdAddNewVocabulary_Click"));
        return false;
    }
    const QSignalBlocker quiet(cboUserVocabs);
    AddSorted(cboVocabularies, name);
    AddSorted(cboUserVocabs, name);
    cboUserVocabs->setCurrentIndex(findExact(cboUserVocabs, name));
    return true;
}

void FMain::cmdAddNewVocabulary_Click()
{
    const QString name = cboUserVocabs->currentText().trimmed();
    if (!VocabularyRules::CorrectTableName(name, s.messages, s.settings.Language))
        return;
    if (!CreateVocabulary(name))
        return;
    if (!name.contains(VocabularyRules::Learned)) {
        const QString partner = name + QStringLiteral(" ") + VocabularyRules::Learned;
        if (s.messages.show(text(274) + partner + text(275), MessageBoxes::Icon::Question,
                            MessageBoxes::Buttons::YesNo) == MessageBoxes::Answer::Yes)
            CreateVocabulary(partner);
    }
    if (name != VocabularyRules::General && name != VocabularyRules::Learned)
        cmdDeleteVocabulary->setEnabled(true);
    cmdAddNewVocabulary->setEnabled(false);
    if (ownEnabled(cmdEdit))
        MovingToolsEnable(true);
    s.settings.ToTableName = cboUserVocabs->currentText();
    cboUserVocabs->setToolTip(s.settings.ToTableName);
    ChangeButtonBmp();
    SetMoveToolTip(s.settings.ToTableName);
    s.messages.show(text(254) + name + text(256), MessageBoxes::Icon::Warning);
}

void FMain::cmdDeleteVocabulary_Click()
{
    const QString receiving = findExact(cboVocabularies, VocabularyRules::Learned) >= 0
                                  ? VocabularyRules::Learned
                                  : VocabularyRules::General;
    const QString name = cboUserVocabs->currentText().trimmed();
    const auto answer = s.messages.show(text(262) + receiving + text(263), MessageBoxes::Icon::Question,
                                        MessageBoxes::Buttons::YesNoCancel);
    if (answer != MessageBoxes::Answer::Yes && answer != MessageBoxes::Answer::No)
        return;
    Database* db = datDataBase.database();
    if (!db)
        return;
    {
        WaitCursor wait;
        bool deleted = false;
        try {
            // Yes: the move and the deletion are one change, so a crash
            // loses or doubles no word.
            if (answer == MessageBoxes::Answer::Yes)
                deleted = Statements::moveAllAndDelete(*db, name, receiving);
        } catch (const std::exception&) {
        }
        if (!deleted) {
            bool empty = answer == MessageBoxes::Answer::No;
            if (!empty) {
                // A missing receiving vocabulary takes nothing; an empty
                // vocabulary goes all the same.
                try {
                    empty = db->tableDef(name).recordCount() == 0;
                } catch (const std::exception&) {
                }
            }
            if (!empty) {
                if (mlRecNumber <= 65536)
                    hsbRecords->setEnabled(true);
                s.messages.show(text(272) + receiving + text(273), MessageBoxes::Icon::Warning);
                return;
            }
            try {
                db->deleteTableDef(name);
            } catch (const EngineError& e) {
                s.messages.show(e.text(), MessageBoxes::Icon::Critical, MessageBoxes::Buttons::Ok,
                                QStringLiteral("cmdDeleteVocabulary_Click"));
                return;
            }
        }
    }
    s.settings.TableName = name;
    {
        const QSignalBlocker quiet(cboVocabularies);
        const int at = findExact(cboVocabularies, name);
        if (at >= 0)
            cboVocabularies->removeItem(at);
    }
    DeleteFromList();
    if (mlRecNumber > 0 && ownEnabled(cmdAddNew))
        IfCanEnableTools();
}
