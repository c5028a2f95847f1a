#include "platform/linux/LayoutLanguage.h"

#include <QHash>
#include <QLocale>

namespace {

QString twoLetterCode(QLocale::Language language)
{
    if (language == QLocale::AnyLanguage)
        return {};
    return QLocale::languageToCode(language, QLocale::ISO639Part1).toUpper();
}

QString languageFromName(const QString& description)
{
    // "English (US)", "Serbian (Cyrillic)": the language name comes first.
    const QString name = description.section(QLatin1Char('('), 0, 0).trimmed();
    if (name.isEmpty())
        return {};
    for (int i = QLocale::AnyLanguage + 1; i <= QLocale::LastLanguage; ++i) {
        const auto language = static_cast<QLocale::Language>(i);
        if (QLocale::languageToString(language).compare(name, Qt::CaseInsensitive) == 0)
            return twoLetterCode(language);
    }
    return {};
}

QString languageFromSymbol(const QString& symbol)
{
    // XKB names most layouts by country. Where the country code is not also
    // the code of the country's language, say which language it is.
    static const QHash<QString, QString> countries = {
        {QStringLiteral("us"), QStringLiteral("EN")},
        {QStringLiteral("gb"), QStringLiteral("EN")},
        {QStringLiteral("au"), QStringLiteral("EN")},
        {QStringLiteral("ua"), QStringLiteral("UK")},
        {QStringLiteral("by"), QStringLiteral("BE")},
        {QStringLiteral("kz"), QStringLiteral("KK")},
        {QStringLiteral("cz"), QStringLiteral("CS")},
        {QStringLiteral("dk"), QStringLiteral("DA")},
        {QStringLiteral("se"), QStringLiteral("SV")},
        {QStringLiteral("ee"), QStringLiteral("ET")},
        {QStringLiteral("gr"), QStringLiteral("EL")},
        {QStringLiteral("il"), QStringLiteral("HE")},
        {QStringLiteral("ir"), QStringLiteral("FA")},
        {QStringLiteral("jp"), QStringLiteral("JA")},
        {QStringLiteral("kr"), QStringLiteral("KO")},
        {QStringLiteral("cn"), QStringLiteral("ZH")},
        {QStringLiteral("tw"), QStringLiteral("ZH")},
        {QStringLiteral("vn"), QStringLiteral("VI")},
        {QStringLiteral("ge"), QStringLiteral("KA")},
        {QStringLiteral("am"), QStringLiteral("HY")},
        {QStringLiteral("br"), QStringLiteral("PT")},
        {QStringLiteral("at"), QStringLiteral("DE")},
        {QStringLiteral("ch"), QStringLiteral("DE")},
        {QStringLiteral("latam"), QStringLiteral("ES")},
        {QStringLiteral("rs"), QStringLiteral("SR")},
        {QStringLiteral("si"), QStringLiteral("SL")},
        {QStringLiteral("in"), QStringLiteral("HI")},
        {QStringLiteral("pk"), QStringLiteral("UR")},
        {QStringLiteral("no"), QStringLiteral("NO")},
    };
    // "us(dvorak)" and "de:2" name the same language as "us" and "de".
    const QString base =
        symbol.section(QLatin1Char('('), 0, 0).section(QLatin1Char(':'), 0, 0).trimmed().toLower();
    if (base.isEmpty())
        return {};
    if (const auto it = countries.constFind(base); it != countries.cend())
        return *it;
    // Otherwise the symbol is a language code itself ("ru", "de", "epo").
    if (const QString code = twoLetterCode(QLocale::codeToLanguage(base)); !code.isEmpty())
        return code;
    return base.left(2).toUpper();
}

} // namespace

QString layoutLanguage(const QString& symbol, const QString& description)
{
    if (const QString code = languageFromName(description); !code.isEmpty())
        return code;
    return languageFromSymbol(symbol);
}
