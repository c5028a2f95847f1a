#include "gui/mainwindow/views/MainToolBars.h"

#include "gui/mainwindow/views/ViewSupport.h"
#include "gui/widgets/SharedWidgets.h"
#include "gui/widgets/VocabularyCombo.h"
#include "resources/Resources.h"

#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QToolBar>

MainToolBars::MainToolBars(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picToolbar"));
    m_dictionary = named(new QToolBar(this), QStringLiteral("tbrDictionary"));
    m_vocabulary = named(new QToolBar(this), QStringLiteral("tbrVocabulary"));
    m_testModes = new QActionGroup(this);
    m_testModes->setExclusive(true);
    struct Button
    {
        const char* key;
        int image;
        bool checkable;
    };
    // In toolbar order; null keys are separators.
    static const Button buttons[] = {
        {"Pin", Resources::ImagePinOff, true},
        {nullptr, -1, false},
        {"New", Resources::ImageNewDictionary, false},
        {"Open", Resources::ImageOpenDictionary, false},
        {nullptr, -1, false},
        {"Sound", Resources::ImageSound, false},
        {nullptr, -1, false},
        {"Test", Resources::ImageTest, true},
        {"SlideShow", Resources::ImageSlideShow, true},
        {nullptr, -1, false},
        {"Statistics", Resources::ImageStatistics, false},
        {nullptr, -1, false},
    };
    for (const Button& b : buttons) {
        if (!b.key) {
            m_dictionary->addSeparator();
            continue;
        }
        QAction* action = m_dictionary->addAction(Resources::toolbarIcon(b.image), QString());
        action->setObjectName(QString::fromLatin1(b.key));
        action->setCheckable(b.checkable);
        action->setProperty("image", b.image);
    }
    m_testModes->addAction(action(QStringLiteral("Test")));
    m_testModes->addAction(action(QStringLiteral("SlideShow")));
    action(QStringLiteral("Test"))->setChecked(true);
    // The statistics' key works wherever the focus is in the window.
    action(QStringLiteral("Statistics"))->setShortcut(QKeySequence(Qt::Key_F9));
    action(QStringLiteral("Statistics"))->setShortcutContext(Qt::WindowShortcut);

    QAction* deleteTo =
        m_vocabulary->addAction(Resources::toolbarIcon(Resources::ImageMoveToTarget), QString());
    deleteTo->setObjectName(QStringLiteral("DeleteTo"));

    for (QToolBar* bar : {m_dictionary, m_vocabulary}) {
        bar->setIconSize(QSize(Resources::ToolbarImageSize, Resources::ToolbarImageSize));
        bar->setMovable(false);
        bar->setFloatable(false);
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    m_vocabularies = named(new VocabularyCombo(this), QStringLiteral("cboVocabularies"));
    m_vocabularies->setEditable(false);
    m_vocabularies->setInsertPolicy(QComboBox::InsertAlphabetically);
    m_vocabularies->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_vocabularies->setMinimumContentsLength(8);
    setComboExtendedUi(m_vocabularies, true);

    auto* bands = new QHBoxLayout(this);
    bands->setContentsMargins(0, 0, 0, 0);
    bands->setSpacing(2);
    bands->addWidget(m_dictionary);
    bands->addWidget(m_vocabulary);
    bands->addWidget(m_vocabularies, 1);
}

QAction* MainToolBars::action(const QString& key) const
{
    for (QToolBar* bar : {m_dictionary, m_vocabulary})
        for (QAction* a : bar->actions())
            if (a->objectName() == key)
                return a;
    return nullptr;
}
