// The study log: a row for every counted event; the answers a run that ended
// without saving gave come back at the next load (and not after 保存しない); a
// damaged log is moved aside; an edited file keeps the history of its
// unchanged lines; random runs, saves, drops and kills against a model.
#include "LogFixture.h"
#include "TestSupport.h"
#include "quiz/HistoryRecovery.h"
#include "quiz/ReviewSchedule.h"
#include "quiz/StudyJournal.h"
#include "quiz/StudySession.h"
#include "store/History.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <QtTest>
#include <csignal>

namespace {

// The rows of a study log, oldest first, each as the columns asked joined by
// blanks.
QStringList LogRows(const QString& path,
                    const QString& columns = "kind, line, correct || '/' || wrong")
{
    QStringList rows;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "reader");
        d.setDatabaseName(path);
        d.setConnectOptions("QSQLITE_OPEN_READONLY");
        if (d.open()) {
            QSqlQuery q(d);
            if (q.exec("SELECT " + columns + " FROM events ORDER BY id")) {
                while (q.next()) {
                    QStringList row;
                    for (int i = 0; i < q.record().count(); ++i)
                        row << q.value(i).toString();
                    rows << row.join(' ');
                }
            }
        }
    }
    QSqlDatabase::removeDatabase("reader");
    return rows;
}

// Whether this process holds a lock on the file at path, as the kernel lists
// it in /proc/locks ("1: POSIX ADVISORY READ <pid> <major>:<minor>:<inode> ...").
bool HoldsLock(const QString& path)
{
    struct stat st
    {};
    if (::stat(qPrintable(path), &st) != 0)
        return false;
    const QString pid = QString::number(::getpid());
    const QString inode = QStringLiteral(":%1").arg(st.st_ino);
    for (const QString& line : QString::fromLatin1(ReadBytes("/proc/locks")).split('\n')) {
        const QStringList f = line.split(' ', Qt::SkipEmptyParts);
        for (int i = 1; i < f.size(); ++i) {
            if (f[i].endsWith(inode) && f[i].count(':') == 2 && f[i - 1] == pid)
                return true;
        }
    }
    return false;
}

// The events an outside sqlite3 process counts in the log.
int OutsideCount(const QString& path)
{
    QProcess reader;
    reader.start("sqlite3", {path, "select count(*) from events"});
    if (!reader.waitForFinished(10000))
        return -1;
    bool ok = false;
    const int n = reader.readAllStandardOutput().trimmed().toInt(&ok);
    return ok ? n : -1;
}

// The prompts of a script, but a file is chosen in the real file dialog, which
// lists the folder before the file named is accepted.
class RealFileDialogs : public ScriptedDialogs
{
public:
    QString OpenFileName(QWidget* parent, const QString& title, const QString& filter) override
    {
        const QString chosen = files.empty() ? QString() : files.front();
        if (!files.empty())
            files.pop_front();
        auto* poll = new QTimer;
        auto since = std::make_shared<QElapsedTimer>();
        QObject::connect(poll, &QTimer::timeout, poll, [poll, chosen, since] {
            QFileDialog* dialog = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* d = qobject_cast<QFileDialog*>(top); d && d->isVisible())
                    dialog = d;
            }
            if (!dialog)
                return;
            if (!since->isValid()) {
                dialog->setDirectory(QFileInfo(chosen).absolutePath());
                since->start();
                return;
            }
            // Time for the folder to be listed, its icons and types drawn.
            if (since->elapsed() < 600)
                return;
            dialog->grab();
            // The name typed, as a learner does (the box has the focus).
            if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit"))
                name->setText(chosen);
            QMetaObject::invokeMethod(dialog, "accept");
            poll->stop();
            poll->deleteLater();
        });
        poll->start(20);
        return real.OpenFileName(parent, title, filter);
    }

private:
    QtDialogs real;
};

const QStringList Questions = {"One two.\t一", "Red blue.\t二", "I am fine.\t三"};

} // namespace

class TestJournal : public QObject
{
    Q_OBJECT

    std::unique_ptr<Program> p;

    // A program with the study log on questions, started.
    frmMain& open(const QStringList& questions = Questions, int mode = 0)
    {
        p = std::make_unique<Program>();
        p->logged = true;
        p->writeIni(SettingsFor(p->writeQuestions("q.txt", questions), mode));
        return p->start();
    }

    // A run that ends without its window closing, as a killed one does: the
    // log keeps what it was given.
    frmMain& killAndRestart()
    {
        p->settle();
        return p->start();
    }

private slots:
    void initTestCase() { PrepareApplication(); }
    void cleanup() { p.reset(); }

