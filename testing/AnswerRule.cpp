#include "testing/AnswerRule.h"

QString trimSpaces(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

QString shownText(const QString& stored)
{
    QString shown;
    shown.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const char16_t c = stored[i].unicode();
        switch (c) {
        case u'\r':
            if (i + 1 < stored.size() && stored[i + 1] == u'\n')
                ++i;
            shown.append(u'\n');
            break;
        case 0x2028: // line separator
        case 0x2029: // paragraph separator
        case 0xFDD0: // the text document's own frame marks
        case 0xFDD1:
            shown.append(u'\n');
            break;
        case 0x00A0:
            shown.append(u' ');
            break;
        case 0:
            shown.append(QChar(0x2400));
            break;
        default:
            shown.append(QChar(c));
        }
    }
    return shown;
}

AnswerCheck checkAnswer(const QString& typed, const QString& correct)
{
    AnswerCheck check;
    check.typedAnswer = trimSpaces(typed);
    if (!check.typedAnswer.isEmpty())
        check.matchPosition =
            int(trimSpaces(correct).indexOf(check.typedAnswer, 0, Qt::CaseSensitive)) + 1;
    return check;
}

bool CheckedWords::count(qint16 setFocus, qint16 afterWordsCount)
{
    if (setFocus == 0)
        return false;
    if (m_count < 32767)
        ++m_count;
    return m_count >= afterWordsCount;
}
