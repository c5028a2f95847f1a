#include "about/AboutBox.h"

#include "core/TextTable.h"
#include "core/Texts.h"
#include "platform/DocumentOpener.h"
#include "resources/Resources.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcAbout, "verbarium.about")

const char* const AboutBox::HomePage = "https://github.com/verbarium/verbarium";
const char* const AboutBox::IssueTracker = "https://github.com/verbarium/verbarium/issues";

namespace {
// A label that opens its target through the desktop's opener: underlined
// while the mouse is over it, reachable with Tab and opened with Space.
class LinkLabel : public QLabel
{
public:
    LinkLabel(QWidget* parent, DocumentOpener& documents, QString target)
        : QLabel(parent), m_documents(documents), m_target(std::move(target))
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        QPalette blue = palette();
        blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
        setPalette(blue);
    }

protected:
    void enterEvent(QEnterEvent* event) override
    {
        underline(true);
        QLabel::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        underline(false);
        QLabel::leaveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            open();
        QLabel::mouseReleaseEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
            open();
            return;
        }
        QLabel::keyPressEvent(event);
    }

private:
    void underline(bool on)
    {
        QFont f = font();
        f.setUnderline(on);
        setFont(f);
    }
    void open()
    {
        underline(false);
        m_documents.open(m_target);
    }

    DocumentOpener& m_documents;
    QString m_target;
};

template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}
} // namespace

AboutBox::AboutBox(const Texts& texts, DocumentOpener& documents, bool onTop, QWidget* parent)
    : QDialog(parent), m_texts(texts), m_documents(documents)
{
    setObjectName(QStringLiteral("FAbout"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    QFont controls = font();
    controls.setPointSizeF(8.25);
    setFont(controls);
    const QIcon icon = Resources::applicationIcon();
    setWindowIcon(icon);

    m_icon = named(new QLabel(this), "picIcon");
    // 540 twips square, at the screen's resolution.
    const int side = 540 * (logicalDpiY() > 0 ? logicalDpiY() : 96) / 1440;
    m_icon->setPixmap(icon.pixmap(side, side));
    m_icon->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_icon->setAccessibleName(QStringLiteral("Verbarium"));
    m_title = named(new QLabel(QStringLiteral("Verbarium"), this), "lblTitle");
    QFont titleFont = controls;
    titleFont.setBold(true);
    titleFont.setPointSizeF(controls.pointSizeF() * 1.5);
    m_title->setFont(titleFont);
    m_version = named(new QLabel(this), "lblVersion");
    m_description = named(new QLabel(this), "lblDescription");
    // Questions and reports go to the public tracker, where others can see
    // and answer them, not to a mail address nobody reads.
    m_issues =
        named(new LinkLabel(this, documents, QString::fromLatin1(IssueTracker)), "lblMailMe");
    m_homePage =
        named(new LinkLabel(this, documents, QString::fromLatin1(HomePage)), "lblHomePage");
    m_homePage->setText(QString::fromLatin1(HomePage).section(u'/', 2));
    m_translator = named(new QLabel(this), "lblGerman");
    m_translator->setWordWrap(true);
    m_otherCopyrights = named(new QPlainTextEdit(this), "txtOtherCopyrights");
    m_otherCopyrights->setReadOnly(true);
    m_otherCopyrights->setFrameShape(QFrame::NoFrame);
    m_otherCopyrights->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPalette face = m_otherCopyrights->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    m_otherCopyrights->setPalette(face);
    m_otherCopyrights->setFixedHeight(m_otherCopyrights->fontMetrics().lineSpacing() * 3 + 8);
    auto* line = named(new QFrame(this), "Line1");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_disclaimer = named(new QLabel(this), "lblDisclaimer");
    m_disclaimer->setWordWrap(true);
    m_ok = named(new QPushButton(QStringLiteral("OK"), this), "cmdOK");
    m_ok->setDefault(true);
    m_ok->setAccessibleName(m_ok->text());
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* head = new QGridLayout;
    head->addWidget(m_icon, 0, 0, 4, 1);
    head->addWidget(m_title, 0, 1, 1, 2);
    head->addWidget(m_version, 1, 1, 1, 2);
    head->addWidget(m_description, 2, 1);
    head->addWidget(m_issues, 2, 2, Qt::AlignRight);
    head->addWidget(m_homePage, 3, 1, 1, 2);
    head->setColumnStretch(1, 1);
    head->setHorizontalSpacing(16);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(m_translator);
    layout->addWidget(m_otherCopyrights);
    layout->addWidget(line);
    layout->addWidget(m_disclaimer);
    layout->addLayout(buttons);
    // Wide enough for the longest line; the long texts wrap within it.
    const int width = fontMetrics().averageCharWidth() * 62;
    for (QWidget* w : {static_cast<QWidget*>(m_translator), static_cast<QWidget*>(m_disclaimer),
                       static_cast<QWidget*>(m_otherCopyrights)})
        w->setMinimumWidth(width);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    applyLanguage();
}

void AboutBox::applyLanguage()
{
    // A missing text leaves the control as it was.
    const auto withText = [this](TextId id, const auto& apply) {
        try {
            apply(m_texts.text(id));
        } catch (const TextTable::TextNotFound& e) {
            qCWarning(lcAbout) << "text left as it was:" << e.what();
        }
    };
    withText(TextId::AboutOpen,
             [this](const QString& t) { setWindowTitle(t + QStringLiteral("Verbarium")); });
    withText(TextId::VersionOpen, [this](const QString& t) {
        m_version->setText(t + QStringLiteral(VERBARIUM_VERSION));
    });
    withText(TextId::ProjectName, [this](const QString& t) { m_description->setText(t); });
    withText(TextId::ReportProblem, [this](const QString& t) { m_issues->setText(t); });
    withText(TextId::IssueTracker, [this](const QString& t) {
        m_issues->setToolTip(t);
        m_issues->setAccessibleName(t + QStringLiteral(": ") + m_issues->text());
    });
    withText(TextId::HomePage, [this](const QString& t) {
        m_homePage->setToolTip(t);
        m_homePage->setAccessibleName(t + QStringLiteral(": ") + m_homePage->text());
    });
    withText(TextId::Disclaimer, [this](const QString& t) { m_disclaimer->setText(t); });
    withText(TextId::Translators, [this](const QString& t) { m_translator->setText(t); });
    withText(TextId::OtherCopyrights, [this](const QString& t) {
        m_otherCopyrights->setPlainText(t);
        m_otherCopyrights->setAccessibleName(t);
    });
}
