#pragma once

#include "gui/dialogs/FileDialogs.h"

#include <QQueue>
#include <QStringList>

// Answers the New and Open dialogs from a queue; an empty queue cancels.
class ScriptedFileDialogs : public FileDialogs
{
public:
    void setNextFileName(const QString& path) { answers.enqueue(path); }
    QString getSaveFileName(QWidget*, const QString&) override
    {
        return answer(QStringLiteral("New"));
    }
    QString getOpenFileName(QWidget*, const QString&) override
    {
        return answer(QStringLiteral("Open"));
    }
    QString getOpenFileName(QWidget*, const QString&, const QString& wordListFilter) override
    {
        wordListFilters << wordListFilter;
        return answer(QStringLiteral("Open"));
    }

    QQueue<QString> answers;
    QStringList shown;           // "New" or "Open", in order
    QStringList wordListFilters; // the second filter of each Open dialog

private:
    QString answer(const QString& kind)
    {
        shown << kind;
        return answers.isEmpty() ? QString() : answers.dequeue();
    }
};
