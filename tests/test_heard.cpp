// 読み上げ heard for real: a sound server of the test's own with a null
// output, the real window with the real engine and the program's own probe,
// and a recording of the null output's monitor while 読み上げ is pressed.
#include "TestSupport.h"
#include "ui/QtSpeaker.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>
#include <cmath>
#include <functional>

namespace {

constexpr int SampleRate = 16000;
// Sound is judged in frames of 20 ms; a frame louder than about -36 dBFS is
// sound, and a second of quiet after sound is its end.
constexpr int FrameSamples = SampleRate / 50;
constexpr double LoudRms = 500;
constexpr int QuietFramesAtEnd = 50;

// A PulseAudio server with one null output, in a runtime folder of its own,
// as an ordinary process of this test: it needs no sound hardware, and it is
// ended by its own process id, never by name.
class SoundServer
{
public:
    // Starts the server and points this process (and the programs it starts)
    // at it; empty on success, else why not.
    QString Start()
    {
        if (QStandardPaths::findExecutable("pulseaudio").isEmpty() ||
            QStandardPaths::findExecutable("parec").isEmpty())
            return "pulseaudio and parec are not installed (scripts/deps installs them)";
        if (!dir.isValid())
            return "no temporary folder";
        QFile(dir.path()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // No client ever starts a server of its own, and none writes a cookie
        // into the home folder.
        WriteBytes(dir.filePath("client.conf"), "autospawn = no\n");
        const QString socket = dir.filePath("native");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* key : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_STATE_HOME",
                                "PULSE_STATE_PATH", "PULSE_RUNTIME_PATH"})
            env.insert(key, dir.path());
        env.remove("DBUS_SESSION_BUS_ADDRESS");
        server.setProcessEnvironment(env);
        server.setProcessChannelMode(QProcess::MergedChannels);
        server.start("pulseaudio",
                     {"--daemonize=no", "--exit-idle-time=-1", "-n", "--use-pid-file=no",
                      "--system=no", "--realtime=no", "--high-priority=no", "--disable-shm=yes",
                      "--log-target=stderr", "--load=module-null-sink sink_name=null",
                      "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket});
        if (!server.waitForStarted(10000))
            return "pulseaudio did not start: " + server.errorString();
        qputenv("PULSE_SERVER", "unix:" + socket.toUtf8());
        qputenv("PULSE_CLIENTCONFIG", dir.filePath("client.conf").toUtf8());
        qputenv("PULSE_COOKIE", dir.filePath("cookie").toUtf8());
        for (int i = 0; i < 200; ++i) {
            if (server.state() != QProcess::Running)
                break;
            QProcess info;
            info.start("pactl", {"set-default-sink", "null"});
            if (info.waitForFinished(5000) && info.exitStatus() == QProcess::NormalExit &&
                info.exitCode() == 0)
                return {};
            QTest::qWait(50);
        }
        return "pulseaudio did not answer: " + QString::fromLocal8Bit(server.readAll());
    }

    ~SoundServer()
    {
        if (server.state() == QProcess::NotRunning)
            return;
        server.terminate();
        if (!server.waitForFinished(5000)) {
            server.kill();
            server.waitForFinished(5000);
        }
    }

private:
    QTemporaryDir dir;
    QProcess server;
};

// What came out of the null output: its loudness frame by frame.
struct Heard
{
    std::vector<double> rms;
    int first = -1; // the first loud frame, -1 for none
    int last = -1;

