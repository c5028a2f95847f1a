#include "gui/mainwindow/BoundWidgets.h"

#include <QCheckBox>
#include <QPlainTextEdit>

void BoundTextField::showValue(const QVariant& value)
{
    QString text = value.isValid() ? value.toString() : QString();
    // A NUL another program stored is shown as the symbol for it, not as
    // the end of the text; the word is saved only when edited.
    text.replace(QChar(0), QChar(0x2400));
    m_edit->setPlainText(text);
    m_edit->document()->setModified(false);
}

bool BoundTextField::dataChanged() const
{
    return m_edit->document()->isModified();
}

QVariant BoundTextField::editedValue() const
{
    return m_edit->toPlainText();
}

void BoundCheckBox::showValue(const QVariant& value)
{
    m_shown = value.isValid() && value.toBool();
    m_box->setChecked(m_shown);
}

bool BoundCheckBox::dataChanged() const
{
    return m_box->isChecked() != m_shown;
}

QVariant BoundCheckBox::editedValue() const
{
    return m_box->isChecked();
}
