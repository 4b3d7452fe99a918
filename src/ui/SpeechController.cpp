/*
 * Keeps the learner's speech choices in the settings store and passes each request on to the
 * current Speaker, which is a QtSpeaker made at construction and can be replaced later. Voice,
 * rate and the after-verdict switch are read from the store, and each write is followed by a sync.
 * The stored voice is applied lazily by RestoreVoice, just before speaking or filling the voice
 * menu, because asking a QtSpeaker for its voices may load its engine. The stored rate is set
 * again before every plain Say.
 */
#include "ui/SpeechController.h"

#include <algorithm>

#include "ui/Messages.h"
#include "ui/QtSpeaker.h"

#include <QActionGroup>
#include <QMenu>
#include <QSettings>

namespace {

const QString AfterKey = QStringLiteral("Speech/AfterVerdict");
const QString VoiceKey = QStringLiteral("Speech/Voice");
const QString RateKey = QStringLiteral("Speech/Rate");
// A little slower than the engine's own pace suits a learner.
constexpr double DefaultRate = -0.2;

} // namespace

SpeechController::SpeechController(QSettings& settingsStore, QObject* parent)
    : QObject(parent), store(settingsStore)
{
    SetSpeaker(new QtSpeaker(this));
}

void SpeechController::SetSpeaker(Speaker* replacement)
{
    // The old speaker is deleted only when this controller is its parent and it is not the
    // replacement itself, so a speaker handed in from outside stays with its owner.
    if (speaker && speaker->parent() == this && speaker != replacement)
        delete speaker;
    speaker = replacement;
    voiceRestored = false;
    connect(speaker, &Speaker::Changed, this, &SpeechController::Changed);
    speaker->SetRate(Rate());
}

bool SpeechController::Available()
{
    return speaker->Available();
}

void SpeechController::RestoreVoice()
{
    if (voiceRestored)
        return;
    // The voice chosen in an earlier run, once the engine has listed its own:
    // when speaking or choosing, so that asking whether speech is available
    // loads no engine.
    const QStringList voices = speaker->Voices();
    // Nothing to match yet, so voiceRestored stays false and the next call tries again.
    if (voices.isEmpty())
        return;
    voiceRestored = true;
    // The voice is matched by name, not by index, so it is found even if the engine lists its
    // voices in another order. A missing or unknown name gives -1, and the speaker then keeps its
    // own voice.
    const int stored = voices.indexOf(store.value(VoiceKey).toString());
    if (stored >= 0)
        speaker->SetVoice(stored);
}

void SpeechController::Probe()
{
    speaker->Probe();
}

QString SpeechController::Unavailable() const
{
    const QString why = speaker->Unavailable();
    return why.isEmpty() ? Messages::NoEnglishVoice : why;
}

QStringList SpeechController::Voices() const
{
    return speaker->Voices();
}

int SpeechController::Voice() const
{
    return speaker->Voice();
}

void SpeechController::ChooseVoice(int index)
{
    voiceRestored = true;
    speaker->SetVoice(index);
    // QStringList::value stores an empty string when index is out of range.
    store.setValue(VoiceKey, speaker->Voices().value(index));
    store.sync();
}

std::vector<SpeechController::RateChoice> SpeechController::Rates()
{
    return {{QStringLiteral("ゆっくり"), -0.4},
            {QStringLiteral("少しゆっくり"), DefaultRate},
            {QStringLiteral("ふつう"), 0.0}};
}

double SpeechController::Rate() const
{
    return store.value(RateKey, DefaultRate).toDouble();
}

void SpeechController::ChooseRate(double rate)
{
    speaker->SetRate(rate);
    store.setValue(RateKey, rate);
    store.sync();
}

bool SpeechController::AfterVerdict() const
{
    return store.value(AfterKey, false).toBool();
}

void SpeechController::SetAfterVerdict(bool on)
{
    store.setValue(AfterKey, on);
    store.sync();
}

void SpeechController::Say(const QString& english)
{
    RestoreVoice();
    // Set again each time because SaySlowly leaves a slower rate behind.
    speaker->SetRate(Rate());
    speaker->Say(english);
}

void SpeechController::SaySlowly(const QString& english)
{
    RestoreVoice();
    // A step slower than the speed chosen, and never slower than the engine goes.
    speaker->SetRate(std::max(-1.0, Rate() - 0.4));
    // With the default -0.2 the speech runs at -0.6, and from ゆっくり's -0.4 at -0.8. Any stored rate
    // below -0.6 is held at -1.
    speaker->Say(english);
}

void SpeechController::Stop()
{
    speaker->Stop();
}

bool SpeechController::Speaking() const
{
    return speaker->Speaking();
}

void SpeechController::FillVoiceMenu(QMenu* menu)
{
    menu->clear();
    auto* group = new QActionGroup(menu);
    RestoreVoice();
    const QStringList voices = speaker->VoiceCaptions();
    for (int i = 0; i < voices.size(); ++i) {
        QAction* a = menu->addAction(voices[i]);
        a->setCheckable(true);
        a->setChecked(i == Voice());
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, i] { ChooseVoice(i); });
    }
    // With no voices, the menu holds only one disabled line giving the reason.
    if (voices.isEmpty())
        menu->addAction(Unavailable())->setEnabled(false);
}

void SpeechController::FillRateMenu(QMenu* menu)
{
    auto* rates = new QActionGroup(menu);
    const double stored = Rate();
    for (const RateChoice& choice : Rates()) {
        QAction* a = menu->addAction(choice.caption);
        a->setCheckable(true);
        // qFuzzyCompare cannot compare against 0, so 1 is added to both sides: ふつう's 0.0 then
        // compares as 1 against 1.
        a->setChecked(qFuzzyCompare(1 + choice.rate, 1 + stored));
        rates->addAction(a);
        connect(a, &QAction::triggered, this, [this, rate = choice.rate] { ChooseRate(rate); });
    }
}
