// Material a learner already has, made into question files: each format in,
// the exact bytes out; which column is English; files past the line limit
// split into parts.
#include "TestSupport.h"
#include "store/Import.h"
#include "store/ImportJob.h"
#include "ui/ImportDialog.h"

#include <QAccessible>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QTableWidget>

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <QStringEncoder>
#include <QtTest>

// Qt Test runs every private slot as a test case, and a slot ending in _data supplies the named
// rows for the slot of the same name without that suffix; QFETCH in that slot pulls one row's
// columns by the names given to addColumn.
class TestImport : public QObject
{
    Q_OBJECT

private slots:
    // Each input, read with the columns guessed, gives exactly these bytes
    // (lines joined by |, each line ended by CR LF) and drops these rows.
    void formats_data()
    {
        // The raw bytes go in unchanged, so each row can carry a BOM, a mix of line endings or a
        // non-UTF-8 encoding exactly as a downloaded file would.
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
        // The quoted "Two\nlines." row is counted in dropped rather than written, so the output
        // keeps One and Three, and the dropped count is 1.
        QTest::newRow("CSV with a BOM and a line break inside quotes")
            << QByteArray("\xEF\xBB\xBFOne.,一つ。\n\"Two\nlines.\",二行。\nThree.,三つ。\n")
            << "One.\t一つ。|Three.\t三つ。" << 1;
        QTest::newRow("semicolons") << QByteArray("Red;赤\nBlue;青\n") << "Red\t赤|Blue\t青" << 0;
        // Lines starting with # set the separator and HTML mode; with HTML on, tags are stripped,
        // &#39; &amp; &lt; &gt; are decoded, and both <br> and &nbsp; come out as a plain space.
        QTest::newRow("card export with HTML")
            << QByteArray("#separator:tab\n#html:true\n#columns:Front\tBack\n"
                          "<b>I&#39;m</b> fine &amp; you?\t<div>元気です&lt;笑&gt;</div>\n"
                          "Line<br>break.\t改行&nbsp;です。\n")
            << "I'm fine & you?\t元気です<笑>|Line break.\t改行 です。" << 0;
        // The third column (named by the deck column directive) is not written: only the two
        // guessed sentence columns reach the output.
        QTest::newRow("card export, comma, quoted")
            << QByteArray("#separator:Comma\n#html:false\n#deck column:3\n"
                          "\"Wait, please.\",待ってください。,Deck\n")
            << "Wait, please.\t待ってください。" << 0;
        // Three rows are dropped: "\tない" has no English, "Nothing.\t" has no Japanese, and "Only
        // one column" has no second field.
        QTest::newRow("empty and broken rows dropped")
            << QByteArray(
                   "Good.\tよい。\n\tない\nNothing.\t\nOnly one column\nAlso good.\tまたよい。\n")
            << "Good.\tよい。|Also good.\tまたよい。" << 3;
        // With the Japanese in the first column, the guesses still put English first in each
        // written line.
        QTest::newRow("Japanese first")
            << QByteArray("犬\tDog.\n猫\tCat.\n") << "Dog.\t犬|Cat.\t猫" << 0;
        // The short q1/q2 column is passed over by the English guess, so the sentence columns are
        // the second and third.
        QTest::newRow("a short tag column before the sentences")
            << QByteArray("q1,\"Yes, I do.\",はい、します。\nq2,No.,いいえ。\n")
            << "Yes, I do.\tはい、します。|No.\tいいえ。" << 0;
        // windows-31j is the Shift_JIS variant QStringEncoder knows by that name; the row's bytes
        // are produced by encoding, so the reader must detect that the input is not UTF-8.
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
        // The steps run in this order: parse, guess English, then guess Japanese given the English
        // column so both guesses cannot fall on the same column, and only then build.
        const ImportTable table = ReadImport(input);
        const int english = GuessEnglishColumn(table);
        const int japanese = GuessJapaneseColumn(table, english);
        QVERIFY(english >= 0 && japanese >= 0);
        const ImportedQuestions q = BuildQuestionFile(table, english, japanese);
        QByteArray expected;
        // Each expected line ends in CR LF whatever the input used, since the built file always
        // ends its lines that way.
        for (const QString& line : lines.split('|'))
            expected += line.toUtf8() + "\r\n";
        QCOMPARE(q.bytes, expected);
        QCOMPARE(q.dropped, dropped);
        // The line count is the number of |-separated entries, e.g. 2 for "Go.\t行け。|Hi.\tこんにちは。".
        QCOMPARE(q.lines, int(lines.split('|').size()));

        // What was written reads back as a question file of those lines.
        QTemporaryDir dir;
        WriteBytes(dir.filePath("q.txt"), q.bytes);
        QStringList read;
        int count = 0;
        ReadTextFile(dir.filePath("q.txt"), read, count);
        // The list ReadTextFile fills is compared from its second entry on, so the entry at index
        // 0 is left out of the check.
        QCOMPARE(read.mid(1).join('|'), lines);
    }

