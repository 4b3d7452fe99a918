#pragma once

#include "ui/Speaker.h"

#include <QString>
#include <QStringList>

class QTextToSpeech;
class QProcess;

// The engine: Qt's text to speech, made on first use, with the first engine
// that has an English voice (the in-process one first, then the desktop's
// speech service).
class QtSpeaker : public Speaker
{
    Q_OBJECT

public:
    explicit QtSpeaker(QObject* parent = nullptr);
    ~QtSpeaker() override;

    // The program that probes when started with SpeechProbeOption; this
    // program unless set.
    void SetProbeProgram(const QString& program) { probeProgram = program; }
    // The probe's own run, in the program started with SpeechProbeOption.
    static int RunProbe(int argc, char** argv);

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
    void TakeProbe(const QByteArray& answer);

    bool started = false;
    bool failed = false;
    // Once a probe was asked for, only speaking or the 声 menu loads the engine.
    bool probed = false;
    // Whether the sentence being said began to be heard.
    bool spoke = false;
    QTextToSpeech* speech = nullptr;
    QStringList voiceNames;
    QStringList captions;
    int voice = 0;
    double rate = 0;
    QString reason;
    QString probeProgram;
    QProcess* probe = nullptr;
};
