#include "gui/mainwindow/BoundWidgets.h"

#include "testing/AnswerRule.h"

#include <QCheckBox>
#include <QPlainTextEdit>

void BoundTextField::showValue(const QVariant& value)
{
    // A NUL another program stored is shown as the symbol for it, not as
    // the end of the text; the word is saved only when edited.
    m_edit->setPlainText(shownText(value.isValid() ? value.toString() : QString()));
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