    // A large download: every row kept, in order, quickly enough for a test.
    void largeFile()
    {
        QByteArray input;
        // 100,000 rows is well over the 32,766-line limit, so this checks that parsing and
        // building themselves keep every row; splitting is covered separately.
        for (int i = 0; i < 100000; ++i)
            input += "Sentence " + QByteArray::number(i) + ".\t文" + QByteArray::number(i) + "。\n";
        const ImportTable table = ReadImport(input);
        QCOMPARE(table.rows.size(), 100000);
        // Columns 0 and 1 are given directly, skipping the guesses, so only reading and building
        // are measured.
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
        // One line over the limit gives a full part and a part of one line: 32767 = 32766 + 1.
        QTest::newRow("one over") << 32767 << QList<int>{32766, 1};
        // 70000 = 2 × 32766 + 4468, so two full parts and a remainder.
        QTest::newRow("seventy thousand") << 70000 << QList<int>{32766, 32766, 4468};
        // Exactly the limit must stay one part, not a full part plus an empty one.
        QTest::newRow("exactly the limit") << 32766 << QList<int>{32766};
    }
    void split()
    {
        QFETCH(int, lines);
        QFETCH(QList<int>, sizes);
        QByteArray bytes;
        // Odd lines end in CR LF and even ones in LF, so the split must count both as line ends
        // and carry either ending into its part unchanged.
        for (int i = 1; i <= lines; ++i)
            bytes += "Line " + QByteArray::number(i) + (i % 2 ? "\r\n" : "\n");
        const std::vector<QByteArray> parts = SplitQuestionLines(bytes, MaxQuestionLines);
        QCOMPARE(int(parts.size()), sizes.size());
        QByteArray joined;
        for (size_t k = 0; k < parts.size(); ++k) {
            // Every line ends in '\n' whichever ending it has, so the count of '\n' in a part is
            // its number of lines.
            QCOMPARE(int(parts[k].count('\n')), sizes[int(k)]);
            joined += parts[k];
        }
        // Rejoining the parts gives the input byte for byte: nothing is added, dropped or re-ended
        // at a cut.
        QCOMPARE(joined, bytes);
        QVERIFY(parts.front().startsWith("Line 1\r\n"));
    }
    void partNames()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("tatoeba.txt");
        // Because tatoeba-2.txt exists, the three names returned are -1, -3 and -4: a taken number
        // is skipped and counting goes on past it.
        WriteBytes(dir.filePath("tatoeba-2.txt"), "taken");
        QCOMPARE(PartNames(path, 3),
                 (QStringList{dir.filePath("tatoeba-1.txt"), dir.filePath("tatoeba-3.txt"),
                              dir.filePath("tatoeba-4.txt")}));
        QTemporaryDir other;
        // The third argument puts the part names in another folder while keeping the source file's
        // base name.
        QCOMPARE(PartNames(path, 1, other.path()), QStringList{other.filePath("tatoeba-1.txt")});
        // With no extension, the part number is appended to the whole name.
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
        // The middle row "No.," has no Japanese, so two lines are written and one is reported as
        // left out.
        WriteBytes(source, "\"Yes, I do.\",はい。\r\nNo.,\r\n\"Hi.\",やあ。\r\n");
        const QString target = p.path("deck-questions.txt");
        p.dialogs.files = {source};
        p.dialogs.saveNames = {target};
        // The paths placed in p.dialogs are the ones this import then reads from and writes to, as
        // the checks that follow show.
        w.Ui().mnuFileImport->trigger();
        QCOMPARE(ReadBytes(target), QByteArray("Yes, I do.\tはい。\r\nHi.\tやあ。\r\n"));
        QCOMPARE(p.m().LoadedQuestionFile, target);
        QCOMPARE(w.Ui().LabelCHK->text(), QString("2行を取り込みました（除外1行）。"));
        QCOMPARE(w.Ui().Quest->text().isEmpty(), false);

        // The same column twice is refused; a cancelled choice writes nothing.
        const QString other = p.path("other.txt");
        p.dialogs.files = {source};
        // Choosing column 0 for both languages must be refused with its own message, before
        // anything is written to other.
        p.dialogs.importColumns = std::pair{0, 0};
        p.dialogs.saveNames = {other};
        w.Ui().mnuFileImport->trigger();
        QCOMPARE(w.Ui().LabelCHK->text(), QString("英語と日本語に同じ列は選べません。"));
        p.dialogs.files = {source};
        // Cancelling the column choice must leave other unwritten and keep the file opened by the
        // first import loaded.
        p.dialogs.cancelImport = true;
        w.Ui().mnuFileImport->trigger();
        QVERIFY(!QFileInfo::exists(other));
        QCOMPARE(p.m().LoadedQuestionFile, target);

