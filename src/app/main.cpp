#include "app/SingleInstance.h"
#include "quiz/Module1.h"
#include "quiz/QuestionLoad.h"
#include "store/Folders.h"
#include "store/StudyLog.h"
#include "ui/DialogSeam.h"
#include "ui/EndSignals.h"
#include "ui/MainLayout.h"
#include "ui/QtDialogs.h"
#include "ui/QtSpeaker.h"
#include "ui/ShownReport.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QTranslator>
#include <functional>
#include <future>

namespace {

QString TakeOverPrompt(const QString& host)
{
    return QStringLiteral("別のコンピューター（%1）で起動したままの記録があります。"
                          "そちらで起動していなければ、ＯＫを押して続けてください。")
        .arg(host);
}

// Runs a step once a widget is first painted, so that work the first
// question does not need stays off the way to it.
class AfterFirstPaint : public QObject
{
public:
    AfterFirstPaint(QWidget* widget, std::function<void()> then) : step(std::move(then))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && step) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, std::exchange(step, nullptr));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> step;
};

} // namespace

int main(int argc, char* argv[])
{
    // Started by the window to find out whether speech can be heard.
    if (argc == 2 && qstrcmp(argv[1], SpeechProbeOption) == 0)
        return QtSpeaker::RunProbe(argc, argv);
    QApplication app(argc, argv);
    QString configHome = ConfigHome();
    if (configHome.isEmpty())
        configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const ProgramFolders folders = FoldersFor(QCoreApplication::applicationDirPath(), configHome);
    const QString iniPath = folders.ini;
    // The list of fonts is read on another core while the window is built.
    auto fonts = std::async(std::launch::async, LoadFontList);
    PrepareApplication();

    QGuiApplication::setDesktopFileName(QStringLiteral("org.quillmere.Quillmere"));
    // Qt's own dialogs and menus speak the window's language. Nothing on the
    // window as it first appears needs them, so they are loaded once it is up.
    QTranslator qtTranslations;
    auto translate = [&qtTranslations] {
        if (qtTranslations.load(QLocale(QLocale::Japanese, QLocale::Japan),
                                QStringLiteral("qtbase"), QStringLiteral("_"),
                                QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(&qtTranslations);
    };

    if (folders.installed)
        QDir().mkpath(folders.data);

    // Two windows on one english.ini would overwrite each other's answers. The
    // lock comes first: english.ini is read only once no other window can be
    // writing it.
    SingleInstance instance(iniPath);
    const auto takeOver = [&translate](const QString& host) {
        translate();
        return QMessageBox::question(nullptr, QStringLiteral("Quillmere"), TakeOverPrompt(host),
                                     QMessageBox::Ok | QMessageBox::Cancel,
                                     QMessageBox::Cancel) == QMessageBox::Ok;
    };
    switch (instance.TryClaim(takeOver)) {
    case SingleInstance::Claim::Run:
        break;
    case SingleInstance::Claim::RaisedOther:
    case SingleInstance::Claim::Declined:
        return 0;
    case SingleInstance::Claim::Blocked:
        translate();
        QMessageBox::warning(nullptr, QStringLiteral("Quillmere"), instance.BlockedMessage());
        return 1;
    case SingleInstance::Claim::OtherUnreached:
        translate();
        QMessageBox::information(nullptr, QStringLiteral("Quillmere"),
                                 QStringLiteral("既に起動しています。"));
        return 0;
    }
    // An installed program's first run opens on the bundled samples, as a
    // build folder's does; a portable one keeps the first-run instructions.
    if (folders.installed && !QFileInfo::exists(iniPath) &&
        QFileInfo::exists(folders.samples + QStringLiteral("/questions.txt"))) {
        IniFile first(iniPath);
        first.Read();
        if (first.Missing())
            first.WriteSettings(SampleSettings(folders.samples));
    }
    // english.ini and the question file are read on another core while the
    // window is built.
    auto reading = std::async(std::launch::async, [iniPath] { return ReadStartupFiles(iniPath); });
    // A logout or kill while the window runs saves the history first.
    EndSignals endSignals;

    Module1 state;
    state.Ini = IniFile(iniPath);
    state.Ini.KeepBackupsIn(folders.backup);
    QSettings store(QStringLiteral("Quillmere"), QStringLiteral("Quillmere"));
    QtDialogs dialogs(folders.samples);

    // The study log outlives the window, so the rows of its last moments are written.
    StudyLog studyLog(QDir(folders.data).filePath(QStringLiteral("study.sqlite")));
    frmMain MainForm(state, store, dialogs);
    // Every answer goes into the log as it is given; answers a killed run
    // never saved come back from it once the question file is read.
    MainForm.KeepStudyLog(studyLog);
    // The log opens on its own thread once the first question is on screen
    // (or after two seconds, for a window that is never painted).
    // So is the probe that finds out whether 読み上げ can be heard.
    AfterFirstPaint openLog(MainForm.Ui().Quest, [&studyLog, &MainForm] {
        studyLog.Open();
        MainForm.ProbeSpeech();
    });
    QTimer::singleShot(2000, &studyLog, &StudyLog::Open);
    QObject::connect(&MainForm, &frmMain::Exited, &instance, &SingleInstance::Release);
    QObject::connect(&MainForm, &frmMain::Exited, &app, &QCoreApplication::quit);
    QObject::connect(&endSignals, &EndSignals::Received, &MainForm, &frmMain::EndBySignal);
    // A window on its way out answers no later start, which then waits for it.
    QObject::connect(&MainForm, &frmMain::Closing, &instance, [&instance](bool closing) {
        if (closing)
            instance.StopListening();
        else
            instance.Listen();
    });
    QObject::connect(&instance, &SingleInstance::Activated, &MainForm, [&MainForm] {
        MainForm.showNormal();
        MainForm.raise();
        MainForm.activateWindow();
    });
    // The benchmark asks when the first question is on screen.
    ShownReport report;
    if (qEnvironmentVariableIsSet("QUILLMERE_REPORT_SHOWN"))
        MainForm.Ui().Quest->installEventFilter(&report);
    StartupFiles files = reading.get();
    MainForm.Load(&files);
    MainForm.show();
    // Once the window is up, later starts can find it.
    QTimer::singleShot(0, &instance, [&instance, translate] {
        translate();
        instance.Listen();
    });
    return app.exec();
}
