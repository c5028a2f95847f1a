#include "gui/dialogs/FileDialogs.h"

#include <QFileDialog>

namespace {
QString run(QWidget* parent, const QString& folder, QFileDialog::AcceptMode mode,
            const QString& wordListFilter = QString())
{
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dictionaryDialog"));
    dialog.setAcceptMode(mode);
    // A typed name that does not exist is accepted by Open too.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QStringList filters{QStringLiteral("Verbarium dictionaries (*.vdb)")};
    if (!wordListFilter.isEmpty())
        filters.append(wordListFilter);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QStringLiteral("vdb"));
    if (!folder.isEmpty())
        dialog.setDirectory(QFileInfo(folder).absolutePath());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}
} // namespace

QString QtFileDialogs::getSaveFileName(QWidget* parent, const QString& folder)
{
    return run(parent, folder, QFileDialog::AcceptSave);
}

QString QtFileDialogs::getOpenFileName(QWidget* parent, const QString& folder)
{
    return run(parent, folder, QFileDialog::AcceptOpen);
}

QString QtFileDialogs::getOpenFileName(QWidget* parent, const QString& folder,
                                       const QString& wordListFilter)
{
    return run(parent, folder, QFileDialog::AcceptOpen, wordListFilter);
}
