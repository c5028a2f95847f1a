#pragma once

#include <QString>

// The two-letter upper-case language of a keyboard layout: from the language
// name that starts its description ("English (US)" -> "EN"), else from its
// XKB symbol ("ua" -> "UK", "ru" -> "RU"), else the symbol's first two letters.
QString layoutLanguage(const QString& symbol, const QString& description);
