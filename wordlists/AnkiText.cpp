#include "wordlists/AnkiText.h"

#include <QHash>
#include <QRegularExpression>

namespace AnkiText {

QString plainText(const QString& field)
{
    static const QRegularExpression hidden(
        QStringLiteral("<(script|style)\\b[^>]*>.*?</\\1\\s*>|<!--.*?-->|\\[sound:[^\\]]*\\]"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression breaks(
        QStringLiteral("<\\s*(br|/?div|/?p|/?li|/?tr|/?td|hr)\\b[^>]*>"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    // The innermost cloze first, so that nested ones unwrap from inside.
    static const QRegularExpression cloze(
        QStringLiteral(
            "\\{\\{c\\d+::((?:(?!::|\\{\\{|\\}\\}).)*)(?:::(?:(?!\\{\\{|\\}\\}).)*)?\\}\\}"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression entity(
        QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[a-zA-Z]{2,8});"));
    static const QHash<QString, QString> named{{QStringLiteral("amp"), QStringLiteral("&")},
                                               {QStringLiteral("lt"), QStringLiteral("<")},
                                               {QStringLiteral("gt"), QStringLiteral(">")},
                                               {QStringLiteral("quot"), QStringLiteral("\"")},
                                               {QStringLiteral("apos"), QStringLiteral("'")},
                                               {QStringLiteral("nbsp"), QStringLiteral(" ")},
                                               {QStringLiteral("shy"), QString()},
                                               {QStringLiteral("ndash"), QString(QChar(0x2013))},
                                               {QStringLiteral("mdash"), QString(QChar(0x2014))}};

    QString text = field;
    text.replace(hidden, QString());
    text.replace(breaks, QStringLiteral(" "));
    text.replace(tag, QString());
    for (QString before; before != text;) {
        before = text;
        text.replace(cloze, QStringLiteral("\\1"));
    }
    QString decoded;
    decoded.reserve(text.size());
    qsizetype from = 0;
    for (auto it = entity.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        decoded += QStringView(text).mid(from, m.capturedStart() - from);
        const QString name = m.captured(1);
        QString replacement = m.captured(0);
        if (name.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const uint code = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive)
                                  ? name.mid(2).toUInt(&ok, 16)
                                  : name.mid(1).toUInt(&ok, 10);
            if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                const char32_t c = code;
                replacement = QString::fromUcs4(&c, 1);
            }
        } else if (named.contains(name.toLower())) {
            replacement = named.value(name.toLower());
        }
        decoded += replacement;
        from = m.capturedEnd();
    }
    decoded += QStringView(text).mid(from);
    decoded.replace(QChar(0xA0), QLatin1Char(' '));
    return decoded.simplified();
}

} // namespace AnkiText
