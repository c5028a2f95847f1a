#include "testing/LearningMemory.h"

#include "store/Connection.h"
#include "store/Database.h"
#include "store/EngineError.h"
#include "store/Recordset.h"
#include "store/Schema.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>

Q_LOGGING_CATEGORY(memoryLog, "verbarium.memory")

std::optional<WordMemory> AnswerRecorder::record(Database& db, const Answer& answer)
{
    try {
        AnswerHistory history(db);
        const WordMemory memory =
            m_model.next(history.memory(answer.vocabulary, answer.wordId, answer.side),
                         answer.result, answer.answeredAt);
        if (!history.record(answer, memory)) {
            if (!m_foreignLogged)
                qCWarning(memoryLog)
                    << "answers are not recorded: the dictionary holds tables"
                    << AnswerHistory::HistoryTable << "or" << AnswerHistory::MemoryTable
                    << "of another layout, left as they are";
            m_foreignLogged = true;
            return std::nullopt;
        }
        return memory;
    } catch (const EngineError& e) {
        if (!m_refusalLogged)
            qCWarning(memoryLog) << "an answer was not recorded:" << e.text();
        m_refusalLogged = true;
        return std::nullopt;
    }
}

void AnswerRecorder::settle(Database& db)
{
    if (db.isOpen())
        db.connection().settle();
}

qsizetype AnswerRecorder::rebuild(Database& db, const QString& vocabulary, qint64 now,
                                  const MemoryModel& model)
{
    AnswerHistory history(db);
    QList<AnswerHistory::Entry> entries;
    history.readAnswers(vocabulary, now, false, [&](const Answer& answer, const QString&) {
        if (entries.isEmpty() || entries.last().wordId != answer.wordId ||
            entries.last().side != answer.side) {
            entries.append({answer.wordId, answer.side,
                            model.next(std::nullopt, answer.result, answer.answeredAt)});
        } else {
            WordMemory& m = entries.last().memory;
            m = model.next(m, answer.result, answer.answeredAt);
        }
    });
    history.replaceMemories(vocabulary, entries);
    return entries.size();
}

void MemoryOrder::setDesiredRetention(double retention)
{
    m_retention = std::clamp(retention, 0.7, 0.99);
}

namespace {

struct Recall
{
    qint64 wordId;
    double recall;
};

// The words of the entries with their lowest recall, lowest first.
QList<Recall> byRecall(const QList<AnswerHistory::Entry>& entries, qint64 now)
{
    QHash<qint64, double> lowest;
    for (const AnswerHistory::Entry& e : entries) {
        const double r = MemoryModel::retrievabilityAt(e.memory, now);
        auto it = lowest.find(e.wordId);
        if (it == lowest.end())
            lowest.insert(e.wordId, r);
        else
            *it = std::min(*it, r);
    }
    QList<Recall> words;
    words.reserve(lowest.size());
    for (auto it = lowest.cbegin(); it != lowest.cend(); ++it)
        words.append({it.key(), it.value()});
    std::sort(words.begin(), words.end(), [](const Recall& a, const Recall& b) {
        return a.recall < b.recall || (a.recall == b.recall && a.wordId < b.wordId);
    });
    return words;
}

// Up to `limit` words of the vocabulary never answered, in id order, other
// than those in `skip`.
QList<qint64> newWords(Database& db, const QString& vocabulary, int limit,
                       const QSet<qint64>& skip = {})
{
    QList<qint64> ids;
    if (limit <= 0)
        return ids;
    Connection& c = db.connection();
    const QString table = Schema::requireTable(c, vocabulary);
    const bool kept = AnswerHistory::layout(c) == AnswerHistory::Layout::Ours &&
                      !Schema::resolveTable(c, AnswerHistory::MemoryTable).isEmpty();
    QString sql =
        QStringLiteral("SELECT v.rowid FROM ") + Connection::quote(table) + QStringLiteral(" AS v");
    if (kept)
        sql += QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM answer_memory AS m WHERE "
                              "m.vocabulary = ?1 AND m.word_id = v.rowid)");
    sql += QStringLiteral(" ORDER BY v.rowid LIMIT ?2");
    SqlStatement s = c.prepare(sql);
    if (kept)
        s.bindText(1, table);
    s.bindInt64(2, limit + skip.size());
    while (s.step() && ids.size() < limit) {
        if (!skip.contains(s.int64(0)))
            ids.append(s.int64(0));
    }
    return ids;
}

} // namespace

QList<qint64> MemoryOrder::fillSet(Database& db, const QString& vocabulary, int count,
                                   qint64 now) const
{
    QList<qint64> set;
    if (count <= 0)
        return set;
    AnswerHistory history(db);
    const QList<Recall> known =
        byRecall(history.earliestDue(vocabulary, 2 * count + Candidates), now);
    QSet<qint64> taken;
    for (const Recall& word : known) {
        if (set.size() >= count || word.recall >= m_retention)
            break;
        set.append(word.wordId);
        taken.insert(word.wordId);
    }
    const QList<qint64> fresh =
        newWords(db, vocabulary, std::min<int>(NewWordsPerFill, count - set.size()));
    for (qint64 id : fresh) {
        set.append(id);
        taken.insert(id);
    }
    for (const Recall& word : known) {
        if (set.size() >= count)
            break;
        if (!taken.contains(word.wordId)) {
            set.append(word.wordId);
            taken.insert(word.wordId);
        }
    }
    if (set.size() < count) {
        for (qint64 id : newWords(db, vocabulary, count - set.size(), taken))
            set.append(id);
    }
    return set;
}

