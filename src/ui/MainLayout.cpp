// The designed controls of the main window: their places in twips, faces,
// colours and captions, and the focus order of the design. The window connects
// them to its handlers.
#include "ui/MainLayout.h"

#include "ui/FocusStyle.h"
#include "ui/StudyStatus.h"
#include "ui/Twips.h"
#include "ui/Zoom.h"

#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTextEdit>

namespace {

// The design face at points, kept so that the window's scale applies to it.
void SetDesignFont(QWidget* w, double points, bool bold = false)
{
    QFont f(DesignFace);
    f.setPointSizeF(points);
    f.setBold(bold);
    w->setFont(f);
    SetDesignPoints(w, points);
}

void SetColours(QWidget* w, const QColor& background, const QColor& text = QColor())
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, background);
    if (qobject_cast<QTextEdit*>(w))
        p.setColor(QPalette::Base, background);
    if (text.isValid()) {
        p.setColor(QPalette::WindowText, text);
        p.setColor(QPalette::Text, text);
    }
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

int StoredTwips(QSettings& store, const QString& key, int fallback)
{
    bool ok = false;
    const double v = store.value(QStringLiteral("Settings/") + key).toString().toDouble(&ok);
    // A value that is no number, or that would put the window far off any
    // screen, counts as absent.
    if (!ok || v < -1e6 || v > 1e6)
        return fallback;
    return static_cast<int>(v);
}

} // namespace

void PlaceMainWindow(QMainWindow& window, QSettings& store)
{
    window.move(TwipsToPixels(StoredTwips(store, QStringLiteral("MainLeft"), 1000)),
                TwipsToPixels(StoredTwips(store, QStringLiteral("MainTop"), 1000)));
    SizeMainWindow(window);
}

void SizeMainWindow(QMainWindow& window)
{
    // The client area below the menu bar is 9525 x 7290 twips, the status bar in its
    // bottom 390; the window manager's frame lies outside it.
    const int percent = ZoomOf(&window);
    window.statusBar()->setFixedHeight(ZoomedPixels(390, percent));
    window.setFixedSize(ZoomedPixels(9525, percent),
                        window.menuBar()->sizeHint().height() + ZoomedPixels(7290, percent));
}

void ZoomMainWindow(QMainWindow& window, int percent)
{
    ZoomControls(window.centralWidget(), percent);
    ZoomControls(window.statusBar(), percent);
    ZoomControls(window.menuBar(), percent);
    SizeMainWindow(window);
}

void KeepMainWindowPlace(const QMainWindow& window, QSettings& store)
{
    const QRect g = window.frameGeometry();
    store.beginGroup(QStringLiteral("Settings"));
    store.setValue(QStringLiteral("MainLeft"), QString::number(PixelsToTwips(g.x())));
    store.setValue(QStringLiteral("MainTop"), QString::number(PixelsToTwips(g.y())));
    store.setValue(QStringLiteral("MainWidth"), QString::number(PixelsToTwips(g.width())));
    store.setValue(QStringLiteral("MainHeight"), QString::number(PixelsToTwips(g.height())));
    store.endGroup();
    store.sync();
}

void PrepareApplication()
{
    QApplication::setStyle(new FocusStyle);
    const QStringList gothic = {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAPGothic"),
                                QStringLiteral("VL PGothic"), QStringLiteral("TakaoPGothic")};
    QFont::insertSubstitutions(DesignFace, gothic);
    // The window's own font is a Japanese face too, as on a Japanese desktop:
    // captions need no search for a face that has their characters.
    QFont font = QApplication::font();
    font.setFamilies(gothic);
    QApplication::setFont(font);
}

void LoadFontList()
{
    QFontDatabase::families();
}

QIcon WindowIcon()
{
    QIcon icon;
    for (const int size : {16, 32}) {
        QPixmap pm(size, size);
        pm.fill(QColor(0xC0, 0xC0, 0xFF));
        QPainter painter(&pm);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xC0, 0xFF, 0xFF));
        painter.drawRect(size / 8, size / 4, size * 3 / 4, size / 2);
        painter.setBrush(QColor(0x40, 0x00, 0x00));
        painter.drawRect(size / 4, size / 2 - size / 16, size / 2, size / 8);
        icon.addPixmap(pm);
    }
    return icon;
}

