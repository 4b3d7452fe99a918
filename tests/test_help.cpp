// The ヘルプ menu: the guide built into the program with every picture it
// shows, the data folder that holds english.ini, its backups and the study log,
// and what バージョン情報 says.
#include "TestSupport.h"
#include "store/Folders.h"
#include "ui/GuideWindow.h"
#include "ui/HistoryMap.h"
#include "ui/QuestionFilter.h"
#include "ui/QuestionTableModel.h"
#include "ui/StudyStatus.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QtTest>

class TestHelp : public QObject
{
    Q_OBJECT

    std::unique_ptr<Program> p;

private slots:
    void initTestCase() { PrepareApplication(); }

    void menuAndKeys()
    {
        frmMain& w = OpenActive(p, {"Go now.\t行け"});
        QStringList rows;
        for (QAction* a : w.Ui().mnuHelp->actions())
            rows << a->text() + '=' + a->shortcut().toString();
        QCOMPARE(rows, (QStringList{"使い方=F1", "データフォルダーを開く=", "バージョン情報="}));
        QCOMPARE(w.menuBar()->actions().last()->text(), QString("ヘルプ(&H)"));
    }

    // F1 from the word buttons opens the guide, whole and with its pictures;
    // asked again, the same window comes forward.
    void guideOpensWithEveryPicture()
    {
        frmMain& w = OpenActive(p, {"Go now.\t行け"});
        QVERIFY(!w.Guide());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        GuideWindow* guide = w.Guide();
        QVERIFY(guide && guide->isVisible());
        QCOMPARE(guide->Title(), QString("Quillmere の使い方"));
        QCOMPARE(guide->windowTitle(), guide->Title());
        // Never over the main window's 終了.
        const QRect exitButton(w.Ui().BExit->mapToGlobal(QPoint(0, 0)), w.Ui().BExit->size());
        QVERIFY(!guide->frameGeometry().intersects(exitButton));
        QTextBrowser* browser = guide->Browser();
        QVERIFY(browser->toPlainText().contains("バックアップから復元するには"));

        // Every picture the guide names is built in, and is a picture.
        QFile source(":/guide/guide-ja.md");
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QString markdown = QString::fromUtf8(source.readAll());
        QStringList pictures;
        static const QRegularExpression image(R"(!\[[^\]]*\]\(([^)]+)\))");
        for (const auto& match : image.globalMatch(markdown))
            pictures << match.captured(1);
        QVERIFY(pictures.size() >= 3);
        for (const QString& picture : pictures) {
            const QVariant loaded =
                browser->loadResource(QTextDocument::ImageResource, QUrl(picture));
            QVERIFY2(!loaded.isNull(), qPrintable(picture));
            QVERIFY2(!QImage::fromData(loaded.toByteArray()).isNull(), qPrintable(picture));
        }

        // Every entry of the contents takes the reader to its part.
        guide->resize(500, 300);
        QCoreApplication::processEvents();
        static const QRegularExpression toc(R"(\]\(#([^)]+)\))");
        int entries = 0;
        QScrollBar* bar = browser->verticalScrollBar();
        for (const auto& match : toc.globalMatch(markdown)) {
            const QString heading = match.captured(1);
            bar->setValue(0);
            emit browser->anchorClicked(QUrl("#" + heading));
            // The heading is at the top, or the guide is at its end.
            const QTextBlock top = browser->cursorForPosition(QPoint(4, 4)).block();
            QVERIFY2(top.text() == heading || bar->value() == bar->maximum(),
                     qPrintable(heading + " / " + top.text()));
            QVERIFY(bar->value() > 0);
            ++entries;
        }
        QVERIFY(entries >= 5);
        QVERIFY(!guide->ShowHeading("ない見出し"));

        // From the progress window, F1 brings the same guide back.
        guide->hide();
        w.Ui().mnuStudyProgress->trigger();
        QVERIFY(w.StudyStatusWindow() && w.StudyStatusWindow()->isVisible());
        w.StudyStatusWindow()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.StudyStatusWindow()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        QCOMPARE(w.Guide(), guide);
        QVERIFY(guide->isVisible());
    }

    // The folder opened is the one english.ini is in, beside the program when
    // it is portable and in the configuration folder when installed; the
    // backups and the study log are in it too.
    void dataFolder_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::newRow("portable") << false;
        QTest::newRow("installed") << true;
    }
    void dataFolder()
    {
        QFETCH(bool, installed);
        QTemporaryDir tree;
        const QString program = tree.filePath("bin");
        QDir().mkpath(program);
        if (installed) {
            QDir().mkpath(tree.filePath("share/quillmere"));
            WriteBytes(tree.filePath("share/quillmere/installed"), {});
        }
        const ProgramFolders folders = FoldersFor(program, tree.filePath("config"));
        QCOMPARE(folders.installed, installed);
        QCOMPARE(folders.data, installed ? tree.filePath("config/Quillmere") : program);
        QCOMPARE(QFileInfo(folders.backup).absolutePath(), folders.data);

        Module1 state;
        state.Ini = IniFile(folders.ini);
        QSettings store(tree.filePath("store.ini"), QSettings::IniFormat);
        ScriptedDialogs dialogs;
        frmMain w(state, store, dialogs);
        w.Load();
        QCOMPARE(w.DataFolder(), folders.data);

        dialogs.fileManager = true;
        w.Ui().mnuHelpDataFolder->trigger();
        QCOMPARE(dialogs.shownFolders, QStringList{folders.data});
        // Made on a first run that has not written it yet, so there is a
        // folder to show.
        QVERIFY(QFileInfo(folders.data).isDir());
        QVERIFY(dialogs.told.isEmpty());

        // With nothing to show it in, it says where it is.
        dialogs.fileManager = false;
        w.Ui().mnuHelpDataFolder->trigger();
        QCOMPARE(dialogs.told.size(), 1);
        QVERIFY(dialogs.told[0].endsWith("\n" + folders.data));
    }

    void about()
    {
        frmMain& w = OpenActive(p, {"Go now.\t行け"});
        w.Ui().mnuHelpAbout->trigger();
        QCOMPARE(p->dialogs.told.size(), 1);
        const QString said = p->dialogs.told[0];
        QVERIFY(said.startsWith(QStringLiteral("Quillmere " QUILLMERE_EXPECTED_VERSION "\n")));
        QVERIFY(said.contains("GPL-3.0-or-later"));
        QVERIFY(said.contains(QFileInfo(p->ini()).absolutePath()));
        QVERIFY(said.contains(QStringLiteral("Qt ") + qVersion()));
    }
};

QTEST_MAIN(TestHelp)
#include "test_help.moc"
