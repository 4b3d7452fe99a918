#pragma once

#include <QObject>
#include <QString>
#include <functional>

class DailyReview;
class DialogSeam;
class QSettings;
class QWidget;
class StudySession;
class StudyView;
struct MainControls;

// The learner's choices in the 学習 menu, kept in the settings store (never in
// english.ini): 間違えたら正解を表示, 単語ボタンを難しくする, 聞き取り, 1日の新しい
// 問題数, 日付の区切り; the commands 最初から and ゆっくりもう一度; and where each
// question file was left, so that it opens there again.
class StudyChoices : public QObject
{
    Q_OBJECT

public:
    // run runs a user command as the window does.
    StudyChoices(QWidget* window, const MainControls& ui, QSettings& store, DialogSeam& dialogs,
                 StudySession& session, StudyView& view, DailyReview& review,
                 std::function<void(std::function<void()>)> run);

    // The line (from 1) file was left on, or 0.
    int ResumeLine(const QString& file) const;

private:
    void KeepPlace(int index);

    QWidget* window;
    QSettings& store;
    StudySession& session;
};
