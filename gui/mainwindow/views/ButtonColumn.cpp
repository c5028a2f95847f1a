#include "gui/mainwindow/views/ButtonColumn.h"

#include "gui/mainwindow/views/ViewSupport.h"
#include "gui/models/MainLayout.h"
#include "resources/Resources.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

ButtonColumn::ButtonColumn(QWidget* parent, int tpp) : QWidget(parent)
{
    setObjectName(QStringLiteral("picMainControlPanel"));
    m_rewFwd[0] = named(new QLabel(this), QStringLiteral("picRewFwd_0"));
    m_rewFwd[1] = named(new QLabel(this), QStringLiteral("picRewFwd_1"));
    m_rewFwd[0]->setPixmap(Resources::toolbarImage(Resources::ImageRewind));
    m_rewFwd[1]->setPixmap(Resources::toolbarImage(Resources::ImageForward));
    for (QLabel* picture : m_rewFwd) {
        picture->setAlignment(Qt::AlignCenter);
        picture->setFrameShape(QFrame::Panel);
        picture->setFrameShadow(QFrame::Raised);
    }
    m_check = named(new QPushButton(this), QStringLiteral("cmdCheck"));
    m_minimize = named(new QPushButton(this), QStringLiteral("cmdMinimize"));
    m_about = named(new QPushButton(this), QStringLiteral("cmdAbout"));
    m_options = named(new QPushButton(this), QStringLiteral("cmdOptions"));
    m_editWords = named(new QPushButton(this), QStringLiteral("cmdEditWords"));
    using L = MainLayout;
    spanCheckButton(tpp);
    m_minimize->setGeometry(twipsToPixels(QRect(0, 465, L::ColumnWidth, L::ButtonHeight), tpp));
    m_about->setGeometry(twipsToPixels(QRect(0, 870, L::ColumnWidth, L::ButtonHeight), tpp));
    m_options->setGeometry(twipsToPixels(QRect(0, 1275, L::ColumnWidth, L::ButtonHeight), tpp));
    m_rewFwd[0]->setGeometry(twipsToPixels(QRect(0, 0, L::RewFwdWidth, L::ButtonHeight), tpp));
    m_rewFwd[1]->setGeometry(twipsToPixels(
        QRect(L::ColumnWidth - L::RewFwdWidth, 0, L::RewFwdWidth, L::ButtonHeight), tpp));
}

void ButtonColumn::spanCheckButton(int tpp)
{
    m_check->setGeometry(
        twipsToPixels(QRect(0, 0, MainLayout::ColumnWidth, MainLayout::ButtonHeight), tpp));
    m_check->raise();
}

void ButtonColumn::placeCheckBetweenRewindForward(int tpp)
{
    const int column = std::max(width() * tpp, int(MainLayout::ColumnWidth));
    m_check->setGeometry(
        twipsToPixels(QRect(MainLayout::RewFwdWidth, 0, column - 2 * MainLayout::RewFwdWidth,
                            MainLayout::ButtonHeight),
                      tpp));
}

void ButtonColumn::fitToWidth(int column, int tpp)
{
    for (QPushButton* button : {m_minimize, m_about, m_options})
        button->resize(column / tpp, button->height());
    // Check spans the column, or stands between rewind and forward.
    if (m_check->x() == 0)
        m_check->resize(column / tpp, m_check->height());
    else
        m_check->resize((column - 2 * MainLayout::RewFwdWidth) / tpp, m_check->height());
    m_rewFwd[1]->move((column - MainLayout::RewFwdWidth) / tpp, 0);
}
