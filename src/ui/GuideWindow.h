#pragma once

#include <QDialog>
#include <QString>

class QTextBrowser;

// 使い方: the guide for learners, built into the program, in a window of its
// own beside the main one. Links to other pages of the guide stay in it;
// links out of it go to the desktop's browser.
class GuideWindow : public QDialog
{
    Q_OBJECT

public:
    explicit GuideWindow(QWidget* parent = nullptr);
    QTextBrowser* Browser() const { return browser; }
    // The guide's own heading, also the window's title.
    QString Title() const;
    // Scrolls to the heading of that text; false when the guide has none.
    bool ShowHeading(const QString& heading);

private:
    QTextBrowser* browser = nullptr;
};

// Where the guide is kept in the program, and where its pictures are beside it.
inline const QString GuideSource = QStringLiteral("qrc:/guide/guide-ja.md");
