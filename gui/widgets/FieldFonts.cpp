#include "gui/widgets/FieldFonts.h"

#include "options/FontChooser.h"

#include <QFontInfo>
#include <QHash>
#include <QWidget>

QString shownFace(const QString& stored, QFontDatabase::WritingSystem script)
{
    const auto covers = [script](const QString& family) {
        return !family.isEmpty() && QFontDatabase::writingSystems(family).contains(script);
    };
    if (covers(stored))
        return stored;
    // What fontconfig puts in place of the stored face, as Qt resolves it.
    const QString substitute = QFontInfo(QFont(stored)).family();
    if (covers(substitute))
        return substitute;
    const QString desktop =
        QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
    if (covers(desktop))
        return desktop;
    return QFontDatabase::families(script).value(0);
}

bool applyFieldCharset(int charset, const QList<QWidget*>& widgets)
{
    const QFontDatabase::WritingSystem script = scriptOfCharset(charset);
    if (QFontDatabase::families(script).isEmpty())
        return false;
    // A field and its twins mostly share a face: each face is looked up
    // once (every lookup asks fontconfig, the first show's largest cost
    // after its start).
    QHash<QString, QStringList> familiesOf;
    for (QWidget* widget : widgets) {
        if (!widget)
            continue;
        QFont font = widget->font();
        const QString stored = font.families().value(0, font.family());
        auto known = familiesOf.constFind(stored);
        if (known == familiesOf.cend()) {
            const QString face = shownFace(stored, script);
            // A missing face keeps its name first, so that it is stored
            // again; an installed one without the script gives way, as the
            // user chose the script.
            QStringList shown{face};
            if (face != stored && !QFontDatabase::hasFamily(stored))
                shown.prepend(stored);
            known = familiesOf.insert(stored, shown);
        }
        const QStringList& families = *known;
        if (font.families() == families)
            continue;
        font.setFamilies(families);
        widget->setFont(font);
    }
    return true;
}
