#pragma once

#include "platform/Speaker.h"

#include <QString>

// The desktop's speech service through Qt TextToSpeech, which lives in the
// speech module (libverbarium-speech.so) loaded on the first use: a program
// resting in the tray loads nothing of it. Without the module, or without
// a working engine, the status turns Failed and one log line says why.
class QtSpeaker : public Speaker
{
    Q_OBJECT
public:
    // The module in <executable folder>/../<libdir>/verbarium, as installed
    // and as in the build tree.
    QtSpeaker();
    explicit QtSpeaker(const QString& modulePath);
    ~QtSpeaker() override;

    Status status() const override;
    void start() override;
    QList<QLocale::Language> languages() const override;
    void say(const QString& text, const QList<QLocale::Language>& languages) override;
    void stop() override;
    bool isSpeaking() const override;

    static QString defaultModulePath();

private:
    // Loads the module once; null without it.
    Speaker* service();

    QString m_modulePath;
    bool m_loadTried = false;
    Speaker* m_service = nullptr; // a child of this object
};
