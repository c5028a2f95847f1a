#pragma once

#include <QDialog>

class DocumentOpener;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class Texts;

// The about box `FAbout`: the program's icon, title and version, links to
// the project's issue tracker and home page, the credits and the
// copyright note, in the interface language. The links open through the
// desktop's opener; OK, Enter and Escape close the box.
class AboutBox : public QDialog
{
    Q_OBJECT
public:
    static const char* const HomePage;
    static const char* const IssueTracker;

    // `onTop`: above every window, as the program keeps itself.
    AboutBox(const Texts& texts, DocumentOpener& documents, bool onTop = false,
             QWidget* parent = nullptr);

    // Every text in the interface language.
    void applyLanguage();

private:
    const Texts& m_texts;
    DocumentOpener& m_documents;
    QLabel* m_icon;
    QLabel* m_title;
    QLabel* m_version;
    QLabel* m_description;
    QLabel* m_issues;
    QLabel* m_homePage;
    QLabel* m_translator;
    QPlainTextEdit* m_otherCopyrights;
    QLabel* m_disclaimer;
    QPushButton* m_ok;
};
