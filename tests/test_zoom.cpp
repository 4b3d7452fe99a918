// The scale of the main window: its steps and their keys, the designed layout
// and the word buttons at a scale, the scale kept across starts and held to the
// screen, and a question or answer too long for its box drawn smaller.
#include "TestSupport.h"
#include "answer/WordSplit.h"
#include "ui/StudyView.h"
#include "ui/Zoom.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextEdit>
#include <QtTest>

namespace {

// The designed place and face size of the controls a scale moves most visibly.
struct Designed
{
    const char* name;
    QRect twips;
    double points;
};

const Designed Controls[] = {
    {"Quest", {975, 120, 8265, 975}, 15.75},        {"Anser", {960, 1200, 8295, 975}, 15.75},
    {"LabelCHK", {960, 2400, 8295, 375}, 18},       {"Label4", {960, 3480, 8295, 495}, 14.25},
    {"Words_0", {240, 2400, 1815, 375}, 12},        {"BStart", {120, 6480, 855, 375}, 0},
    {"BExit", {8280, 6480, 975, 375}, 0},           {"BSpeak", {5880, 6480, 855, 375}, 0},
    {"BRemembered", {5040, 4200, 1800, 615}, 14.25}};

QString Sentence(int words)
{
    QStringList w;
    for (int i = 0; i < words; ++i)
        w << QStringLiteral("w%1").arg(i);
    return w.join(' ') + QStringLiteral(".\t文");
}

} // namespace

class TestZoom : public QObject
{
    Q_OBJECT

    std::unique_ptr<Program> p;

private slots:
    void initTestCase() { PrepareApplication(); }

