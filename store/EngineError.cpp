/*
 * Builds the error's display text and keeps a UTF-8 copy for what().
 */
#include "store/EngineError.h"

EngineError::EngineError(int number, QString description)
    : m_number(number), m_description(std::move(description)), m_what(text().toUtf8())
{
}

QString EngineError::text() const
{
    return QString::number(m_number) + QStringLiteral(" - ") + m_description;
}