BuiltControls BuildMainControls(QMainWindow& window, MainControls& ui)
{
    auto* client = new QWidget(&window);
    client->setObjectName(QStringLiteral("client"));
    SetColours(client, QColor(0xC0, 0xC0, 0xFF));
    window.setCentralWidget(client);

    auto label = [client](QLabel*& l, const char* name, const QString& caption, QRect twips,
                          double points, Qt::Alignment align, const QColor& bg,
                          const QColor& fg = QColor()) {
        // The question draws a text longer than its box smaller rather than cut.
        l = qstrcmp(name, "Quest") == 0 ? new FittingLabel(caption, client)
                                        : new QLabel(caption, client);
        l->setObjectName(QLatin1String(name));
        l->setTextFormat(Qt::PlainText);
        SetDesignPlace(l, twips);
        SetDesignFont(l, points);
        l->setAlignment(align);
        SetColours(l, bg, fg);
    };
    const QColor windowFace(0xC0, 0xC0, 0xFF);
    label(ui.Quest, "Quest", QString(), QRect(975, 120, 8265, 975), 15.75,
          Qt::AlignHCenter | Qt::AlignTop, QColor(0xFF, 0xFF, 0xC0), QColor(0x40, 0x00, 0x00));
    ui.Quest->setWordWrap(true);
    label(ui.Label1, "Label1", QStringLiteral("問題："), QRect(240, 480, 735, 375), 12,
          Qt::AlignLeft | Qt::AlignTop, windowFace);

    ui.Anser = new QTextEdit(client);
    ui.Anser->setObjectName(QStringLiteral("Anser"));
    ui.Anser->setAcceptRichText(false);
    ui.Anser->setTabChangesFocus(true);
    SetDesignPlace(ui.Anser, QRect(960, 1200, 8295, 975));
    SetDesignFont(ui.Anser, 15.75);
    ui.Anser->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    ui.Anser->document()->setDefaultTextOption([] {
        QTextOption o(Qt::AlignHCenter);
        o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        return o;
    }());
    SetColours(ui.Anser, QColor(0xFF, 0xFF, 0xFF), QColor(0x00, 0x00, 0x40));
    ui.Anser->setAccessibleName(QStringLiteral("答え"));

    label(ui.Label2, "Label2", QStringLiteral("答え："), QRect(240, 1440, 735, 375), 12,
          Qt::AlignLeft | Qt::AlignTop, windowFace);
    // The caption reaches 15 twips into the answer box: the box's border is
    // drawn over it, not cut by it, at every scale.
    ui.Anser->raise();
    // One line of 18 points in a row 25 pixels high: centred, so a face with a
    // tall line box loses its empty top and bottom rather than the glyphs.
    label(ui.LabelCHK, "LabelCHK", QString(), QRect(960, 2400, 8295, 375), 18,
          Qt::AlignLeft | Qt::AlignVCenter, windowFace, QColor(0xC0, 0x40, 0x00));
    // Its face is the window's own: unpainted, the word buttons' first row,
    // which reaches under its bottom edge, shows whole beneath the text.
    ui.LabelCHK->setAutoFillBackground(false);

    auto* words0 = new QPushButton(QStringLiteral("単語"), client);
    words0->setObjectName(QStringLiteral("Words_0"));
    SetDesignPlace(words0, QRect(240, 2400, 1815, 375));
    SetDesignFont(words0, 12, true);
    words0->setPalette([&] {
        QPalette p = words0->palette();
        p.setColor(QPalette::Button, QColor(0xC0, 0xFF, 0xFF));
        return p;
    }());
    words0->raise();

    label(ui.Label3, "Label3", QStringLiteral("あなたの回答"), QRect(960, 2880, 8295, 495), 15.75,
          Qt::AlignHCenter | Qt::AlignTop, windowFace);
    label(ui.Label4, "Label4", QString(), QRect(960, 3480, 8295, 495), 14.25,
          Qt::AlignHCenter | Qt::AlignTop, windowFace);

    auto button = [client](QPushButton*& b, const char* name, const QString& caption, int left,
                           int width, const QColor& face) {
        b = new QPushButton(caption, client);
        b->setObjectName(QLatin1String(name));
        SetDesignPlace(b, QRect(left, 6480, width, 375));
        if (face.isValid()) {
            QPalette p = b->palette();
            p.setColor(QPalette::Button, face);
            b->setPalette(p);
        }
    };
    button(ui.BStart, "BStart", QStringLiteral("開始"), 120, 855, QColor(0xFF, 0xC0, 0xC0));
    button(ui.BCheck, "BCheck", QStringLiteral("チェック"), 1080, 855, QColor(0xFF, 0xFF, 0xC0));
    button(ui.BNext, "BNext", QStringLiteral("次"), 2040, 855, QColor(0xC0, 0xFF, 0xC0));
    button(ui.BBack, "BBack", QStringLiteral("前"), 3000, 855, QColor(0xC0, 0xFF, 0xC0));
    button(ui.BClear, "BClear", QStringLiteral("クリア"), 3960, 855, QColor(0xC0, 0xFF, 0xC0));
    button(ui.BGiveup, "BGiveup", QStringLiteral("Give up"), 4920, 855, QColor(0x80, 0xFF, 0xFF));

    auto numberBox = [client](QLineEdit*& t, const char* name, int left,
                              const QString& accessible) {
        t = new QLineEdit(client);
        t->setObjectName(QLatin1String(name));
        SetDesignPlace(t, QRect(left, 6480, 615, 375));
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setAccessibleName(accessible);
    };
    numberBox(ui.Text1, "Text1", 6840, QStringLiteral("問題番号"));
    numberBox(ui.Text2, "Text2", 7560, QStringLiteral("問題数"));
    {
        QPalette p = ui.Text2->palette();
        p.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0x80));
        ui.Text2->setPalette(p);
    }
    button(ui.BExit, "BExit", QStringLiteral("終了"), 8280, 975, QColor());

    ui.sbStatusBar = new QStatusBar(&window);
    ui.sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));
    ui.sbStatusBar->setSizeGripEnabled(false);
    auto* statusText = new QLabel(QStringLiteral("現在の問題ファイル"), ui.sbStatusBar);
    statusText->setObjectName(QStringLiteral("sbStatusBarText"));
    statusText->setTextFormat(Qt::PlainText);
    ui.sbStatusBar->addWidget(statusText, 1);
    window.setStatusBar(ui.sbStatusBar);

    // Focus order of the window.
    QWidget* order[] = {ui.Anser,  ui.BClear,  ui.BCheck, ui.BNext, ui.BExit, words0,
                        ui.BStart, ui.BGiveup, ui.BBack,  ui.Text1, ui.Text2};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
    ui.Anser->setFocus();
    return {client, words0, statusText};
}

