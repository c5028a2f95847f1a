#pragma once

#include <QString>
#include <QStringView>

#include <utility>
#include <vector>

// A pattern of the Like operator, matched in our own code because SQLite's
// LIKE folds ASCII letters only. Rules: "*" any run of characters, "?" one
// character, "#" one digit 0-9, "[abc]" / "[a-z]" one of a set, "[!abc]" one
// outside it, "[[]" / "[*]" the character itself, "[]" nothing at all.
// Letter case is ignored in every script (UnicodeNoCase folding).
class LikePattern
{
public:
    // Throws EngineError 3077 for an unclosed "[" or a reversed range.
    explicit LikePattern(QStringView pattern);

    bool matches(QStringView text) const;
    // The folded literal characters before the first wildcard: every match
    // begins with them, so an index range can find the candidates.
    const QString& foldedPrefix() const { return m_prefix; }
    // True when the pattern is the prefix followed by one "*": every text
    // that begins with the prefix matches.
    bool isPrefixOnly() const { return m_prefixOnly; }

private:
    struct Element
    {
        enum Kind
        {
            Literal,
            AnyChar,
            Digit,
            AnyRun,
            Set
        } kind = Literal;
        char32_t ch = 0;
        bool negated = false;
        std::vector<std::pair<char32_t, char32_t>> ranges;
    };

    bool matchesAt(const Element& e, char32_t folded) const;

    std::vector<Element> m_elements;
    QString m_prefix;
    bool m_prefixOnly = false;
};
