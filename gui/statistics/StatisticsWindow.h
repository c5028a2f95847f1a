#pragma once

#include <QWidget>

#include <memory>

class QDialogButtonBox;
class QLabel;
class StatisticsCharts;
class Texts;
class VocabularyStatistics;

// The statistics window of the current vocabulary: a summary, answers per
// day, words learned, due words ahead and the hardest words, whose
// activation (double-click, Enter) announces wordOpened. The charts come
// from their own module, loaded when the first window is built; without it
// the window says why.
class StatisticsWindow : public QWidget
{
    Q_OBJECT
public:
    explicit StatisticsWindow(const Texts& texts, QWidget* parent = nullptr);
    ~StatisticsWindow() override;

    void showStatistics(const QString& vocabulary, const VocabularyStatistics& statistics);
    // Captions in the interface language after a change of language.
    void retranslate();

    // Where the charts module is looked for: beside the executable by the
    // installed relative path.
    static QString modulePath();

Q_SIGNALS:
    void wordOpened(qint64 wordId);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showCharts();

    const Texts& m_texts;
    std::unique_ptr<StatisticsCharts> m_charts;
    std::unique_ptr<VocabularyStatistics> m_statistics;
    QString m_vocabulary;
    QLabel* m_problem = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};
