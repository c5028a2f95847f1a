#pragma once

#include <QColor>
#include <QFont>
#include <QObject>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QWidget;
class SplitterHandle;

// The look of one word field: what the options dialog and the dictionary's
// appearance file both set, so a field and its twin never differ.
struct FieldLook
{
    QFont font;
    QColor text;
    QColor base;
};

// The word fields of the client area: `txtField_0`..`txtField_2` bound to
// original, translation and transcription, their typing twins
// `txtField_10`..`txtField_12` at the same places, each field's tool strip
// (`picFieldTools_<i>` with keyboard layout, text direction and coding
// images), the two splitters, the marking box `chkTest` in `picContainer`
// and the empty-vocabulary message `lblNoOneRecord`. The widgets are
// children of the client area; the layout places them.
class WordArea : public QObject
{
    Q_OBJECT
public:
    explicit WordArea(QWidget* clientArea);

    // 0..2 the bound fields, 10..12 their twins.
    QPlainTextEdit* field(int index) const;
    // The typing twin of field 0..2.
    QPlainTextEdit* twin(int field) const { return this->field(field + 10); }

    // The sides shown: the original and the translation; each twin shows
    // where its field does not (the typing box of the side asked), or with
    // it when `twinsFollow`.
    void showSides(bool original, bool translation, bool twinsFollow);
    // The transcription likewise.
    void showTranscription(bool shown, bool twinFollows);
    // The original is asked: its typing box is shown.
    bool asksOriginal() const;
    // The bound field of the original or of the translation takes the focus.
    void focusWord(bool original);
    // Selects `length` characters from `start` in the bound field of the
    // original or the translation and hides its caret: a revealed answer is
    // read, not edited.
    void selectRevealed(bool original, int start, int length);
    // The typing box of the side asked, and what the learner typed there.
    QPlainTextEdit* answerBox() const;
    QString typedAnswer() const;
    void clearTypedAnswers();
    QWidget* fieldTools(int index) const { return m_fieldTools[index]; }
    QLabel* keyboardImage(int index) const { return m_keyboard[index]; }
    QLabel* directionImage(int index) const { return m_direction[index]; }
    QLabel* codingImage(int index) const { return m_coding[index]; }
    SplitterHandle* splitter() const { return m_splitter; }
    SplitterHandle* vSplitter() const { return m_vSplitter; }
    QWidget* markFrame() const { return m_markFrame; }
    QCheckBox* markBox() const { return m_markBox; }
    QLabel* emptyMessage() const { return m_emptyMessage; }

    // Field 0..2 and its twin get the look together.
    void setFieldLook(int field, const FieldLook& look);
    FieldLook fieldLook(int field) const;

    // Shows the fields and their tools of a vocabulary with words.
    void showWordTools();
    // The empty-vocabulary state of the test view: the message instead of
    // the fields' tools, or the tools back.
    void showEmptyMessage(bool empty);

private:
    QPlainTextEdit* m_fields[13] = {};
    QWidget* m_fieldTools[3] = {};
    QLabel* m_keyboard[3] = {};
    QLabel* m_direction[3] = {};
    QLabel* m_coding[3] = {};
    SplitterHandle* m_splitter;
    SplitterHandle* m_vSplitter;
    QWidget* m_markFrame;
    QCheckBox* m_markBox;
    QLabel* m_emptyMessage;
};
