#pragma once

#include "ui/Speaker.h"

#include <QString>
#include <QStringList>

class QTextToSpeech;
class QThread;

// The engine: Qt's text to speech, made on first use, with the first engine
// that has an English voice (the in-process one first, then the desktop's
// speech service).
class QtSpeaker : public Speaker
{
    Q_OBJECT

public:
    explicit QtSpeaker(QObject* parent = nullptr);
    ~QtSpeaker() override;

    bool Available() override;
    void Say(const QString& text) override;
    void Stop() override;
    bool Speaking() const override;
    QStringList Voices() override;
    int Voice() const override { return voice; }
    void SetVoice(int index) override;
    void SetRate(double rate) override;
    void Probe() override;
    QString Unavailable() const override { return reason; }
    QStringList VoiceCaptions() override;

private:
    void Start();

    bool started = false;
    bool failed = false;
    QTextToSpeech* speech = nullptr;
    QStringList voiceNames;
    QStringList captions;
    int voice = 0;
    double rate = 0;
    QString reason;
    QThread* probe = nullptr;
};
