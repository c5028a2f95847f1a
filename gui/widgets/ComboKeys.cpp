#include "gui/widgets/ComboKeys.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>

namespace {
const char kExtendedUI[] = "verbariumExtendedUI";

class ExtendedUIFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* combo = qobject_cast<QComboBox*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool arrow = key->key() == Qt::Key_Down || key->key() == Qt::Key_Up;
        if (!combo || !arrow || key->modifiers() != Qt::NoModifier ||
            !combo->property(kExtendedUI).toBool())
            return false;
        combo->showPopup();
        return true;
    }
};
} // namespace

void setComboExtendedUi(QComboBox* combo, bool flag)
{
    if (!combo)
        return;
    static const char kFilterInstalled[] = "verbariumExtendedUIFilter";
    combo->setProperty(kExtendedUI, flag);
    if (flag && !combo->property(kFilterInstalled).toBool()) {
        combo->installEventFilter(new ExtendedUIFilter(combo));
        combo->setProperty(kFilterInstalled, true);
    }
}

bool comboExtendedUi(const QComboBox* combo)
{
    return combo && combo->property(kExtendedUI).toBool();
}
