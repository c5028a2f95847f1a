#pragma once

#include "core/AppSettings.h"
#include "core/SettingKeys.h"

#include <QObject>

#include <functional>

// The settings in force: the one owner of the record read at start-up.
// Everyone reads values(); a change goes through setValues() or change(),
// and changed() names every key whose value it changed, so that whatever
// shows or uses a key follows it. Storing is separate (SettingsStore): some
// keys are kept at once, others only at exit.
class Settings : public QObject
{
    Q_OBJECT
public:
    explicit Settings(const SettingsRecord& initial = {}, QObject* parent = nullptr)
        : QObject(parent), m_values(initial)
    {
    }

    const SettingsRecord& values() const { return m_values; }
    // Takes the new values; changed(key) for each key that differs.
    void setValues(const SettingsRecord& values);
    // Edits a copy of the values and takes it.
    void change(const std::function<void(SettingsRecord&)>& edit);

Q_SIGNALS:
    void changed(SettingKey key);

private:
    SettingsRecord m_values;
};
