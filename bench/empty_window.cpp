// An empty main window that shows a line of Japanese text, and reports when
// it was first painted and its peak memory, exactly as the program does for
// the benchmark: the floor of a Qt window that a Japanese learner reads.
#include "ui/ShownReport.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow w;
    auto* text = new QLabel(QStringLiteral("日本語の文を表示します。"), &w);
    w.setCentralWidget(text);
    ShownReport report;
    text->installEventFilter(&report);
    w.resize(640, 533);
    w.show();
    return app.exec();
}
