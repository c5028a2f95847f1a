#include "gui/mainwindow/views/EditingPanel.h"

#include "gui/mainwindow/views/ViewSupport.h"
#include "gui/models/ToolStates.h"
#include "gui/widgets/ComboKeys.h"
#include "gui/widgets/VocabularyCombo.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolButton>

EditingPanel::EditingPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fraDataControlPanel"));
    setEnabled(false);
    m_recordsLabel = named(new QLabel(this), QStringLiteral("lblRecords"));
    m_recordsLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_records = named(new QScrollBar(Qt::Horizontal, this), QStringLiteral("hsbRecords"));
    m_records->setPageStep(5);
    m_findBox = named(new QLineEdit(this), QStringLiteral("txtFind"));
    m_findBox->hide();
    m_findTool = named(new QToolButton(this), QStringLiteral("cmdFind"));
    m_edit = named(new QPushButton(this), QStringLiteral("cmdEdit"));
    m_addNew = named(new QPushButton(this), QStringLiteral("cmdAddNew"));
    m_delete = named(new QPushButton(this), QStringLiteral("cmdDelete"));
    m_arrowStrip = named(new QWidget(this), QStringLiteral("picExtendedMove"));
    for (int i = 0; i < 2; ++i) {
        m_move[i] = named(new QPushButton(this), QStringLiteral("cmdMove_%1").arg(i));
        m_arrows[i] = named(new QLabel(m_arrowStrip), QStringLiteral("imgExtendedMove_%1").arg(i));
        m_arrows[i]->setText(QStringLiteral("\u25BE"));
        m_arrows[i]->setAlignment(Qt::AlignCenter);
        m_arrows[i]->setFrameShape(QFrame::Panel);
        m_arrows[i]->setFrameShadow(QFrame::Raised);
    }
    m_target = named(new VocabularyCombo(this), QStringLiteral("cboUserVocabs"));
    m_target->setEditable(true);
    m_target->setInsertPolicy(QComboBox::NoInsert);
    setComboExtendedUi(m_target, true);
    m_addVocabulary = named(new QPushButton(this), QStringLiteral("cmdAddNewVocabulary"));
    m_deleteVocabulary = named(new QPushButton(this), QStringLiteral("cmdDeleteVocabulary"));
    m_addVocabulary->setEnabled(false);
    m_deleteVocabulary->setEnabled(false);
}

EditingPanel::Widths EditingPanel::widthsFor(int button, int move0, int move1)
{
    Widths w{std::max(1125, button), std::max(1275, move0), std::max(1425, move1), 0};
    const int row1 = RecordsWidth + 60 + 900 + 90 + RowHeight + 3 * w.button + 120;
    const int row2 =
        w.move0 + ArrowWidth + 60 + w.move1 + ArrowWidth + 60 + 1200 + 60 + 2 * w.button + 60;
    w.minimum = std::max(row1, row2);
    return w;
}

void EditingPanel::place(int width, const Widths& widths, int tpp)
{
    // Two rows; the scroll bar and the target list take what the buttons
    // leave.
    const auto px = [tpp](const QRect& twips) { return twipsToPixels(twips, tpp); };
    const int row2 = 450;
    const int button = widths.button;
    const int delLeft = width - button;
    const int addLeft = delLeft - 60 - button;
    const int editLeft = addLeft - 60 - button;
    m_recordsLabel->setGeometry(px(QRect(0, 0, RecordsWidth, RowHeight)));
    const int findLeft = editLeft - 90 - RowHeight;
    m_records->setGeometry(px(QRect(780, 30, findLeft - 780, RowHeight - 60)));
    placeFindBox(px(QRect(780, 0, findLeft - 780, RowHeight)));
    m_findTool->setGeometry(px(QRect(findLeft, 0, RowHeight, RowHeight)));
    m_edit->setGeometry(px(QRect(editLeft, 0, button, RowHeight)));
    m_addNew->setGeometry(px(QRect(addLeft, 0, button, RowHeight)));
    m_delete->setGeometry(px(QRect(delLeft, 0, button, RowHeight)));

    const int move0 = widths.move0, move1 = widths.move1, arrow = ArrowWidth;
    m_move[0]->setGeometry(px(QRect(0, row2, move0, RowHeight)));
    m_move[1]->setGeometry(px(QRect(move0 + arrow + 60, row2, move1, RowHeight)));
    m_arrowStrip->setGeometry(px(QRect(move0, row2, move1 + 2 * arrow + 60, RowHeight)));
    m_arrowStrip->lower();
    m_arrows[0]->setGeometry(px(QRect(0, 0, arrow, RowHeight)));
    m_arrows[1]->setGeometry(px(QRect(move1 + arrow + 60, 0, arrow, RowHeight)));
    const int comboLeft = move0 + arrow + 60 + move1 + arrow + 60;
    m_addVocabulary->setGeometry(px(QRect(addLeft, row2, button, RowHeight)));
    m_deleteVocabulary->setGeometry(px(QRect(delLeft, row2, button, RowHeight)));
    m_target->setGeometry(px(QRect(comboLeft, row2, addLeft - 60 - comboLeft, RowHeight)));
}

void EditingPanel::placeFindBox(const QRect& row)
{
    // Over the scroll bar's track only: its arrows stay uncovered and usable
    // while the box is shown.
    QStyleOptionSlider option;
    option.initFrom(m_records);
    option.orientation = Qt::Horizontal;
    const auto arrowWidth = [this, &option](QStyle::SubControl arrow) {
        return m_records->style()
            ->subControlRect(QStyle::CC_ScrollBar, &option, arrow, m_records)
            .width();
    };
    const int back = arrowWidth(QStyle::SC_ScrollBarSubLine);
    const int forward = arrowWidth(QStyle::SC_ScrollBarAddLine);
    m_findBox->setGeometry(row.x() + back, row.y(), std::max(0, row.width() - back - forward),
                           row.height());
}

void EditingPanel::enableRecords(bool enabled, int recordCount)
{
    m_records->setEnabled(enabled && ToolStates::recordsScrollable(recordCount));
}

void EditingPanel::enableEditDelete(bool enabled)
{
    m_edit->setEnabled(enabled);
    m_delete->setEnabled(enabled);
}