void BuildMainMenus(QMainWindow& window, MainControls& ui)
{
    QMenuBar* bar = window.menuBar();
    ui.mnuFile = bar->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    ui.mnuFile->setObjectName(QStringLiteral("mnuFile"));
    auto item = [](QMenu* menu, QAction*& action, const char* name, const QString& caption,
                   const QKeySequence& key = QKeySequence()) {
        action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(key);
    };
    item(ui.mnuFile, ui.mnuFileOpen, "mnuFileOpen", QStringLiteral("開く(&O)..."));
    item(ui.mnuFile, ui.mnuFileImport, "mnuFileImport", QStringLiteral("インポート(&I)..."));
    item(ui.mnuFile, ui.Mazeru, "Mazeru", QStringLiteral("混ぜる"));
    item(ui.mnuFile, ui.FileSetting, "FileSetting", QStringLiteral("オプション設定"));
    item(ui.mnuFile, ui.mnuFileExit, "mnuFileExit", QStringLiteral("終了(&X)"));

    // Keys that never collide with typing to pick words: function keys, Page
    // Up/Down and Ctrl with a letter. A button's tip names its key.
    ui.mnuStudy = bar->addMenu(QStringLiteral("学習(&S)"));
    ui.mnuStudy->setObjectName(QStringLiteral("mnuStudy"));
    auto command = [&](QAction*& action, const char* name, QPushButton* button,
                       const QKeySequence& key, const QString& also) {
        item(ui.mnuStudy, action, name, button->text(), key);
        button->setToolTip(button->text() + QStringLiteral(" (") +
                           key.toString(QKeySequence::NativeText) + also + QLatin1Char(')'));
    };
    const QString enter = QStringLiteral(", Enter");
    command(ui.mnuStudyStart, "mnuStudyStart", ui.BStart, QKeySequence(Qt::Key_F5), enter);
    command(ui.mnuStudyCheck, "mnuStudyCheck", ui.BCheck, QKeySequence(Qt::Key_F2), enter);
    command(ui.mnuStudyNext, "mnuStudyNext", ui.BNext, QKeySequence(Qt::Key_PageDown), enter);
    command(ui.mnuStudyBack, "mnuStudyBack", ui.BBack, QKeySequence(Qt::Key_PageUp), QString());
    command(ui.mnuStudyClear, "mnuStudyClear", ui.BClear, QKeySequence(Qt::CTRL | Qt::Key_L),
            QString());
    command(ui.mnuStudyGiveup, "mnuStudyGiveup", ui.BGiveup, QKeySequence(Qt::CTRL | Qt::Key_G),
            QString());

    item(ui.mnuStudy, ui.mnuStudyUndo, "mnuStudyUndo", QStringLiteral("元に戻す"),
         QKeySequence(Qt::CTRL | Qt::Key_Z));
    item(ui.mnuStudy, ui.mnuStudyShowAnswer, "mnuStudyShowAnswer",
         QStringLiteral("間違えたら正解を表示"));
    ui.mnuStudyShowAnswer->setCheckable(true);
    item(ui.mnuStudy, ui.mnuStudyHardWords, "mnuStudyHardWords",
         QStringLiteral("単語ボタンを難しくする"));
    ui.mnuStudyHardWords->setCheckable(true);
    item(ui.mnuStudy, ui.mnuStudyFromStart, "mnuStudyFromStart", QStringLiteral("最初から"));

    ui.mnuStudy->addSeparator();
    item(ui.mnuStudy, ui.mnuStudySpeak, "mnuStudySpeak", QStringLiteral("読み上げ"),
         QKeySequence(Qt::Key_F6));
    item(ui.mnuStudy, ui.mnuStudySpeakAfter, "mnuStudySpeakAfter",
         QStringLiteral("正解後に読み上げる"));
    ui.mnuStudySpeakAfter->setCheckable(true);
    item(ui.mnuStudy, ui.mnuStudyListen, "mnuStudyListen", QStringLiteral("聞き取り"));
    ui.mnuStudyListen->setCheckable(true);
    item(ui.mnuStudy, ui.mnuStudySpeakSlow, "mnuStudySpeakSlow", QStringLiteral("ゆっくりもう一度"),
         QKeySequence(Qt::SHIFT | Qt::Key_F6));
    ui.mnuStudyVoice = ui.mnuStudy->addMenu(QStringLiteral("声"));
    ui.mnuStudyVoice->setObjectName(QStringLiteral("mnuStudyVoice"));
    ui.mnuStudyRate = ui.mnuStudy->addMenu(QStringLiteral("速さ"));
    ui.mnuStudyRate->setObjectName(QStringLiteral("mnuStudyRate"));
    ui.mnuStudy->addSeparator();
    item(ui.mnuStudy, ui.mnuStudyProgress, "mnuStudyProgress", QStringLiteral("学習状況"),
         QKeySequence(Qt::Key_F7));
    item(ui.mnuStudy, ui.mnuStudyReview, "mnuStudyReview", QStringLiteral("今日の復習"),
         QKeySequence(Qt::Key_F8));
    item(ui.mnuStudy, ui.mnuStudyNewPerDay, "mnuStudyNewPerDay",
         QStringLiteral("1日の新しい問題数..."), QKeySequence());
    item(ui.mnuStudy, ui.mnuStudyDayStart, "mnuStudyDayStart", QStringLiteral("日付の区切り..."),
         QKeySequence());
    item(ui.mnuStudy, ui.mnuStudyFit, "mnuStudyFit", QStringLiteral("記憶モデルを最適化..."),
         QKeySequence());
    item(ui.mnuStudy, ui.mnuStudyRetention, "mnuStudyRetention", QStringLiteral("目標の定着率..."),
         QKeySequence());

    // The scale of the whole window; Ctrl with = as well as +, which most
    // keyboards reach only with Shift.
    ui.mnuView = bar->addMenu(QStringLiteral("表示(&V)"));
    ui.mnuView->setObjectName(QStringLiteral("mnuView"));
    item(ui.mnuView, ui.mnuViewZoomIn, "mnuViewZoomIn", QStringLiteral("拡大"));
    ui.mnuViewZoomIn->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    item(ui.mnuView, ui.mnuViewZoomOut, "mnuViewZoomOut", QStringLiteral("縮小"),
         QKeySequence(Qt::CTRL | Qt::Key_Minus));
    item(ui.mnuView, ui.mnuViewZoomReset, "mnuViewZoomReset", QStringLiteral("標準"),
         QKeySequence(Qt::CTRL | Qt::Key_0));

    ui.mnuHelp = bar->addMenu(QStringLiteral("ヘルプ(&H)"));
    ui.mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    item(ui.mnuHelp, ui.mnuHelpGuide, "mnuHelpGuide", QStringLiteral("使い方"),
         QKeySequence(Qt::Key_F1));
    // From the progress window too, the guide is one key away.
    ui.mnuHelpGuide->setShortcutContext(Qt::ApplicationShortcut);
    item(ui.mnuHelp, ui.mnuHelpDataFolder, "mnuHelpDataFolder",
         QStringLiteral("データフォルダーを開く"));
    item(ui.mnuHelp, ui.mnuHelpAbout, "mnuHelpAbout", QStringLiteral("バージョン情報"));

    // A small button in the free space between Give up and the number boxes.
    ui.BSpeak = new QPushButton(QStringLiteral("読み上げ"), window.centralWidget());
    ui.BSpeak->setObjectName(QStringLiteral("BSpeak"));
    SetDesignPlace(ui.BSpeak, QRect(5880, 6480, 855, 375));
    ui.BSpeak->setToolTip(QStringLiteral("読み上げ (F6)"));

    // The verdict in words, in the free space left of the comment line.
    ui.Verdict = new QLabel(window.centralWidget());
    ui.Verdict->setObjectName(QStringLiteral("Verdict"));
    ui.Verdict->setTextFormat(Qt::PlainText);
    SetDesignPlace(ui.Verdict, QRect(0, 2400, 960, 375));
    ui.Verdict->setAlignment(Qt::AlignCenter);
    SetDesignFont(ui.Verdict, 9, true);
    // The grades of a revealed card, in the word area a card leaves free.
    auto grade = [&](QPushButton*& b, const char* name, const QString& caption, int left,
                     const QColor& face) {
        b = new QPushButton(caption, window.centralWidget());
        b->setObjectName(QLatin1String(name));
        SetDesignPlace(b, QRect(left, 4200, 1800, 615));
        SetDesignFont(b, 14.25, true);
        QPalette p = b->palette();
        p.setColor(QPalette::Button, face);
        b->setPalette(p);
        b->hide();
    };
    // The captions say their keys, as the menus do.
    grade(ui.BNotYet, "BNotYet", QStringLiteral("まだ (1)"), 2640, QColor(0xFF, 0xC0, 0xC0));
    ui.BNotYet->setToolTip(QStringLiteral("まだ (1)"));
    grade(ui.BRemembered, "BRemembered", QStringLiteral("覚えた (2)"), 5040,
          QColor(0xC0, 0xFF, 0xC0));
    ui.BRemembered->setToolTip(QStringLiteral("覚えた (2)"));
    // The letters typed for the current word, at the right of the status bar.
    ui.Typed = new QLabel(ui.sbStatusBar);
    ui.Typed->setObjectName(QStringLiteral("Typed"));
    ui.Typed->setTextFormat(Qt::PlainText);
    ui.Typed->setToolTip(QStringLiteral("入力中の文字"));
    // How much of 今日の復習 is left, at the right of the status bar, where no
    // designed control stands in any mode.
    ui.ReviewLeft = new QLabel(ui.sbStatusBar);
    ui.ReviewLeft->setObjectName(QStringLiteral("ReviewLeft"));
    ui.ReviewLeft->setTextFormat(Qt::PlainText);
    SetDesignFont(ui.ReviewLeft, 9, true);
    ui.ReviewLeft->hide();
    ui.sbStatusBar->addPermanentWidget(ui.ReviewLeft);
    ui.sbStatusBar->addPermanentWidget(ui.Typed);
    // Controls in the desktop's face scale with the window too, and so does
    // a message the status bar shows in its own.
    KeepDesignPoints(window.centralWidget());
    KeepDesignPoints(ui.sbStatusBar);
    KeepDesignPoints(window.menuBar());
    SizeMainWindow(window);
}

QRect PlaceBeside(const QMainWindow& window, const QWidget* keepClear, QSize size,
                  const std::optional<QRect>& kept)
{
    // A window's frame, taken as wide as the main window's, counted in.
    const QScreen* on = window.screen();
    const QRect available = on ? on->availableGeometry() : QRect(0, 0, 1024, 768);
    const QRect clear(keepClear->mapToGlobal(QPoint(0, 0)), keepClear->size());
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    const std::optional<QRect> keptOuter =
        kept ? std::optional<QRect>(kept->marginsAdded(frame)) : std::nullopt;
    return PlaceStatusWindow(available, outer, clear, size.grownBy(frame), keptOuter)
        .marginsRemoved(frame);
}
