// The controls of the main window at their original places; the layout model
// moves them on every resize (FMainLayout.cpp).
#include "gui/mainwindow/FMain.h"

#include "gui/widgets/SharedWidgets.h"
#include "gui/widgets/DefaultButtonKeys.h"
#include "gui/widgets/FieldToolStrip.h"
#include "gui/widgets/SplitterHandle.h"
#include "gui/widgets/VocabularyCombo.h"
#include "resources/Resources.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>

namespace {
// Sets the object name and returns the same pointer with its own type, so a widget can be created,
// named and stored in one expression.
template <typename W> W* named(W* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// Makes a named, centred label that only shows the given pixmap.
QLabel* picture(QWidget* parent, const QString& name, const QPixmap& pixmap)
{
    auto* label = named(new QLabel(parent), name);
    label->setPixmap(pixmap);
    label->setAlignment(Qt::AlignCenter);
    return label;
}
} // namespace

// Builds every control of the window under fraAllControls, which becomes the central widget. The
// order matters: picToolbar must exist before CreateToolbars parents the toolbars to it, and
// CreateEditingPanel must run before the font step, because it creates fraDataControlPanel,
// txtFind and lblRecords. The default and cancel buttons are set last, once both buttons exist.
void FMain::CreateControls()
{
    fraAllControls = named(new QWidget(this), QStringLiteral("fraAllControls"));
    setCentralWidget(fraAllControls);

    picToolbar = named(new QWidget(fraAllControls), QStringLiteral("picToolbar"));
    CreateToolbars();

    // Word fields and their twins share their places.
    static const char* const sections[] = {"Original", "Translation", "Transcription"};
    // Fields 10, 11 and 12 are twins of 0, 1 and 2, and i % 10 gives each twin its section, so 11
    // % 10 = 1 makes it "Translation". Entries 3 to 9 of txtField are not created here.
    for (int i : {0, 1, 2, 10, 11, 12}) {
        auto* field = named(new QPlainTextEdit(fraAllControls), QStringLiteral("txtField_%1").arg(i));
        // The index travels with the widget as a dynamic property.
        field->setProperty("index", i);
        field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Tab moves the focus instead of typing a tab character into the word.
        field->setTabChangesFocus(true);
        // Only 10 and 11 stay editable. These are the fields cmdCheck_Click reads the typed answer
        // from, and the other four only show stored text.
        field->setReadOnly(i < 10 || i == 12);
        field->setProperty("section", QString::fromLatin1(sections[i % 10]));
        txtField[i] = field;
    }
    // Gives each of the three sections one strip with three pictures stacked from the top. The
    // trailing stretch keeps them at the top however tall the strip becomes.
    for (int i = 0; i < 3; ++i) {
        picFieldTools[i] =
            named(new FieldToolStrip(fraAllControls), QStringLiteral("picFieldTools_%1").arg(i));
        // The strip never takes the focus, so Tab passes from field to field.
        picFieldTools[i]->setFocusPolicy(Qt::NoFocus);
        auto* column = new QVBoxLayout(picFieldTools[i]);
        column->setContentsMargins(1, 1, 0, 1);
        column->setSpacing(0);
        imgKbLayout[i] = picture(picFieldTools[i], QStringLiteral("imgKbLayout_%1").arg(i),
                                 Resources::keyboardLayoutPicture(false));
        imgTextDirection[i] = picture(picFieldTools[i], QStringLiteral("imgTextDirection_%1").arg(i),
                                      Resources::textDirectionPicture(false));
        imgCoding[i] = picture(picFieldTools[i], QStringLiteral("imgCoding_%1").arg(i),
                               Resources::codingPicture());
        column->addWidget(imgKbLayout[i]);
        column->addWidget(imgTextDirection[i]);
        column->addWidget(imgCoding[i]);
        column->addStretch();
    }
    imgSplitter = named(new SplitterHandle(Qt::Horizontal, fraAllControls), QStringLiteral("imgSplitter"));
    imgVSplitter = named(new SplitterHandle(Qt::Vertical, fraAllControls), QStringLiteral("imgVSplitter"));

    picContainer = named(new QWidget(fraAllControls), QStringLiteral("picContainer"));
    // chkTest is a child of picContainer, so hiding or showing picContainer hides or shows the
    // check box with it.
    chkTest = named(new QCheckBox(picContainer), QStringLiteral("chkTest"));
    lblNoOneRecord = named(new QLabel(fraAllControls), QStringLiteral("lblNoOneRecord"));
    lblNoOneRecord->setFrameShape(QFrame::Box);
    lblNoOneRecord->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblNoOneRecord->setWordWrap(true);
    // The no-record notice starts hidden and is shown only for an empty vocabulary.
    lblNoOneRecord->hide();

    picMainControlPanel = named(new QWidget(fraAllControls), QStringLiteral("picMainControlPanel"));
    picRewFwd[0] = named(new QLabel(picMainControlPanel), QStringLiteral("picRewFwd_0"));
    picRewFwd[1] = named(new QLabel(picMainControlPanel), QStringLiteral("picRewFwd_1"));
    // picRewFwd holds plain QWidget pointers, so the QLabel calls need a cast. The cast holds
    // because both entries were created as QLabel just above.
    static_cast<QLabel*>(picRewFwd[0])->setPixmap(Resources::toolbarImage(Resources::ImageRewind));
    static_cast<QLabel*>(picRewFwd[1])->setPixmap(Resources::toolbarImage(Resources::ImageForward));
    for (QWidget* w : picRewFwd) {
        static_cast<QLabel*>(w)->setAlignment(Qt::AlignCenter);
        static_cast<QLabel*>(w)->setFrameShape(QFrame::Panel);
        static_cast<QLabel*>(w)->setFrameShadow(QFrame::Raised);
    }
    cmdCheck = named(new QPushButton(picMainControlPanel), QStringLiteral("cmdCheck"));
    cmdMinimize = named(new QPushButton(picMainControlPanel), QStringLiteral("cmdMinimize"));
    cmdAbout = named(new QPushButton(picMainControlPanel), QStringLiteral("cmdAbout"));
    cmdOptions = named(new QPushButton(picMainControlPanel), QStringLiteral("cmdOptions"));
    cmdEditWords = named(new QPushButton(picMainControlPanel), QStringLiteral("cmdEditWords"));
    // The About and Options windows are not part of the program yet.
    cmdAbout->setEnabled(false);
    cmdOptions->setEnabled(false);
    // Test view: Check spans the column and covers rewind and forward.
    cmdCheck->setGeometry(px(QRect(0, 0, MainLayout::ColumnWidth, MainLayout::ButtonHeight)));
    cmdCheck->raise();
    // The three lower buttons start 405 units apart (465, 870, 1275), each ButtonHeight tall.
    cmdMinimize->setGeometry(px(QRect(0, 465, MainLayout::ColumnWidth, MainLayout::ButtonHeight)));
    cmdAbout->setGeometry(px(QRect(0, 870, MainLayout::ColumnWidth, MainLayout::ButtonHeight)));
    cmdOptions->setGeometry(px(QRect(0, 1275, MainLayout::ColumnWidth, MainLayout::ButtonHeight)));
    picRewFwd[0]->setGeometry(px(QRect(0, 0, MainLayout::RewFwdWidth, MainLayout::ButtonHeight)));
    // The forward label's left edge is ColumnWidth − RewFwdWidth, so it ends flush with the right
    // side of the column, while rewind starts at 0.
    picRewFwd[1]->setGeometry(px(QRect(MainLayout::ColumnWidth - MainLayout::RewFwdWidth, 0,
                                       MainLayout::RewFwdWidth, MainLayout::ButtonHeight)));

    CreateEditingPanel();
    // The original control font size (8.25 points, scaled by the screen's
    // DPI); the word fields and the search box keep the font they are given.
    QFont controls = font();
    // Every control inside these five containers inherits this size unless it is given its own
    // font.
    controls.setPointSizeF(8.25);
    for (QWidget* w : std::initializer_list<QWidget*>{
             picToolbar, picMainControlPanel, fraDataControlPanel, lblNoOneRecord, picContainer})
        w->setFont(controls);
    // txtFind sits inside fraDataControlPanel, so without its own font it would inherit the
    // 8.25-point size.
    txtFind->setFont(font());
    QFont small = controls;
    // The record counter gets 80 % of the control size: 8.25 × 0.8 = 6.6 points.
    small.setPointSizeF(controls.pointSizeF() * 0.8);
    lblRecords->setFont(small);
    setDefaultButton(cmdCheck);
    setCancelButton(cmdMinimize);
    // The lambdas read the members at each key press. A later setDefaultButton or setCancelButton
    // therefore takes effect here with no new registration.
    new DefaultButtonKeys(
        this, [this] { return mpDefaultButton; }, [this] { return mpCancelButton; });
}

void FMain::CreateToolbars()
{
    tbrDictionary = named(new QToolBar(picToolbar), QStringLiteral("tbrDictionary"));
    tbrVocabulary = named(new QToolBar(picToolbar), QStringLiteral("tbrVocabulary"));
    // The window owns the group. Being exclusive, it keeps Test and SlideShow from being checked
    // together.
    grpTestMode = new QActionGroup(this);
    grpTestMode->setExclusive(true);
    struct Button
    {
        const char* key;
        int image;
        bool checkable;
    };
    // Index = position in the toolbar, separators included.
    static const Button buttons[] = {
        {"Pin", Resources::ImagePinOff, true},  {nullptr, -1, false},
        {"New", Resources::ImageNewDictionary, false},
        {"Open", Resources::ImageOpenDictionary, false}, {nullptr, -1, false},
        {"Sound", Resources::ImageSound, false}, {nullptr, -1, false},
        {"Test", Resources::ImageTest, true},   {"SlideShow", Resources::ImageSlideShow, true},
        {nullptr, -1, false},
    };
    // Each key becomes the action's object name, the same string later passed to toolbarButton to
    // reach Test and SlideShow.
    for (const Button& b : buttons) {
        if (!b.key) {
            tbrDictionary->addSeparator();
            continue;
        }
        QAction* action = tbrDictionary->addAction(Resources::toolbarIcon(b.image), QString());
        action->setObjectName(QString::fromLatin1(b.key));
        action->setCheckable(b.checkable);
        // The image index stays on the action as a property, next to the icon made from it.
        action->setProperty("image", b.image);
    }
    grpTestMode->addAction(toolbarButton(QStringLiteral("Test")));
    grpTestMode->addAction(toolbarButton(QStringLiteral("SlideShow")));
    // Test starts checked, and the exclusive group then keeps SlideShow unchecked.
    toolbarButton(QStringLiteral("Test"))->setChecked(true);

    // DeleteTo is the only action on the second toolbar.
    QAction* deleteTo = tbrVocabulary->addAction(Resources::toolbarIcon(Resources::ImageMoveToTarget), QString());
    deleteTo->setObjectName(QStringLiteral("DeleteTo"));

    for (QToolBar* bar : {tbrDictionary, tbrVocabulary}) {
        bar->setIconSize(QSize(Resources::ToolbarImageSize, Resources::ToolbarImageSize));
        bar->setMovable(false);
        bar->setFloatable(false);
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    // The list cannot be typed into. New entries land in alphabetical order, and the box is at
    // least eight characters wide.
    cboVocabularies = named(new VocabularyCombo(picToolbar), QStringLiteral("cboVocabularies"));
    cboVocabularies->setEditable(false);
    cboVocabularies->setInsertPolicy(QComboBox::InsertAlphabetically);
    cboVocabularies->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboVocabularies->setMinimumContentsLength(8);
    SetComboExtendedUI(cboVocabularies, true);

    // The two toolbars keep their natural width, and the combo box, with stretch 1, takes the rest
    // of the row.
    auto* bands = new QHBoxLayout(picToolbar);
    bands->setContentsMargins(0, 0, 0, 0);
    bands->setSpacing(2);
    bands->addWidget(tbrDictionary);
    bands->addWidget(tbrVocabulary);
    bands->addWidget(cboVocabularies, 1);
}

void FMain::CreateEditingPanel()
{
    fraDataControlPanel = named(new QWidget(fraAllControls), QStringLiteral("fraDataControlPanel"));
    // The whole editing panel starts disabled, and all its children with it.
    fraDataControlPanel->setEnabled(false);
    QWidget* p = fraDataControlPanel;
    lblRecords = named(new QLabel(p), QStringLiteral("lblRecords"));
    lblRecords->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    hsbRecords = named(new QScrollBar(Qt::Horizontal, p), QStringLiteral("hsbRecords"));
    // Paging the record scroll bar moves five records at a time.
    hsbRecords->setPageStep(5);
    txtFind = named(new QLineEdit(p), QStringLiteral("txtFind"));
    txtFind->hide();
    cmdFind = named(new QToolButton(p), QStringLiteral("cmdFind"));
    cmdEdit = named(new QPushButton(p), QStringLiteral("cmdEdit"));
    cmdAddNew = named(new QPushButton(p), QStringLiteral("cmdAddNew"));
    cmdDelete = named(new QPushButton(p), QStringLiteral("cmdDelete"));
    picExtendedMove = named(new QWidget(p), QStringLiteral("picExtendedMove"));
    // Two move buttons, each with a small triangle label placed in picExtendedMove.
    for (int i = 0; i < 2; ++i) {
        cmdMove[i] = named(new QPushButton(p), QStringLiteral("cmdMove_%1").arg(i));
        imgExtendedMove[i] = named(new QLabel(picExtendedMove), QStringLiteral("imgExtendedMove_%1").arg(i));
        imgExtendedMove[i]->setText(QStringLiteral("\u25BE"));
        imgExtendedMove[i]->setAlignment(Qt::AlignCenter);
    }
    cboUserVocabs = named(new VocabularyCombo(p), QStringLiteral("cboUserVocabs"));
    // Text can be typed into the target box, but NoInsert keeps typed text out of the list.
    cboUserVocabs->setEditable(true);
    cboUserVocabs->setInsertPolicy(QComboBox::NoInsert);
    SetComboExtendedUI(cboUserVocabs, true);
    cmdAddNewVocabulary = named(new QPushButton(p), QStringLiteral("cmdAddNewVocabulary"));
    cmdDeleteVocabulary = named(new QPushButton(p), QStringLiteral("cmdDeleteVocabulary"));
    cmdAddNewVocabulary->setEnabled(false);
    cmdDeleteVocabulary->setEnabled(false);
}

// Clears the flag on the previous default, so at most one button is default at a time. A null
// button leaves none.
void FMain::setDefaultButton(QPushButton* button)
{
    if (mpDefaultButton)
        mpDefaultButton->setDefault(false);
    mpDefaultButton = button;
    if (button)
        button->setDefault(true);
}

// Only stores the pointer. The DefaultButtonKeys lambda picks it up at the next key press.
void FMain::setCancelButton(QPushButton* button)
{
    mpCancelButton = button;
}
