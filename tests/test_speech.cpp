// 読み上げ: which English is spoken when, stopping, the option after a
// verdict kept in the settings store, the disabled state without a voice, and
// the real engine where one loads.
#include "TestSupport.h"
#include "quiz/StudySession.h"
#include "ui/QtSpeaker.h"
#include "ui/VoiceCaption.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>
#include <QtTest>

namespace {

class FakeSpeaker : public Speaker
{
public:
    bool available = true;
    bool speaking = false;
    QStringList said;
    int stops = 0;
    int voice = 0;
    // What the probe finds, once Probe is called.
    QString probeFinds;

    bool Available() override { return available; }
    void Probe() override
    {
        if (probeFinds.isEmpty())
            return;
        available = false;
        emit Changed();
    }
    QString Unavailable() const override { return available ? QString() : probeFinds; }
    QStringList VoiceCaptions() override
    {
        return {"slt（米国英語・女性）", "rms（米国英語・男性）"};
    }
    void Say(const QString& text) override
    {
        said << text;
        speaking = true;
    }
    void Stop() override
    {
        ++stops;
        speaking = false;
    }
    bool Speaking() const override { return speaking; }
    QStringList Voices() override { return {"slt", "rms"}; }
    int Voice() const override { return voice; }
    void SetVoice(int index) override { voice = index; }
    void SetRate(double r) override { rates << r; }
    QList<double> rates;
};

const QStringList Two{"I am fine.\t私は元気です。", "Good night.\tおやすみなさい。"};

} // namespace

class TestSpeech : public QObject
{
    Q_OBJECT

    std::unique_ptr<Program> p;
    std::unique_ptr<FakeSpeaker> speaker;

    frmMain& open(int mode, bool afterVerdict = false)
    {
        p = std::make_unique<Program>();
        p->writeIni(SettingsFor(p->writeQuestions("q.txt", Two), mode));
        p->store->setValue("Speech/AfterVerdict", afterVerdict);
        frmMain& w = p->start();
        speaker = std::make_unique<FakeSpeaker>();
        w.SetSpeaker(speaker.get());
        w.show();
        return w;
    }

private slots:
    void initTestCase() { PrepareApplication(); }
    void cleanup()
    {
        p.reset();
        speaker.reset();
    }

    // The probe soon after start-up finds whether anything can be heard: when
    // nothing can, 読み上げ is disabled with the reason before it is pressed;
    // the 声 menu shows readable names.
    void probeBeforeAnyPress_data()
    {
        QTest::addColumn<QString>("finds");
        QTest::newRow("no audio output") << "音声の出力先がありません";
        QTest::newRow("no English voice") << "英語の音声がありません";
        QTest::newRow("all well") << "";
    }
    void probeBeforeAnyPress()
    {
        QFETCH(QString, finds);
        frmMain& w = open(0);
        speaker->probeFinds = finds;
        QVERIFY(w.Ui().BSpeak->isEnabled());
        w.ProbeSpeech();
        QCOMPARE(w.Ui().BSpeak->isEnabled(), finds.isEmpty());
        QCOMPARE(w.Ui().mnuStudySpeak->isEnabled(), finds.isEmpty());
        if (!finds.isEmpty()) {
            QCOMPARE(w.Ui().BSpeak->toolTip(), finds);
            QCOMPARE(w.Ui().mnuStudySpeak->toolTip(), finds);
            QVERIFY(w.Ui().mnuStudy->toolTipsVisible());
            // The status bar keeps the file and the counts.
            QCOMPARE(w.statusBar()->currentMessage(), QString());
            QVERIFY(w.StatusText().contains("正解数："));
        }
        QVERIFY(speaker->said.isEmpty());
        emit w.Ui().mnuStudyVoice->aboutToShow();
        if (finds.isEmpty())
            QCOMPARE(w.Ui().mnuStudyVoice->actions().first()->text(),
                     QString("slt（米国英語・女性）"));
    }

