#include "gui/mainwindow/views/WordArea.h"

#include "gui/mainwindow/views/ViewSupport.h"
#include "gui/widgets/FieldToolStrip.h"
#include "gui/widgets/FramedCheckBox.h"
#include "gui/widgets/SplitterHandle.h"
#include "resources/Resources.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {
QLabel* picture(QWidget* parent, const QString& name, const QPixmap& pixmap)
{
    auto* label = named(new QLabel(parent), name);
    label->setPixmap(pixmap);
    label->setAlignment(Qt::AlignCenter);
    return label;
}
} // namespace

WordArea::WordArea(QWidget* clientArea) : QObject(clientArea)
{
    // Twins share their field's place; the section names the database field.
    static const char* const sections[] = {"Original", "Translation", "Transcription"};
    for (int i : {0, 1, 2, 10, 11, 12}) {
        auto* field = named(new QPlainTextEdit(clientArea), QStringLiteral("txtField_%1").arg(i));
        field->setProperty("index", i);
        field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        field->setTabChangesFocus(true);
        field->setReadOnly(i < 10 || i == 12);
        field->setProperty("section", QString::fromLatin1(sections[i % 10]));
        m_fields[i] = field;
    }
    for (int i = 0; i < 3; ++i) {
        m_fieldTools[i] =
            named(new FieldToolStrip(clientArea), QStringLiteral("picFieldTools_%1").arg(i));
        m_fieldTools[i]->setFocusPolicy(Qt::NoFocus);
        auto* column = new QVBoxLayout(m_fieldTools[i]);
        column->setContentsMargins(1, 1, 0, 1);
        column->setSpacing(0);
        m_keyboard[i] = picture(m_fieldTools[i], QStringLiteral("imgKbLayout_%1").arg(i),
                                Resources::keyboardLayoutPicture(false));
        m_direction[i] = picture(m_fieldTools[i], QStringLiteral("imgTextDirection_%1").arg(i),
                                 Resources::textDirectionPicture(false));
        m_coding[i] = picture(m_fieldTools[i], QStringLiteral("imgCoding_%1").arg(i),
                              Resources::codingPicture());
        column->addWidget(m_keyboard[i]);
        column->addWidget(m_direction[i]);
        column->addWidget(m_coding[i]);
        column->addStretch();
    }
    m_splitter =
        named(new SplitterHandle(Qt::Horizontal, clientArea), QStringLiteral("imgSplitter"));
    m_vSplitter =
        named(new SplitterHandle(Qt::Vertical, clientArea), QStringLiteral("imgVSplitter"));

    m_markFrame = named(new QWidget(clientArea), QStringLiteral("picContainer"));
    m_markBox = named(new FramedCheckBox(m_markFrame), QStringLiteral("chkTest"));
    m_emptyMessage = named(new QLabel(clientArea), QStringLiteral("lblNoOneRecord"));
    m_emptyMessage->setFrameShape(QFrame::Box);
    m_emptyMessage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_emptyMessage->setWordWrap(true);
    m_emptyMessage->hide();
}

QPlainTextEdit* WordArea::field(int index) const
{
    Q_ASSERT(m_fields[index]);
    return m_fields[index];
}

void WordArea::showSides(bool original, bool translation, bool twinsFollow)
{
    field(0)->setVisible(original);
    field(1)->setVisible(translation);
    twin(0)->setVisible(twinsFollow ? original : !original);
    twin(1)->setVisible(twinsFollow ? translation : !translation);
}

void WordArea::showTranscription(bool shown, bool twinFollows)
{
    field(2)->setVisible(shown);
    twin(2)->setVisible(twinFollows ? shown : !shown);
}

bool WordArea::asksOriginal() const
{
    return !twin(0)->isHidden();
}

void WordArea::focusWord(bool original)
{
    field(original ? 0 : 1)->setFocus();
}

void WordArea::selectRevealed(bool original, int start, int length)
{
    QPlainTextEdit* revealed = field(original ? 0 : 1);
    revealed->setCursorWidth(0);
    QTextCursor cursor = revealed->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    revealed->setTextCursor(cursor);
}

QPlainTextEdit* WordArea::answerBox() const
{
    return asksOriginal() ? twin(0) : twin(1);
}

QString WordArea::typedAnswer() const
{
    return answerBox()->toPlainText();
}

void WordArea::clearTypedAnswers()
{
    twin(0)->clear();
    twin(1)->clear();
}

void WordArea::setFieldLook(int field, const FieldLook& look)
{
    Q_ASSERT(field >= 0 && field < 3);
    for (QPlainTextEdit* edit : {m_fields[field], m_fields[field + 10]}) {
        edit->setFont(look.font);
        QPalette colours = edit->palette();
        colours.setColor(QPalette::Text, look.text);
        colours.setColor(QPalette::Base, look.base);
        edit->setPalette(colours);
    }
}

FieldLook WordArea::fieldLook(int field) const
{
    Q_ASSERT(field >= 0 && field < 3);
    const QPlainTextEdit* edit = m_fields[field];
    return {edit->font(), edit->palette().color(QPalette::Text),
            edit->palette().color(QPalette::Base)};
}

void WordArea::showWordTools()
{
    m_emptyMessage->hide();
    m_splitter->show();
    m_vSplitter->show();
    m_markFrame->show();
    for (QWidget* tools : m_fieldTools)
        tools->show();
}

void WordArea::showEmptyMessage(bool empty)
{
    m_emptyMessage->setVisible(empty);
    m_splitter->setVisible(!empty);
    m_vSplitter->setVisible(!empty);
    m_markFrame->setVisible(!empty);
    for (QWidget* tools : m_fieldTools)
        tools->setVisible(!empty);
}
