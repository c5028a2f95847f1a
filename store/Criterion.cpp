/*
 * Parses one find criterion, a field name, an operator and a literal, and tests record values
 * against it. parse walks the text with one index: first the field name, then the operator, then
 * the literal, and it rejects any text left over. Every rejection throws EngineError
 * CriteriaSyntax. matches then uses what parse stored. Like goes through the pattern built in
 * parse. Text and Memo fields compare without regard to case through UnicodeNoCase. Other fields
 * compare as doubles through numeric, and a literal that cannot meet the field's type throws
 * CriteriaTypeMismatch.
 */
#include "store/Criterion.h"

#include "store/EngineError.h"
#include "store/Field.h"
#include "store/UnicodeNoCase.h"

namespace {

[[noreturn]] void syntaxError(QStringView text, const QString& why)
{
    throw EngineError(
        EngineError::CriteriaSyntax,
        QStringLiteral("Syntax error in the criterion '%1': %2.").arg(text.toString(), why));
}

bool isNameChar(QChar c)
{
    // An unbracketed name stops at the first character that is not a letter, digit or underscore,
    // such as a space or "<".
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Turns a three-way result (negative, zero, positive) into the operator's truth. Like has no
// ordering here and gives false; matches handles Like before it gets this far.
bool compareResult(Criterion::Op op, int c)
{
    switch (op) {
    case Criterion::Op::Equal:
        return c == 0;
    case Criterion::Op::NotEqual:
        return c != 0;
    case Criterion::Op::Less:
        return c < 0;
    case Criterion::Op::LessEqual:
        return c <= 0;
    case Criterion::Op::Greater:
        return c > 0;
    case Criterion::Op::GreaterEqual:
        return c >= 0;
    case Criterion::Op::Like:
        break;
    }
    return false;
}

[[noreturn]] void mismatch()
{
    throw EngineError(EngineError::CriteriaTypeMismatch,
                      QStringLiteral("Data type mismatch in criteria expression."));
}

// A Yes/No value compares as a number, True as -1 and False as 0, so that
// "test = True" and "test = -1" find the same words.
double numeric(const QVariant& v, int fieldType)
{
    if (fieldType == Field::Boolean || v.typeId() == QMetaType::Bool)
        return v.toBool() ? -1.0 : 0.0;
    return v.toDouble();
}

} // namespace

Criterion Criterion::parse(QStringView text)
{
    Criterion c;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipSpaces = [&] {
        while (i < n && text[i].isSpace())
            ++i;
    };

    skipSpaces();
    // A bracketed name is everything up to the first "]", spaces included: "[my field] = 1" gives
    // the field "my field". "[]" leaves the name empty and fails below.
    if (i < n && text[i] == QLatin1Char('[')) {
        const qsizetype close = text.indexOf(QLatin1Char(']'), i + 1);
        if (close < 0)
            syntaxError(text, QStringLiteral("a \"[\" is not closed"));
        c.m_field = text.mid(i + 1, close - i - 1).toString();
        i = close + 1;
    } else {
        const qsizetype begin = i;
        while (i < n && isNameChar(text[i]))
            ++i;
        c.m_field = text.mid(begin, i - begin).toString();
    }
    if (c.m_field.isEmpty())
        syntaxError(text, QStringLiteral("no field name"));

    skipSpaces();
    auto take = [&](QStringView op) {
        // The match ignores case, so "like" and "LIKE" are accepted, and i advances only when the
        // operator is present.
        if (text.mid(i).startsWith(op, Qt::CaseInsensitive)) {
            i += op.size();
            return true;
        }
        return false;
    };
    // Two-character operators are tried before "=", "<" and ">", so "<=" is not read as "<"
    // followed by a value "=". "Like" must be followed by a space.
    if (take(u"<>"))
        c.m_op = Op::NotEqual;
    else if (take(u"<="))
        c.m_op = Op::LessEqual;
    else if (take(u">="))
        c.m_op = Op::GreaterEqual;
    else if (take(u"="))
        c.m_op = Op::Equal;
    else if (take(u"<"))
        c.m_op = Op::Less;
    else if (take(u">"))
        c.m_op = Op::Greater;
    else if (take(u"Like") && i < n && text[i].isSpace())
        c.m_op = Op::Like;
    else
        syntaxError(text, QStringLiteral("missing operator"));

    skipSpaces();
    if (i >= n)
        syntaxError(text, QStringLiteral("missing value"));
    const QChar first = text[i];
    // Inside quotes a doubled quote of the opening kind stands for one: 'it''s' yields it's. The
    // other quote kind is ordinary text.
    if (first == QLatin1Char('"') || first == QLatin1Char('\'')) {
        QString value;
        ++i;
        bool closed = false;
        while (i < n) {
            if (text[i] == first) {
                if (i + 1 < n && text[i + 1] == first) {
                    value.append(first);
                    i += 2;
                    continue;
                }
                ++i;
                closed = true;
                break;
            }
            value.append(text[i++]);
        }
        if (!closed)
            syntaxError(text, QStringLiteral("a quoted text is not closed"));
        c.m_literal = value;
    } else {
        const qsizetype begin = i;
        // An unquoted literal is an optional sign plus name characters. It is tried as a 64-bit
        // integer first, then as True, False or Null. For "id = 1.5" the word is "1", and the ".5"
        // left over fails at the end check.
        if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
            ++i;
        while (i < n && isNameChar(text[i]))
            ++i;
        const QStringView word = text.mid(begin, i - begin);
        bool isNumber = false;
        const qint64 number = word.toLongLong(&isNumber);
        if (isNumber)
            c.m_literal = number;
        else if (word.compare(u"True", Qt::CaseInsensitive) == 0)
            c.m_literal = true;
        else if (word.compare(u"False", Qt::CaseInsensitive) == 0)
            c.m_literal = false;
        else if (word.compare(u"Null", Qt::CaseInsensitive) == 0)
            c.m_literal = QVariant();
        else
            syntaxError(text, QStringLiteral("'%1' is not a value").arg(word.toString()));
    }
    skipSpaces();
    if (i != n)
        syntaxError(text, QStringLiteral("unexpected '%1'").arg(text.mid(i).toString()));

    // Like accepts only a quoted literal. The pattern is built once here, so matches can use
    // m_pattern directly.
    if (c.m_op == Op::Like) {
        if (c.m_literal.typeId() != QMetaType::QString)
            syntaxError(text, QStringLiteral("Like needs a quoted pattern"));
        c.m_pattern.emplace(c.m_literal.toString());
    }
    return c;
}

bool Criterion::matches(const QVariant& value, int fieldType) const
{
    // Null on either side gives false before any type check, so "x = Null" neither matches nor
    // throws.
    if (value.isNull() || m_literal.isNull())
        return false;
    if (m_op == Op::Like) {
        QString text;
        // Boolean values meet a Like pattern as "-1" or "0", the same numbers numeric uses.
        if (fieldType == Field::Boolean)
            text = value.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
        else
            text = value.toString();
        return m_pattern->matches(text);
    }
    // Text and Memo fields need a quoted literal: "name = 5" throws a mismatch.
    const bool textField = fieldType == Field::Text || fieldType == Field::Memo;
    const bool textLiteral = m_literal.typeId() == QMetaType::QString;
    if (textField) {
        if (!textLiteral)
            mismatch();
        return compareResult(m_op, UnicodeNoCase::compare(value.toString(), m_literal.toString()));
    }
    if (fieldType == Field::Binary)
        mismatch();
    double right = 0;
    // A quoted literal against a numeric field must read as a number once trimmed. ' 42 ' compares
    // as 42; 'abc' throws.
    if (textLiteral) {
        bool ok = false;
        right = m_literal.toString().trimmed().toDouble(&ok);
        if (!ok)
            mismatch();
    } else {
        // Field::Long keeps an integer literal as it is; only a bool literal becomes -1 or 0.
        right = numeric(m_literal, Field::Long);
    }
    const double left = numeric(value, fieldType);
    // With id 3 and the literal True (-1), left > right gives 1, so ">" matches and "=" does not.
    return compareResult(m_op, left < right ? -1 : (left > right ? 1 : 0));
}