    // 読み上げ speaks the English of the question on display, in every mode,
    // before or after it is answered.
    void speaksTheQuestion_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("start");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("word buttons, before answering")
            << 0 << false << false << QStringList{"I am fine."};
        QTest::newRow("word buttons, after answering")
            << 0 << false << true << QStringList{"I am fine."};
        QTest::newRow("Japanese to English, nothing shown yet")
            << 1 << false << false << QStringList{};
        QTest::newRow("Japanese to English") << 1 << true << false << QStringList{"I am fine."};
        QTest::newRow("Japanese to English, revealed")
            << 1 << true << true << QStringList{"I am fine."};
        QTest::newRow("English to Japanese") << 2 << true << false << QStringList{"I am fine."};
    }
    void speaksTheQuestion()
    {
        QFETCH(int, mode);
        QFETCH(bool, start);
        QFETCH(bool, answer);
        QFETCH(QStringList, said);
        frmMain& w = open(mode);
        if (start)
            QTest::mouseClick(w.Ui().BStart, Qt::LeftButton);
        if (answer) {
            if (mode == 0)
                Answer(w, true);
            else
                QTest::mouseClick(w.Ui().BCheck, Qt::LeftButton);
        }
        QCOMPARE(speaker->said, QStringList()); // the option is off
        w.Ui().mnuStudySpeak->trigger();
        QCOMPARE(speaker->said, said);
    }

    // Pressed again while speaking, it stops; a move to another question stops.
    void stopping()
    {
        frmMain& w = open(0);
        QTest::mouseClick(w.Ui().BSpeak, Qt::LeftButton);
        QCOMPARE(speaker->said.size(), 1);
        QTest::mouseClick(w.Ui().BSpeak, Qt::LeftButton);
        QVERIFY(!speaker->speaking);
        QCOMPARE(speaker->said.size(), 1);
        w.Ui().mnuStudySpeak->trigger();
        QVERIFY(speaker->speaking);
        QTest::mouseClick(w.Ui().BNext, Qt::LeftButton);
        QVERIFY(!speaker->speaking);
        QCOMPARE(w.Ui().Quest->text(), QString("おやすみなさい。"));
    }

    // With 正解後に読み上げる on: after a right answer, a give-up and a reveal;
    // never after a wrong answer, and nothing with it off.
    void afterTheVerdict_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("spoken");
        for (const bool on : {true, false}) {
            const QString tag = on ? " (on)" : " (off)";
            QTest::newRow(qPrintable("right answer" + tag)) << 0 << "right" << on << int(on);
            QTest::newRow(qPrintable("wrong answer" + tag)) << 0 << "wrong" << on << 0;
            QTest::newRow(qPrintable("give up" + tag)) << 0 << "giveup" << on << int(on);
            QTest::newRow(qPrintable("reveal" + tag)) << 1 << "reveal" << on << int(on);
        }
    }
    void afterTheVerdict()
    {
        QFETCH(int, mode);
        QFETCH(QString, what);
        QFETCH(bool, on);
        QFETCH(int, spoken);
        frmMain& w = open(mode, on);
        QCOMPARE(w.Ui().mnuStudySpeakAfter->isChecked(), on);
        if (what == "right" || what == "wrong")
            Answer(w, what == "right");
        else if (what == "giveup")
            QTest::mouseClick(w.Ui().BGiveup, Qt::LeftButton);
        else {
            QTest::mouseClick(w.Ui().BStart, Qt::LeftButton);
            QTest::mouseClick(w.Ui().BCheck, Qt::LeftButton);
        }
        QCOMPARE(speaker->said.size(), spoken);
        if (spoken)
            QCOMPARE(speaker->said.first(), QString("I am fine."));
    }

    // Without an English voice 読み上げ is disabled and says why; nothing else
    // changes.
    void disabledWithoutAVoice()
    {
        frmMain& w = open(0, true);
        speaker->available = false;
        w.Ui().mnuStudySpeak->trigger();
        QVERIFY(!w.Ui().mnuStudySpeak->isEnabled());
        QVERIFY(!w.Ui().BSpeak->isEnabled());
        QCOMPARE(w.Ui().BSpeak->toolTip(), QString("英語の音声がありません"));
        QCOMPARE(w.Ui().sbStatusBar->currentMessage(), QString());
        Answer(w, true);
        QCOMPARE(p->m().QuestionTable()[1].CorrectCount, 1);
        QCOMPARE(speaker->said, QStringList());
    }

    // The choices live in the settings store and survive a restart; english.ini
    // stays byte for byte.
    void choicesSurviveARestart()
    {
        frmMain& w = open(0);
        const QByteArray ini = ReadBytes(p->ini());
        w.Ui().mnuStudySpeakAfter->setChecked(true);
        w.Ui().mnuStudyRate->actions().first()->trigger(); // ゆっくり
        w.close();
        frmMain& again = p->start();
        QVERIFY(again.Ui().mnuStudySpeakAfter->isChecked());
        QVERIFY(again.Ui().mnuStudyRate->actions().first()->isChecked());
        QCOMPARE(p->store->value("Speech/Rate").toDouble(), -0.4);
        QCOMPARE(ReadBytes(p->ini()), ini);
    }

    // The 声 menu names a voice's English and its speaker as the engine
    // knows them; flite's own speakers over what Qt reports for them.
    void voiceNames_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("gender");
        QTest::addColumn<QString>("caption");
        const int unknown = QVoice::Unknown;
        QTest::newRow("flite slt: a woman") << "flite"
                                            << "slt"
                                            << "en_US" << unknown << "slt（米国英語・女性）";
        QTest::newRow("flite awb: a Scot, though Qt says en_US")
            << "flite"
            << "awb"
            << "en_US" << unknown << "awb（スコットランド英語・男性）";
        QTest::newRow("flite kal16") << "flite"
                                     << "kal16"
                                     << "en_US" << unknown << "kal16（米国英語・男性）";
        QTest::newRow("flite, Qt's gender overruled")
            << "flite"
            << "rms"
            << "en_US" << int(QVoice::Female) << "rms（米国英語・男性）";
        QTest::newRow("flite voice of its own: Qt's word")
            << "flite"
            << "xyz"
            << "en_GB" << unknown << "xyz（英国英語）";
        QTest::newRow("another engine's name is not flite's")
            << "speechd"
            << "slt"
            << "en_IN" << int(QVoice::Male) << "slt（インド英語・男性）";
        QTest::newRow("speech service, British woman")
            << "speechd"
            << "English (Great Britain)"
            << "en_GB" << int(QVoice::Female) << "English (Great Britain)（英国英語・女性）";
    }
    void voiceNames()
    {
        QFETCH(QString, engine);
        QFETCH(QString, name);
        QFETCH(QString, locale);
        QFETCH(int, gender);
        QFETCH(QString, caption);
        QCOMPARE(VoiceCaption(engine, {name, QLocale(locale), QVoice::Gender(gender)}), caption);
    }

    // The voice chosen in an earlier run is taken again when speech is first
    // used (speaking, or the 声 menu), not when the window asks whether it
    // is available.
    void voiceOfAnEarlierRun()
    {
        p = std::make_unique<Program>();
        p->writeIni(SettingsFor(p->writeQuestions("q.txt", Two), 0));
        p->store->setValue("Speech/Voice", "rms");
        frmMain& w = p->start();
        speaker = std::make_unique<FakeSpeaker>();
        w.SetSpeaker(speaker.get());
        w.show();
        emit w.Ui().mnuStudy->aboutToShow();
        QCOMPARE(speaker->voice, 0);
        QTest::mouseClick(w.Ui().BSpeak, Qt::LeftButton);
        QCOMPARE(speaker->voice, 1);
        emit w.Ui().mnuStudyVoice->aboutToShow();
        QVERIFY(w.Ui().mnuStudyVoice->actions().at(1)->isChecked());
    }

    // What the probe's process answers, as the speaker takes it: its finding
    // and voices without loading the engine; an answer that says nothing
    // (a crash, a probe that cannot start) leaves speech to be found out
    // when first asked for.
    void probeAnswers_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("available");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QStringList>("captions");
        const QByteArray voices = R"(printf 'voice\tslt\tslt（米国英語・女性）\n')";
        QTest::newRow("heard") << "printf 'heard\\n'; " + voices << true << ""
                               << QStringList{"slt（米国英語・女性）"};
        QTest::newRow("no output")
            << "printf 'no-output\\n'; " + voices << false << "音声の出力先がありません"
            << QStringList{"slt（米国英語・女性）"};
        QTest::newRow("no voice") << QByteArray("printf 'no-voice\\n'") << false
                                  << "英語の音声がありません" << QStringList{};
        QTest::newRow("crashed") << QByteArray("printf 'no-output\\n'; kill -SEGV $$") << true << ""
                                 << QStringList{};
        QTest::newRow("nonsense") << QByteArray("printf 'hello\\n'") << true << "" << QStringList{};
        QTest::newRow("cannot start") << QByteArray() << true << "" << QStringList{};
    }
    void probeAnswers()
    {
        QFETCH(QByteArray, script);
        QFETCH(bool, available);
        QFETCH(QString, reason);
        QFETCH(QStringList, captions);
        QTemporaryDir dir;
        const QString probe = dir.filePath("probe");
        if (!script.isEmpty()) {
            WriteBytes(probe, "#!/bin/sh\n" + script + "\n");
            QFile(probe).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        }
        QtSpeaker engine;
        engine.SetProbeProgram(probe);
        QSignalSpy changed(&engine, &Speaker::Changed);
        engine.Probe();
        QTRY_VERIFY_WITH_TIMEOUT(!engine.findChild<QProcess*>(), 10000);
        QCOMPARE(engine.Available(), available);
        QCOMPARE(engine.Unavailable(), reason);
        QCOMPARE(changed.count(), captions.isEmpty() && reason.isEmpty() ? 0 : 1);
        if (!captions.isEmpty()) {
            QCOMPARE(engine.VoiceCaptions(), captions);
            QCOMPARE(engine.Voices(), QStringList{"slt"});
        }
    }

    // The real engine, where one loads here: it lists an English voice, and
    // say() reaches the speaking state or reports an error without blocking.
    void realEngine()
    {
        QtSpeaker engine;
        const QStringList voices = engine.Voices();
        if (voices.isEmpty())
            QSKIP("no speech engine with an English voice on this machine");
        qInfo("voices %s", qPrintable(voices.join(',')));
        QVERIFY(engine.Available());
        QSignalSpy changed(&engine, &Speaker::Changed);
        engine.Say("I am fine.");
        QTRY_VERIFY_WITH_TIMEOUT(engine.Speaking() || !engine.Available() || changed.count() > 0,
                                 10000);
        qInfo("after say(): %s", engine.Speaking()    ? "speaking"
                                 : engine.Available() ? "done"
                                                      : "error (no audio output here)");
        engine.Stop();
    }

    // 聞き取り: in word-button mode and the Japanese→English cards each
    // question is heard when it is shown and its Japanese held back until
    // the verdict, the reveal or a give-up; F6 says it again, Shift+F6
    // slower. It is counted as any answer, and recorded as heard. The
    // English→Japanese cards are read as before.
    void listening_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("word buttons") << 0;
        QTest::newRow("Japanese to English cards") << 1;
        QTest::newRow("English to Japanese cards: read") << 2;
    }
    void listening()
    {
        QFETCH(int, mode);
        p = std::make_unique<Program>();
        p->writeIni(SettingsFor(p->writeQuestions("q.txt", Two), mode));
        p->store->setValue("Study/Listening", true);
        frmMain& w = p->start();
        speaker = std::make_unique<FakeSpeaker>();
        w.SetSpeaker(speaker.get());
        w.show();
        QVERIFY(w.Ui().mnuStudyListen->isChecked());
        std::vector<StudyEvent> answers;
        connect(&w.Session(), &StudySession::answered,
                [&](const StudyEvent& e) { answers.push_back(e); });
        if (mode == 0)
            w.BNext_Click();
        else
            w.BStart_Click();
        const QString english = EnglishPart(p->m().Current().Text);
        const QString japanese = JapanesePart(p->m().Current().Text);
        if (mode == 2) {
            QCOMPARE(w.Ui().Quest->text(), english);
            QVERIFY(speaker->said.isEmpty());
            return;
        }
        QCOMPARE(w.Ui().Quest->text(), QString("（聞き取り）F6でもう一度、Shift+F6でゆっくり"));
        QCOMPARE(speaker->said, QStringList{english});
        // Heard to its end, F6 says it again.
        speaker->speaking = false;
        w.Ui().mnuStudySpeak->trigger();
        QCOMPARE(speaker->said.size(), 2);
        const double rate = speaker->rates.last();
        w.Ui().mnuStudySpeakSlow->trigger();
        QCOMPARE(speaker->said.size(), 3);
        QVERIFY(speaker->rates.last() < rate);
        QCOMPARE(w.Ui().Quest->text(), QString("（聞き取り）F6でもう一度、Shift+F6でゆっくり"));
        if (mode == 0) {
            Answer(w, true);
        } else {
            w.View().CheckKey();
            QCOMPARE(w.Ui().Anser->toPlainText(), english);
            w.View().Grade(true);
            // The next card is heard in its turn; the one graded was shown.
            QCOMPARE(speaker->said.last(), EnglishPart(p->m().Current().Text));
        }
        if (mode == 0)
            QCOMPARE(w.Ui().Quest->text(), japanese);
        QCOMPARE(answers.size(), size_t(1));
        QVERIFY(answers[0].listening);
        QCOMPARE(LoggedMode(answers[0].mode, answers[0].listening), mode == 0 ? 3 : 4);
        QCOMPARE(DirectionOf(LoggedMode(answers[0].mode, true)), Direction::Producing);
    }

    // Where nothing can be heard, 聞き取り and ゆっくりもう一度 are disabled
    // with the reason, as 読み上げ is.
    void listeningWithoutSound()
    {
        frmMain& w = open(0);
        speaker->probeFinds = "音声の出力先がありません";
        w.ProbeSpeech();
        for (QAction* a : {w.Ui().mnuStudyListen, w.Ui().mnuStudySpeakSlow}) {
            QVERIFY(!a->isEnabled());
            QCOMPARE(a->toolTip(), QString("音声の出力先がありません"));
        }
    }
};

QTEST_MAIN(TestSpeech)
#include "test_speech.moc"
