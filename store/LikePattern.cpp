#include "store/LikePattern.h"

#include "store/EngineError.h"
#include "store/UnicodeNoCase.h"

#include <QList>

namespace {

[[noreturn]] void invalidPattern(QStringView pattern, const char* why)
{
    throw EngineError(
        EngineError::CriteriaSyntax,
        QStringLiteral("Invalid pattern \"%1\": %2.").arg(pattern.toString(), QLatin1String(why)));
}

void appendCodePoint(QString& s, char32_t cp)
{
    if (QChar::requiresSurrogates(cp)) {
        s.append(QChar(QChar::highSurrogate(cp)));
        s.append(QChar(QChar::lowSurrogate(cp)));
    } else {
        s.append(QChar(char16_t(cp)));
    }
}

} // namespace

LikePattern::LikePattern(QStringView pattern)
{
    const QList<uint> cps = pattern.toUcs4();
    for (qsizetype i = 0; i < cps.size(); ++i) {
        const char32_t c = cps[i];
        Element e;
        if (c == '*') {
            // Runs of "*" match like one.
            if (!m_elements.empty() && m_elements.back().kind == Element::AnyRun)
                continue;
            e.kind = Element::AnyRun;
        } else if (c == '?') {
            e.kind = Element::AnyChar;
        } else if (c == '#') {
            e.kind = Element::Digit;
        } else if (c == '[') {
            qsizetype k = i + 1;
            e.kind = Element::Set;
            // "[!]" is the exclamation mark itself, as "[]" is nothing.
            if (k < cps.size() && cps[k] == '!' && !(k + 1 < cps.size() && cps[k + 1] == ']')) {
                e.negated = true;
                ++k;
            }
            bool closed = false;
            while (k < cps.size()) {
                const char32_t m = cps[k];
                if (m == ']') {
                    closed = true;
                    break;
                }
                if (k + 2 < cps.size() && cps[k + 1] == '-' && cps[k + 2] != ']') {
                    const char32_t lo = UnicodeNoCase::fold(m);
                    const char32_t hi = UnicodeNoCase::fold(cps[k + 2]);
                    if (lo > hi)
                        invalidPattern(pattern, "a range runs backwards");
                    e.ranges.emplace_back(lo, hi);
                    k += 3;
                } else {
                    const char32_t f = UnicodeNoCase::fold(m);
                    e.ranges.emplace_back(f, f);
                    ++k;
                }
            }
            if (!closed)
                invalidPattern(pattern, "a \"[\" is not closed");
            i = k;
            // "[]" matches the empty text: it adds nothing.
            if (e.ranges.empty() && !e.negated)
                continue;
            // A set of one character (as "[*]") is that character.
            if (!e.negated && e.ranges.size() == 1 && e.ranges[0].first == e.ranges[0].second) {
                e.kind = Element::Literal;
                e.ch = e.ranges[0].first;
                e.ranges.clear();
            }
        } else {
            e.ch = UnicodeNoCase::fold(c);
        }
        m_elements.push_back(std::move(e));
    }

    size_t n = 0;
    while (n < m_elements.size() && m_elements[n].kind == Element::Literal)
        appendCodePoint(m_prefix, m_elements[n++].ch);
    m_prefixOnly = n + 1 == m_elements.size() && m_elements[n].kind == Element::AnyRun;
}

bool LikePattern::matchesAt(const Element& e, char32_t folded) const
{
    switch (e.kind) {
    case Element::Literal:
        return folded == e.ch;
    case Element::AnyChar:
        return true;
    case Element::Digit:
        return folded >= '0' && folded <= '9';
    case Element::Set: {
        bool inSet = false;
        for (const auto& [lo, hi] : e.ranges) {
            if (folded >= lo && folded <= hi) {
                inSet = true;
                break;
            }
        }
        return inSet != e.negated;
    }
    case Element::AnyRun:
        break;
    }
    return false;
}

bool LikePattern::matches(QStringView text) const
{
    std::vector<char32_t> s;
    s.reserve(text.size());
    for (char32_t cp : text.toUcs4())
        s.push_back(UnicodeNoCase::fold(cp));

    // Greedy match with one back-track point: the last "*" seen.
    size_t p = 0;
    size_t t = 0;
    size_t starP = SIZE_MAX;
    size_t starT = 0;
    while (t < s.size()) {
        if (p < m_elements.size() && m_elements[p].kind == Element::AnyRun) {
            starP = p++;
            starT = t;
        } else if (p < m_elements.size() && matchesAt(m_elements[p], s[t])) {
            ++p;
            ++t;
        } else if (starP != SIZE_MAX) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < m_elements.size() && m_elements[p].kind == Element::AnyRun)
        ++p;
    return p == m_elements.size();
}
