// Measures the program against the machine's own floor: loading, saving, the
// scans, the word buttons and start-up, each beside the plainest way to do the
// same work. Prints one table; judges nothing.
#include "answer/WordSplit.h"
#include "learning.h"
#include "quiz/Clock.h"
#include "quiz/Fsrs.h"
#include "quiz/HistoryRecovery.h"
#include "quiz/Module1.h"
#include "quiz/ReviewSchedule.h"
#include "quiz/ScheduleRead.h"
#include "quiz/Selection.h"
#include "quiz/StudyJournal.h"
#include "quiz/StudySession.h"
#include "store/History.h"
#include "store/ImportJob.h"
#include "store/IniFile.h"
#include "store/Settings.h"
#include "store/StudyLog.h"
#include "store/TextFile.h"
#include "ui/HistoryMap.h"
#include "ui/ImportDialog.h"
#include "ui/MainLayout.h"
#include "ui/QtDialogs.h"
#include "ui/QuestionFilter.h"
#include "ui/QuestionTableModel.h"
#include "ui/StudyStatus.h"
#include "ui/StudyView.h"
#include "ui/WordButtonPanel.h"
#include "ui/frmMain.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QSaveFile>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <random>
#include <unistd.h>
#include <vector>

namespace {

int Runs = 7;

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Median milliseconds of f over the runs; prepare runs untimed before each.
double Time(const std::function<void()>& f, const std::function<void()>& prepare = {})
{
    std::vector<double> ms;
    for (int i = 0; i < Runs; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer t;
        t.start();
        f();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return Median(ms);
}

QStringList QuestionLines(int n)
{
    QStringList lines;
    lines.reserve(n);
    for (int i = 1; i <= n; ++i) {
        if (i % 50 == 0)
            lines << QString();
        else
            lines << QStringLiteral("Sentence number %1 is one of the things we say every day.\t"
                                    "これは%1番目の、毎日使う文です。")
                         .arg(i);
    }
    return lines;
}

QByteArray Encode(const QStringList& lines, bool sjis)
{
    QString text;
    for (const QString& l : lines)
        text += l + QStringLiteral("\r\n");
    if (!sjis)
        return text.toUtf8();
    QStringEncoder enc("windows-31j");
    return enc(text);
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

// The floor of a save: the same bytes written through QSaveFile.
void WriteWithSaveFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.commit();
}

QByteArray Read(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// english.ini: settings, 20 other files' sections, then this file's section.
QByteArray IniFor(const QString& questionFile, const QStringList& lines)
{
    AppSettings s;
    s.QuestionFile = questionFile;
    QStringList ini = SettingsLines(s);
    for (int other = 0; other < 20; ++other) {
        QuestionList t;
        const TextLines o = TextLines::FromList(QuestionLines(1000));
        BuildQuestionRecords(o, 1000, t);
        ini << LinesWithSection(TextLines(), 0, QStringLiteral("/other/file%1.txt").arg(other), t,
                                1000)
                   .ToList()
                   .mid(1);
    }
    QuestionList t;
    const TextLines text = TextLines::FromList(lines);
    BuildQuestionRecords(text, int(lines.size()), t);
    for (size_t i = 1; i < t.size(); ++i)
        t[i].CorrectCount = int(i % 3);
    ini << LinesWithSection(TextLines(), 0, questionFile, t, int(lines.size())).ToList().mid(1);
    QByteArray out;
    for (const QString& l : ini)
        out += l.toUtf8() + "\r\n";
    return out;
}

// The real window on a question file of n lines with a history, as the
// program builds it, loaded and shown.
struct WindowOn
{
    QSettings store;
    QtDialogs dialogs;
    Module1 m;
    std::unique_ptr<frmMain> window;

    WindowOn(const QTemporaryDir& dir, const QString& name, int n)
        : store(dir.filePath(name + QStringLiteral(".store")), QSettings::IniFormat)
    {
        const QStringList lines = QuestionLines(n);
        const QString path = dir.filePath(name + QStringLiteral(".txt"));
        Write(path, Encode(lines, false));
        const QString ini = dir.filePath(name + QStringLiteral(".ini"));
        Write(ini, IniFor(path, lines));
        m.Ini = IniFile(ini);
        window = std::make_unique<frmMain>(m, store, dialogs);
        window->Load();
        window->show();
        QCoreApplication::processEvents();
    }
};

// english.ini: settings for questionFile, then sections sections of records
// records each, of files of one name in folders of their own.
QByteArray IniWithSections(const QString& questionFile, int sections, int records)
{
    AppSettings s;
    s.QuestionFile = questionFile;
    QByteArray out;
    for (const QString& l : SettingsLines(s))
        out += l.toUtf8() + "\r\n";
    for (int k = 0; k < sections; ++k) {
        out += "History (\r\n0: /studied/folder" + QByteArray::number(k) +
               "/english.txt\r\n1: " + QByteArray::number(records) +
               "\r\n2: " + QByteArray::number(records * 40) + "\r\n";
        for (int i = 1; i <= records; ++i)
            out += "3: " + QByteArray::number(i) + ' ' + QByteArray::number(i) + " 40 0 " +
                   QByteArray::number((i + k) % 3) + ' ' + QByteArray::number((i * k) % 2) + "\r\n";
        out += ")History\r\n";
    }
    return out;
}

// Resident memory of this process, in KiB.
double ResidentKb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / 1024 : 0;
}

void Row(const char* name, const QString& size, double ms, double floorMs)
{
    std::printf("%-34s %8s %10.3f %10.3f %7.2fx\n", name, qPrintable(size), ms, floorMs,
                floorMs > 0 ? ms / floorMs : 0.0);
}

struct Startup
{
    double ms = 0;
    double hwmKb = 0;
};

// Runs a program that prints "shown_ns=... hwm=... kB" when its window is first
// painted; median time from start to that moment, and the median peak memory.
// Drops the cached pages of files, as after a reboot, where the machine lets a
// process do so for its own files.
void DropPages(const QStringList& files)
{
    for (const QString& f : files) {
        const int fd = ::open(QFile::encodeName(f).constData(), O_RDONLY);
        if (fd < 0)
            continue;
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

// One start of program: milliseconds to its first paint and its peak memory,
// or nothing when it reported nothing.
std::optional<std::pair<double, double>> StartOnce(const QString& program, const QString& home,
                                                   const QStringList& coldFiles)
{
    DropPages(coldFiles);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUILLMERE_REPORT_SHOWN", "1");
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home);
    p.setProcessEnvironment(env);
    timespec start{};
    clock_gettime(CLOCK_REALTIME, &start);
    p.start(program, {});
    p.waitForFinished(60000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const qint64 shown = out.section("shown_ns=", 1).section(' ', 0, 0).toLongLong();
    const double hwm = out.section("hwm=", 1).section(' ', 0, 0).toDouble();
    if (shown <= 0) {
        std::fprintf(stderr, "%s reported nothing: %s\n", qPrintable(program),
                     qPrintable(QString::fromUtf8(p.readAllStandardError())));
        return std::nullopt;
    }
    return std::pair{double(shown - (qint64(start.tv_sec) * 1000000000LL + start.tv_nsec)) / 1e6,
                     hwm};
}

// The program and its floor started in turn, so a machine that slows down or
// speeds up during the runs weighs on both alike.
std::pair<Startup, Startup> MeasureStartups(const QString& program, const QStringList& programCold,
                                            const QString& floor, const QStringList& floorCold,
                                            const QString& home)
{
    std::vector<double> ms[2], kb[2];
    for (int i = 0; i < Runs; ++i) {
        for (int k = 0; k < 2; ++k) {
            if (const auto r = k == 0 ? StartOnce(program, home, programCold)
                                      : StartOnce(floor, home, floorCold)) {
                ms[k].push_back(r->first);
                kb[k].push_back(r->second);
            }
        }
    }
    auto median = [&](int k) {
        return ms[k].empty() ? Startup{} : Startup{Median(ms[k]), Median(kb[k])};
    };
    return {median(0), median(1)};
}

// Peak resident memory of this process since the last reset, in KiB; a reset
// makes the peak the memory resident now.
double PeakKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble();
    }
    return 0;
}
void ResetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// One インポート of path through the real dialog, its インポート pressed as soon
// as the rows are read: milliseconds to the first rows shown and to the
// question file made, the longest the window's thread went without turning
// its event loop, and the growth of peak memory over what was resident before.
struct ImportRun
{
    double firstMs = 0;
    double readMs = 0;
    double builtMs = 0;
    double busiestMs = 0;
    double peakKb = 0;
    int lines = 0;
};
ImportRun ImportOnce(const QString& path, const QString& written = QString())
{
    ImportRun run;
    ResetPeak();
    const double before = ResidentKb();
    QElapsedTimer clock;
    clock.start();
    // A timer every millisecond: the longest gap between its turns is the
    // longest the window could not have answered.
    QTimer beat;
    beat.setInterval(1);
    qint64 last = 0;
    qint64 busiest = 0;
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        busiest = std::max(busiest, now - last);
        last = now;
    });
    beat.start();
    {
        ImportJob job(path);
        ImportDialog dialog(job);
        QObject::connect(&job, &ImportJob::previewed, &dialog, [&] {
            if (run.firstMs == 0)
                run.firstMs = double(clock.nsecsElapsed()) / 1e6;
        });
        QObject::connect(&job, &ImportJob::finished, &dialog, [&] {
            if (job.State() == ImportJob::Phase::Read) {
                run.readMs = double(clock.nsecsElapsed()) / 1e6;
                for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
                    if (b->text() == QStringLiteral("インポート"))
                        b->click();
                }
            }
        });
        job.Start();
        dialog.exec();
        run.builtMs = double(clock.nsecsElapsed()) / 1e6;
        const ImportedQuestions made = job.TakeResult();
        run.lines = made.lines;
        if (!written.isEmpty())
            Write(written, made.bytes);
    }
    run.busiestMs = double(busiest) / 1e6;
    run.peakKb = PeakKb() - before;
    return run;
}

