#pragma once

#include "store/BoundField.h"

class QCheckBox;
class QPlainTextEdit;

// A word field bound to a field of the data control's current record.
class BoundTextField : public BoundField
{
public:
    BoundTextField(QPlainTextEdit* edit, QString field) : m_edit(edit), m_field(std::move(field)) {}
    QString dataField() const override { return m_field; }
    void showValue(const QVariant& value) override;
    bool dataChanged() const override;
    QVariant editedValue() const override;

private:
    QPlainTextEdit* m_edit;
    QString m_field;
};

// chkTest, bound to the field "test".
class BoundCheckBox : public BoundField
{
public:
    explicit BoundCheckBox(QCheckBox* box) : m_box(box) {}
    QString dataField() const override { return QStringLiteral("test"); }
    void showValue(const QVariant& value) override;
    bool dataChanged() const override;
    QVariant editedValue() const override;

private:
    QCheckBox* m_box;
    bool m_shown = false;
};
