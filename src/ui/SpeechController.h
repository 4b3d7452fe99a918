#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

class QMenu;
class QSettings;
class Speaker;

// 読み上げ's engine and the learner's choices for it (voice, speed, speaking
// after a verdict), kept in the settings store, and the menus that choose them.
class SpeechController : public QObject
{
    Q_OBJECT

public:
    struct RateChoice
    {
        QString caption;
        double rate;
    };

    SpeechController(QSettings& store, QObject* parent);

    // Puts an engine in (tests use their own); one this made goes.
    void SetSpeaker(Speaker* replacement);

    // Whether an English voice can speak now, as far as is known without
    // loading the engine once the probe has answered.
    bool Available();
    QStringList Voices() const;
    // Finds out soon after start-up, in a process of its own, whether an
    // English voice can be heard; Changed follows.
    void Probe();
    // Why 読み上げ cannot be used: the probe's finding, or no English voice.
    QString Unavailable() const;
    int Voice() const;
    void ChooseVoice(int index);
    static std::vector<RateChoice> Rates();
    double Rate() const;
    void ChooseRate(double rate);
    bool AfterVerdict() const;
    void SetAfterVerdict(bool on);

    // Fills menu with the English voices found, the one in use checked; the
    // engine starts then, not at start-up.
    void FillVoiceMenu(QMenu* menu);
    // Fills menu with the speeds, the one in use checked.
    void FillRateMenu(QMenu* menu);

    void Say(const QString& english);
    // The English at a slower speed than the one chosen (ゆっくりもう一度).
    void SaySlowly(const QString& english);
    void Stop();
    bool Speaking() const;

signals:
    // The engine's state changed: whether it is available may have too.
    void Changed();

private:
    void RestoreVoice();

    QSettings& store;
    Speaker* speaker = nullptr;
    bool voiceRestored = false;
};