    void steps_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("to");
        QTest::newRow("up from 100") << 100 << 1 << 110;
        QTest::newRow("up from 150") << 150 << 1 << 175;
        QTest::newRow("no further than 200") << 200 << 1 << 200;
        QTest::newRow("down from 125") << 125 << -1 << 110;
        QTest::newRow("no smaller than 100") << 100 << -1 << 100;
        QTest::newRow("between steps: the nearest") << 130 << 1 << 125;
        QTest::newRow("far outside: the last") << 900 << -1 << 200;
    }
    void steps()
    {
        QFETCH(int, from);
        QFETCH(int, direction);
        QFETCH(int, to);
        QCOMPARE(ZoomStep(from, direction), to);
    }

    // What the store may hold, and how much of a screen a scale needs.
    void storedAndScreen()
    {
        QCOMPARE(StoredZoom(QVariant("150")), 150);
        QCOMPARE(StoredZoom(QVariant(175)), 175);
        for (const QVariant& bad : {QVariant(), QVariant("big"), QVariant("130"), QVariant("-1"),
                                    QVariant("1e9"), QVariant("99")})
            QCOMPARE(StoredZoom(bad), 100);

        // The client area is 635 x 486 pixels at 100 %.
        QCOMPARE(LargestZoom({800, 600}, {0, 25}), 110);
        QCOMPARE(LargestZoom({1024, 768}, {0, 25}), 150);
        QCOMPARE(LargestZoom({1024, 768}, {10, 60}), 125);
        QCOMPARE(LargestZoom({1920, 1080}, {10, 60}), 200);
        QCOMPARE(LargestZoom({320, 240}, {0, 25}), 100);
        // A menu bar that grows with the window: at 150 % it is 45 pixels, too tall.
        QCOMPARE(LargestZoom({1024, 768}, {0, 30}), 150);
        QCOMPARE(LargestZoom({1024, 768}, {0, 0}, 30), 125);
    }

    void fitPoints()
    {
        QCOMPARE(FitPoints(16, 9, [](double points) { return points <= 12; }), 12.0);
        QCOMPARE(FitPoints(16, 9, [](double) { return true; }), 16.0);
        QCOMPARE(FitPoints(16, 9, [](double) { return false; }), 9.0);
    }

    // At 150 % every designed control, its face and the word buttons are half
    // as large again, and the window with them; 標準 brings the design back.
    void wholeWindowScales()
    {
        frmMain& w =
            OpenActive(p, {"I have a small red pen in my bag.\t私は鞄に赤いペンを持っています。"});
        const int menu = w.menuBar()->sizeHint().height();
        const auto buttonsAt = [&](int percent) {
            const QPushButton* tmpl = w.WordButtons()[0];
            for (size_t i = 1; i < w.WordButtons().size(); ++i) {
                const QPushButton* b = w.WordButtons()[i];
                const QPoint at = WordButtonPosition(static_cast<int>(i));
                QCOMPARE(b->mapTo(w.centralWidget(), QPoint(0, 0)),
                         QPoint(ZoomedPixels(at.x(), percent), ZoomedPixels(at.y(), percent)));
                QCOMPARE(b->size(), tmpl->size());
                QCOMPARE(b->font().pointSizeF(), tmpl->font().pointSizeF());
            }
        };
        w.Ui().Anser->clear();
        QVERIFY(w.WordButtons().size() > 5);
        w.WordButtons()[2]->click();
        for (const int percent : {150, 200, 100}) {
            w.ApplyZoom(percent);
            QCOMPARE(w.Zoom(), percent);
            for (const Designed& c : Controls) {
                auto* control = w.findChild<QWidget*>(c.name);
                QVERIFY2(control, c.name);
                QCOMPARE(control->geometry(), ZoomedTwipsRect(c.twips, percent));
                if (c.points > 0)
                    QCOMPARE(control->font().pointSizeF(), c.points * percent / 100);
            }
            QCOMPARE(w.Ui().BStart->font().pointSizeF(),
                     QApplication::font().pointSizeF() * percent / 100);
            // The menu bar and its menus scale with the window.
            QCOMPARE(w.menuBar()->font().pointSizeF(),
                     QApplication::font().pointSizeF() * percent / 100);
            QCOMPARE(w.Ui().mnuStudy->font().pointSizeF(),
                     QApplication::font().pointSizeF() * percent / 100);
            if (percent > 100)
                QVERIFY(w.menuBar()->sizeHint().height() > menu);
            QCOMPARE(w.size(), QSize(ZoomedPixels(9525, percent), w.menuBar()->sizeHint().height() +
                                                                      ZoomedPixels(7290, percent)));
            QCOMPARE(w.statusBar()->height(), ZoomedPixels(390, percent));
            buttonsAt(percent);
            // The word already chosen stays chosen, and the next one can be.
            QVERIFY(w.View().Words().Used(2));
            QVERIFY(!w.View().Words().Used(1));
        }
    }

    // A message over the status bar's text keeps it hidden through a new scale.
    void statusMessageStaysOnTop()
    {
        frmMain& w = OpenActive(p, {"Go now.\t行け"});
        auto* text = w.statusBar()->findChild<QLabel*>("sbStatusBarText");
        QVERIFY(text->isVisible());
        w.statusBar()->showMessage("音声の出力先がありません", 8000);
        QVERIFY(!text->isVisible());
        w.ApplyZoom(125);
        QTest::qWait(300);
        QVERIFY(!text->isVisible());
        QCOMPARE(w.statusBar()->currentMessage(), QString("音声の出力先がありません"));
        w.statusBar()->clearMessage();
        QVERIFY(text->isVisible());
    }

    // A sentence past the designed grid flows over the larger area, inside
    // the window, with no button over another.
    void longSentenceAtScale()
    {
        frmMain& w = OpenActive(p, {Sentence(60)});
        w.ApplyZoom(175);
        const QRect client = w.centralWidget()->rect();
        std::vector<QRect> placed;
        for (size_t i = 1; i < w.WordButtons().size(); ++i) {
            const QPushButton* b = w.WordButtons()[i];
            const QRect r(b->mapTo(w.centralWidget(), QPoint(0, 0)), b->size());
            QVERIFY(client.contains(r));
            for (const QRect& other : placed)
                QVERIFY(!other.intersects(r));
            placed.push_back(r);
        }
        // Larger than at 100 %.
        const int wide = w.WordButtons()[1]->width();
        w.ApplyZoom(100);
        QVERIFY(w.WordButtons()[1]->width() < wide);
    }

    // The keys, from the answer box and from a word button; each step is kept
    // in the store and taken at the next start, as far as the screen holds it.
    void keysAndStore()
    {
        frmMain& w = OpenActive(p, {"Go now.\t行け"});
        // The largest step the screen holds under the menu bar (the offscreen
        // screen holds 125 %).
        const int largest = LargestZoom(w.screen()->availableGeometry().size(), QSize(0, 0),
                                        w.menuBar()->sizeHint().height());
        QVERIFY(largest > 100 && largest < 200);
        QCOMPARE(w.Zoom(), 100);
        QTest::keyClick(w.Ui().Anser, Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(w.Zoom(), 110);
        QCOMPARE(p->store->value("View/Zoom").toInt(), 110);
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(w.Zoom(), largest);
        QVERIFY(!w.Ui().mnuViewZoomIn->isEnabled());
        QTest::keyClick(w.WordButtons()[1], Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(w.Zoom(), ZoomStep(largest, -1));
        QVERIFY(w.Ui().mnuViewZoomIn->isEnabled());
        QTest::keyClick(w.WordButtons()[1], Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(w.Zoom(), 100);
        QVERIFY(!w.Ui().mnuViewZoomOut->isEnabled());
        QCOMPARE(p->store->value("View/Zoom").toInt(), 100);
        // The keys typed nothing.
        QVERIFY(w.Ui().Anser->toPlainText().isEmpty());

        p->store->setValue("View/Zoom", 110);
        QCOMPARE(p->start().Zoom(), 110);
        QCOMPARE(p->w().Ui().Quest->font().pointSizeF(), 15.75 * 1.1);
        // A scale the screen cannot hold is shown as large as it can, and
        // kept for a larger screen.
        p->store->setValue("View/Zoom", 200);
        QCOMPARE(p->start().Zoom(), largest);
        QCOMPARE(p->store->value("View/Zoom").toInt(), 200);
        p->store->setValue("View/Zoom", "huge");
        QCOMPARE(p->start().Zoom(), 100);
    }

    // A size chosen in the options is the size at 100 %.
    void chosenFontsScale()
    {
        frmMain& w = OpenActive(p, {"Go now.\t行け"});
        w.ApplyZoom(150);
        AppSettings s = p->m().Settings;
        s.EnglishFontSize = "20";
        QVERIFY(w.ApplyOptions(s, false));
        QCOMPARE(w.Ui().Anser->font().pointSizeF(), 30.0);
        w.ApplyZoom(100);
        QCOMPARE(w.Ui().Anser->font().pointSizeF(), 20.0);
    }

    // A question or answer longer than its box is drawn smaller, down to 9
    // points, and whole; a short one keeps its size.
    void longTextShrinksToFit()
    {
        frmMain& w = OpenActive(p, {"Go now.\t行け"}, 1);
        auto* quest = static_cast<FittingLabel*>(w.Ui().Quest);
        QTextEdit* anser = w.Ui().Anser;
        for (const int percent : {100, 150}) {
            w.ApplyZoom(percent);
            const double full = 15.75 * percent / 100;
            quest->setText("短い問題");
            QCOMPARE(quest->FittedPoints(), full);
            const QString longer = QString("とても長い問題文です。").repeated(12);
            quest->setText(longer);
            const double fitted = quest->FittedPoints();
            QVERIFY2(fitted < full && fitted >= 9, qPrintable(QString::number(fitted)));
            QFont f = quest->font();
            f.setPointSizeF(fitted);
            const QRect inside = quest->contentsRect();
            QVERIFY(QFontMetrics(f)
                        .boundingRect(QRect(0, 0, inside.width(), 100000),
                                      int(quest->alignment()) | Qt::TextWordWrap, longer)
                        .height() <= inside.height());
            // Past what 9 points holds, 9 points.
            quest->setText(longer.repeated(20));
            QCOMPARE(quest->FittedPoints(), 9.0);
            // Drawing it draws at that size without touching the label's face.
            quest->grab();
            QCOMPARE(quest->font().pointSizeF(), full);

            anser->setPlainText("Go now.");
            QCOMPARE(anser->font().pointSizeF(), full);
            anser->setPlainText(QString("a rather long answer sentence ").repeated(6));
            const double shrunk = anser->font().pointSizeF();
            QVERIFY2(shrunk < full && shrunk > 9, qPrintable(QString::number(shrunk)));
            anser->clear();
            QCOMPARE(anser->font().pointSizeF(), full);
        }
    }

    // An answer of any length at any scale, plain or marked as a wrong
    // verdict marks it, is whole in its box unless even 9 points cannot hold
    // it: no scroll bar.
    void answerFitsWhole_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<bool>("marked");
        for (const int percent : {100, 110, 150, 200}) {
            for (const bool marked : {false, true}) {
                QTest::addRow("%d %%%s", percent, marked ? ", marked" : "") << percent << marked;
            }
        }
    }
    void answerFitsWhole()
    {
        QFETCH(int, percent);
        QFETCH(bool, marked);
        frmMain& w = OpenActive(p, {"Go now.\t行け"}, 1);
        w.ApplyZoom(percent);
        QTextEdit* anser = w.Ui().Anser;
        const QStringList words = QString("the quick brown fox jumps over a lazy old dog and "
                                          "then sleeps in the warm ancient sun all day long")
                                      .split(' ');
        int shrunk = 0;
        for (int n = 4; n <= 60; ++n) {
            QStringList sentence;
            for (int i = 0; i < n; ++i)
                sentence << words[i % words.size()];
            if (marked)
                anser->setHtml("<b><u>" + sentence.join("</u></b> <b><u>") + "</u></b>");
            else
                anser->setPlainText(sentence.join(' '));
            QCoreApplication::processEvents();
            const double points = anser->font().pointSizeF();
            shrunk += points < 15.75 * percent / 100;
            if (points > 9)
                QVERIFY2(anser->verticalScrollBar()->maximum() == 0,
                         qPrintable(QString("%1 words at %2 pt").arg(n).arg(points)));
        }
        QVERIFY(shrunk > 0);
    }

    // A stored scale shown at start-up keeps the window on its screen.
    void startUpStaysOnScreen()
    {
        p = std::make_unique<Program>();
        p->writeIni(SettingsFor(p->writeQuestions("q.txt", {"Go now.\t行け"})));
        p->store->setValue("View/Zoom", 200);
        p->store->setValue("Settings/MainLeft", "6000");
        p->store->setValue("Settings/MainTop", "6000");
        frmMain& w = p->start();
        QVERIFY(w.Zoom() > 100);
        QVERIFY2(w.screen()->availableGeometry().contains(w.frameGeometry()),
                 qPrintable(
                     QString("%1,%2 %3x%4").arg(w.x()).arg(w.y()).arg(w.width()).arg(w.height())));
    }
};

QTEST_MAIN(TestZoom)
#include "test_zoom.moc"
