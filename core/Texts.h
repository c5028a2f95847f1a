#pragma once

#include "core/TextIds.h"

#include <QObject>
#include <QString>

class Settings;

// The interface texts in one language: the language of the settings in
// force, followed through their change signal, or a fixed one.
class Texts : public QObject
{
    Q_OBJECT
public:
    explicit Texts(const Settings& settings);
    explicit Texts(qint32 language);

    qint32 language() const { return m_language; }
    // Throws TextTable::TextNotFound for an id without a usable row.
    QString text(int relativeId) const;
    QString text(TextId id) const { return text(int(id)); }
    // The text in another language; empty when it has no usable row.
    static QString textIn(qint32 language, int relativeId);
    static QString textIn(qint32 language, TextId id) { return textIn(language, int(id)); }

private:
    qint32 m_language;
};
