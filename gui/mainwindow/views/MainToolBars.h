#pragma once

#include <QWidget>

class QAction;
class QActionGroup;
class QToolBar;
class VocabularyCombo;

// The band above the word fields (`picToolbar`): the dictionary toolbar
// (`tbrDictionary`: Pin, New, Open, Sound, Test, SlideShow), the vocabulary
// toolbar (`tbrVocabulary`: DeleteTo) and the current-vocabulary list
// (`cboVocabularies`). Actions are found by their key, their objectName.
class MainToolBars : public QWidget
{
    Q_OBJECT
public:
    explicit MainToolBars(QWidget* parent);

    QAction* action(const QString& key) const;
    QToolBar* dictionaryBar() const { return m_dictionary; }
    QToolBar* vocabularyBar() const { return m_vocabulary; }
    VocabularyCombo* vocabularyList() const { return m_vocabularies; }

private:
    QToolBar* m_dictionary;
    QToolBar* m_vocabulary;
    QActionGroup* m_testModes;
    VocabularyCombo* m_vocabularies;
};
