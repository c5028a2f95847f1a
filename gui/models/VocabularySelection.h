#pragma once

#include <QObject>
#include <QString>

// The current vocabulary (the one tested and edited) and the target
// vocabulary (where words are moved and copied): the one owner of both
// names. The lists, the record source, the tips and the empty message
// follow the change signals; the settings take the names at exit.
class VocabularySelection : public QObject
{
    Q_OBJECT
public:
    VocabularySelection(const QString& current, const QString& target, QObject* parent = nullptr)
        : QObject(parent), m_current(current), m_target(target)
    {
    }

    const QString& current() const { return m_current; }
    const QString& target() const { return m_target; }

    void setCurrent(const QString& name)
    {
        if (name == m_current)
            return;
        m_current = name;
        Q_EMIT currentChanged(name);
    }
    void setTarget(const QString& name)
    {
        if (name == m_target)
            return;
        m_target = name;
        Q_EMIT targetChanged(name);
    }

Q_SIGNALS:
    void currentChanged(const QString& name);
    void targetChanged(const QString& name);

private:
    QString m_current;
    QString m_target;
};