    // Each kind of event is one row, with the counters it left; the row holds
    // the file, its fingerprint, the line's text, the mode and the time.
    void rowsForEachEvent()
    {
        frmMain& w = open();
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        Answer(w, true);
        w.BNext_Click();
        Answer(w, false);
        w.Ui().mnuStudyUndo->trigger();
        w.BGiveup_Click();
        w.Mazeru_Click(); // saves, then mixes
        QVERIFY(w.ClearHistoryOrSay(p->path("q.txt")));
        p->settle();
        QCOMPARE(LogRows(p->logPath()),
                 (QStringList{"right 1 1/0", "wrong 2 0/1", "undo 2 0/0", "giveup 2 0/0",
                              "save 0 0/0", "mix 0 0/0", "clear 0 0/0"}));
        const QString first =
            LogRows(p->logPath(), "(SELECT path FROM files WHERE files.id = file), lines, total, "
                                  "mode, ms >= 0, at")
                .first();
        const QStringList fields = first.split(' ');
        QCOMPARE(fields.mid(0, 5),
                 (QStringList{p->path("q.txt"), "3",
                              QString::number(QString(Questions.join("")).size()), "0", "1"}));
        const qint64 at = fields.last().toLongLong();
        QVERIFY(at >= before && at <= QDateTime::currentMSecsSinceEpoch());
        QCOMPARE(
            LogRows(p->logPath(), "(SELECT text FROM texts WHERE texts.id = events.text)").first(),
            Questions[0]);

        // Cards graded in a postcard mode, then dropped at the frame's close.
        frmMain& cards = open(Questions, 1);
        cards.BStart_Click();
        cards.View().CheckKey();
        QTest::mouseClick(cards.Ui().BRemembered, Qt::LeftButton);
        cards.View().CheckKey();
        QTest::mouseClick(cards.Ui().BNotYet, Qt::LeftButton);
        p->dialogs.saveChoices = {SaveChoice::Discard};
        QVERIFY(cards.close());
        p->settle();
        QCOMPARE(LogRows(p->logPath()),
                 (QStringList{"remembered 1 1/0", "notyet 2 0/1", "discard 0 0/0"}));
        QCOMPARE(LogRows(p->logPath(), "mode").first(), QString("1"));
    }

    // A showing grades the schedule once, and 元に戻す takes back from the
    // counters, the log and the schedule the same verdict.
    void oneGradeAShowing()
    {
        frmMain& w = open();
        Answer(w, false);
        w.BGiveup_Click();
        w.BGiveup_Click();
        p->settle();
        QCOMPARE(LogRows(p->logPath()), QStringList{"wrong 1 0/1"});
        QCOMPARE(w.Schedule()->Find(p->m().Current().LineNo)->reviews, 1);

        w.BNext_Click();
        Answer(w, true);
        w.BGiveup_Click();
        w.Ui().mnuStudyUndo->trigger();
        p->settle();
        QCOMPARE(CountsInMemory(p->m()).mid(0, 2), (QStringList{"0/1", "0/0"}));
        QCOMPARE(LogRows(p->logPath()).mid(1), (QStringList{"right 2 1/0", "undo 2 0/0"}));
        QVERIFY(!w.Schedule()->Find(p->m().Current().LineNo));
        // The question is there to answer again, its buttons back.
        QVERIFY(w.View().WordButtonCount() > 1);
        QVERIFY(!w.View().Words().Used(1));
        QVERIFY(!w.Ui().Label3->isVisible());

        // Once the verdict is taken back, the showing can be given up.
        w.BGiveup_Click();
        p->settle();
        QCOMPARE(LogRows(p->logPath()).last(), QString("giveup 2 0/0"));
        QCOMPARE(w.Schedule()->Find(p->m().Current().LineNo)->reviews, 1);
    }

