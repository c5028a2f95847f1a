#include "options/FontChooser.h"

#include "core/CodePage.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>

namespace {
// The font dialog's script list lists the scripts in their enum order, "Any"
// first; its only combo box.
QComboBox* scriptList(QFontDialog& dialog)
{
    const QList<QComboBox*> lists = dialog.findChildren<QComboBox*>();
    return lists.size() == 1 ? lists.first() : nullptr;
}

} // namespace

QFontDatabase::WritingSystem scriptOfCharset(int charset)
{
    switch (charset) {
    case 177:
        return QFontDatabase::Hebrew;
    case 178:
        return QFontDatabase::Arabic;
    case 161:
        return QFontDatabase::Greek;
    case 204:
        return QFontDatabase::Cyrillic;
    case 222:
        return QFontDatabase::Thai;
    default:
        // Western, Turkish, Baltic and Central European are all Latin.
        return QFontDatabase::Latin;
    }
}

QFontDatabase::WritingSystem scriptOfCoding(int coding)
{
    return scriptOfCharset(CodePage::charsetOfCoding(coding));
}

QFont fieldFont(const QFont& chosen)
{
    QFont font = chosen;
    if (chosen.pointSizeF() > 0)
        font.setPointSize(std::max(1, qRound(chosen.pointSizeF())));
    font.setWeight(chosen.weight() >= QFont::Bold ? QFont::Bold : QFont::Normal);
    return font;
}

int codingOfScript(QFontDatabase::WritingSystem script)
{
    // Latin stands for four codings: the Western one is taken.
    if (script == QFontDatabase::Latin)
        return 0;
    for (int coding = 1; coding < 9; ++coding)
        if (scriptOfCoding(coding) == script)
            return coding;
    return 0;
}

int codingOfScript(QFontDatabase::WritingSystem script, int current)
{
    if (current >= 0 && current < 9 && scriptOfCoding(current) == script)
        return current;
    return codingOfScript(script);
}

std::optional<ChosenFont> QtFontChooser::chooseFont(QWidget* parent, const ChosenFont& initial)
{
    // Qt's own dialog, so that its script list can be read back.
    QFontDialog dialog(fieldFont(initial.font), parent);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    QComboBox* scripts = scriptList(dialog);
    if (scripts && initial.script != QFontDatabase::Any && initial.script < scripts->count())
        scripts->setCurrentIndex(initial.script);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    ChosenFont chosen{dialog.selectedFont(), QFontDatabase::Any};
    if (scripts)
        chosen.script = QFontDatabase::WritingSystem(scripts->currentIndex());
    return chosen;
}

std::optional<QColor> QtFontChooser::chooseColor(QWidget* parent, const QColor& initial)
{
    // Every choice starts from sixteen white custom colours.
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, Qt::white);
    const QColor chosen = QColorDialog::getColor(initial, parent);
    return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
}
