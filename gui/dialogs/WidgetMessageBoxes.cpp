#include "gui/dialogs/WidgetMessageBoxes.h"

#include "core/Texts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

MessageBoxes::Answer WidgetMessageBoxes::show(const QString& text, Icon icon, Buttons buttons,
                                              const QString& title,
                                              std::optional<Answer> defaultAnswer)
{
    QWidget* parent = QApplication::activeWindow();
    if (!parent && m_owner && m_owner->isVisible())
        parent = m_owner;
    QMessageBox box(parent);
    box.setObjectName(QStringLiteral("messageBox"));
    box.setWindowTitle(title.isEmpty() ? QStringLiteral("Verbarium") : title);
    // Texts break their lines with CR LF; a path may hold anything.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    switch (icon) {
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    for (const auto& [button, textId] : {std::pair{QMessageBox::Ok, TextId::ButtonOk},
                                         std::pair{QMessageBox::Yes, TextId::ButtonYes},
                                         std::pair{QMessageBox::No, TextId::ButtonNo},
                                         std::pair{QMessageBox::Cancel, TextId::ButtonCancel}}) {
        if (QAbstractButton* shown = box.button(button))
            shown->setText(m_texts.text(textId));
    }
    if (defaultAnswer) {
        switch (*defaultAnswer) {
        case Answer::Ok:
            box.setDefaultButton(QMessageBox::Ok);
            break;
        case Answer::Cancel:
            box.setDefaultButton(QMessageBox::Cancel);
            break;
        case Answer::Yes:
            box.setDefaultButton(QMessageBox::Yes);
            break;
        case Answer::No:
            box.setDefaultButton(QMessageBox::No);
            break;
        }
    }
    // A program that lives in the tray may have no window to put the box on.
    box.setWindowFlag(Qt::WindowStaysOnTopHint, parent == nullptr);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        // Closing a Yes/No box by its title bar counts as No.
        return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    }
}
