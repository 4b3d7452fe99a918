#include "ui/QtSpeaker.h"

#include "ui/Messages.h"

#include <QEventLoop>
#include <QLocale>
#include <QTextToSpeech>
#include <QThread>
#include <QTimer>
#include <QVoice>

namespace {

QList<QVoice> EnglishVoices(QTextToSpeech& speech)
{
    QList<QVoice> out;
    // Prefer the locales learners hear most, then any English one.
    QList<QLocale> locales = speech.availableLocales();
    std::stable_sort(locales.begin(), locales.end(), [](const QLocale& a, const QLocale& b) {
        auto rank = [](const QLocale& l) {
            return l.territory() == QLocale::UnitedStates    ? 0
                   : l.territory() == QLocale::UnitedKingdom ? 1
                                                             : 2;
        };
        return rank(a) < rank(b);
    });
    for (const QLocale& locale : locales) {
        if (locale.language() != QLocale::English)
            continue;
        speech.setLocale(locale);
        for (const QVoice& v : speech.availableVoices()) {
            if (!out.contains(v))
                out << v;
        }
    }
    return out;
}

// A voice as a learner reads it: its name, its English and its gender.
QString CaptionOf(const QVoice& v)
{
    const QLocale::Territory t = v.locale().territory();
    QStringList parts{t == QLocale::UnitedStates    ? QStringLiteral("米国英語")
                      : t == QLocale::UnitedKingdom ? QStringLiteral("英国英語")
                                                    : QStringLiteral("英語")};
    if (v.gender() == QVoice::Female)
        parts << QStringLiteral("女性");
    else if (v.gender() == QVoice::Male)
        parts << QStringLiteral("男性");
    return v.name() + QStringLiteral("（") + parts.join(QStringLiteral("・")) +
           QStringLiteral("）");
}

// The engines in the order they are tried: the in-process one needs no
// service running.
QStringList EnginesInOrder()
{
    QStringList engines = QTextToSpeech::availableEngines();
    std::stable_sort(engines.begin(), engines.end(), [](const QString& a, const QString& b) {
        return (a == QLatin1String("flite")) > (b == QLatin1String("flite"));
    });
    return engines;
}

} // namespace

QtSpeaker::QtSpeaker(QObject* parent) : Speaker(parent) {}

QtSpeaker::~QtSpeaker()
{
    if (probe)
        probe->wait();
}

void QtSpeaker::Probe()
{
    if (probe)
        return;
    // An engine of the probe's own on its own thread: a blank word tells
    // whether anything can be heard (no audio output fails at once).
    probe = QThread::create([this] {
        QString why;
        QStringList names;
        for (const QString& name : EnginesInOrder()) {
            QTextToSpeech engine(name);
            if (engine.state() == QTextToSpeech::Error)
                continue;
            const QList<QVoice> voices = EnglishVoices(engine);
            if (voices.isEmpty())
                continue;
            for (const QVoice& v : voices)
                names << CaptionOf(v);
            QEventLoop wait;
            QObject::connect(&engine, &QTextToSpeech::stateChanged, &wait,
                             [&wait](QTextToSpeech::State state) {
                                 if (state == QTextToSpeech::Error)
                                     wait.quit();
                             });
            QTimer::singleShot(400, &wait, &QEventLoop::quit);
            engine.say(QStringLiteral(" "));
            wait.exec();
            why = engine.state() == QTextToSpeech::Error ? Messages::NoAudioOutput : QString();
            engine.stop();
            break;
        }
        if (names.isEmpty())
            why = Messages::NoEnglishVoice;
        QMetaObject::invokeMethod(this, [this, why, names] {
            reason = why;
            if (!why.isEmpty())
                failed = true;
            if (captions.isEmpty())
                captions = names;
            emit Changed();
        });
    });
    probe->setObjectName(QStringLiteral("speech probe"));
    // Goes with the speaker, once the destructor has waited for it.
    probe->setParent(this);
    probe->start();
}

QStringList QtSpeaker::VoiceCaptions()
{
    Start();
    return captions.size() == voiceNames.size() ? captions : voiceNames;
}

void QtSpeaker::Start()
{
    if (started)
        return;
    started = true;
    for (const QString& name : EnginesInOrder()) {
        auto* candidate = new QTextToSpeech(name, this);
        if (candidate->state() != QTextToSpeech::Error) {
            const QList<QVoice> voices = EnglishVoices(*candidate);
            if (!voices.isEmpty()) {
                speech = candidate;
                captions.clear();
                for (const QVoice& v : voices) {
                    voiceNames << v.name();
                    captions << CaptionOf(v);
                }
                speech->setVoice(voices.first());
                break;
            }
        }
        delete candidate;
    }
    if (!speech) {
        failed = true;
        reason = Messages::NoEnglishVoice;
        return;
    }
    SetVoice(voice);
    speech->setRate(rate);
    connect(speech, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
        // No audio output shows as an error on the first word: speech is off.
        if (state == QTextToSpeech::Error) {
            failed = true;
            reason = Messages::NoAudioOutput;
        }
        emit Changed();
    });
}

bool QtSpeaker::Available()
{
    Start();
    return !failed && speech;
}

void QtSpeaker::Say(const QString& text)
{
    if (!Available())
        return;
    speech->say(text);
}

void QtSpeaker::Stop()
{
    if (speech)
        speech->stop();
}

bool QtSpeaker::Speaking() const
{
    return speech && speech->state() == QTextToSpeech::Speaking;
}

QStringList QtSpeaker::Voices()
{
    Start();
    return voiceNames;
}

void QtSpeaker::SetVoice(int index)
{
    if (index < 0 || index >= voiceNames.size())
        return;
    voice = index;
    if (!speech)
        return;
    const QList<QVoice> voices = EnglishVoices(*speech);
    for (const QVoice& v : voices) {
        if (v.name() == voiceNames[index]) {
            speech->setVoice(v);
            break;
        }
    }
}

void QtSpeaker::SetRate(double r)
{
    rate = r;
    if (speech)
        speech->setRate(r);
}
