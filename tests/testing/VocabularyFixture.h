#pragma once

#include "store/DataControl.h"
#include "store/Database.h"
#include "store/Recordset.h"
#include "store/VocabularyRules.h"
#include "tests/support/DictionaryBuilder.h"
#include "tests/support/ScratchFolder.h"

#include <QList>
#include <QTemporaryDir>

#include <memory>

// A dictionary in a temporary folder with the vocabulary "General" of
// `words` words ("w0", "w1", ...; the first `ticked` of them ticked), and
// the data control open on it.
class VocabularyFixture
{
    QTemporaryDir m_dir; // first in, last out: the files outlive the data control

public:
    explicit VocabularyFixture(int words, int ticked = 0)
    {
        ScratchFolder::use(m_dir);
        const QString path = m_dir.filePath(QStringLiteral("dict.vdb"));
        DictionaryBuilder(path).numberedWords(VocabularyRules::General, words, ticked);
        dat.setDatabaseName(path);
        dat.setRecordSource(VocabularyRules::General);
        dat.refresh();
    }

    Recordset& vocabulary() { return *dat.recordset(); }
    qint32 count() { return vocabulary().recordCount(); }

    // The ids of the words whose `test` reads `ticked`, in key order.
    QList<qint32> idsWhereTest(bool ticked)
    {
        QList<qint32> ids;
        auto rs = dat.database()->openRecordset(VocabularyRules::General);
        for (int i = 0; i < rs->recordCount(); ++i) {
            rs->setAbsolutePosition(i);
            if (rs->value(QStringLiteral("test")).toBool() == ticked)
                ids.append(rs->value(QStringLiteral("id")).toInt());
        }
        return ids;
    }
    QList<qint32> allIds() { return idsWhereTest(true) + idsWhereTest(false); }
    qint32 currentId() { return vocabulary().value(QStringLiteral("id")).toInt(); }

    DataControl dat;
};

// The values sorted, to compare sets of ids.
inline QList<qint32> sorted(QList<qint32> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}