// The real dialog on a file of 1,000 columns with accessibility on, its
// table walked as a screen reader does, then closed with キャンセル: the
// milliseconds the close takes.
double WidePreviewClose(const QString& path)
{
    ImportJob job(path);
    job.Start();
    job.Wait();
    QAccessible::setActive(true);
    auto dialog = std::make_unique<ImportDialog>(job);
    dialog->show();
    QCoreApplication::processEvents();
    if (QAccessibleInterface* a =
            QAccessible::queryAccessibleInterface(dialog->findChild<QTableWidget*>()))
        for (int i = 0; i < a->childCount(); ++i)
            if (QAccessibleInterface* cell = a->child(i))
                (void)cell->text(QAccessible::Name);
    QElapsedTimer t;
    t.start();
    dialog->reject();
    dialog.reset();
    QCoreApplication::processEvents();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    QAccessible::setActive(false);
    return ms;
}

// A study log as the first version of its schema kept it, each event holding
// its question's text: the same year of answers as the benchmark's log.
void WriteFirstVersionLog(const QString& logPath, const QString& file, const QuestionList& table,
                          qint64 start)
{
    QFile::remove(logPath);
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "first version");
        d.setDatabaseName(logPath);
        d.open();
        QSqlQuery q(d);
        for (const char* statement :
             {"PRAGMA journal_mode=WAL",
              "CREATE TABLE files (id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE)",
              "CREATE TABLE events (id INTEGER PRIMARY KEY, at INTEGER NOT NULL, file INTEGER NOT "
              "NULL REFERENCES files(id), lines INTEGER NOT NULL, total INTEGER NOT NULL, line "
              "INTEGER NOT NULL, text TEXT NOT NULL, mode INTEGER NOT NULL, kind TEXT NOT NULL, "
              "seconds REAL NOT NULL, correct INTEGER NOT NULL, wrong INTEGER NOT NULL)",
              "CREATE INDEX events_by_file ON events(file, id)",
              "CREATE INDEX events_ends ON events(file, id) WHERE kind IN ('save', 'discard', "
              "'clear')",
              "PRAGMA user_version = 1", "PRAGMA application_id = 1364020295"})
            q.exec(QString::fromLatin1(statement));
        q.prepare(QStringLiteral("INSERT INTO files (path) VALUES (?)"));
        q.addBindValue(file);
        q.exec();
        d.transaction();
        q.prepare(QStringLiteral("INSERT INTO events (at, file, lines, total, line, text, mode, "
                                 "kind, seconds, correct, wrong) VALUES (?, 1, ?, ?, ?, ?, 0, ?, "
                                 "2.5, ?, ?)"));
        const int lines = CountQuestions(table, 32766);
        const qint64 total = SumQuestionLengths(table, 32766);
        for (int i = 0; i < 1000000; ++i) {
            const int line = 1 + int((qint64(i) * 7919) % 32766);
            if (table[size_t(line)].Length == 0)
                continue;
            q.bindValue(0, start + qint64(i) * 31536);
            q.bindValue(1, lines);
            q.bindValue(2, total);
            q.bindValue(3, line);
            q.bindValue(4, table[size_t(line)].Text.toString());
            q.bindValue(5, i % 4 == 0 ? QStringLiteral("wrong") : QStringLiteral("right"));
            q.bindValue(6, i / 32766);
            q.bindValue(7, i / 131064);
            q.exec();
        }
        d.commit();
    }
    QSqlDatabase::removeDatabase("first version");
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PrepareApplication();
    if (argc > 1)
        Runs = std::max(1, atoi(argv[1]));
    // "start-up" as the second argument measures only the start of the program.
    const bool onlyStartup = argc > 2 && QByteArrayView(argv[2]) == "start-up";
    // "review" measures only the study log and 今日の復習 over a year's log.
    const bool onlyReview = argc > 2 && QByteArrayView(argv[2]) == "review";
    // "import" measures only インポート of large and hostile material.
    const bool onlyImport = argc > 2 && QByteArrayView(argv[2]) == "import";
    // "learning" measures only the fit of the memory model and its learners.
    const bool onlyLearning = argc > 2 && QByteArrayView(argv[2]) == "learning";
    // "status" measures only the clicks on the window, 学習状況 among them.
    const bool onlyStatus = argc > 2 && QByteArrayView(argv[2]) == "status";
    const bool all = !onlyStartup && !onlyReview && !onlyImport && !onlyLearning && !onlyStatus;

    QTemporaryDir dir;
    // QUILLMERE_BENCH_KEEP keeps the files made, to start the program on them by hand.
    if (qEnvironmentVariableIsSet("QUILLMERE_BENCH_KEEP")) {
        dir.setAutoRemove(false);
        std::printf("files kept in %s\n", qPrintable(dir.path()));
    }
    std::printf("Quillmere benchmark: median of %d runs, milliseconds\n", Runs);
    std::printf("%-34s %8s %10s %10s %8s\n", "row", "lines", "ms", "floor ms", "ratio");

    double perLine1000 = 0, perLine32766 = 0;
    if (all) {
        for (const int n : {1000, 10000, 32766}) {
            const QStringList lines = QuestionLines(n);
            for (const bool sjis : {false, true}) {
                const QString path =
                    dir.filePath(QStringLiteral("q%1%2.txt").arg(n).arg(sjis ? "s" : "u"));
                Write(path, Encode(lines, sjis));
                const QString ini = dir.filePath("english.ini");
                const QByteArray iniBytes = IniFor(path, lines);
                Write(ini, iniBytes);

                Module1 m;
                m.Ini = IniFile(ini);
                m.Ini.Read();
                const double load = Time([&] { LoadQuestionFile(m, path); });
                const double loadFloor = Time([&] {
                    const QByteArray bytes = Read(path);
                    QStringDecoder dec =
                        sjis ? QStringDecoder("windows-31j") : QStringDecoder(QStringDecoder::Utf8);
                    const QString text = dec(bytes);
                    const QStringList split = text.split(u'\n');
                    if (split.isEmpty())
                        std::abort();
                });
                const QString size = QString::number(n) + (sjis ? " sjis" : " utf8");
                Row("load (read, parse, merge, count)", size, load, loadFloor);
                if (!sjis) {
                    if (n == 1000)
                        perLine1000 = load / n;
                    if (n == 32766)
                        perLine32766 = load / n;
                }
                if (sjis)
                    continue;

                const double save = Time(
                    [&] { m.Ini.SaveHistory(path, m.QuestionTable(), m.QuestionLineCount()); });
                const QByteArray saved = Read(ini);
                const double saveFloor = Time([&] { WriteWithSaveFile(ini, saved); });
                Row("save (SaveHistory)", size, save, saveFloor);

                const double clear = Time(
                    [&] { m.Ini.ClearHistory(path, m.QuestionTable(), m.QuestionLineCount()); },
                    [&] {
                        Write(ini, saved);
                        m.Ini.Read();
                    });
                const QByteArray cleared = Read(ini);
                const double clearFloor = Time([&] { WriteWithSaveFile(ini, cleared); });
                Row("clear (ClearHistory)", size, clear, clearFloor);
            }
        }
        std::printf("%-34s %8s %10.5f %10.5f %7.2fx\n", "load per line, 32766 vs 1000", "",
                    perLine32766 * 1000, perLine1000 * 1000,
                    perLine1000 > 0 ? perLine32766 / perLine1000 : 0);

        {
            Module1 m;
            m.Questions = QuestionFile::Build(TextLines::FromList(QuestionLines(32766)));
            for (auto& r : m.QuestionTable())
                r.CorrectCount = 1;
            m.QuestionTable()[32766].CorrectCount = 0;
            m.Settings.DisplayMode = DisplayFilter::NotYetCorrect;
            const double scan = Time([&] { ForwardScan(m, 1); });
            const double scanFloor = Time([&] {
                int p = 1;
                while (p <= m.QuestionLineCount() &&
                       !IsEligible(m.QuestionTable()[size_t(p)], DisplayFilter::NotYetCorrect))
                    ++p;
                if (p > 40000)
                    std::abort();
            });
            Row("scan over 32765 ineligible records", "32766", scan, scanFloor);
        }

        {
            QSettings store(dir.filePath("store.ini"), QSettings::IniFormat);
            QtDialogs dialogs;
            Module1 m;
            m.Ini = IniFile(dir.filePath("none.ini"));
            frmMain w(m, store, dialogs);
            w.show();
            QString sentence;
            for (int i = 1; i <= 40; ++i)
                sentence += (i > 1 ? QStringLiteral(" word%1") : QStringLiteral("word%1")).arg(i);
            sentence += QStringLiteral("\t四十語の文");
            QStringList list = SplitWords(sentence);
            list.prepend(QString());
            const double words = Time([&] {
                w.View().Words().Build(list, list);
                QCoreApplication::processEvents();
                w.View().Words().Remove();
            });
            QWidget plain;
            plain.resize(640, 533);
            plain.show();
            const double wordsFloor = Time([&] {
                std::vector<QPushButton*> buttons;
                for (int i = 0; i < 40; ++i) {
                    auto* b = new QPushButton(QStringLiteral("word"), &plain);
                    b->setGeometry(10, 10 + i, 121, 25);
                    b->show();
                    buttons.push_back(b);
                }
                QCoreApplication::processEvents();
                for (auto* b : buttons)
                    delete b;
            });
            Row("word buttons, 40 words", "", words, wordsFloor);
        }
    }
    if (all || onlyStatus) {
        {
            // Clicks on the real window with the largest file loaded: what a user
            // waits for after each press.
            WindowOn on(dir, QStringLiteral("clicks"), 32766);
            frmMain& w = *on.window;
            Module1& m = on.m;
            auto click = [&](const char* name, const std::function<void()>& f,
                             double floorMs = 1000.0 / 60) {
                const double ms = Time([&] {
                    f();
                    QCoreApplication::processEvents();
                });
                Row(name, "32766", ms, floorMs);
            };
            click("click Next (ratio to a frame)", [&] { w.BNext_Click(); });
            click("click Back", [&] { w.BBack_Click(); });
            click("click a word button", [&] { w.View().Word(1); });
            click("click Clear", [&] { w.BClear_Click(); });
            click("click Give up, then Start", [&] {
                w.BGiveup_Click();
                w.BStart_Click();
            });
            click("Mix (save, shuffle, show)", [&] { w.Mazeru_Click(); });
            click("save at Exit (SaveHistory)", [&] { w.SaveHistoryOrSay(); });
            // To its first paint within a frame.
            click(
                "学習状況: open and first paint",
                [&] {
                    w.StudyStatus_Click();
                    w.StudyStatusWindow()->grab();
                    delete w.StudyStatusWindow();
                },
                16);
            m.Settings.DisplayMode = DisplayFilter::NotYetCorrect;
            for (auto& r : m.QuestionTable())
                r.CorrectCount = 1;
            m.CurrentIndex = 1;
            m.CurrentNumber = 1;
            click("Next past 32765 answered", [&] {
                m.CurrentIndex = 1;
                m.CurrentNumber = 1;
                w.BNext_Click();
            });
        }
    }

    if (all) {
        // 学習状況 lists every file english.ini has a history for: a long-used
        // english.ini holds thousands of sections.
        constexpr int Sections = 20000;
        const QStringList lines = QuestionLines(1000);
        const QString path = dir.filePath("status.txt");
        Write(path, Encode(lines, false));
        const QString ini = dir.filePath("status.ini");
        Write(ini, IniWithSections(path, Sections, 20));
        QSettings store(dir.filePath("store3.ini"), QSettings::IniFormat);
        QtDialogs dialogs;
        Module1 m;
        m.Ini = IniFile(ini);
        frmMain w(m, store, dialogs);
        w.Load();
        w.show();
        QCoreApplication::processEvents();
        const TextLines& iniLines = m.Ini.Lines();
        const double summary = Time([&] {
            if (SummarizeSections(iniLines, m.Ini.Count()).size() != Sections)
                std::abort();
        });
        // The floor: one plain pass that finds the sections and reads the two
        // counters of every record line.
        const double summaryFloor = Time([&] {
            int sections = 0, tried = 0;
            for (int i = 1; i <= m.Ini.Count(); ++i) {
                const QStringView line = iniLines[i];
                if (line.startsWith(u"History (")) {
                    ++sections;
                } else if (line.startsWith(u"3: ")) {
                    const qsizetype last = line.lastIndexOf(u' ');
                    const qsizetype before = line.lastIndexOf(u' ', last - 1);
                    const int correct = line.sliced(before + 1, last - before - 1).toInt();
                    const int wrong = line.sliced(last + 1).toInt();
                    if (correct + wrong > 0)
                        ++tried;
                }
            }
            if (sections != Sections || tried < 0)
                std::abort();
        });
        const QString size = QString::number(Sections);
        Row("summary of every file's section", size, summary, summaryFloor);
        // A frame for each 1000 sections.
        const double frames = Sections / 1000 * 1000.0 / 60;
        const double open = Time(
            [&] {
                w.StudyStatus_Click();
                w.StudyStatusWindow()->grab();
            },
            [&] { delete w.StudyStatusWindow(); });
        Row("学習状況 open (to a frame/1000)", size, open, frames);
        const double refresh = Time([&] {
            w.StudyStatus_Click();
            w.StudyStatusWindow()->grab();
        });
        Row("学習状況 refresh (to a frame/1000)", size, refresh, frames);
        delete w.StudyStatusWindow();
    }

    if (all) {
        // Going back and forth in word-button mode, as PageDown and PageUp do,
        // must leave the memory where it was.
        WindowOn on(dir, QStringLiteral("moves"), 1000);
        frmMain& w = *on.window;
        auto move = [&](int moves) {
            for (int i = 0; i < moves; ++i) {
                if ((i / 100) % 2 == 0)
                    w.BNext_Click();
                else
                    w.BBack_Click();
                QCoreApplication::processEvents();
            }
        };
        // Caches of fonts and glyphs fill during the first moves.
        move(2000);
        constexpr int Moves = 20000;
        const double before = ResidentKb();
        QElapsedTimer t;
        t.start();
        move(Moves);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        const double growth = ResidentKb() - before;
        Row("Next/Back in word-button mode", QString::number(Moves), ms / Moves, 1000.0 / 60);
        std::printf("%-34s %8d %10.0f %10.0f %7.2fx\n", "RSS growth over the moves, KiB", Moves,
                    growth, 1024.0, growth / 1024);
    }

    if (all || onlyReview) {
        // The study log on the largest file: what an answer costs the window's
        // thread with the log kept beside a session without it, what the
        // writer's transaction costs on the disk, bringing 10,000 unsaved
        // answers back at a load, and the log's size after 100,000 events.
        const QStringList lines = QuestionLines(32766);
        const QString path = dir.filePath(QStringLiteral("logged.txt"));
        Write(path, Encode(lines, false));
        const QString ini = dir.filePath(QStringLiteral("logged.ini"));
        Write(ini, IniFor(path, lines));
        const QString logPath = dir.filePath(QStringLiteral("study.sqlite"));
        auto load = [&](Module1& m, StudySession& s) {
            m.Ini = IniFile(ini);
            m.Ini.Read();
            s.Take(PrepareQuestionFile(m.Ini, m.Settings.DisplayMode, path));
            m.CurrentIndex = 1;
        };
        constexpr int Answers = 2000;
        // Each answer to a question shown anew: a question judged once
        // takes no second verdict until it is asked again.
        auto answer = [](Module1& m, StudySession& s, int i) {
            if (s.GoToLine(1 + (i * 7) % 32000) && m.HoldsRecord(m.CurrentIndex))
                s.Judge(i % 2 ? EnglishPart(m.Current().Text) : QStringLiteral("x"));
        };
        // A session on the file with its journal in the log at logPath.
        auto logged = [&](const QString& at,
                          const std::function<void(Module1&, StudySession&, StudyLog&)>& body) {
            StudyLog log(at);
            Module1 m;
            StudySession s(m);
            StudyJournal journal(s, log);
            log.Open();
            load(m, s);
            body(m, s, log);
        };
        double loggedMs = 0, plain = 0, written = 0;
        {
            Module1 m;
            StudySession s(m);
            load(m, s);
            plain = Time([&] {
                        for (int i = 0; i < Answers; ++i)
                            answer(m, s, i);
                    }) /
                    Answers;
        }
        logged(logPath, [&](Module1& m, StudySession& s, StudyLog& log) {
            log.Flush();
            QCoreApplication::processEvents();
            loggedMs = Time([&] {
                           for (int i = 0; i < Answers; ++i)
                               answer(m, s, i);
                       }) /
                       Answers;
            log.Flush();
            // One answer at a time, each waiting for its row on the disk.
            written = Time([&] {
                answer(m, s, 1);
                log.Flush();
            });
        });
        std::printf("%-34s %8s %10.2f %10.2f %7.2fx\n", "one logged answer, window's thread, µs",
                    "32766", loggedMs * 1000, plain * 1000, plain > 0 ? loggedMs / plain : 0);
        Row("one answer's row on the disk", "32766", written, 0);

        // 10,000 answers after the last save, brought back at the next load.
        QFile::remove(logPath);
        logged(logPath, [&](Module1& m, StudySession& s, StudyLog& log) {
            for (int i = 0; i < 10000; ++i)
                answer(m, s, i);
            log.Flush();
        });
        double replay = 0, replayFloor = 0;
        {
            StudyLog log(logPath);
            log.Open();
            log.Flush();
            std::vector<LogEvent> events;
            QObject::connect(&log, &StudyLog::recalled,
                             [&events](const LogRecall& r) { events = r.unsaved; });
            Module1 m;
            StudySession s(m);
            load(m, s);
            replay = Time([&] {
                QSignalSpy recalled(&log, &StudyLog::recalled);
                log.Recall(path);
                recalled.wait(10000);
                ReplayEvents(m, events);
            });
            replayFloor = Time([&] {
                              Module1 fresh;
                              StudySession again(fresh);
                              load(fresh, again);
                              ReplayEvents(fresh, events);
                          }) -
                          Time([&] {
                              Module1 fresh;
                              StudySession again(fresh);
                              load(fresh, again);
                          });
            std::printf("%-34s %8zu\n", "events brought back", events.size());
        }
        Row("journal replay of 10,000 answers", "32766", replay, replayFloor);

        // The log's size after 100,000 events, as a learner's years would leave it.
        QFile::remove(logPath);
        logged(logPath, [&](Module1& m, StudySession& s, StudyLog& log) {
            for (int i = 0; i < 100000; ++i) {
                answer(m, s, i);
                if (i % 1000 == 999)
                    log.Flush();
            }
        });
        const double size100k =
            double(QFileInfo(logPath).size() + QFileInfo(logPath + "-wal").size());
        std::printf("%-34s %8d %10.0f\n", "log size after 100,000 events, KiB", 100000,
                    size100k / 1024);
        std::printf("%-34s %8d %10.1f %10.1f %7.2fx\n", "  bytes an event (floor 100)", 100000,
                    size100k / 100000, 100.0, size100k / 100000 / 100);

        // A question of 300 characters answered 200 times: its text is kept
        // once, so each answer costs what any other does.
        const QString longLog = dir.filePath(QStringLiteral("long.sqlite"));
        auto sizeWith = [&](int answers) {
            QFile::remove(longLog);
            {
                StudyLog log(longLog);
                log.Open();
                LogEvent e;
                e.file = path;
                e.lines = 1;
                e.total = 300;
                e.line = 1;
                e.text = QString(150, u'a') + u'\t' + QString(149, u'あ');
                for (int i = 0; i < answers; ++i) {
                    e.at = NowMs() + i;
                    e.kind = i % 3 ? LogKind::Right : LogKind::Wrong;
                    e.correct = i;
                    e.seconds = 3.5;
                    log.Append(e);
                    log.Flush();
                }
            }
            return double(QFileInfo(longLog).size());
        };
        const double oneAnswer = sizeWith(1);
        const double perLong = (sizeWith(201) - oneAnswer) / 200;
        std::printf("%-34s %8d %10.1f %10.1f %7.2fx\n", "  300-character question, a byte/ans", 200,
                    perLong, 100.0, perLong / 100);
    }

    if (all || onlyReview) {
        // 今日の復習 over a year of study: 1,000,000 rows in the log for the
        // largest file. Reading the schedule is the log thread's work at a
        // load; F8 and the 記録 tab are the window's.
        const QStringList lines = QuestionLines(32766);
        // QUILLMERE_BENCH_YEAR names a log to keep between runs: filled once,
        // then read again, for profiling the reads alone.
        const QString kept = qEnvironmentVariable("QUILLMERE_BENCH_YEAR");
        const bool reuse = !kept.isEmpty() && QFileInfo::exists(kept);
        const QString path =
            kept.isEmpty() ? dir.filePath(QStringLiteral("reviewed.txt")) : kept + ".txt";
        Write(path, Encode(lines, false));
        const QString logPath = kept.isEmpty() ? dir.filePath(QStringLiteral("year.sqlite")) : kept;
        const TextLines text = TextLines::FromList(lines);
        QuestionList table;
        BuildQuestionRecords(text, 32766, table);
        const qint64 start = NowMs() - qint64(365) * 86400000;
        QElapsedTimer filling;
        filling.start();
        if (!reuse) {
            StudyLog log(logPath);
            log.Open();
            LogEvent e;
            e.file = path;
            e.lines = CountQuestions(table, 32766);
            e.total = SumQuestionLengths(table, 32766);
            for (int i = 0; i < 1000000; ++i) {
                const int line = 1 + int((qint64(i) * 7919) % 32766);
                if (table[size_t(line)].Length == 0)
                    continue;
                // Spread over the year, a row every 31.5 seconds of it.
                e.at = start + qint64(i) * 31536;
                e.line = line;
                e.text = table[size_t(line)].Text.toString();
                e.kind = i % 4 == 0 ? LogKind::Wrong : LogKind::Right;
                log.Append(e);
                if (i % 20000 == 19999)
                    log.Flush();
            }
        }
        const double fillMs = double(filling.nsecsElapsed()) / 1e6;
        // A kept log was filled before, and holds the schedule's state too.
        if (!reuse) {
            std::printf("%-34s %8d %10.0f\n", "log of a year filled, ms", 1000000, fillMs);
            std::printf("%-34s %8d %10.0f\n", "its size, KiB", 1000000,
                        double(QFileInfo(logPath).size() + QFileInfo(logPath + "-wal").size()) /
                            1024);
            const double size = double(QFileInfo(logPath).size());
            std::printf("%-34s %8d %10.1f %10.1f %7.2fx\n", "  bytes an event (floor 100)", 1000000,
                        size / 1000000, 100.0, size / 1000000 / 100);
        }

        // A log of the first version (each event holding its text) of the
        // same year, taken into today's schema at the first open.
        const QString firstVersion = dir.filePath(QStringLiteral("version1.sqlite"));
        if (!reuse) {
            WriteFirstVersionLog(firstVersion, path, table, start);
            const double before = double(QFileInfo(firstVersion).size());
            QElapsedTimer migrating;
            migrating.start();
            {
                StudyLog log(firstVersion);
                log.Open();
                log.Flush();
            }
            std::printf("%-34s %8d %10.0f\n", "version 1 log taken in place, ms", 1000000,
                        double(migrating.nsecsElapsed()) / 1e6);
            std::printf("%-34s %8d %10.0f %10.0f\n", "  its size before and after, KiB", 1000000,
                        before / 1024, double(QFileInfo(firstVersion).size()) / 1024);
        }

        StudyLog log(logPath);
        log.Open();
        log.Flush();
        ReviewSchedule schedule;
        auto readSchedules = [&](bool fromKept) {
            QObject context;
            bool done = false;
            auto take = [&](std::array<ReviewSchedule, 2> built) {
                schedule = std::move(built[0]);
                done = true;
            };
            if (fromKept) {
                ReadSchedules(log, path, text, 32766, &context, take);
            } else {
                // Every event, as the first load after the log grew by a year.
                auto read = std::make_shared<ScheduleRead>(text, 32766);
                log.Scan(
                    path, [read](const LogEvent& e) { read->Event(e); },
                    [read](qint64 id, const QString& t) { read->Text(id, t); }, &context,
                    [read, &take] { take(read->Take()); });
            }
            while (!done)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        };
        Row("schedule read from 1,000,000 rows", "32766", Time([&] { readSchedules(false); }), 500);
        // Every later load: from the state the last read kept, then the
        // answers since (here 2,000).
        readSchedules(true);
        {
            LogEvent e;
            e.file = path;
            e.lines = CountQuestions(table, 32766);
            e.total = SumQuestionLengths(table, 32766);
            for (int i = 0; i < 2000; ++i) {
                const int line = 1 + (i * 13) % 32766;
                if (table[size_t(line)].Length == 0)
                    continue;
                e.at = NowMs() - 2000 + i;
                e.line = line;
                e.text = table[size_t(line)].Text.toString();
                e.kind = LogKind::Right;
                log.Append(e);
            }
            log.Flush();
        }
        Row("  from the state kept, +2,000 events", "32766", Time([&] { readSchedules(true); }),
            500);
        // Of which the log's own reading: the rows handed to nothing.
        const double rowsAlone = Time([&] {
            QObject context;
            bool done = false;
            log.Scan(
                path, [](const LogEvent&) {}, [](qint64, const QString&) {}, &context,
                [&done] { done = true; });
            while (!done)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        });
        Row("  of which the log's rows alone", "32766", rowsAlone, 500);
        ReviewPlan plan;
        const double queue = Time([&] { plan = PlanReview(table, 32766, schedule, Today(), 20); });
        Row("今日の復習 queue (F8)", "32766", queue, 100);
        std::printf("%-34s %8zu %10zu\n", "due today, new", plan.due.size(), plan.fresh.size());
        const double record = Time([&] {
            QObject context;
            bool done = false;
            log.AnswersPerDay(
                Today() - 371, DayStart(), &context,
                [&done](const std::vector<std::pair<int, int>>& d) { done = !d.empty() || true; });
            while (!done)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            DueForecast(table, 32766, schedule, Today(), 30);
        });
        Row("記録 tab figures (1,000,000 rows)", "32766", record, 100);

        // A month of a learner on a fresh 2,000-question file: each day the
        // review (20 new a day), each answer right as often as the model
        // expects it to be recalled. The load per day, as the learner sees it.
        const QStringList month = QuestionLines(2000);
        const TextLines monthText = TextLines::FromList(month);
        QuestionList monthTable;
        BuildQuestionRecords(monthText, 2000, monthTable);
        ReviewSchedule learner;
        std::mt19937 chance(7);
        std::uniform_real_distribution<double> draw(0, 1);
        std::printf("simulated month, day: reviews due / new / right\n");
        QStringList days;
        for (int day = 0; day < 30; ++day) {
            const int today = Today() + day;
            const ReviewPlan dayPlan = PlanReview(monthTable, 2000, learner, today, 20);
            int right = 0;
            for (const std::vector<int>* part : {&dayPlan.due, &dayPlan.fresh}) {
                for (const int i : *part) {
                    const int line = monthTable[size_t(i)].LineNo;
                    const ReviewCard* card = learner.Find(line);
                    // A new sentence is known one time in two.
                    const double recall =
                        card ? Fsrs::Retrievability(today - card->lastDay, card->memory.stability)
                             : 0.5;
                    const bool ok = draw(chance) < recall;
                    right += ok ? 1 : 0;
                    learner.Review(line, ok ? Fsrs::Grade::Good : Fsrs::Grade::Again, today);
                }
            }
            days << QStringLiteral("%1:%2/%3/%4")
                        .arg(day + 1)
                        .arg(dayPlan.due.size())
                        .arg(dayPlan.fresh.size())
                        .arg(right);
        }
        for (int k = 0; k < days.size(); k += 10)
            std::printf("  %s\n", qPrintable(days.mid(k, 10).join(QStringLiteral("  "))));
    }

    if (all || onlyImport) {
        // インポート of a 100 MB CSV (about 1.2 million rows) and of a file
        // with one 10 MB line, through the real dialog; the first rows, the
        // end, the window thread's longest busy stretch, the peak memory
        // beyond what was resident before (the file's size beside it).
        const QString csv = dir.filePath("import.csv");
        {
            QFile f(csv);
            f.open(QIODevice::WriteOnly);
            QByteArray block;
            for (int i = 0; block.size() < 100 * 1000 * 1000; ++i) {
                block += "\"Sentence number " + QByteArray::number(i) + ", one we say.\",これは" +
                         QByteArray::number(i) + "番目の文です。\r\n";
                if (block.size() > (1 << 22)) {
                    f.write(block);
                    block.resize(0);
                    if (f.size() >= 100 * 1000 * 1000)
                        break;
                }
            }
            f.write(block);
        }
        const QString longLine = dir.filePath("long.csv");
        Write(longLine,
              "Short.,短い。\n" + QByteArray(10 * 1024 * 1024, 'a') + ",長い。\nEnd.,終わり。\n");
        for (const auto& [name, path] :
             {std::pair{"100 MB CSV", csv}, std::pair{"one 10 MB line", longLine}}) {
            std::vector<double> first, read, built, busiest, peak;
            int lines = 0;
            const QString made = path + QStringLiteral(".txt");
            for (int i = 0; i < std::min(Runs, 3); ++i) {
                const ImportRun run = ImportOnce(path, made);
                first.push_back(run.firstMs);
                read.push_back(run.readMs);
                built.push_back(run.builtMs);
                busiest.push_back(run.busiestMs);
                peak.push_back(run.peakKb);
                lines = run.lines;
            }
            const double mb = double(QFileInfo(path).size()) / 1024;
            std::printf("インポート, %s: %d lines written\n", name, lines);
            Row("  to the first rows shown", "", Median(first), 0);
            Row("  to every row read", "", Median(read), 0);
            Row("  to the question file made", "", Median(built), 0);
            Row("  window thread's longest stretch", "", Median(busiest), 100);
            // The largest: memory a first run leaves with the allocator is
            // already resident when the next one starts.
            const double most = *std::max_element(peak.begin(), peak.end());
            std::printf("%-34s %8s %10.0f %10.0f %7.2fx\n", "  peak memory growth, KiB (file)", "",
                        most, mb, mb > 0 ? most / mb : 0);
            // What follows on the window's thread: the question file written
            // is opened as any question file, and refused past 32,766 lines.
            ResetPeak();
            const double resident = ResidentKb();
            Module1 opened;
            const double open = Time([&] { LoadQuestionFile(opened, made); });
            std::printf("%-34s %8s %10.3f %10.0f\n", "  then opened (window), ms / KiB", "", open,
                        PeakKb() - resident);
        }
        const QString wide = dir.filePath("wide.csv");
        {
            QByteArray bytes;
            for (int r = 1; r <= 50; ++r) {
                bytes += "Sentence " + QByteArray::number(r) + ".,文。";
                for (int c = 3; c <= 1000; ++c)
                    bytes += ",x";
                bytes += "\n";
            }
            Write(wide, bytes);
        }
        std::vector<double> closes;
        for (int i = 0; i < Runs; ++i)
            closes.push_back(WidePreviewClose(wide));
        Row("1,000-column preview close, a11y", "50", Median(closes), 1000);
    }

    if (!onlyReview && !onlyImport && !onlyLearning && !onlyStatus) {
        // The real program on the largest file, beside an empty main window.
        const QString progDir = dir.filePath("prog");
        QDir().mkpath(progDir);
        const QString exe = QDir(QCoreApplication::applicationDirPath()).filePath("../quillmere");
        const QString copy = QDir(progDir).filePath("quillmere");
        QFile::copy(exe, copy);
        const QStringList lines = QuestionLines(32766);
        const QString path = dir.filePath("big.txt");
        Write(path, Encode(lines, false));
        Write(QDir(progDir).filePath("english.ini"), IniFor(path, lines));
        // Its full history: every question answered three times over the
        // last hundred days, so the start reads a schedule of the whole file.
        {
            StudyLog log(QDir(progDir).filePath(QStringLiteral("study.sqlite")));
            log.Open();
            const TextLines text = TextLines::FromList(lines);
            QuestionList table;
            BuildQuestionRecords(text, 32766, table);
            LogEvent e;
            e.file = path;
            e.lines = CountQuestions(table, 32766);
            e.total = SumQuestionLengths(table, 32766);
            const qint64 from = NowMs() - qint64(100) * 86400000;
            int k = 0;
            for (int round = 0; round < 3; ++round) {
                for (int line = 1; line <= 32766; ++line) {
                    const QuestionRecord& r = table[size_t(line)];
                    if (r.Length == 0)
                        continue;
                    e.at = from + qint64(k++) * 86;
                    e.line = line;
                    e.text = r.Text.toString();
                    e.kind = (line + round) % 4 == 0 ? LogKind::Wrong : LogKind::Right;
                    e.correct = round + 1;
                    log.Append(e);
                    if (k % 20000 == 0)
                        log.Flush();
                }
            }
            // Saved since, as english.ini says.
            e.at += 1000;
            e.line = 0;
            e.text.clear();
            e.kind = LogKind::Save;
            log.Append(e);
        }
        const QString emptyExe =
            QDir(QCoreApplication::applicationDirPath()).filePath("bench_empty_window");
        const auto [program, empty] = MeasureStartups(copy, {}, emptyExe, {}, dir.path());
        Row("start-up to first question", "32766", program.ms, empty.ms);
        // Cold: the program's and the files' pages dropped before each start.
        const auto [cold, coldEmpty] =
            MeasureStartups(copy, {copy, path, QDir(progDir).filePath("english.ini")}, emptyExe,
                            {emptyExe}, dir.path());
        Row("cold start (file pages dropped)", "32766", cold.ms, coldEmpty.ms);
        std::printf("%-34s %8s %10.0f %10.0f %7.2fx\n", "peak RSS, KiB", "32766", program.hwmKb,
                    empty.hwmKb, empty.hwmKb > 0 ? program.hwmKb / empty.hwmKb : 0);
    }
    if (all || onlyLearning)
        LearningRows(Runs);
    return 0;
}
