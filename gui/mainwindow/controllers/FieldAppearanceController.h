#pragma once

#include "core/FieldAppearance.h"

#include <QObject>

class QAction;
class QMenu;
class QWidget;
struct WindowParts;

// The look of the three word fields and their input aids kept per
// dictionary: the appearance file read when a dictionary opens and written
// when it is left; the coding menu `mnuPopupCoding` (`mnuCoding_<i>`) and
// the direction menu `mnuPopupRTL` (`mnuRTL_0` real, `mnuRTL_1` pseudo right
// to left) opened by each field's images; the fonts, colours, codings and
// reading orders given to a field, its twin and, for the original, the
// search box; and the caret rule of pseudo right to left while typing.
class FieldAppearanceController : public QObject
{
    Q_OBJECT
public:
    explicit FieldAppearanceController(WindowParts& parts);

    // Shows the open dictionary's look (`AppearanceModel`), reading its
    // appearance file first unless it was read at start.
    void loadAppearance();
    // Takes the fields' look into the model and writes it to the appearance
    // file of the dictionary, when its file exists.
    void saveAppearance();

    DictionaryAppearance appearance() const;
    void applyAppearance(const DictionaryAppearance& appearance);

    int coding(int field) const { return m_coding[field]; }
    // Gives the field, its twin and (field 0) the search box a font that
    // covers the coding's script; false, and the coding unchanged, when no
    // installed font covers it.
    bool setCoding(int field, int coding);
    ReadingOrder readingOrder(int field) const { return m_order[field]; }
    void setReadingOrder(int field, ReadingOrder order);

    // The coding menu's captions in the interface language.
    void updateMenuCaptions();
    // The coding menu, and the field it was last opened for.
    QMenu* codingMenu() const { return m_codingMenu; }
    int menuField() const { return m_menuField; }

Q_SIGNALS:
    // The dictionary's look gives word field `field` the keyboard layout
    // `symbol`.
    void layoutRestored(int field, const QString& symbol);
    // The dictionary's look places the splitters (twips).
    void splittersRestored(int splitterTop, int vSplitterLeft);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The field, its twin and, for the original, the search box.
    QList<QWidget*> boxesOf(int field) const;
    int fieldOf(const QObject* box) const;
    void directionClicked(int field);
    void codingClicked(int field);
    void applyFont(int field, const FieldAppearance& look);
    void keepCaret(int field, QObject* box);

    WindowParts& m_parts;
    QMenu* m_codingMenu;
    QList<QAction*> m_codings;
    QMenu* m_directionMenu;
    int m_menuField = 0;
    int m_coding[3] = {7, 7, 7};
    ReadingOrder m_order[3] = {};
    // The colours as the file gave them, so that the desktop's own colours
    // are written back as such.
    qint32 m_storedText[3] = {FieldAppearance::WindowTextColour, FieldAppearance::WindowTextColour,
                              FieldAppearance::WindowTextColour};
    qint32 m_storedBase[3] = {FieldAppearance::WindowColour, FieldAppearance::WindowColour,
                              FieldAppearance::WindowColour};
    // Where the caret was when the last key went down in a pseudo
    // right-to-left box, and which box it was.
    QObject* m_typedBox = nullptr;
    int m_typedCaret = 0;
};
