#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class BoundField;
class Database;
class Recordset;

// The bound data control: a dictionary path and a record source (a table
// name, empty for none). refresh() opens them and shows the first record;
// repositioned() follows every change of the current record, after the bound
// fields show it; the window's record counter follows it.
class DataControl : public QObject
{
    Q_OBJECT

public:
    explicit DataControl(QObject* parent = nullptr);
    ~DataControl() override;

    const QString& databaseName() const { return m_databaseName; }
    void setDatabaseName(const QString& path);
    const QString& recordSource() const { return m_recordSource; }
    void setRecordSource(const QString& table);

    // Opens the database again when it is closed or its name changed, then a
    // new record set on the record source. Throws the engine's error; a
    // failure on the record source leaves the database open.
    void refresh();
    // Closes the record set and the database.
    void close();

    // Null before a successful refresh.
    Database* database() const { return m_database.get(); }
    Recordset* recordset() const { return m_recordset.get(); }

    // The field keeps being shown until unbound; the control does not own it.
    void bind(BoundField* field);
    void unbind(BoundField* field);
    // Shows the current record in the bound fields again.
    void updateControls();

signals:
    void repositioned();
    // refresh() opened the dictionary (again or another one).
    void databaseOpened();

private:
    void onCurrentChanged();
    void writeBoundFields();

    QString m_databaseName;
    QString m_recordSource;
    std::unique_ptr<Database> m_database;
    std::unique_ptr<Recordset> m_recordset;
    QList<BoundField*> m_fields;
};