        // A file of one column, and a folder, are said and write nothing.
        p.dialogs.cancelImport = false;
        // Resetting importColumns lets the columns be guessed again for the one-column file.
        p.dialogs.importColumns.reset();
        // Neither row has a second field, so every row would be dropped and the import reports
        // that nothing can be taken in.
        WriteBytes(p.path("one.txt"), "Only one column\nAnother\n");
        p.dialogs.files = {p.path("one.txt")};
        p.dialogs.saveNames = {other};
        w.Ui().mnuFileImport->trigger();
        QCOMPARE(w.Ui().LabelCHK->text(), QString("取り込める行がありません。"));
        // A folder is given as the source to show a read failure is reported with its own message
        // and nothing is written.
        QVERIFY(QDir().mkdir(p.path("folder")));
        p.dialogs.files = {p.path("folder")};
        w.Ui().mnuFileImport->trigger();
        QCOMPARE(w.Ui().LabelCHK->text(), QString("ファイルを読めませんでした。"));
        QVERIFY(!QFileInfo::exists(other));
    }

    // The import's two choices on a small deck: pairs that stand twice and
    // sentences under N words left out, counted; the easiest first (the
    // sentence whose rarest word is the most common, then the shorter), or
    // the file's order.
    void shapeChoices_data()
    {
        QTest::addColumn<bool>("leaveOut");
        QTest::addColumn<int>("minWords");
        QTest::addColumn<bool>("easiest");
        QTest::addColumn<QStringList>("english");
        QTest::addColumn<int>("duplicates");
        QTest::addColumn<int>("tooShort");
        using L = QStringList;
        // Word counts are 3, 4, 3, 1, 3, 1; "The cat sat." appears twice, which gives the one
        // duplicate in every row that leaves rows out.
        const L all{"The cat sat.", "A rare aardvark sat.", "The cat sat.",
                    "Hi.",          "The cat ran.",         "Go."};
        QTest::newRow("nothing left out, the file's order") << false << 0 << false << all << 0 << 0;
        // Under 2 words drops "Hi." and "Go.", so tooShort is 2 and three sentences remain.
        QTest::newRow("twice and under 2 words left out")
            << true << 2 << false << L{"The cat sat.", "A rare aardvark sat.", "The cat ran."} << 1
            << 2;
        // Under 4 words also drops both three-word sentences; the second "The cat sat." counts
        // only as a duplicate, so the totals are 1 and 4, not 1 and 5.
        QTest::newRow("under 4 words: one sentence is left")
            << true << 4 << false << L{"A rare aardvark sat."} << 1 << 4;
        // "The cat sat." has no word used fewer than twice, while "The cat ran." and "A rare
        // aardvark sat." each hold a word used once (ran, aardvark), so it comes first; of the
        // other two, the 3-word sentence comes before the 4-word one.
        QTest::newRow("the easiest first")
            << true << 2 << true << L{"The cat sat.", "The cat ran.", "A rare aardvark sat."} << 1
            << 2;
    }
    void shapeChoices()
    {
        QFETCH(bool, leaveOut);
        QFETCH(int, minWords);
        QFETCH(bool, easiest);
        QFETCH(QStringList, english);
        QFETCH(int, duplicates);
        QFETCH(int, tooShort);
        Program p;
        p.writeIni(SettingsFor(p.writeQuestions("q.txt", {"Old.\t古い"})));
        frmMain& w = p.start();
        const QString source = p.path("deck.txt");
        WriteBytes(source, "The cat sat.\t猫が座った。\nA rare aardvark sat.\tツチブタ。\n"
                           "The cat sat.\t猫が座った。\nHi.\tやあ。\nThe cat ran.\t猫が走った。\n"
                           "Go.\t行け。\n");
        p.dialogs.files = {source};
        p.dialogs.saveNames = {p.path("deck-questions.txt")};
        // The minimum word count is passed as 0 whenever leaving out is off.
        p.dialogs.importShape = {leaveOut, leaveOut ? minWords : 0, easiest};
        w.Ui().mnuFileImport->trigger();
        QStringList written;
        // Only the English field of each written line is collected; the empty entry after the
        // final CR LF is skipped.
        for (const QString& line :
             QString::fromUtf8(ReadBytes(p.path("deck-questions.txt"))).split("\r\n"))
            if (!line.isEmpty())
                written << line.section('\t', 0, 0);
        QCOMPARE(written, english);
        // The report box is checked only when a row was actually left out, and it must name both
        // counts.
        if (duplicates + tooShort > 0) {
            QVERIFY(!p.dialogs.told.isEmpty());
            const QString report = p.dialogs.told.last();
            QVERIFY2(report.contains(QString("重複する組として除いた行：%1行").arg(duplicates)),
                     qPrintable(report));
            QVERIFY2(report.contains(QString("短い文として除いた行：%1行").arg(tooShort)),
                     qPrintable(report));
        }
    }

    // The preview says how many of its rows the choice to leave out would.
    void shapeInThePreview()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("deck.txt");
        // Four rows: one repeated pair, "Hi." at 1 word, and "Go now please." at 3 words.
        WriteBytes(path, "The cat sat.\t猫\nThe cat sat.\t猫\nHi.\tやあ\nGo now please.\t行って\n");
        ImportJob job(path);
        job.Start();
        job.Wait();
        ImportDialog dialog(job);
        auto* label = dialog.findChild<QLabel*>("importLeftOut");
        // The left-out label stays empty until leave-out is checked.
        QVERIFY(label && label->text().isEmpty());
        dialog.findChild<QCheckBox*>("importLeaveOut")->setChecked(true);
        // At 3 words, which is what the label shows once the box is checked, only "Hi." is short;
        // at 4, the remaining "The cat sat.", "Hi." and "Go now please." are all short, giving 3.
        QCOMPARE(label->text(),
                 QString("最初の4行では、重複する組1行と3語未満の文1行を除きます。"));
        dialog.findChild<QSpinBox*>("importMinWords")->setValue(4);
        QCOMPARE(label->text(),
                 QString("最初の4行では、重複する組1行と4語未満の文3行を除きます。"));
        dialog.reject();
    }

    // Hostile material through ファイル > インポート: what is written, what the
    // comment line says, and what the box names as left out. Whatever comes
    // in, the question file holds no control character but TAB, CR and LF.
    void hostile_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("told");
        // The NUL bytes are put in with replace after construction because building a QByteArray
        // from a plain C string would stop at the first NUL.
        QTest::newRow("NUL bytes in sentences")
            << QByteArray("Good.\t良い。\nBad@one.\t悪い。\nAlso.\tまた@。\nFine.\t元気。\n")
                   .replace('@', '\0')
            << "Good.\t良い。|Fine.\t元気。"
            << "2行を取り込みました（除外2行）。"
            << "制御文字を含む：2行";
        QStringEncoder sjis("windows-31j");
        // Raw bytes that are not valid in this encoding are spliced between encoded pieces in two
        // rows; those two rows are dropped, and the other three read normally.
        const QByteArray sjisInput = QByteArray(sjis(QStringLiteral("Thank you.\tありがとう。\r\n"
                                                                    "Hello.\tこんにちは。\r\n"))) +
                                     "Broken.\t" + sjis(QStringLiteral("壊れ")) + "\x85\x40" +
                                     sjis(QStringLiteral("た。\r\nAlso broken.\t")) + "\xFF" +
                                     sjis(QStringLiteral("です。\r\nGood night.\tおやすみ。\r\n"));
        QTest::newRow("invalid Shift_JIS")
            << sjisInput << "Thank you.\tありがとう。|Hello.\tこんにちは。|Good night.\tおやすみ。"
            << "3行を取り込みました（除外2行）。"
            << "読めない文字（文字化け）を含む：2行";
        // The quote that opens row 4 is treated as text: rows are read one by one, "Four. keeps
        // its quote in the output, row 6 is unquoted, and the box names row 4.
        QTest::newRow("an unclosed quote, closed by a later one")
            << QByteArray("One.,一。\nTwo.,二。\nThree.,三。\n\"Four.,四。\nFive.,五。\n"
                          "\"Six.\",六。\n")
            << "One.\t一。|Two.\t二。|Three.\t三。|\"Four.\t四。|Five.\t五。|Six.\t六。"
            << "6行を取り込みました。"
            << "4行目の引用符が閉じていません";
        // With no later quote, the unclosed quote stays in the Japanese field of row 4 and the
        // rows after it still read one by one.
        QTest::newRow("an unclosed quote to the end")
            << QByteArray("One.,一。\nTwo.,二。\nThree.,三。\nFour.,\"四。\nFive.,五。\n")
            << "One.\t一。|Two.\t二。|Three.\t三。|Four.\t\"四。|Five.\t五。"
            << "5行を取り込みました。"
            << "4行目の引用符が閉じていません";
        // Each row has 1,000 fields; only the two sentence columns are written, and nothing is
        // reported as left out.
        QByteArray wide;
        for (int r = 1; r <= 50; ++r) {
            wide += "Sentence " + QByteArray::number(r) + ".,文" + QByteArray::number(r) + "。";
            for (int c = 3; c <= 1000; ++c)
                wide += ",x" + QByteArray::number(c);
            wide += "\r\n";
        }
        QStringList wideLines;
        for (int r = 1; r <= 50; ++r)
            wideLines << QStringLiteral("Sentence %1.\t文%1。").arg(r);
        QTest::newRow("1,000 columns")
            << wide << wideLines.join('|') << "50行を取り込みました。" << QString();
        // The 10 MB field is over the 2,000-character limit, so its row is dropped with that
        // reason while the rows around it are kept.
        QTest::newRow("one 10 MB line")
            << "Short.,短い。\n" + QByteArray(10 * 1024 * 1024, 'a') + ",長い。\nEnd.,終わり。\n"
            << "Short.\t短い。|End.\t終わり。"
            << "2行を取り込みました（除外1行）。"
            << "2000文字を超える欄がある：1行";
        // The endings are CR LF, LF, a lone CR and LF then CR, and the last row has none; all five
        // rows come out and none is counted as dropped.
        QTest::newRow("mixed line endings")
            << QByteArray("A.\tあ\r\nB.\tい\nC.\tう\rD.\tえ\n\rE.\tお")
            << "A.\tあ|B.\tい|C.\tう|D.\tえ|E.\tお"
            << "5行を取り込みました。" << QString();
        // Control characters that appear only after HTML entities are decoded drop their rows just
        // as raw bytes do.
        QTest::newRow("control characters from HTML entities")
            << QByteArray("#separator:tab\n#html:true\nA &#1;bell.\tベル\nFine.\t元気&#127;\n"
                          "Good.\t良い\n")
            << "Good.\t良い"
            << "1行を取り込みました（除外2行）。"
            << "制御文字を含む：2行";
    }
    void hostile()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, lines);
        QFETCH(QString, said);
        QFETCH(QString, told);
        Program p;
        p.writeIni(SettingsFor(p.writeQuestions("q.txt", {"Old.\t古い"})));
        frmMain& w = p.start();
        const QString source = p.path("material.txt");
        WriteBytes(source, input);
        const QString target = p.path("questions.txt");
        p.dialogs.files = {source};
        p.dialogs.saveNames = {target};
        w.Ui().mnuFileImport->trigger();
        const QByteArray written = ReadBytes(target);
        // The whole output is compared, CR LF included, so any extra or reordered line fails here.
        QCOMPARE(QString::fromUtf8(written), lines.replace('|', "\r\n") + "\r\n");
        // Every byte below 0x20 other than TAB, CR and LF fails the check; DEL (0x7F) is above
        // 0x20, so the &#127; row is covered by the full comparison above instead.
        for (const char c : written)
            QVERIFY2(uchar(c) >= 0x20 || c == '\t' || c == '\r' || c == '\n',
                     qPrintable(QString::number(uchar(c))));
        QCOMPARE(w.Ui().LabelCHK->text(), said);
        if (told.isEmpty()) {
            QVERIFY2(p.dialogs.told.isEmpty(), qPrintable(p.dialogs.told.join('|')));
        } else {
            // When something is reported, exactly one message box is shown.
            QCOMPARE(p.dialogs.told.size(), 1);
            QVERIFY2(p.dialogs.told.first().contains(told), qPrintable(p.dialogs.told.first()));
        }
    }

    // Both readings decode and split the file a piece at a time: a character,
    // a CR LF, a doubled or a closing quote, or a quoted line break cut by the
    // end of a piece reads as if it were whole.
    void pieceBoundaries_data()
    {
        QTest::addColumn<QByteArray>("before"); // ends the first piece
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<int>("dropped");
        QStringEncoder sjis("windows-31j");
        const QByteArray ji = sjis(QStringLiteral("字"));
        QTest::newRow("a Shift_JIS character cut")
            << QByteArray(sjis(QStringLiteral("Cut.\t漢"))) + ji.left(1)
            << ji.mid(1) + QByteArray(sjis(QStringLiteral("。\r\n"))) << "Cut.\t漢字。" << 0;
        QTest::newRow("a UTF-8 character cut")
            << QByteArray("Cut.\t漢") + QByteArray("字").left(1) << QByteArray("字").mid(1) + "。\n"
            << "Cut.\t漢字。" << 0;
        QTest::newRow("CR LF cut")
            << QByteArray("A.\tあ\r") << QByteArray("\nB.\tい\n") << "A.\tあ|B.\tい" << 0;
        QTest::newRow("a doubled quote cut")
            << QByteArray("\"He said \"") << QByteArray("\"hi\"\".\",言った。\n")
            << "He said \"hi\".\t言った。" << 0;
        QTest::newRow("a closing quote cut")
            << QByteArray("\"Quoted.\"") << QByteArray(",引用。\n") << "Quoted.\t引用。" << 0;
        QTest::newRow("a quoted line break cut")
            << QByteArray("\"Two\r") << QByteArray("\nlines.\",二行。\nNext.,次。\n")
            << "Next.\t次。" << 1;
    }
    void pieceBoundaries()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(QString, lines);
        QFETCH(int, dropped);
        // Rows of filler, the last one padded so before ends the piece.
        const bool csv = before.startsWith('"');
        const QByteArray row = csv ? "Filler.,fill\n" : "Filler.\tfill\n";
        QByteArray input;
        int fillers = 0;
        // Rows are added while two more rows and before still fit, then one padded row fills the
        // rest. E.g. with a 100-byte piece, a 13-byte row and a 10-byte before, five rows bring
        // the size to 65, so pad = 100 − 65 − 10 − 13 = 12.
        while (input.size() + 2 * row.size() + before.size() < ImportPieceBytes) {
            input += row;
            ++fillers;
        }
        const qsizetype pad = ImportPieceBytes - input.size() - before.size() - row.size();
        // row.mid(6) drops "Filler" so the padded row is the word, pad x's and the row's tail. In
        // the example that is 6 + 12 + 7 = 25 bytes; the loop's stopping rule keeps pad between 1
        // and the row length.
        input += "Filler" + QByteArray(pad, 'x') + row.mid(6);
        ++fillers;
        input += before;
        QCOMPARE(input.size(), ImportPieceBytes);
        input += after;

        QByteArray expected;
        for (const QString& line : lines.split('|'))
            expected += line.toUtf8() + "\r\n";
        // The same bytes go through both paths, ReadImport on the whole array and ImportJob
        // reading from a file, and each must read the cut as if it were whole.
        const ImportTable table = ReadImport(input);
        QCOMPARE(table.separator, QChar(csv ? ',' : '\t'));
        const ImportedQuestions read = BuildQuestionFile(table, 0, 1);
        QTemporaryDir dir;
        WriteBytes(dir.filePath("m.txt"), input);
        ImportJob job(dir.filePath("m.txt"));
        job.Start();
        job.Wait();
        job.Build(0, 1);
        job.Wait();
        const ImportedQuestions made = job.TakeResult();
        for (const ImportedQuestions* q : {&read, &made}) {
            // The last filler line must come directly before the expected lines, so nothing is
            // lost, doubled or merged at the cut.
            QVERIFY2(q->bytes.endsWith("fill\r\n" + expected),
                     qPrintable(QString::fromUtf8(q->bytes.right(80))));
            // Filler rows count as lines too, and the dropped count must match for both paths.
            QCOMPARE(q->lines, fillers + int(lines.split('|').size()));
            QCOMPARE(q->dropped, dropped);
        }
    }

    // The job reads on its own thread and can be stopped in either step: the
    // first rows come before the reading ends, a cancel stops it there, and
    // a cancelled build leaves no question file.
    void jobCancelled()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("big.txt");
        QByteArray big;
        // 300,000 rows keeps the reading going after the first preview, which the check Rows() <
        // 300000 needs.
        for (int i = 0; i < 300000; ++i)
            big += "Sentence " + QByteArray::number(i) + ".\t文" + QByteArray::number(i) + "。\n";
        WriteBytes(path, big);

        ImportJob reading(path);
        qint64 rowsAtPreview = -1;
        // Cancelled on the job's own thread the moment the first rows are
        // there, so the reading cannot have ended first.
        connect(
            &reading, &ImportJob::previewed, &reading,
            [&] {
                // Only the first emission records the row count and cancels.
                if (rowsAtPreview < 0) {
                    rowsAtPreview = reading.FirstRows().rows.size();
                    reading.Cancel();
                }
            },
            Qt::DirectConnection);
        reading.Start();
        reading.Wait();
        QCOMPARE(reading.State(), ImportJob::Phase::Cancelled);
        QVERIFY(rowsAtPreview > 0);
        QVERIFY(reading.Rows() < 300000);

        ImportJob building(path);
        building.Start();
        building.Wait();
        // A finished read leaves the job in Phase::Read with columns guessed as 0 and 1, ready for
        // Build.
        QCOMPARE(building.State(), ImportJob::Phase::Read);
        QCOMPARE(building.Rows(), 300000);
        QCOMPARE(building.FirstRows().english, 0);
        QCOMPARE(building.FirstRows().japanese, 1);
        // The build is cancelled on its first progress signal, again on the job's own thread.
        connect(
            &building, &ImportJob::progressed, &building, [&] { building.Cancel(); },
            Qt::DirectConnection);
        building.Build(0, 1);
        building.Wait();
        QCOMPARE(building.State(), ImportJob::Phase::Cancelled);
        // A cancelled build gives a result of zero lines.
        QCOMPARE(building.TakeResult().lines, 0);

        // Not cancelled, the same job makes every line.
        ImportJob whole(path);
        whole.Start();
        whole.Wait();
        whole.Build(0, 1);
        whole.Wait();
        QCOMPARE(whole.State(), ImportJob::Phase::Built);
        const ImportedQuestions made = whole.TakeResult();
        QCOMPARE(made.lines, 300000);
        QVERIFY(made.bytes.endsWith("Sentence 299999.\t文299999。\r\n"));
    }

    // The real dialog on a file of 1,000 columns shows and offers only the
    // first 50 and names the rest; キャンセル stops the job. With
    // accessibility on, as under a screen reader, the table is walked first.
    void widePreview()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("wide.csv");
        QByteArray wide;
        for (int r = 1; r <= 50; ++r) {
            wide += "Sentence " + QByteArray::number(r) + ".,文。";
            for (int c = 3; c <= 1000; ++c)
                wide += ",x";
            wide += "\n";
        }
        WriteBytes(path, wide);
        ImportJob job(path);
        job.Start();
        job.Wait();
        // Accessibility is switched on before the dialog is made, so the table is built with a
        // screen reader's view present.
        QAccessible::setActive(true);
        auto dialog = std::make_unique<ImportDialog>(job);
        dialog->show();
        auto* table = dialog->findChild<QTableWidget*>("importPreview");
        QVERIFY(table);
        QCOMPARE(table->columnCount(), MaxImportColumns);
        QCOMPARE(table->rowCount(), ImportDialog::PreviewRows);
        const auto* hidden = dialog->findChild<QLabel*>("importHiddenColumns");
        QVERIFY(hidden && hidden->text().contains("列51〜列1000"));
        const QList<QComboBox*> boxes = dialog->findChildren<QComboBox*>();
        // The dialog has exactly two combo boxes, and each offers one entry per shown column, none
        // for the hidden ones.
        QCOMPARE(boxes.size(), 2);
        for (const QComboBox* box : boxes)
            QCOMPARE(box->count(), MaxImportColumns);
        // What a screen reader is told, cell by cell.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(table);
        QVERIFY(a && a->tableInterface());
        QCOMPARE(a->tableInterface()->columnCount(), MaxImportColumns);
        QStringList firstRow;
        // Every column's first cell is read through the accessible table, so a missing cell
        // interface fails here.
        for (int c = 0; c < a->tableInterface()->columnCount(); ++c)
            firstRow << a->tableInterface()->cellAt(0, c)->text(QAccessible::Name);
        QCOMPARE(firstRow.first(), QString("Sentence 1."));
        QCOMPARE(firstRow.last(), QString("x"));
        // The last button in the dialog's button box is the cancel button, as its text check
        // confirms.
        auto* cancel = dialog->findChild<QDialogButtonBox*>()->buttons().last();
        QCOMPARE(cancel->text(), QString("キャンセル"));
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(job.State(), ImportJob::Phase::Cancelled);
        // The dialog is destroyed while accessibility is still on, and only then is it switched
        // off.
        dialog.reset();
        QAccessible::setActive(false);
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
        // big-1.txt already exists, so the parts must be written as -2 and -3 and that file left
        // alone.
        WriteBytes(p.path("big-1.txt"), "someone else's");

        p.dialogs.files = {path};
        // The split question is answered no, so the refusal message is shown and no part is
        // written.
        p.dialogs.splits = {false};
        w.mnuFileOpen_Click();
        QCOMPARE(w.Ui().LabelCHK->text(), QString("問題ファイルは32766行までです。"));
        // The refusal must fit the label's width whole.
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
        // The two parts joined equal the original bytes, and the original file is left unchanged.
        QCOMPARE(ReadBytes(p.path("big-2.txt")) + ReadBytes(p.path("big-3.txt")), big);
        QCOMPARE(p.m().LoadedQuestionFile, p.path("big-2.txt"));
        QCOMPARE(p.m().QuestionLineCount(), 32766);
        QCOMPARE(w.Ui().LabelCHK->text(), QString("2個のファイルに分割し、最初を開きました。"));
        QCOMPARE(ReadBytes(path), big);
    }

    // A first run without english.ini (a portable copy in an empty folder):
    // 開く and インポート open the chosen file, english.ini is written as
    // 更新 writes it, and the history is kept at 終了; a file of too many
    // lines is offered split whichever way it comes in.
    void firstRunOpensAndImports()
    {
        {
            Program p;
            const QString q = p.writeQuestions("q.txt", {"We won.\t勝った。"});
            frmMain& w = p.start();
            // No english.ini was written for this run, so the program starts with it missing.
            QVERIFY(p.m().Ini.Missing());
            p.dialogs.files = {q};
            w.mnuFileOpen_Click();
            QCOMPARE(p.m().LoadedQuestionFile, q);
            QCOMPARE(w.Ui().Quest->text(), QString("勝った。"));
            QVERIFY(QFileInfo::exists(p.ini()));
            // One answer given, then 終了, must leave the counts 1/0 for q on disk.
            Answer(w, true);
            w.BExit_Click();
            QCOMPARE(CountsOnDisk(p.ini(), q), QStringList{"1/0"});
        }
        QByteArray big;
        // 33,000 lines is over the 32,766-line limit, so any split gives two parts: 32,766 and
        // 234.
        for (int i = 1; i <= 33000; ++i)
            big += "Sentence " + QByteArray::number(i) + ".\t文。\n";
        {
            // The first file refused (its split declined): nothing is set up,
            // and the next file opened is the one english.ini names.
            Program p;
            frmMain& w = p.start();
            WriteBytes(p.path("big.txt"), big);
            const QString q = p.writeQuestions("q.txt", {"We won.\t勝った。"});
            // The first open gets big.txt and the second gets q.
            p.dialogs.files = {p.path("big.txt"), q};
            p.dialogs.splits = {false};
            w.mnuFileOpen_Click();
            QCOMPARE(w.Ui().LabelCHK->text(), QString("問題ファイルは32766行までです。"));
            // A refused first file leaves english.ini unwritten.
            QVERIFY(!QFileInfo::exists(p.ini()));
            w.mnuFileOpen_Click();
            QStringList lines;
            int count = 0;
            QCOMPARE(ReadTextFile(p.ini(), lines, count), ReadStatus::Ok);
            // Entry 6 of the list ReadTextFile gives for english.ini must be q's path.
            QCOMPARE(lines.value(6), q);
        }
        {
            Program p;
            frmMain& w = p.start();
            WriteBytes(p.path("pairs.tsv"), big);
            p.dialogs.files = {p.path("pairs.tsv")};
            p.dialogs.saveNames = {p.path("pairs.txt")};
            p.dialogs.splits = {true};
            w.Ui().mnuFileImport->trigger();
            // The split is asked about once for the import, not again when the written file is
            // opened.
            QVERIFY(p.dialogs.asked.filter("split|").size() == 1);
            // No part names are taken, so the first part is pairs-1.
            QCOMPARE(p.m().LoadedQuestionFile, p.path("pairs-1.txt"));
            QCOMPARE(p.m().QuestionLineCount(), 32766);
            QCOMPARE(w.Ui().LabelCHK->text(), QString("2個のファイルに分割し、最初を開きました。"));
            QStringList lines;
            int count = 0;
            QCOMPARE(ReadTextFile(p.ini(), lines, count), ReadStatus::Ok);
            QCOMPARE(lines.value(6), p.path("pairs-1.txt"));
        }
        // ＯＫ and 更新 offer the split too; declined, nothing is written.
        for (const bool save : {false, true}) {
            Program p;
            const QString q = p.writeQuestions("q.txt", {"We won.\t勝った。"});
            p.writeIni(SettingsFor(q));
            frmMain& w = p.start();
            WriteBytes(p.path("big.txt"), big);
            w.Ui().FileSetting->trigger();
            w.OptionsWindow()->Text1->setText(p.path("big.txt"));
            p.dialogs.splits = {false};
            QTest::mouseClick(save ? w.OptionsWindow()->ButtonChange : w.OptionsWindow()->ButtonOK,
                              Qt::LeftButton);
            QCOMPARE(p.dialogs.asked.filter("split|").size(), 1);
            QCOMPARE(w.Ui().LabelCHK->text(), QString("問題ファイルは32766行までです。"));
            QVERIFY(!QFileInfo::exists(p.path("big-1.txt")));
            QCOMPARE(p.m().LoadedQuestionFile, q);
            // A declined split must leave no mention of big in english.ini.
            QVERIFY(!ReadBytes(p.ini()).contains("big"));
            w.Ui().FileSetting->trigger();
            w.OptionsWindow()->Text1->setText(p.path("big.txt"));
            p.dialogs.splits = {true};
            QTest::mouseClick(save ? w.OptionsWindow()->ButtonChange : w.OptionsWindow()->ButtonOK,
                              Qt::LeftButton);
            QCOMPARE(p.m().LoadedQuestionFile, p.path("big-1.txt"));
            QCOMPARE(w.Ui().LabelCHK->text(), QString("2個のファイルに分割し、最初を開きました。"));
        }
    }
};

// QTEST_MAIN supplies main for this class, and including the moc output is needed because a
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestImport)
#include "test_import.moc"
