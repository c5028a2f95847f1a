#pragma once

#include <QString>
#include <QVariant>

// A control bound to one field of the data control's current record. The
// main window implements it for its word fields and the test check box;
// the data control shows each record in it and, on update, writes back the
// values the user changed.
class BoundField
{
public:
    virtual ~BoundField() = default;

    // The field shown ("original", "translation", "pronounce", "test").
    virtual QString dataField() const = 0;
    // The current record's value; an invalid QVariant with no current record.
    virtual void showValue(const QVariant& value) = 0;
    // True when the user changed the value since it was last shown.
    virtual bool dataChanged() const = 0;
    virtual QVariant editedValue() const = 0;
};
