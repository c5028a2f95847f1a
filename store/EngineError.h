#pragma once

#include <QString>

#include <exception>

// The one error the dictionary engine throws: a number and a description.
// The numbers are fixed: callers decide by them (3022 is a duplicate word,
// 3078 a missing vocabulary, 3045 a dictionary in use), and users see them
// in every error message and may quote them.
class EngineError : public std::exception
{
public:
    enum Number : int
    {
        Reserved = 3000, // any other failure of SQLite; its text is the description
        InvalidArgument = 3001,
        TableExists = 3010,
        UpdateWithoutEdit = 3020,
        NoCurrentRecord = 3021,
        Duplicate = 3022,
        FileNotFound = 3024,
        DiskFull = 3026,
        ReadOnly = 3027,
        DiskError = 3043,
        InvalidPath = 3044,
        FileInUse = 3045,
        DamagedFile = 3049,
        NoPermission = 3051,
        UnknownField = 3070,
        CriteriaSyntax = 3077,
        TableNotFound = 3078,
        InvalidName = 3125,
        StatementNotUnderstood = 3129,
        InvalidBookmark = 3159,
        FieldTooSmall = 3163,
        FieldNotUpdatable = 3164,
        wordDeleted = 3167,
        FieldDefinedTwice = 3191,
        DatabaseExists = 3204,
        TableInUse = 3211,
        Locked = 3218,
        NotSupported = 3251,
        NoFieldDefined = 3264,
        ItemNotFound = 3265,
        IndexExists = 3284,
        PrimaryKeyExists = 3283,
        RequiredNull = 3314,
        ZeroLength = 3315,
        ValidationRule = 3317,
        UnrecognizedFormat = 3343,
        ExclusiveElsewhere = 3356,
        ObjectClosed = 3420,
        ConversionError = 3421,
        CriteriaTypeMismatch = 3464,
        DuplicateAlternate = 3633,
    };

    EngineError(int number, QString description);

    int number() const noexcept { return m_number; }
    const QString& description() const noexcept { return m_description; }
    // "3022 - <description>": the text of the error message boxes.
    QString text() const;
    const char* what() const noexcept override { return m_what.constData(); }

    // True for 3022 and 3633, which every caller treats alike.
    bool isDuplicate() const noexcept
    {
        return m_number == Duplicate || m_number == DuplicateAlternate;
    }

private:
    int m_number;
    QString m_description;
    QByteArray m_what;
};