    // Answers given in a run that ended without saving come back at the next
    // load, once: the next save writes them. After 保存しない or a save,
    // nothing comes back.
    void answersComeBack_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QStringList>("counts");
        QTest::addColumn<QString>("said");
        QTest::newRow("killed") << "kill" << QStringList{"2/0", "1/1", "0/0"}
                                << "前回保存されなかった回答4件を戻しました。";
        QTest::newRow("保存しない") << "discard" << QStringList{"0/0", "0/0", "0/0"} << "";
        QTest::newRow("saved") << "save" << QStringList{"2/0", "1/1", "0/0"} << "";
    }
    void answersComeBack()
    {
        QFETCH(QString, ending);
        QFETCH(QStringList, counts);
        QFETCH(QString, said);
        frmMain& w = open();
        Answer(w, true);
        w.Ui().mnuStudyUndo->trigger();
        Answer(w, true);
        w.BNext_Click();
        Answer(w, true);
        w.BNext_Click();
        w.BBack_Click();
        w.BBack_Click();
        Answer(w, true);
        GoToLine(w, 2);
        Answer(w, false);
        // Answered, then taken back, then answered again: 2/0 and 1/1 in all.
        if (ending == "discard") {
            p->dialogs.saveChoices = {SaveChoice::Discard};
            QVERIFY(w.close());
        } else if (ending == "save") {
            w.BExit_Click();
        }
        frmMain& again = killAndRestart();
        QCOMPARE(CountsInMemory(p->m()), counts);
        QCOMPARE(again.Ui().LabelCHK->text().contains("戻しました"), !said.isEmpty());
        if (!said.isEmpty())
            QCOMPARE(again.Ui().LabelCHK->text(), said);

        // Written at the next save; later runs find them in english.ini and
        // put back nothing more.
        again.BExit_Click();
        QCOMPARE(CountsOnDisk(p->ini(), p->path("q.txt")), counts);
        frmMain& third = killAndRestart();
        QCOMPARE(CountsInMemory(p->m()), counts);
        QVERIFY(!third.Ui().LabelCHK->text().contains("戻しました"));
        QVERIFY(!p->m().Unsaved);
    }

    // A restored answer counts for the display mode at once: a question known
    // in the killed run is no longer asked with the correct ones hidden.
    void restoredAnswersDecideWhatIsAsked()
    {
        frmMain& w = open();
        Answer(w, true);
        w.BExit_Click(); // english.ini now has a history for the file
        frmMain& second = p->start();
        second.BNext_Click();
        Answer(second, true); // line 2 known, never saved
        QStringList s = QString::fromUtf8(ReadBytes(p->ini())).split("\r\n");
        s.removeLast();
        s[16] = " 1 "; // the display mode: hide the correct ones
        p->writeIni(s);
        killAndRestart();
        QCOMPARE(p->m().EligibleCount, 1);
        p->w().BStart_Click();
        QCOMPARE(p->w().Ui().Quest->text(), QString("三"));
    }

    // Every text the log says in the comment line fits it whole, with the
    // largest numbers it can hold.
    void messagesFit()
    {
        frmMain& w = open();
        for (const QString& text :
             {Messages::Recovered(99999, 0), Messages::Recovered(0, 32766),
              Messages::Recovered(99999, 32766), Messages::Recovered(0, 0),
              Messages::StudyLogDamaged, QString("SQLiteがないため学習記録は残りません。"),
              QString("学習記録を開けないため、記録しません。"),
              QString("学習記録が新しい版のため、記録しません。"), Messages::StudyLogForeign,
              QString("study.sqliteが別のソフトのため記録しません。"), Messages::NotText,
              QString("ディスクが満杯のため、回答を保留中です。"),
              QString("学習記録に書けないため、回答を保留中です。"), Messages::StudyLogWritten}) {
            w.View().Say(text);
            QVERIFY2(w.Ui().LabelCHK->fontMetrics().horizontalAdvance(text) <=
                         w.Ui().LabelCHK->contentsRect().width(),
                     qPrintable(text));
        }
    }

    // A real run of the program killed with SIGKILL right after an answer:
    // the answer is in the log without a save, and the next start shows it.
    void killedProcess()
    {
        p = std::make_unique<Program>();
        p->logged = true;
        p->writeIni(SettingsFor(p->writeQuestions("q.txt", Questions)));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(env);
        child.start(JOURNAL_CHILD, {p->dir.path()});
        QVERIFY(child.waitForStarted());
        QByteArray out;
        QTRY_VERIFY_WITH_TIMEOUT((out += child.readAllStandardOutput()).contains("answered") ||
                                     child.state() != QProcess::Running,
                                 20000);
        QVERIFY2(child.state() == QProcess::Running, child.readAllStandardError().constData());
        // The row reaches the disk while the window goes on.
        QTRY_COMPARE_WITH_TIMEOUT(LogRows(p->logPath()), QStringList{"right 1 1/0"}, 10000);
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished());
        QCOMPARE(CountsOnDisk(p->ini(), p->path("q.txt")), (QStringList{"0/0", "0/0", "0/0"}));

        frmMain& w = p->start();
        QCOMPARE(CountsInMemory(p->m()), (QStringList{"1/0", "0/0", "0/0"}));
        QCOMPARE(w.Ui().LabelCHK->text(), QString("前回保存されなかった回答1件を戻しました。"));
        // The status bar shows the counts that came back, not those read at the load.
        QVERIFY2(w.StatusText().endsWith("正解数：1 誤答数：0"), qPrintable(w.StatusText()));
    }

    // The log's locks hold from its opening to the end of the run, whatever
    // the learner does (the real file dialog lists the log's files beside the
    // questions), so an outside reader never checkpoints and deletes the
    // journal under the window: every answer given after it reaches the disk.
    void locksHoldThroughEveryCommand()
    {
        RealFileDialogs real;
        p = std::make_unique<Program>();
        p->logged = true;
        p->seam = &real;
        const QString q = p->writeQuestions("q.txt", Questions);
        const QString other = p->writeQuestions("other.txt", {"Go on.\t続けて。"});
        WriteBytes(p->path("pairs.tsv"), "Good night.\tおやすみ。\nThank you.\tありがとう。\n");
        p->writeIni(SettingsFor(q));
        frmMain& w = p->start();
        Answer(w, true);
        p->settle();
        auto locked = [&](const char* after) {
            p->settle();
            QVERIFY2(HoldsLock(p->logPath()), after);
            QVERIFY2(HoldsLock(p->logPath() + "-shm"), after);
        };
        locked("start");
        real.files.push_back(other);
        w.Ui().mnuFileOpen->trigger();
        QCOMPARE(p->m().LoadedQuestionFile, other);
        locked("開く");
        real.files.push_back(p->path("pairs.tsv"));
        real.saveNames.push_back(p->path("pairs.txt"));
        w.Ui().mnuFileImport->trigger();
        QCOMPARE(p->m().LoadedQuestionFile, p->path("pairs.txt"));
        locked("インポート");
        w.Ui().FileSetting->trigger();
        QTest::mouseClick(w.OptionsWindow()->ButtonChange, Qt::LeftButton);
        locked("更新");
        w.Ui().FileSetting->trigger();
        QTest::mouseClick(w.OptionsWindow()->ButtonOK, Qt::LeftButton);
        locked("ＯＫ");
        w.Ui().mnuStudyReview->trigger();
        locked("今日の復習");
        w.Ui().mnuStudyProgress->trigger();
        locked("学習状況");
        w.Ui().Mazeru->trigger();
        locked("混ぜる");

        const int before = OutsideCount(p->logPath());
        QVERIFY(before > 0);
        w.BStart_Click();
        Answer(w, true);
        w.BNext_Click();
        Answer(w, true);
        p->settle();
        QCOMPARE(OutsideCount(p->logPath()), before + 2);
        locked("an outside reader");
    }

    // Rows that cannot be written (the log's journal made unwritable, as a
    // full disk or a read-only log leave it) are kept, said once, and
    // written as soon as the log takes them again; the run goes on.
    void rowsKeptUntilTheyCanBeWritten_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("journal") << "-wal";
        // SQLite maps this one: a write to it would end the process (SIGBUS).
        QTest::newRow("shared memory") << "-shm";
        QTest::newRow("database") << "";
    }
    void rowsKeptUntilTheyCanBeWritten()
    {
        QFETCH(QString, suffix);
        if (::geteuid() != 0)
            QSKIP("making a file unwritable under the open log needs chattr, as root");
        frmMain& w = open();
        Answer(w, true);
        p->settle();
        const QString wal = p->logPath() + suffix;
        QVERIFY(QFileInfo::exists(wal));
        QCOMPARE(QProcess::execute("chattr", {"+i", wal}), 0);
        w.BNext_Click();
        Answer(w, false);
        p->settle();
        const QString said = w.Ui().LabelCHK->text();
        QProcess::execute("chattr", {"-i", wal});
        QCOMPARE(said, QString("学習記録に書けないため、回答を保留中です。"));
        QCOMPARE(QProcess::execute("chattr", {"+i", wal}), 0);
        w.Ui().LabelCHK->clear();
        w.BNext_Click();
        Answer(w, true);
        p->settle();
        // Said once, not at every answer.
        QCOMPARE(w.Ui().LabelCHK->text(), QString());
        // Not read here: this process would map the shared memory too.
        QCOMPARE(QProcess::execute("chattr", {"-i", wal}), 0);
        QTRY_COMPARE_WITH_TIMEOUT(LogRows(p->logPath()),
                                  (QStringList{"right 1 1/0", "wrong 2 0/1", "right 3 1/0"}),
                                  10000);
        QTRY_COMPARE(w.Ui().LabelCHK->text(), QString("保留していた回答を学習記録に書きました。"));
        // And they come back after a kill like any answer.
        killAndRestart();
        QCOMPARE(CountsInMemory(p->m()), (QStringList{"1/0", "0/1", "1/0"}));
    }

    // A log that does not read as a database is moved aside with a message,
    // and a new one takes the rows; one that cannot be written leaves the
    // window studying as before, and says so.
    void damagedLog_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("garbage") << QByteArray("not a database\n").repeated(300);
        QByteArray header("SQLite format 3");
        header.append('\0');
        QTest::newRow("cut after its header") << header + QByteArray(84, '\xff');
    }
    void damagedLog()
    {
        QFETCH(QByteArray, bytes);
        p = std::make_unique<Program>();
        p->logged = true;
        p->writeIni(SettingsFor(p->writeQuestions("q.txt", Questions)));
        WriteBytes(p->logPath(), bytes);
        frmMain& w = p->start();
        QCOMPARE(w.Ui().LabelCHK->text(), QString("学習記録が壊れていたため、新しく始めました。"));
        const QStringList aside = QDir(p->dir.path()).entryList({"study-damaged-*.sqlite"});
        QCOMPARE(aside.size(), 1);
        QCOMPARE(ReadBytes(p->path(aside.first())), bytes);
        Answer(w, true);
        p->settle();
        QCOMPARE(LogRows(p->logPath()), QStringList{"right 1 1/0"});
    }
    // A study.sqlite that another program wrote is never changed: moved aside
    // whole under a name that says so, the box saying where, and a new log
    // takes the rows. Our own log from before the id was set stays, and is
    // marked.
    void foreignLog_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<bool>("ours");
        QTest::newRow("unrelated tables")
            << QStringList{"CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT)",
                           "INSERT INTO notes (body) VALUES ('keep me')"}
            << false;
        QTest::newRow("an events table of another shape")
            << QStringList{"CREATE TABLE events (id INTEGER PRIMARY KEY, title TEXT, day TEXT)",
                           "INSERT INTO events (title, day) VALUES ('party', '2026-12-24')"}
            << false;
        const QStringList ourTables{
            "CREATE TABLE files (id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE)",
            "CREATE TABLE events (id INTEGER PRIMARY KEY, at INTEGER NOT NULL, file INTEGER NOT "
            "NULL REFERENCES files(id), lines INTEGER NOT NULL, total INTEGER NOT NULL, line "
            "INTEGER NOT NULL, text TEXT NOT NULL, mode INTEGER NOT NULL, kind TEXT NOT NULL, "
            "seconds REAL NOT NULL, correct INTEGER NOT NULL, wrong INTEGER NOT NULL)"};
        QTest::newRow("our tables under another program's id")
            << (QStringList{"PRAGMA application_id = 1234"} + ourTables) << false;
        QTest::newRow("our log from before the id")
            << (ourTables + QStringList{"INSERT INTO files (path) VALUES ('/old/q.txt')",
                                        "INSERT INTO events (at, file, lines, total, line, text, "
                                        "mode, kind, seconds, correct, wrong) VALUES (1, 1, 3, 9, "
                                        "1, 'x', 0, 'right', 1.5, 1, 0)",
                                        "PRAGMA user_version = 1"})
            << true;
    }
    void foreignLog()
    {
        QFETCH(QStringList, statements);
        QFETCH(bool, ours);
        p = std::make_unique<Program>();
        p->logged = true;
        p->writeIni(SettingsFor(p->writeQuestions("q.txt", Questions)));
        {
            QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "other");
            d.setDatabaseName(p->logPath());
            QVERIFY(d.open());
            for (const QString& statement : statements)
                QVERIFY2(QSqlQuery(d).exec(statement), qPrintable(statement));
        }
        QSqlDatabase::removeDatabase("other");
        const QByteArray before = ReadBytes(p->logPath());
        frmMain& w = p->start();
        const QString said = w.Ui().LabelCHK->text();
        Answer(w, true);
        p->settle();
        const QStringList aside = QDir(p->dir.path()).entryList({"study-foreign-*.sqlite"});
        if (ours) {
            QVERIFY(aside.isEmpty());
            QVERIFY(p->dialogs.told.isEmpty());
            QCOMPARE(LogRows(p->logPath()), (QStringList{"right 1 1/0", "right 1 1/0"}));
        } else {
            QCOMPARE(aside.size(), 1);
            QCOMPARE(ReadBytes(p->path(aside.first())), before);
            QCOMPARE(said, Messages::StudyLogForeign);
            QCOMPARE(p->dialogs.told.size(), 1);
            QVERIFY2(p->dialogs.told.first().endsWith(p->path(aside.first())),
                     qPrintable(p->dialogs.told.first()));
            QCOMPARE(LogRows(p->logPath()), QStringList{"right 1 1/0"});
        }
        // Either way the log is marked as ours now.
        QCOMPARE(
            LogRows(p->logPath(), "(SELECT application_id FROM pragma_application_id())").value(0),
            QString::number(StudyLogApplicationId));
    }

    // A log of the schema's first version (each event holding its text) is
    // taken into today's at its first open, in place: every event keeps its
    // id, moment, file, fingerprint, line, text, mode, kind, time and
    // counters, each text is kept once, and new rows follow on it.
    void firstVersionTakenIn()
    {
        p = std::make_unique<Program>();
        p->logged = true;
        const QString q = p->writeQuestions("q.txt", FixtureQuestions);
        QVERIFY(CopyFixtureLog(p->logPath(), q));
        p->writeIni(SettingsFor(q));
        const QString columns = "id, at, (SELECT path FROM files WHERE files.id = file), lines, "
                                "total, line, %1, mode, kind, %2, correct, wrong";
        const QStringList before = LogRows(p->logPath(), columns.arg("text", "seconds"));
        QCOMPARE(before.size(), 30);
        QVERIFY(before.first().contains("/elsewhere/other.txt"));
        auto version = [&] {
            return LogRows(p->logPath(), "(SELECT user_version FROM pragma_user_version())")
                .value(0);
        };
        QCOMPARE(version(), QString("1"));
        frmMain& w = p->start();
        QCOMPARE(version(), QString::number(StudyLogVersion));
        const QString text = "(SELECT text FROM texts WHERE texts.id = events.text)";
        // The seconds, always whole milliseconds, are kept as those.
        QCOMPARE(LogRows(p->logPath(), columns.arg(text, "ms / 1000.0")), before);
        // The whole file's empty text, the eight lines' seven texts and the
        // edited line's text before.
        const QString texts = "(SELECT COUNT(*) FROM texts)";
        QCOMPARE(LogRows(p->logPath(), texts).value(0), QString("9"));
        // The calendar's answers a quarter of an hour are the events' own.
        const QString quarters = "(SELECT GROUP_CONCAT(quarter || ':' || n) FROM answers)";
        const QString fromEvents =
            "(SELECT GROUP_CONCAT(q || ':' || n) FROM (SELECT at / 900000 AS q, SUM(CASE kind "
            "WHEN 'undo' THEN -1 ELSE 1 END) AS n FROM events WHERE kind IN ('right', 'wrong', "
            "'remembered', 'notyet', 'undo') GROUP BY q ORDER BY q))";
        QCOMPARE(LogRows(p->logPath(), quarters).value(0),
                 LogRows(p->logPath(), fromEvents).value(0));
        QVERIFY(!LogRows(p->logPath(), quarters).value(0).isEmpty());
        Answer(w, true);
        p->settle();
        QCOMPARE(LogRows(p->logPath(), text).last(), FixtureQuestions[0]);
        QCOMPARE(LogRows(p->logPath(), texts).value(0), QString("9"));
    }

    void unusableLog()
    {
        p = std::make_unique<Program>();
        p->logged = true;
        p->writeIni(SettingsFor(p->writeQuestions("q.txt", Questions)));
        // A log written by a newer program is left as it is.
        {
            QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "newer");
            d.setDatabaseName(p->logPath());
            QVERIFY(d.open());
            QSqlQuery(d).exec("PRAGMA user_version = 99");
        }
        QSqlDatabase::removeDatabase("newer");
        const QByteArray newer = ReadBytes(p->logPath());
        frmMain& w = p->start();
        QCOMPARE(w.Ui().LabelCHK->text(), QString("学習記録が新しい版のため、記録しません。"));
        Answer(w, true);
        w.BExit_Click();
        QCOMPARE(CountsOnDisk(p->ini(), p->path("q.txt")), (QStringList{"1/0", "0/0", "0/0"}));
        QCOMPARE(ReadBytes(p->logPath()), newer);

        // A folder where the log would be cannot be opened as one.
        QFile::remove(p->logPath());
        QVERIFY(QDir().mkdir(p->logPath()));
        QVERIFY(QDir().mkdir(p->logPath() + "/keep"));
        frmMain& again = p->start();
        QVERIFY2(again.Ui().LabelCHK->text().endsWith("記録しません。"),
                 qPrintable(again.Ui().LabelCHK->text()));
        Answer(again, false);
        QCOMPARE(CountsInMemory(p->m()), (QStringList{"1/1", "0/0", "0/0"}));
        QVERIFY(QFileInfo::exists(p->logPath() + "/keep"));
        // Once the way is clear (as when a full disk has room again), the log
        // opens and the answers kept meanwhile are written.
        QVERIFY(QDir(p->logPath()).removeRecursively());
        QTRY_VERIFY_WITH_TIMEOUT(LogRows(p->logPath()).contains("wrong 1 1/1"), 10000);
        QCOMPARE(again.Ui().LabelCHK->text(), QString("保留していた回答を学習記録に書きました。"));
    }

    // An edited file keeps exactly the counters of the lines that did not
    // change: by the texts the log saw, or, where it saw none, by line for the
    // lines before the first that differs.
    void editedFile_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("records"); // the old section's counters
        QTest::addColumn<QList<int>>("seen");     // lines whose text the log saw
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("counts");
        QTest::addColumn<int>("kept");
        const QStringList abc = {"A a.\t一", "Bb bb.\t二", "Ccc ccc.\t三"};
        const QStringList history = {"1/0", "0/2", "3/1"};
        const QList<int> all = {1, 2, 3};
        QTest::newRow("appended, seen") << abc << history << all << (abc + QStringList{"D.\t四"})
                                        << QStringList{"1/0", "0/2", "3/1", "0/0"} << 3;
        QTest::newRow("appended, never seen")
            << abc << history << QList<int>{} << (abc + QStringList{"D.\t四"})
            << QStringList{"1/0", "0/2", "3/1", "0/0"} << 3;
        const QStringList inserted = {abc[0], "Xxxxxxxx.\t挿", abc[1], abc[2]};
        QTest::newRow("inserted, seen")
            << abc << history << all << inserted << QStringList{"1/0", "0/0", "0/2", "3/1"} << 3;
        QTest::newRow("inserted, never seen") << abc << history << QList<int>{} << inserted
                                              << QStringList{"1/0", "0/0", "0/0", "0/0"} << 1;
        QTest::newRow("inserted, one line seen") << abc << history << QList<int>{3} << inserted
                                                 << QStringList{"1/0", "0/0", "0/0", "3/1"} << 2;
        QTest::newRow("changed, seen")
            << abc << history << all << QStringList{abc[0], "Bb bb b.\t二", abc[2]}
            << QStringList{"1/0", "0/0", "3/1"} << 2;
        QTest::newRow("changed, longer, never seen")
            << abc << history << QList<int>{} << QStringList{abc[0], "Bb bb bb.\t二", abc[2]}
            << QStringList{"1/0", "0/0", "0/0"} << 1;
        QTest::newRow("removed, seen") << abc << history << all << QStringList{abc[0], abc[2]}
                                       << QStringList{"1/0", "3/1"} << 2;
        QTest::newRow("moved, seen")
            << abc << history << all << QStringList{abc[2], abc[0], abc[1], "E.\t五"}
            << QStringList{"3/1", "1/0", "0/2", "0/0"} << 3;
        QTest::newRow("twice the same line, in order")
            << QStringList{abc[0], abc[0], abc[1]} << history << all
            << QStringList{abc[1], abc[0], abc[0], abc[2]}
            << QStringList{"3/1", "1/0", "0/2", "0/0"} << 3;
    }
    void editedFile()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, records);
        QFETCH(QList<int>, seen);
        QFETCH(QStringList, after);
        QFETCH(QStringList, counts);
        QFETCH(int, kept);
        // The old section, as english.ini keeps it.
        const TextLines oldLines = LinesOf(before);
        QuestionList oldTable;
        BuildQuestionRecords(oldLines, int(before.size()), oldTable);
        QStringList recordLines;
        for (int i = 0; i < before.size(); ++i) {
            const QuestionRecord& r = oldTable[size_t(i + 1)];
            recordLines << QString("%1 %2 %3 0 %4 %5")
                               .arg(r.LineNo)
                               .arg(r.Number)
                               .arg(r.Length)
                               .arg(records[i].section('/', 0, 0))
                               .arg(records[i].section('/', 1, 1));
        }
        const int questions = CountQuestions(oldTable, int(before.size()));
        const int total = SumQuestionLengths(oldTable, int(before.size()));
        const TextLines ini =
            LinesOf(SettingsFor("/q/a.txt") + Section("/q/a.txt", recordLines, questions, total));

        const TextLines newLines = LinesOf(after);
        QuestionList table;
        BuildQuestionRecords(newLines, int(after.size()), table);
        StaleSection stale;
        QVERIFY(MergeHistory(ini, int(ini.size() - 1), "/q/a.txt", table, int(after.size()),
                             nullptr, &stale));
        QCOMPARE(stale.questions, questions);
        QCOMPARE(int(stale.records.size()), before.size());
        LogRecall recall;
        for (const int line : seen)
            recall.texts.insert(line, before[line - 1]);
        QCOMPARE(CarryHistory(table, int(after.size()), stale, recall), kept);
        QStringList got;
        for (int i = 1; i <= after.size(); ++i)
            got << QString("%1/%2")
                       .arg(table[size_t(i)].CorrectCount)
                       .arg(table[size_t(i)].WrongCount);
        QCOMPARE(got, counts);

        // A file that was not edited leaves nothing stale.
        QuestionList same;
        BuildQuestionRecords(oldLines, int(before.size()), same);
        QVERIFY(MergeHistory(ini, int(ini.size() - 1), "/q/a.txt", same, int(before.size()),
                             nullptr, &stale));
        QVERIFY(stale.Empty());
    }

    // The whole way: answers in one run, saved; the file edited by hand; the
    // next start keeps the unchanged lines' counts (and answers given to the
    // old file that were never saved), says so, and the next save writes them
    // under the new fingerprint.
    void editedFileBetweenRuns()
    {
        frmMain& w = open();
        Answer(w, true);
        w.BNext_Click();
        Answer(w, false);
        w.BExit_Click();
        frmMain& second = p->start();
        GoToLine(second, 3);
        Answer(second, true); // never saved
        p->settle();
        p->writeQuestions("q.txt",
                          {Questions[0], "A new line here.\t新", Questions[1], Questions[2]});
        frmMain& third = killAndRestart();
        QCOMPARE(CountsInMemory(p->m()), (QStringList{"1/0", "0/0", "0/1", "1/0"}));
        QCOMPARE(third.Ui().LabelCHK->text(), QString("変更のない3問の履歴を引き継ぎました。"));
        // The file opens on the question it was left on, which the edit
        // moved to line 4, with its counts carried over.
        QVERIFY2(third.StatusText().endsWith("番号：4 正解数：1 誤答数：0"),
                 qPrintable(third.StatusText()));
        // An answer on the edited file, then a kill before any save: the
        // history is carried again and the answer counted once on top.
        third.Ui().mnuStudyFromStart->trigger(); // 最初から
        Answer(third, true);
        frmMain& fourth = killAndRestart();
        QCOMPARE(CountsInMemory(p->m()), (QStringList{"2/0", "0/0", "0/1", "1/0"}));
        fourth.BExit_Click();
        QCOMPARE(CountsOnDisk(p->ini(), p->path("q.txt")),
                 (QStringList{"2/0", "0/0", "0/1", "1/0"}));
        // The backup holds the old section.
        QVERIFY(!QDir(p->path("backup")).entryList(QDir::Files).isEmpty());
    }

    // A file cut short and put back, or replaced by bytes that are no text
    // and put back, keeps every line's counts: the log knows what each text
    // was last left with, and a file that is no text is refused.
    void filePutBack()
    {
        const QStringList five = {"One two.\t一", "Red blue.\t二", "I am fine.\t三", "We won.\t四",
                                  "Go on.\t五"};
        frmMain& w = open(five);
        for (int line = 1; line <= 5; ++line) {
            Answer(w, line != 2);
            w.BNext_Click();
        }
        w.BExit_Click();
        const QStringList all = {"1/0", "0/1", "1/0", "1/0", "1/0"};
        QCOMPARE(CountsOnDisk(p->ini(), p->path("q.txt")), all);

        p->writeQuestions("q.txt", five.mid(0, 3));
        p->start().BExit_Click();
        QCOMPARE(CountsOnDisk(p->ini(), p->path("q.txt")), all.mid(0, 3));
        p->writeQuestions("q.txt", five);
        frmMain& back = p->start();
        QCOMPARE(CountsInMemory(p->m()), all);
        QCOMPARE(back.Ui().LabelCHK->text(), QString("変更のない5問の履歴を引き継ぎました。"));
        back.BExit_Click();
        QCOMPARE(CountsOnDisk(p->ini(), p->path("q.txt")), all);

        // Random bytes: refused, the section left as it was.
        QByteArray noise;
        QRandomGenerator random(7);
        for (int i = 0; i < 100000; ++i)
            noise.append(static_cast<char>(random.bounded(256)));
        const QByteArray ini = ReadBytes(p->ini());
        WriteBytes(p->path("q.txt"), noise);
        frmMain& refused = p->start();
        QCOMPARE(refused.Ui().LabelCHK->text(),
                 QString("テキストではないファイルは読み込めません。"));
        refused.BExit_Click();
        QCOMPARE(ReadBytes(p->ini()), ini);
        p->writeQuestions("q.txt", five);
        p->start();
        QCOMPARE(CountsInMemory(p->m()), all);
    }

    // Random runs of answers, undos, saves, mixes, clears, drops (保存しない) and
    // kills: after every restart the counts are those the model says: a kill
    // keeps every answer, a drop keeps what was last saved.
    void randomRunsAgainstAModel()
    {
        QTemporaryDir dir;
        const QString q = dir.filePath("q.txt");
        QStringList lines;
        for (int i = 1; i <= 6; ++i)
            lines << QString("Sentence number %1.\t文%1").arg(i);
        WriteBytes(q, CrLf(lines));
        WriteBytes(dir.filePath("english.ini"), CrLf(SettingsFor(q)));
        for (quint32 seed = 1; seed <= 12; ++seed) {
            QFile::remove(dir.filePath("study.sqlite"));
            WriteBytes(dir.filePath("english.ini"), CrLf(SettingsFor(q)));
            QRandomGenerator random(seed);
            QStringList saved(6, "0/0");
            QStringList live = saved;
            std::unique_ptr<StudyLog> log;
            std::unique_ptr<Module1> m;
            std::unique_ptr<StudySession> session;
            std::unique_ptr<StudyJournal> journal;
            const auto startRun = [&] {
                journal.reset();
                session.reset();
                log.reset();
                m = std::make_unique<Module1>();
                m->Ini = IniFile(dir.filePath("english.ini"));
                m->Ini.Read();
                log = std::make_unique<StudyLog>(dir.filePath("study.sqlite"));
                session = std::make_unique<StudySession>(*m);
                journal = std::make_unique<StudyJournal>(*session, *log);
                log->Open();
                session->Take(PrepareQuestionFile(m->Ini, m->Settings.DisplayMode, q));
                log->Flush();
                QCoreApplication::processEvents();
                m->CurrentIndex = 1;
            };
            const auto save = [&] {
                QCOMPARE(m->Ini.SaveHistory(q, m->QuestionTable(), m->QuestionLineCount()),
                         IniResult::Done);
                session->Saved();
                saved = CountsInMemory(*m);
            };
            startRun();
            QString trail;
            for (int step = 0; step < 40; ++step) {
                const int action = random.bounded(100);
                if (action < 45) {
                    m->CurrentIndex = 1 + random.bounded(6);
                    const bool right = random.bounded(2) == 0;
                    session->Judge(right ? EnglishPart(m->Current().Text) : QString("x"));
                    trail += right ? "R" : "W";
                } else if (action < 55) {
                    session->Undo();
                    trail += "U";
                } else if (action < 65) {
                    save();
                    trail += "S";
                } else if (action < 70) {
                    save();
                    session->Mix();
                    trail += "M";
                } else if (action < 73) {
                    QCOMPARE(m->Ini.ClearHistory(q, m->QuestionTable(), m->QuestionLineCount()),
                             IniResult::Done);
                    session->Cleared();
                    saved = CountsInMemory(*m);
                    trail += "C";
                } else if (action < 85) {
                    session->Discarded();
                    live = saved;
                    startRun();
                    trail += "D";
                } else {
                    live = CountsInMemory(*m);
                    log->Flush();
                    startRun();
                    trail += "K";
                }
                if (trail.back() == 'D' || trail.back() == 'K')
                    QVERIFY2(CountsInMemory(*m) == live,
                             qPrintable(QString("seed %1: %2 gives %3, "
                                                "the model %4")
                                            .arg(seed)
                                            .arg(trail)
                                            .arg(CountsInMemory(*m).join(' '))
                                            .arg(live.join(' '))));
            }
            journal.reset();
            session.reset();
        }
    }
};

QTEST_MAIN(TestJournal)
#include "test_journal.moc"
