#pragma once

#include <QColor>
#include <QFont>
#include <QFontDatabase>

#include <optional>

class QWidget;

// A font as the font dialog hands it back: the face and its styles, and the
// script chosen for it.
struct ChosenFont
{
    QFont font;
    QFontDatabase::WritingSystem script = QFontDatabase::Any;
};

// The font and colour dialogs of the View page. Tests answer them in
// advance; the program uses Qt's dialogs.
class FontChooser
{
public:
    virtual ~FontChooser() = default;
    // The chosen font, or none when cancelled.
    virtual std::optional<ChosenFont> chooseFont(QWidget* parent, const ChosenFont& initial) = 0;
    // The chosen colour, or none when cancelled.
    virtual std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) = 0;
};

class QtFontChooser : public FontChooser
{
public:
    std::optional<ChosenFont> chooseFont(QWidget* parent, const ChosenFont& initial) override;
    std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) override;
};

// The font a word field gets from a chosen one: whole points, and bold only
// from weight 700 up (a semi-bold face comes back as regular).
QFont fieldFont(const QFont& chosen);
// The coding (0..8) of a script, where one stands for it; 0 otherwise.
int codingOfScript(QFontDatabase::WritingSystem script);
// The coding a field gets when the font dialog hands back `script`: its
// `current` coding when that is written in the script (Latin stands for the
// Western, Turkish, Baltic and Central European codings alike), otherwise
// the script's own.
int codingOfScript(QFontDatabase::WritingSystem script, int current);
// The script a font character set code stands for.
QFontDatabase::WritingSystem scriptOfCharset(int charset);
// The script of a coding.
QFontDatabase::WritingSystem scriptOfCoding(int coding);
