#pragma once

#include "platform/Speaker.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <utility>

// Records every word asked to be said, with the languages asked for. The
// service starts at once as `startsAs` says (Ready, or Starting until the
// test calls becomeReady(), or Failed); a word is being said until the test
// calls finishSpeaking().
class FakeSpeaker : public Speaker
{
public:
    struct Said
    {
        QString text;
        QList<QLocale::Language> languages;
    };

    Status status() const override { return m_status; }
    void start() override
    {
        if (m_status != Status::NotStarted)
            return;
        ++starts;
        setStatus(startsAs);
    }
    QList<QLocale::Language> languages() const override
    {
        return m_status == Status::Ready ? installed : QList<QLocale::Language>{};
    }
    void say(const QString& text, const QList<QLocale::Language>& languages) override
    {
        start();
        said.append({text, languages});
        m_speaking = m_status != Status::Failed;
        if (!m_speaking)
            Q_EMIT finished();
    }
    void stop() override
    {
        ++stops;
        finishSpeaking();
    }
    bool isSpeaking() const override { return m_speaking; }

    // The word being said ends.
    void finishSpeaking()
    {
        if (!std::exchange(m_speaking, false))
            return;
        Q_EMIT finished();
    }
    void becomeReady() { setStatus(Status::Ready); }
    void fail()
    {
        m_speaking = false;
        setStatus(Status::Failed);
    }

    // The texts said, in order.
    QStringList texts() const
    {
        QStringList list;
        for (const Said& s : said)
            list.append(s.text);
        return list;
    }

    Status startsAs = Status::Ready;
    QList<QLocale::Language> installed{QLocale::English, QLocale::German, QLocale::Russian,
                                       QLocale::Hebrew};
    QList<Said> said;
    int starts = 0;
    int stops = 0;

private:
    void setStatus(Status status)
    {
        if (m_status == status)
            return;
        m_status = status;
        Q_EMIT statusChanged(status);
    }

    Status m_status = Status::NotStarted;
    bool m_speaking = false;
};
