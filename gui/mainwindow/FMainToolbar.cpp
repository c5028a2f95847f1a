// The dictionary toolbar: pin, sound, and the dispatch of its buttons.
#include "gui/mainwindow/FMain.h"
#include "gui/SoundEffects.h"

#include "core/Paths.h"
#include "core/SharedProcedures.h"
#include "resources/Resources.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QToolBar>

// Returns the first action whose object name equals the key, searching the dictionary toolbar
// before the vocabulary toolbar; returns nullptr when no action on either bar carries that name.
QAction* FMain::toolbarButton(const QString& key) const
{
    for (QToolBar* bar : {tbrDictionary, tbrVocabulary})
        for (QAction* action : bar->actions())
            if (action->objectName() == key)
                return action;
    return nullptr;
}

// Each action gets its position in the full action list, separators included, so the index matches
// what tbrDictionary_ButtonClick reads back from tbrDictionary->actions(); reordering the actions
// changes which index a button reports.
void FMain::ConnectControls()
{
    const QList<QAction*> buttons = tbrDictionary->actions();
    for (int index = 0; index < buttons.size(); ++index)
        if (!buttons[index]->isSeparator())
            connect(buttons[index], &QAction::triggered, this,
                    [this, index] { tbrDictionary_ButtonClick(index); });
}

void FMain::tbrDictionary_ButtonClick(int lButton)
{
    // The index is resolved again at click time; value() yields nullptr for an index outside the
    // list, which ends the call.
    QAction* button = tbrDictionary->actions().value(lButton);
    if (!button)
        return;
    // The action is dispatched by its object name, not by its index.
    const QString key = button->objectName();
    if (key == QLatin1String("Pin")) {
        // The action has toggled itself already.
        const bool pinned = button->isChecked();
        // The setting is stored as 1 or 0 before ApplyOnTop, which reads it back.
        s.settings.OnTop = pinned ? 1 : 0;
        button->setIcon(Resources::toolbarIcon(pinned ? Resources::ImagePinOn : Resources::ImagePinOff));
        ApplyOnTop();
    } else if (key == QLatin1String("New") || key == QLatin1String("Open")) {
        NewOrOpen(key);
    } else if (key == QLatin1String("Sound")) {
        playSoundEffect(s.sound, s.settings,
                      Paths::wordSound(DatabaseName, txtField[0]->toPlainText()));
    }
    // Test and SlideShow switch modes with the slide show.
}

void FMain::ApplyOnTop()
{
    // When the window flag already matches the setting, nothing is done, so the hide and show
    // below happen only on a real change.
    const bool onTop = s.settings.OnTop != 0;
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    // Changing a window flag hides a shown window; keep it where it was.
    const bool shown = isVisible();
    const QRect frame = geometry();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (shown) {
        setGeometry(frame);
        show();
    }
}

void FMain::SetSoundButtonState()
{
    QAction* sound = toolbarButton(QStringLiteral("Sound"));
    if (!sound)
        return;
    // An empty DatabaseName disables the button without checking for a file; otherwise the button
    // is enabled only when a sound file exists for the text now in txtField[0].
    sound->setEnabled(!DatabaseName.isEmpty() &&
                      FileExists(Paths::wordSound(DatabaseName, txtField[0]->toPlainText())));
}
