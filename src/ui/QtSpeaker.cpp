#include "ui/QtSpeaker.h"

#include "ui/Messages.h"
#include "ui/VoiceCaption.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLocale>
#include <QProcess>
#include <QTextToSpeech>
#include <QTimer>
#include <QVoice>
#include <cstdio>
#include <cstdlib>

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

VoiceFacts FactsOf(const QVoice& v)
{
    return {v.name(), v.locale(), v.gender()};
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

// Whether a word said by engine can be heard: without a sound output the
// engine fails before it speaks, with one it begins to speak.
bool Heard(QTextToSpeech& engine)
{
    QEventLoop wait;
    QObject::connect(&engine, &QTextToSpeech::stateChanged, &wait,
                     [&wait](QTextToSpeech::State state) {
                         if (state == QTextToSpeech::Speaking || state == QTextToSpeech::Error)
                             wait.quit();
                     });
    QTimer::singleShot(2000, &wait, &QEventLoop::quit);
    engine.say(QStringLiteral(" "));
    wait.exec();
    return engine.state() != QTextToSpeech::Error;
}

// What the probe prints: one of these, then a line "voice TAB name TAB caption"
// for each English voice.
constexpr char ProbeHeard[] = "heard";
constexpr char ProbeNoOutput[] = "no-output";
constexpr char ProbeNoVoice[] = "no-voice";
// A probe that has not answered by then is ended: speech is then found out
// when the learner first asks for it.
constexpr int ProbeTimeoutMs = 15000;

} // namespace

int QtSpeaker::RunProbe(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The answer is all the window waits for: the process ends once it is
    // written, sparing the engine's and the sound server's slow farewells.
    auto answer = [](const QByteArray& found, const QByteArray& voices) {
        const QByteArray text = found + '\n' + voices;
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        std::_Exit(std::fflush(stdout) == 0 ? 0 : 1);
    };
    for (const QString& name : EnginesInOrder()) {
        QTextToSpeech engine(name);
        if (engine.state() == QTextToSpeech::Error)
            continue;
        const QList<QVoice> english = EnglishVoices(engine);
        if (english.isEmpty())
            continue;
        QByteArray voices;
        for (const QVoice& v : english)
            voices += "voice\t" + v.name().toUtf8() + '\t' +
                      VoiceCaption(name, FactsOf(v)).toUtf8() + '\n';
        answer(Heard(engine) ? ProbeHeard : ProbeNoOutput, voices);
    }
    answer(ProbeNoVoice, {});
    return 0;
}

QtSpeaker::QtSpeaker(QObject* parent) : Speaker(parent) {}

QtSpeaker::~QtSpeaker()
{
    if (probe) {
        probe->disconnect(this);
        probe->kill();
        probe->waitForFinished(1000);
    }
}

void QtSpeaker::Probe()
{
    if (probed || started)
        return;
    probed = true;
    // In a process of its own: the engine and its voices stay out of the
    // window's memory until the learner asks for speech.
    probe = new QProcess(this);
    probe->setStandardErrorFile(QProcess::nullDevice());
    auto done = [this] {
        const QByteArray answer = probe->exitStatus() == QProcess::NormalExit
                                      ? probe->readAllStandardOutput()
                                      : QByteArray();
        probe->deleteLater();
        probe = nullptr;
        TakeProbe(answer);
    };
    connect(probe, &QProcess::finished, this, done);
    connect(probe, &QProcess::errorOccurred, this, [done](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            done();
    });
    QTimer::singleShot(ProbeTimeoutMs, probe, &QProcess::kill);
    probe->start(probeProgram.isEmpty() ? QCoreApplication::applicationFilePath() : probeProgram,
                 {QString::fromLatin1(SpeechProbeOption)});
}

void QtSpeaker::TakeProbe(const QByteArray& answer)
{
    QByteArray found;
    QStringList names;
    QStringList named;
    for (const QByteArray& line : answer.split('\n')) {
        if (line == ProbeHeard || line == ProbeNoOutput || line == ProbeNoVoice) {
            found = line;
        } else if (line.startsWith("voice\t")) {
            const QStringList fields = QString::fromUtf8(line).split(QLatin1Char('\t'));
            if (fields.size() == 3) {
                names << fields[1];
                named << fields[2];
            }
        }
    }
    // Nothing known, or the engine answered here first: it knows better.
    if (found.isEmpty() || started)
        return;
    if (found != ProbeHeard) {
        failed = true;
        reason = found == ProbeNoOutput ? Messages::NoAudioOutput : Messages::NoEnglishVoice;
    }
    voiceNames = names;
    captions = named;
    emit Changed();
}

QStringList QtSpeaker::VoiceCaptions()
{
    if (voiceNames.isEmpty())
        Start();
    return captions.size() == voiceNames.size() ? captions : voiceNames;
}

void QtSpeaker::Start()
{
    if (started)
        return;
    started = true;
    // The probe listed the voices in the same order; the one chosen is kept by name.
    const QString chosen = voiceNames.value(voice);
    voiceNames.clear();
    captions.clear();
    for (const QString& name : EnginesInOrder()) {
        auto* candidate = new QTextToSpeech(name, this);
        if (candidate->state() != QTextToSpeech::Error) {
            const QList<QVoice> voices = EnglishVoices(*candidate);
            if (!voices.isEmpty()) {
                speech = candidate;
                for (const QVoice& v : voices) {
                    voiceNames << v.name();
                    captions << VoiceCaption(name, FactsOf(v));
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
        // Said once the caller is done: it may be asking whether speech is available.
        QMetaObject::invokeMethod(this, &Speaker::Changed, Qt::QueuedConnection);
        return;
    }
    SetVoice(std::max(0, int(voiceNames.indexOf(chosen))));
    speech->setRate(rate);
    connect(speech, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
        if (state == QTextToSpeech::Speaking)
            spoke = true;
        // No audio output fails before the first word: speech is off. A
        // sentence that breaks off once begun (Qt 6.4's flite loses its
        // stream on some texts) leaves speech on, with an engine made anew
        // for the next one: the broken one stays silent.
        if (state == QTextToSpeech::Error && !spoke) {
            failed = true;
            reason = Messages::NoAudioOutput;
        } else if (state == QTextToSpeech::Error) {
            speech->disconnect(this);
            speech->deleteLater();
            speech = nullptr;
            started = false;
        }
        emit Changed();
    });
}

bool QtSpeaker::Available()
{
    // Without a probe the engine itself is asked; with one, its answer stands
    // until the engine is loaded to speak.
    if (!probed)
        Start();
    return !failed;
}

void QtSpeaker::Say(const QString& text)
{
    Start();
    if (failed || !speech)
        return;
    spoke = false;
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
    if (voiceNames.isEmpty())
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