    bool Silent() const { return first < 0; }
    // From the first sound to the last, in seconds.
    double Seconds() const { return Silent() ? 0 : (last - first + 1) / 50.0; }
    // The share of loud frames between them: speech pauses between words,
    // a tone or noise does not.
    double LoudShare() const
    {
        if (Silent())
            return 0;
        int loud = 0;
        for (int i = first; i <= last; ++i)
            loud += rms[size_t(i)] > LoudRms;
        return double(loud) / (last - first + 1);
    }
    // How far the loudness rises and falls between the first sound and the
    // last (the loudest tenth over the quietest): syllables and pauses make
    // speech rise and fall, a hum or a hiss stays level.
    double Modulation() const
    {
        if (Silent())
            return 0;
        std::vector<double> span(rms.begin() + first, rms.begin() + last + 1);
        std::sort(span.begin(), span.end());
        const double low = std::max(span[span.size() / 10], 1.0);
        return span[span.size() * 9 / 10] / low;
    }
    void Add(const QByteArray& pcm, qsizetype& used)
    {
        const qsizetype frameBytes = FrameSamples * 2;
        for (; used + frameBytes <= pcm.size(); used += frameBytes) {
            const auto* s = reinterpret_cast<const qint16*>(pcm.constData() + used);
            double sum = 0;
            for (int i = 0; i < FrameSamples; ++i)
                sum += double(s[i]) * s[i];
            rms.push_back(std::sqrt(sum / FrameSamples));
            if (rms.back() > LoudRms) {
                if (first < 0)
                    first = int(rms.size()) - 1;
                last = int(rms.size()) - 1;
            }
        }
    }
};

// Records the null output while action runs, until a second of quiet follows
// the sound, or quietMs pass with no sound at all. The hook for every step
// that should (or should not) be heard.
Heard Record(const std::function<void()>& action, int quietMs = 3000)
{
    QProcess rec;
    rec.start("parec",
              {"-d", "null.monitor", "--raw", "--format=s16le",
               "--rate=" + QString::number(SampleRate), "--channels=1", "--latency-msec=20"});
    Heard heard;
    QByteArray pcm;
    qsizetype used = 0;
    if (!rec.waitForStarted(10000))
        return heard;
    // The monitor streams (silence) once the recording runs.
    for (int i = 0; i < 200 && pcm.isEmpty(); ++i) {
        rec.waitForReadyRead(50);
        pcm += rec.readAllStandardOutput();
    }
    action();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000) {
        QTest::qWait(50);
        pcm += rec.readAllStandardOutput();
        heard.Add(pcm, used);
        const int frames = int(heard.rms.size());
        if (heard.Silent() ? clock.elapsed() > quietMs
                           : frames - 1 - heard.last >= QuietFramesAtEnd)
            break;
    }
    rec.terminate();
    rec.waitForFinished(5000);
    return heard;
}

const QStringList Questions{
    "Good night.\tおやすみなさい。",
    "My brother has been living in Tokyo since he graduated from university.\t"
    "兄は大学を卒業してからずっと東京に住んでいます。",
    // Qt 6.4's flite loses its stream on this one at the slower rates.
    "I would like to know what time the last train leaves for the airport tonight.\t"
    "今夜、空港行きの最終電車が何時に出るか知りたいのですが。"};

} // namespace

class TestHeard : public QObject
{
    Q_OBJECT

    SoundServer sound;
    std::unique_ptr<Program> p;
    std::unique_ptr<QtSpeaker> engine;

    // The real window on Questions with the real engine, its probe run by the
    // program itself; waits for the probe's answer.
    frmMain& open(int mode = 0, bool afterVerdict = false, bool listening = false)
    {
        p = std::make_unique<Program>();
        p->writeIni(SettingsFor(p->writeQuestions("q.txt", Questions), mode));
        p->store->setValue("Speech/AfterVerdict", afterVerdict);
        // 聞き取り is turned on once the test's engine speaks for the window:
        // on from the start, the window's own engine would speak the first
        // question and be destroyed mid-sentence by the swap, which Qt 6.4's
        // flite engine does not survive.
        p->store->setValue("Study/Listening", false);
        frmMain& w = p->start();
        engine = std::make_unique<QtSpeaker>();
        engine->SetProbeProgram(QUILLMERE_PROGRAM);
        w.SetSpeaker(engine.get());
        w.show();
        QSignalSpy probed(engine.get(), &Speaker::Changed);
        w.ProbeSpeech();
        if (!probed.wait(30000))
            qWarning("the probe did not answer");
        if (listening && w.Ui().mnuStudyListen->isEnabled())
            w.Ui().mnuStudyListen->trigger();
        return w;
    }

