#pragma once

#include "options/OptionsDialog.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <memory>

class FontChooser;
struct WindowParts;

// Opens the options dialog from the Options... button or the tray menu and
// brings what it changed into the running program: the interface language
// at once, and on OK the fields' looks, `chkTest`, the popup interval, the
// testing state and the test set.
class OptionsController : public QObject
{
    Q_OBJECT
public:
    explicit OptionsController(WindowParts& parts);
    ~OptionsController() override;

    // The Options... button of the shown window.
    void openFromWindow() { open(false); }
    // The tray menu's entry: no popup comes while the dialog is open.
    void openFromTray() { open(true); }

Q_SIGNALS:
    // The dialog is about to open: a running slide show stops here.
    void aboutToOpen();
    // It closed and its changes have been applied.
    void closed();
    // The interface language was changed in the dialog.
    void languageChanged();
    // The dialog gave word field `field` another coding.
    void codingChosen(int field, int coding);
    // The test set was built anew for the changed options; the current
    // record may be another one.
    void testSetRebuilt();

private:
    void open(bool fromTray);
    std::array<FieldSample, 3> fieldSamples() const;
    void applyToWindow(const OptionsDialog& dialog);
    void rebuildTestSet();
    void showTestingState();

    WindowParts& m_parts;
    // The dialog while it is open: a second opener brings it to the front.
    QPointer<OptionsDialog> m_dialog;
    std::unique_ptr<FontChooser> m_ownFonts;
    // The coding each word field was given here.
};
