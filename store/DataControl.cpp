/*
 * Holds a dictionary path and a table name, owns the Database and Recordset that refresh opens,
 * and moves values between that record set and the bound fields. refresh connects the record set
 * so that a change of the current record refills the fields and emits repositioned. It also
 * connects the record set's aboutToUpdate so that edited field values are written back before a
 * save. Bound fields are held as plain pointers the control does not own.
 */
#include "store/DataControl.h"

#include "store/BoundField.h"
#include "store/Database.h"
#include "store/EngineError.h"
#include "store/Recordset.h"

DataControl::DataControl(QObject* parent) : QObject(parent) {}

DataControl::~DataControl()
{
    close();
}

void DataControl::setDatabaseName(const QString& path)
{
    m_databaseName = path;
}

void DataControl::setRecordSource(const QString& table)
{
    m_recordSource = table;
}

void DataControl::close()
{
    // The record set goes before the database it was opened from.
    m_recordset.reset();
    m_database.reset();
}

void DataControl::refresh()
{
    // The old record set is dropped first, which also ends its signal connections.
    m_recordset.reset();
    // An open database with an unchanged name is reused, and databaseOpened is not emitted for it.
    if (!m_database || !m_database->isOpen() || m_database->name() != m_databaseName) {
        // If open throws after this reset, m_database stays null.
        m_database.reset();
        m_database = Database::open(m_databaseName);
        emit databaseOpened();
    }
    if (!m_recordSource.isEmpty()) {
        m_recordset = m_database->openRecordset(m_recordSource);
        connect(m_recordset.get(), &Recordset::currentChanged, this,
                &DataControl::onCurrentChanged);
        connect(m_recordset.get(), &Recordset::aboutToUpdate, this, &DataControl::writeBoundFields);
        // Called directly so the fields show the first record and repositioned fires at once.
        onCurrentChanged();
    } else {
        // With no record set, every bound field is shown an empty value.
        updateControls();
    }
}

void DataControl::bind(BoundField* field)
{
    // Binding the same field twice keeps one entry.
    if (!m_fields.contains(field))
        m_fields.append(field);
}

void DataControl::unbind(BoundField* field)
{
    m_fields.removeAll(field);
}

void DataControl::updateControls()
{
    for (BoundField* field : std::as_const(m_fields)) {
        QVariant value;
        try {
            // Values are shown while a record is being edited or the set stands on a row (position
            // 0 or more); otherwise an empty value is shown.
            const bool shown = m_recordset && m_recordset->isOpen() &&
                               (m_recordset->editMode() != Recordset::EditNone ||
                                m_recordset->absolutePosition() >= 0);
            if (shown)
                value = m_recordset->value(field->dataField());
        } catch (const EngineError&) {
            // A deleted row or a missing field shows empty rather than stale text.
        }
        field->showValue(value);
    }
}

void DataControl::onCurrentChanged()
{
    updateControls();
    emit repositioned();
}

void DataControl::writeBoundFields()
{
    for (BoundField* field : std::as_const(m_fields)) {
        // Only fields whose data changed are written back.
        if (field->dataChanged())
            m_recordset->setValue(field->dataField(), field->editedValue());
    }
}