    void chooseRate(frmMain& w, const QString& caption)
    {
        for (QAction* a : w.Ui().mnuStudyRate->actions())
            if (a->text() == caption)
                a->trigger();
    }

private slots:
    void initTestCase()
    {
        PrepareApplication();
        const QString why = sound.Start();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
    }
    void cleanup()
    {
        p.reset();
        engine.reset();
    }

    // The probe runs in the program started for it: 読み上げ is enabled and
    // the 声 menu names the voices before anything is said, and the engine
    // is not loaded into the window's process. (First: later rows load it.)
    void probeLoadsNoEngineHere()
    {
        frmMain& w = open();
        QVERIFY(w.Ui().BSpeak->isEnabled());
        emit w.Ui().mnuStudyVoice->aboutToShow();
        QStringList names;
        for (QAction* a : w.Ui().mnuStudyVoice->actions())
            names << a->text();
        if (names.isEmpty() || !names.first().contains("（"))
            QSKIP("no speech engine with an English voice on this machine");
        qInfo("voices %s", qPrintable(names.join(", ")));
        QVERIFY(names.contains("slt（米国英語・女性）"));
        QVERIFY(names.contains("awb（スコットランド英語・男性）"));
        const QByteArray maps = ReadBytes("/proc/self/maps");
        QVERIFY2(!maps.contains("libqtexttospeech_"), "a speech engine was loaded");
        QVERIFY2(!maps.contains("libflite"), "flite was loaded");
    }

