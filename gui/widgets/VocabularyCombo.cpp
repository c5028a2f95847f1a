#include "gui/widgets/VocabularyCombo.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QLineEdit>
#include <QWheelEvent>

namespace {

// Qt's own interface of a combo box names it by its entry on Linux, where a
// label beside it is expected to name it; the vocabulary lists have no
// label, so their accessible name says which list a screen reader is on.
// Children and actions as Qt's: the drop-down list, then the edit field.
class AccessibleVocabularyCombo : public QAccessibleWidget
{
public:
    explicit AccessibleVocabularyCombo(QWidget* combo)
        : QAccessibleWidget(combo, QAccessible::ComboBox)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        const QComboBox* combo = comboBox();
        const QString entry = combo->isEditable() && combo->lineEdit() ? combo->lineEdit()->text()
                                                                       : combo->currentText();
        if (t == QAccessible::Value)
            return entry;
        const QString text = QAccessibleWidget::text(t);
        return t == QAccessible::Name && text.isEmpty() ? entry : text;
    }

    int childCount() const override { return editField() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(comboBox()->view());
        if (index == 1 && editField())
            return QAccessible::queryAccessibleInterface(editField());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (child->object() == comboBox()->view())
            return 0;
        if (editField() && child->object() == editField())
            return 1;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QLineEdit* edit = editField();
        if (edit && edit->isVisible()) {
            const QRect global(edit->mapToGlobal(QPoint(0, 0)), edit->size());
            if (global.contains(x, y))
                return child(1);
        }
        return nullptr;
    }
    // The edit field has the focus on the combo box's behalf.
    QAccessibleInterface* focusChild() const override { return editField() ? child(1) : nullptr; }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& actionName) override
    {
        if (actionName != showMenuAction() && actionName != pressAction())
            return;
        QComboBox* combo = comboBox();
        if (combo->view()->isVisible())
            combo->hidePopup();
        else
            combo->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QComboBox* comboBox() const { return static_cast<QComboBox*>(widget()); }
    QLineEdit* editField() const
    {
        return comboBox()->isEditable() ? comboBox()->lineEdit() : nullptr;
    }
};

QAccessibleInterface* accessibleVocabularyCombo(const QString& className, QObject* object)
{
    if (className == QLatin1String("VocabularyCombo") && object && object->isWidgetType())
        return new AccessibleVocabularyCombo(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

VocabularyCombo::VocabularyCombo(QWidget* parent) : QComboBox(parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleVocabularyCombo);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // The wheel does not give the focus.
    setFocusPolicy(Qt::StrongFocus);
}

void VocabularyCombo::addSorted(const QString& name)
{
    int at = 0;
    while (at < count() && QString::compare(itemText(at), name, Qt::CaseInsensitive) <= 0)
        ++at;
    const QString typed = isEditable() ? currentText() : QString();
    insertItem(at, name);
    // Inserting into an empty editable box would select the new item.
    if (isEditable())
        setEditText(typed);
}

void VocabularyCombo::showPopup()
{
    Q_EMIT droppedDown();
    QComboBox::showPopup();
}

void VocabularyCombo::hidePopup()
{
    QComboBox::hidePopup();
    Q_EMIT closedUp();
}

void VocabularyCombo::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    Q_EMIT gotFocus();
}

void VocabularyCombo::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    // The list taking the focus while it is open is no leaving.
    if (event->reason() != Qt::PopupFocusReason)
        Q_EMIT lostFocus();
}

void VocabularyCombo::wheelEvent(QWheelEvent* event)
{
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}