void MemoryOrder::markSet(Database& db, Recordset& vocabulary, const QList<qint64>& ids)
{
    Connection& c = db.connection();
    const QString table = Schema::requireTable(c, vocabulary.name());
    QSet<qint64> marked;
    {
        SqlStatement s = c.prepare(QStringLiteral("SELECT rowid FROM ") + Connection::quote(table) +
                                   QStringLiteral(" WHERE coalesce(\"test\", 0) <> 0"));
        while (s.step())
            marked.insert(s.int64(0));
    }
    const QSet<qint64> wanted(ids.cbegin(), ids.cend());
    Transaction transaction(c);
    for (qint64 id : std::as_const(marked)) {
        if (!wanted.contains(id))
            vocabulary.writeMark(id, false);
    }
    for (qint64 id : ids) {
        if (!marked.contains(id))
            vocabulary.writeMark(id, true);
    }
    transaction.commit();
}

std::optional<double> MemoryOrder::recall(Database& db, const QString& vocabulary, qint64 wordId,
                                          qint64 now) const
{
    AnswerHistory history(db);
    std::optional<double> lowest;
    for (AnswerSide side : {AnswerSide::Original, AnswerSide::Translation}) {
        if (const std::optional<WordMemory> m = history.memory(vocabulary, wordId, side)) {
            const double r = MemoryModel::retrievabilityAt(*m, now);
            lowest = lowest ? std::min(*lowest, r) : r;
        }
    }
    return lowest;
}

std::optional<qint64> MemoryOrder::pick(Database& db, const QString& vocabulary,
                                        const std::optional<QList<qint64>>& candidates, qint64 now)
{
    QSet<qint64> waiting;
    for (const Waiting& w : std::as_const(m_waiting)) {
        if (w.gap > 0)
            waiting.insert(w.wordId);
    }
    const auto chosen = [this](qint64 id) {
        m_last = id;
        return std::optional<qint64>(id);
    };
    // A word answered wrong whose turn has come.
    for (const Waiting& w : std::as_const(m_waiting)) {
        if (w.gap > 0)
            continue;
        const bool present = candidates ? candidates->contains(w.wordId)
                                        : AnswerHistory(db).isAnswered(vocabulary, w.wordId);
        if (present)
            return chosen(w.wordId);
    }

    std::optional<Recall> lowest;
    std::optional<qint64> fresh;
    const auto consider = [&](qint64 id, const std::optional<double>& r) {
        if (waiting.contains(id))
            return;
        if (!r) {
            if (!fresh)
                fresh = id;
        } else if (!lowest || *r < lowest->recall) {
            lowest = Recall{id, *r};
        }
    };
    std::optional<qint64> fallback;
    if (candidates) {
        for (qint64 id : *candidates) {
            if (id == m_last && candidates->size() > 1)
                continue;
            consider(id, recall(db, vocabulary, id, now));
        }
        if (!candidates->isEmpty())
            fallback = candidates->first();
    } else {
        for (const Recall& word :
             byRecall(AnswerHistory(db).earliestDue(vocabulary, Candidates), now)) {
            if (word.wordId != m_last)
                consider(word.wordId, word.recall);
        }
        QSet<qint64> skip;
        if (m_last >= 0)
            skip.insert(m_last);
        for (qint64 id : newWords(db, vocabulary, 1, skip))
            consider(id, std::nullopt);
        if (m_last >= 0)
            fallback = m_last;
    }
    if (lowest && (lowest->recall < m_retention || !fresh))
        return chosen(lowest->wordId);
    if (fresh)
        return chosen(*fresh);
    // Every word waits its turn or was just asked: the next in turn.
    if (!m_waiting.isEmpty()) {
        const auto soonest =
            std::min_element(m_waiting.cbegin(), m_waiting.cend(),
                             [](const Waiting& a, const Waiting& b) { return a.gap < b.gap; });
        if (!candidates || candidates->contains(soonest->wordId))
            return chosen(soonest->wordId);
    }
    if (fallback)
        return chosen(*fallback);
    return std::nullopt;
}

void MemoryOrder::answered(qint64 wordId, AnswerResult result)
{
    for (Waiting& w : m_waiting)
        --w.gap;
    m_waiting.removeIf([wordId](const Waiting& w) { return w.wordId == wordId; });
    if (result != AnswerResult::Right)
        m_waiting.append({wordId, RelearnGap});
}

bool MemoryOrder::isWaiting(qint64 wordId) const
{
    return std::any_of(m_waiting.cbegin(), m_waiting.cend(),
                       [wordId](const Waiting& w) { return w.wordId == wordId; });
}

QList<qint64> MemoryOrder::waitingWords() const
{
    QList<qint64> ids;
    for (const Waiting& w : m_waiting)
        ids.append(w.wordId);
    return ids;
}

void MemoryOrder::reset()
{
    m_waiting.clear();
    m_last = -1;
}