    // 読み上げ is heard: speech-like sound, about as long as the sentence's
    // words take at the rate chosen (flite says some 3.7 words a second and
    // stretches its time by 1 - 2 × rate).
    void speaksTheSentence_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<double>("value");
        QTest::newRow("short, ふつう") << 1 << "ふつう" << 0.0;
        QTest::newRow("short, ゆっくり") << 1 << "ゆっくり" << -0.4;
        QTest::newRow("long, ふつう") << 2 << "ふつう" << 0.0;
        QTest::newRow("long, 少しゆっくり") << 2 << "少しゆっくり" << -0.2;
        QTest::newRow("long, ゆっくり") << 2 << "ゆっくり" << -0.4;
    }
    void speaksTheSentence()
    {
        QFETCH(int, line);
        QFETCH(QString, rate);
        QFETCH(double, value);
        frmMain& w = open();
        chooseRate(w, rate);
        GoToLine(w, line);
        const QString english = Questions[line - 1].section('\t', 0, 0);
        const double expected = english.split(' ').size() / 3.7 * (1 - 2 * value);
        const Heard heard = Record([&] { QTest::mouseClick(w.Ui().BSpeak, Qt::LeftButton); });
        qInfo("heard %.2f s (%.2f s expected), %.0f %% loud, modulation %.1f", heard.Seconds(),
              expected, heard.LoudShare() * 100, heard.Modulation());
        QVERIFY2(!heard.Silent(), "nothing was heard");
        QVERIFY(heard.Seconds() >= 0.6 * expected);
        QVERIFY(heard.Seconds() <= 1.6 * expected);
        QVERIFY(heard.Modulation() > 2);
        QVERIFY(w.Ui().BSpeak->isEnabled());
    }

    // A sentence the engine loses midway leaves 読み上げ on, with no word of
    // a missing sound output, and the next sentence is heard.
    void brokenOffSentenceLeavesSpeechOn()
    {
        frmMain& w = open();
        chooseRate(w, "少しゆっくり");
        GoToLine(w, 3);
        const Heard lost = Record([&] { QTest::mouseClick(w.Ui().BSpeak, Qt::LeftButton); });
        qInfo("the sentence the engine may lose: heard %.2f s", lost.Seconds());
        QVERIFY(w.Ui().BSpeak->isEnabled());
        QCOMPARE(w.Ui().BSpeak->toolTip(), QString("読み上げ (F6)"));
        for (int guard = 0; guard < 5 && w.State().Current().LineNo != 1; ++guard)
            QTest::mouseClick(w.Ui().BBack, Qt::LeftButton);
        QCOMPARE(w.State().Current().LineNo, 1);
        const Heard next = Record([&] { QTest::mouseClick(w.Ui().BSpeak, Qt::LeftButton); });
        QVERIFY2(!next.Silent(), "nothing was heard after the sentence that broke off");
    }

    // 聞き取り: the question is heard as soon as it is shown, and again,
    // slower, with ゆっくりもう一度; ten sentences built by ear, each heard.
    void listeningIsHeard()
    {
        frmMain& w = open(0, false, true);
        if (!w.Ui().mnuStudyListen->isEnabled())
            QSKIP("nothing can be heard on this machine");
        chooseRate(w, "ふつう");
        for (int round = 0; round < 10; ++round) {
            const Heard shown = Record([&] {
                if (round % 2 == 0)
                    w.Ui().mnuStudyFromStart->trigger();
                else
                    w.BNext_Click();
            });
            const QString english = EnglishPart(p->m().Current().Text);
            qInfo("sentence %d (%d words): heard %.2f s", round + 1, int(english.split(' ').size()),
                  shown.Seconds());
            QCOMPARE(w.Ui().Quest->text(), QString("（聞き取り）F6でもう一度、Shift+F6でゆっくり"));
            QVERIFY2(!shown.Silent(), "the question shown was not heard");
            Answer(w, true);
            QCOMPARE(w.Ui().Quest->text(), JapanesePart(p->m().Current().Text));
        }
        w.Ui().mnuStudyFromStart->trigger();
        const Heard normal = Record([&] { w.Ui().mnuStudySpeak->trigger(); });
        const Heard slow = Record([&] { w.Ui().mnuStudySpeakSlow->trigger(); });
        qInfo("again %.2f s, slower %.2f s", normal.Seconds(), slow.Seconds());
        QVERIFY(!slow.Silent());
        QVERIFY(slow.Seconds() > normal.Seconds() * 1.2);
    }

    // 正解後に読み上げる: heard after a right answer when on, and nothing when
    // off; nothing at all where 読み上げ is disabled, though the engine has
    // spoken in this process and the server listens. (After the rows that
    // speak.)
    void heardOnlyWhereAsked_data()
    {
        QTest::addColumn<bool>("afterVerdict");
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<bool>("heard");
        QTest::newRow("right answer, 正解後に読み上げる on") << true << false << true;
        QTest::newRow("right answer, 正解後に読み上げる off") << false << false << false;
        QTest::newRow("読み上げ disabled: the probe heard no output") << true << true << false;
    }
    void heardOnlyWhereAsked()
    {
        QFETCH(bool, afterVerdict);
        QFETCH(bool, disabled);
        QFETCH(bool, heard);
        // The probe, a process of its own, finds no server where this one
        // points it.
        const QByteArray server = qgetenv("PULSE_SERVER");
        if (disabled)
            qputenv("PULSE_SERVER", "unix:" + QDir::temp().filePath("no-such-server").toUtf8());
        frmMain& w = open(0, afterVerdict);
        qputenv("PULSE_SERVER", server);
        QCOMPARE(w.Ui().BSpeak->isEnabled(), !disabled);
        QCOMPARE(w.Ui().mnuStudySpeak->isEnabled(), !disabled);
        if (disabled)
            QCOMPARE(w.Ui().BSpeak->toolTip(), QString("音声の出力先がありません"));
        const Heard after = Record([&] {
            Answer(w, true);
            if (disabled) {
                w.Ui().mnuStudySpeak->trigger();
                QTest::keyClick(&w, Qt::Key_F6);
            }
        });
        QCOMPARE(p->m().QuestionTable()[1].CorrectCount, 1);
        QCOMPARE(!after.Silent(), heard);
    }
};

QTEST_MAIN(TestHeard)
#include "test_heard.moc"
