/*
 * Opens the study-status window on demand: it is created once as a child of the main window, and
 * later opens only refresh it. A line activated in that window goes through run, which moves the
 * study view to that line and returns focus to the main window. The window's geometry is saved
 * whenever it hides and read back only at creation.
 */
#include "ui/StudyStatusOpener.h"

#include "ui/MainLayout.h"
#include "ui/StudyStatus.h"
#include "ui/StudyView.h"

#include <QEvent>
#include <QMainWindow>
#include <QSettings>

namespace {
// Where the progress window was when it was last closed.
const QString StatusPlaceKey = QStringLiteral("Status/Geometry");
} // namespace

StudyStatusOpener::StudyStatusOpener(QMainWindow& mainWindow, QWidget* clear,
                                     StudySession& studySession, StudyView& studyView,
                                     QSettings& settingsStore,
                                     std::function<void(std::function<void()>)> runCommand)
    : QObject(&mainWindow), window(mainWindow), keepClear(clear), session(studySession),
      view(studyView), store(settingsStore), run(std::move(runCommand))
{}

void StudyStatusOpener::SetSchedule(ScheduleKeeper* scheduleKeeper)
{
    // The keeper is held even before the window exists, so Open can hand it over at creation.
    keeper = scheduleKeeper;
    if (status)
        status->SetSchedule(keeper);
}

void StudyStatusOpener::Open()
{
    if (!status) {
        status = new StudyStatus(session, &window);
        status->SetSchedule(keeper);
        connect(status, &StudyStatus::LineActivated, this, [this](int line) {
            run([this, line] {
                ShowLine(line);
                // The learner goes on in the main window, on the question.
                window.activateWindow();
                window.raise();
                view.FocusForNextKey();
            });
        });
        status->installEventFilter(this);
        // A missing or invalid stored rect is passed on as no kept place.
        const QRect kept = store.value(StatusPlaceKey).toRect();
        status->setGeometry(
            PlaceBeside(window, keepClear, status->size(),
                        kept.isValid() ? std::optional<QRect>(kept) : std::nullopt));
    } else {
        // An existing window is refreshed rather than rebuilt, so it stays where it was.
        status->Refresh();
    }
    status->show();
    status->raise();
    status->activateWindow();
}

void StudyStatusOpener::ShowLine(int line)
{
    const bool shown = view.GoToLine(line);
    if (status)
        status->SetMessage(
            shown ? QString()
                  : QStringLiteral("%1行目は今の表示方法では出題されません。").arg(line));
}

bool StudyStatusOpener::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == status.data() && event->type() == QEvent::Hide)
        store.setValue(StatusPlaceKey, status->geometry());
    // Returning false lets the hide event reach the window as usual.
    return false;
}
