#pragma once

#include <QObject>
#include <functional>

class QMainWindow;
class StudyView;

// Study keys typed anywhere in the main window but a text box or the menu
// bar: Return goes on with the question on display, letters pick word
// buttons or grade a revealed card. Installed on the application.
class StudyKeys : public QObject
{
    Q_OBJECT

public:
    // run runs a user command as the window does (never inside another one).
    StudyKeys(QMainWindow& window, StudyView& view, std::function<void(std::function<void()>)> run);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMainWindow& window;
    StudyView& view;
    std::function<void(std::function<void()>)> run;
};
