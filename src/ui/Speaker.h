#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

// Reads English aloud. The window talks to this seam only, so tests can stand
// in for the speech engine.
class Speaker : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Whether an English voice can speak; may start the engine the first time.
    virtual bool Available() = 0;
    virtual void Say(const QString& text) = 0;
    virtual void Stop() = 0;
    virtual bool Speaking() const = 0;
    // The English voices found, and the one in use (an index into them).
    virtual QStringList Voices() = 0;
    virtual int Voice() const = 0;
    virtual void SetVoice(int index) = 0;
    // -1 (slowest) to 0 (normal).
    virtual void SetRate(double rate) = 0;
    // Finds out, without loading the engine here, whether an English voice
    // can actually be heard; Changed follows once it is known.
    virtual void Probe() {}
    // Why speech cannot be used, when that is known; empty otherwise.
    virtual QString Unavailable() const { return {}; }
    // The voices as the 声 menu shows them: name, language, gender.
    virtual QStringList VoiceCaptions() { return Voices(); }

signals:
    // Speaking started or ended, or the engine failed (Available() then says so).
    void Changed();
};

// The private option that makes the program a speech probe: it finds out
// whether an English voice can be heard, prints what it found and ends.
inline constexpr char SpeechProbeOption[] = "--speech-probe";
