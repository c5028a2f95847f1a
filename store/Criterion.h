#pragma once

#include "store/LikePattern.h"

#include <QString>
#include <QVariant>

#include <optional>

// kept for the window's remaining callers (Recordset::findFirst(QString)).
// One search criterion of a find: a field, an operator and a literal, as the
// program builds them: id = 42, test = True, original Like "ho*". Names may
// stand in square brackets; texts in double or single quotes with the quote
// doubled inside. Evaluated in our own code, so that text comparisons ignore
// letter case in every script, as the engine's do.
class Criterion
{
public:
    enum class Op
    {
        Equal,
        NotEqual,
        Less,
        LessEqual,
        Greater,
        GreaterEqual,
        Like
    };

    // Throws EngineError 3077 for text that is not one such criterion.
    static Criterion parse(QStringView text);

    const QString& field() const { return m_field; }
    Op op() const { return m_op; }
    // qint64, bool, QString, or null for Null.
    const QVariant& literal() const { return m_literal; }
    const LikePattern* pattern() const { return m_pattern ? &*m_pattern : nullptr; }

    // `value` as the record set reads it for a field of type `fieldType`.
    // Null never matches. Throws 3464 when the literal cannot be compared
    // with the field's type.
    bool matches(const QVariant& value, int fieldType) const;

private:
    QString m_field;
    Op m_op = Op::Equal;
    QVariant m_literal;
    std::optional<LikePattern> m_pattern;
};
