#pragma once

#include <QString>

// A field definition of a table. The type is read from the column's declared
// type (see Schema.h); vocabularies use Boolean, Long and Text, the other
// types describe columns of tables that other tools added.
struct Field
{
    enum Type : int
    {
        Boolean = 1,
        Long = 4,
        Double = 7,
        Text = 10,
        Binary = 11, // a BLOB column of a foreign table
        Memo = 12,   // text without a size: a foreign table's plain TEXT
    };
    enum Attribute : int
    {
        AutoIncrement = 16
    };

    QString name;
    int type = Text;
    // Characters (UTF-16 code units, as QString::length counts) for Text;
    // 0 for the others.
    int size = 0;
    int attributes = 0;
    bool required = false;
    bool allowZeroLength = false;

    bool isAutoIncrement() const { return (attributes & AutoIncrement) != 0; }
};
