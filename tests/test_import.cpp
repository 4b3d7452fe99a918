// Material a learner already has, made into question files: each format in,
// the exact bytes out; which column is English; files past the line limit
// split into parts.
#include "TestSupport.h"
#include "store/Import.h"

#include <QLabel>
#include <QStringEncoder>
#include <QtTest>

class TestImport : public QObject
{
    Q_OBJECT

private slots:
    // Each input, read with the columns guessed, gives exactly these bytes
    // (lines joined by |, each line ended by CR LF) and drops these rows.
    void formats_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<int>("dropped");
        QTest::newRow("two columns, LF") << QByteArray("Go.\t行け。\nHi.\tこんにちは。\n")
                                         << "Go.\t行け。|Hi.\tこんにちは。" << 0;
        QTest::newRow("sentence pairs with ids")
            << QByteArray("1276\tLet's try something.\t4751\t何かしてみましょう。\r\n"
                          "1277\tI have to go to sleep.\t4752\t私は眠らなければなりません。\r\n")
            << "Let's try something.\t何かしてみましょう。|I have to go to sleep.\t私は眠らなけれ"
               "ばなりません。"
            << 0;
        QTest::newRow("a plain TAB file keeps a leading quote")
            << QByteArray("\"Hi,\" he said.\t「やあ」と彼は言った。\n")
            << "\"Hi,\" he said.\t「やあ」と彼は言った。" << 0;
        QTest::newRow("CSV with quoted commas and quotes")
            << QByteArray("\"Yes, I do.\",\"はい、します。\"\r\n\"He said \"\"no\"\".\",彼は"
                          "「いいえ」と言った。\r\n")
            << "Yes, I do.\tはい、します。|He said \"no\".\t彼は「いいえ」と言った。" << 0;
        QTest::newRow("CSV with a BOM and a line break inside quotes")
            << QByteArray("\xEF\xBB\xBFOne.,一つ。\n\"Two\nlines.\",二行。\nThree.,三つ。\n")
            << "One.\t一つ。|Three.\t三つ。" << 1;
        QTest::newRow("semicolons") << QByteArray("Red;赤\nBlue;青\n") << "Red\t赤|Blue\t青" << 0;
        QTest::newRow("card export with HTML")
            << QByteArray("#separator:tab\n#html:true\n#columns:Front\tBack\n"
                          "<b>I&#39;m</b> fine &amp; you?\t<div>元気です&lt;笑&gt;</div>\n"
                          "Line<br>break.\t改行&nbsp;です。\n")
            << "I'm fine & you?\t元気です<笑>|Line break.\t改行 です。" << 0;
        QTest::newRow("card export, comma, quoted")
            << QByteArray("#separator:Comma\n#html:false\n#deck column:3\n"
                          "\"Wait, please.\",待ってください。,Deck\n")
            << "Wait, please.\t待ってください。" << 0;
        QTest::newRow("empty and broken rows dropped")
            << QByteArray(
                   "Good.\tよい。\n\tない\nNothing.\t\nOnly one column\nAlso good.\tまたよい。\n")
            << "Good.\tよい。|Also good.\tまたよい。" << 3;
        QTest::newRow("Japanese first")
            << QByteArray("犬\tDog.\n猫\tCat.\n") << "Dog.\t犬|Cat.\t猫" << 0;
        QTest::newRow("a short tag column before the sentences")
            << QByteArray("q1,\"Yes, I do.\",はい、します。\nq2,No.,いいえ。\n")
            << "Yes, I do.\tはい、します。|No.\tいいえ。" << 0;
        QStringEncoder sjis("windows-31j");
        QTest::newRow("Shift_JIS CSV")
            << QByteArray(sjis(QStringLiteral("Thanks.,ありがとう。\r\n")))
            << "Thanks.\tありがとう。" << 0;
    }
    void formats()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, lines);
        QFETCH(int, dropped);
        const ImportTable table = ReadImport(input);
        const int english = GuessEnglishColumn(table);
        const int japanese = GuessJapaneseColumn(table, english);
        QVERIFY(english >= 0 && japanese >= 0);
        const ImportedQuestions q = BuildQuestionFile(table, english, japanese);
        QByteArray expected;
        for (const QString& line : lines.split('|'))
            expected += line.toUtf8() + "\r\n";
        QCOMPARE(q.bytes, expected);
        QCOMPARE(q.dropped, dropped);
        QCOMPARE(q.lines, int(lines.split('|').size()));

        // What was written reads back as a question file of those lines.
        QTemporaryDir dir;
        WriteBytes(dir.filePath("q.txt"), q.bytes);
        QStringList read;
        int count = 0;
        ReadTextFile(dir.filePath("q.txt"), read, count);
        QCOMPARE(read.mid(1).join('|'), lines);
    }

    // A large download: every row kept, in order, quickly enough for a test.
    void largeFile()
    {
        QByteArray input;
        for (int i = 0; i < 100000; ++i)
            input += "Sentence " + QByteArray::number(i) + ".\t文" + QByteArray::number(i) + "。\n";
        const ImportTable table = ReadImport(input);
        QCOMPARE(table.rows.size(), 100000);
        const ImportedQuestions q = BuildQuestionFile(table, 0, 1);
        QCOMPARE(q.lines, 100000);
        QVERIFY(q.bytes.endsWith("Sentence 99999.\t文99999。\r\n"));
    }

    // A file of more lines than the limit is written as parts of at most that
    // many lines, in order; names that are taken are skipped.
    void split_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QList<int>>("sizes");
        QTest::newRow("one over") << 32767 << QList<int>{32766, 1};
        QTest::newRow("seventy thousand") << 70000 << QList<int>{32766, 32766, 4468};
        QTest::newRow("exactly the limit") << 32766 << QList<int>{32766};
    }
    void split()
    {
        QFETCH(int, lines);
        QFETCH(QList<int>, sizes);
        QByteArray bytes;
        for (int i = 1; i <= lines; ++i)
            bytes += "Line " + QByteArray::number(i) + (i % 2 ? "\r\n" : "\n");
        const std::vector<QByteArray> parts = SplitQuestionLines(bytes, MaxQuestionLines);
        QCOMPARE(int(parts.size()), sizes.size());
        QByteArray joined;
        for (size_t k = 0; k < parts.size(); ++k) {
            QCOMPARE(int(parts[k].count('\n')), sizes[int(k)]);
            joined += parts[k];
        }
        QCOMPARE(joined, bytes);
        QVERIFY(parts.front().startsWith("Line 1\r\n"));
    }
    void partNames()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("tatoeba.txt");
        WriteBytes(dir.filePath("tatoeba-2.txt"), "taken");
        QCOMPARE(PartNames(path, 3),
                 (QStringList{dir.filePath("tatoeba-1.txt"), dir.filePath("tatoeba-3.txt"),
                              dir.filePath("tatoeba-4.txt")}));
        QTemporaryDir other;
        QCOMPARE(PartNames(path, 1, other.path()), QStringList{other.filePath("tatoeba-1.txt")});
        QCOMPARE(PartNames(dir.filePath("noext"), 1), QStringList{dir.filePath("noext-1")});
    }

    // ファイル > インポート: the material read, the columns as guessed (or
    // chosen), the question file written where the user says and opened.
    void importInTheWindow()
    {
        Program p;
        p.writeIni(SettingsFor(p.writeQuestions("q.txt", {"Old.\t古い"})));
        frmMain& w = p.start();
        const QString source = p.path("deck.csv");
        WriteBytes(source, "\"Yes, I do.\",はい。\r\nNo.,\r\n\"Hi.\",やあ。\r\n");
        const QString target = p.path("deck-questions.txt");
        p.dialogs.files = {source};
        p.dialogs.saveNames = {target};
        w.Ui().mnuFileImport->trigger();
        QCOMPARE(ReadBytes(target), QByteArray("Yes, I do.\tはい。\r\nHi.\tやあ。\r\n"));
        QCOMPARE(p.m().LoadedQuestionFile, target);
        QCOMPARE(w.Ui().LabelCHK->text(), QString("2行を取り込みました（除外1行）。"));
        QCOMPARE(w.Ui().Quest->text().isEmpty(), false);

        // The same column twice is refused; a cancelled choice writes nothing.
        const QString other = p.path("other.txt");
        p.dialogs.files = {source};
        p.dialogs.importColumns = std::pair{0, 0};
        p.dialogs.saveNames = {other};
        w.Ui().mnuFileImport->trigger();
        QCOMPARE(w.Ui().LabelCHK->text(), QString("英語と日本語に同じ列は選べません。"));
        p.dialogs.files = {source};
        p.dialogs.cancelImport = true;
        w.Ui().mnuFileImport->trigger();
        QVERIFY(!QFileInfo::exists(other));
        QCOMPARE(p.m().LoadedQuestionFile, target);
    }

    // Opening a file past the line limit offers to split it: accepted, the
    // parts are written beside it (taken names skipped) and the first opened;
    // declined, the refusal is said whole and nothing is written.
    void openTooLongFile()
    {
        Program p;
        p.writeIni(SettingsFor(p.writeQuestions("q.txt", {"Old.\t古い"})));
        frmMain& w = p.start();
        QByteArray big;
        for (int i = 1; i <= 40000; ++i)
            big += "Sentence " + QByteArray::number(i) + ".\t文。\r\n";
        const QString path = p.path("big.txt");
        WriteBytes(path, big);
        WriteBytes(p.path("big-1.txt"), "someone else's");

        p.dialogs.files = {path};
        p.dialogs.splits = {false};
        w.mnuFileOpen_Click();
        QCOMPARE(w.Ui().LabelCHK->text(), QString("問題ファイルは32766行までです。"));
        QVERIFY(w.Ui().LabelCHK->fontMetrics().horizontalAdvance(w.Ui().LabelCHK->text()) <=
                w.Ui().LabelCHK->width());
        QVERIFY(!QFileInfo::exists(p.path("big-2.txt")));
        QCOMPARE(p.m().LoadedQuestionFile, p.path("q.txt"));

        p.dialogs.files = {path};
        p.dialogs.splits = {true};
        w.mnuFileOpen_Click();
        QCOMPARE(ReadBytes(p.path("big-1.txt")), QByteArray("someone else's"));
        QCOMPARE(ReadBytes(p.path("big-2.txt")).count('\n'), 32766);
        QCOMPARE(ReadBytes(p.path("big-3.txt")).count('\n'), 40000 - 32766);
        QCOMPARE(ReadBytes(p.path("big-2.txt")) + ReadBytes(p.path("big-3.txt")), big);
        QCOMPARE(p.m().LoadedQuestionFile, p.path("big-2.txt"));
        QCOMPARE(p.m().QuestionLineCount(), 32766);
        QCOMPARE(w.Ui().LabelCHK->text(), QString("2個のファイルに分割し、最初を開きました。"));
        QCOMPARE(ReadBytes(path), big);
    }
};

QTEST_MAIN(TestImport)
#include "test_import.moc"
