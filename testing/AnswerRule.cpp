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
