#pragma once

#include <QString>

class QWidget;

// The New and Open dialogs of the dictionary toolbar. Tests answer them in
// advance; the program uses Qt's file dialogs.
class FileDialogs
{
public:
    virtual ~FileDialogs() = default;
    // The chosen path, or an empty string when cancelled. Neither asks about
    // an existing or a new name: an existing file fails to be created, and
    // the window asks before a new name in Open creates a dictionary.
    virtual QString getSaveFileName(QWidget* parent, const QString& folder) = 0;
    virtual QString getOpenFileName(QWidget* parent, const QString& folder) = 0;
    // Open with a second filter for word lists (its caption and patterns);
    // a dialog without one answers as getOpenFileName.
    virtual QString getOpenFileName(QWidget* parent, const QString& folder,
                                    const QString& wordListFilter)
    {
        Q_UNUSED(wordListFilter);
        return getOpenFileName(parent, folder);
    }
};

class QtFileDialogs : public FileDialogs
{
public:
    QString getSaveFileName(QWidget* parent, const QString& folder) override;
    QString getOpenFileName(QWidget* parent, const QString& folder) override;
    QString getOpenFileName(QWidget* parent, const QString& folder,
                            const QString& wordListFilter) override;
};
