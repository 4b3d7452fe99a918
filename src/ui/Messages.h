#pragma once

#include "quiz/QuestionLoad.h"
#include "store/Import.h"

#include <QString>

// The texts the window says in LabelCHK.
namespace Messages {
inline const QString NoQuestionFile = QStringLiteral("問題ファイルを読み込んでください。");
inline const QString NothingToShow =
    QStringLiteral("現在のオプションでは表示できる問題が有りません。");
inline const QString NoMoreQuestions = QStringLiteral("これ以上問題はありません");
inline const QString LastQuestion = QStringLiteral("ここが最後の問題です。");
inline const QString AllAsked = QStringLiteral("もうこれ以上問題がありません");
inline const QString FirstQuestion = QStringLiteral("ここが最初の問題です。");
inline const QString NoneBefore = QStringLiteral("ここ以前には表示できる問題が有りません。");
inline const QString Loaded = QStringLiteral("問題ファイルを読込ました。");
inline const QString Shuffled = QStringLiteral("出題順を並べ替えました。");
// The question line of a heard question until it is answered.
inline const QString Listening = QStringLiteral("（聞き取り）F6でもう一度、Shift+F6でゆっくり");
inline const QString ShowWordButtons = QStringLiteral("単語ボタンを表示してください。");
inline const QString ShowQuestion = QStringLiteral("問題文を表示してください。");
inline const QString QuestionFileMissing =
    QStringLiteral("オプションで指定の問題ファイルがありません。");
inline const QString NoIniFile = QStringLiteral("イニシャルファイルが読み込めませんでした。");
inline const QString SetUpOptions =
    QStringLiteral("ﾌｧｲﾙ･ｵﾌﾟｼｮﾝでｵﾌﾟｼｮﾝを設定後、更新をしてください。");
// Why a question file was refused; each fits the comment line whole.
inline const QString TooManyLines = QStringLiteral("問題ファイルは32766行までです。");
inline const QString StudyLogWritten = QStringLiteral("保留していた回答を学習記録に書きました。");
inline const QString NotText = QStringLiteral("テキストではないファイルは読み込めません。");
inline const QString LineTooLong = QStringLiteral("問題ファイルの1行は32767文字までです。");
inline const QString TooLarge = QStringLiteral("問題ファイルが大きすぎます。");
inline const QString IniUnreadable = QStringLiteral("english.iniを読めないため、保存しません。");
inline const QString IniUnreadableForLoad =
    QStringLiteral("english.iniを読めないため、問題ファイルを読み込みません。");
inline const QString HistoryMoved = QStringLiteral("移動前の場所の履歴を引き継ぎました。");
inline const QString IniNotWritten = QStringLiteral("english.iniに書き込めませんでした。");
inline const QString ExitNotSaved = QStringLiteral("履歴を保存できず、終了を中止しました。");
inline const QString SaveBeforeClosing = QStringLiteral("履歴を保存しますか？");
inline const QString ExitWithoutSaving =
    QStringLiteral("履歴を保存できませんでした。保存せずに終了しますか？");
inline const QString LineBreakRefused = QStringLiteral("改行を含む名前や値は使えません。");
inline const QString StudyLogDamaged =
    QStringLiteral("学習記録が壊れていたため、新しく始めました。");
// study.sqlite was another program's file: the comment line says so, a box
// says where it went.
inline const QString StudyLogForeign = QStringLiteral("別のソフトのstudy.sqliteを移しました。");
inline QString StudyLogForeignAt(const QString& movedTo)
{
    return QStringLiteral("study.sqlite は Quillmere の学習記録ではなかったため、"
                          "変更せずに次の名前に移し、新しい学習記録を始めました。\n") +
           movedTo;
}
// What came back from the study log at a load: answers a run that ended
// without saving gave, and the questions of an edited file that kept their
// history.
inline QString Recovered(int answers, int kept)
{
    if (kept > 0 && answers > 0)
        return QStringLiteral("変更のない%1問と回答%2件を戻しました。").arg(kept).arg(answers);
    if (kept > 0)
        return QStringLiteral("変更のない%1問の履歴を引き継ぎました。").arg(kept);
    if (answers > 0)
        return QStringLiteral("前回保存されなかった回答%1件を戻しました。").arg(answers);
    return QStringLiteral("前回保存されなかった変更を戻しました。");
}
inline const QString ReviewDone = QStringLiteral("今日の復習は終わりました。");
// The end of 今日の復習, or a day with nothing to review, and tomorrow's load.
inline QString ReviewOver(bool reviewed, int dueTomorrow)
{
    return (reviewed ? ReviewDone : QStringLiteral("今日の復習はありません。")) +
           QStringLiteral("明日は%1問。").arg(dueTomorrow);
}
inline const QString ReviewPreparing = QStringLiteral("復習の準備中です。");
inline const QString ReviewWithoutLog = QStringLiteral("学習記録がないため、復習できません。");
// What インポート and the split say.
inline QString OfferSplit(const QString& name)
{
    return QStringLiteral("「%1」は32766行を超えています。32766行ずつのファイルに分割して、"
                          "最初のファイルを開きますか？（元のファイルはそのまま残ります）")
        .arg(name);
}
inline QString SplitInto(int parts)
{
    return QStringLiteral("%1個のファイルに分割し、最初を開きました。").arg(parts);
}
inline const QString SplitNotWritten = QStringLiteral("分割したファイルを書き込めませんでした。");
inline QString Imported(int lines, int dropped)
{
    return dropped > 0
               ? QStringLiteral("%1行を取り込みました（除外%2行）。").arg(lines).arg(dropped)
               : QStringLiteral("%1行を取り込みました。").arg(lines);
}
// The lines of quotes an import found never closed, the first five named.
inline QString UnclosedQuotes(const QList<qint64>& lines)
{
    QStringList named;
    for (int k = 0; k < std::min<int>(int(lines.size()), 5); ++k)
        named << QStringLiteral("%1行目").arg(lines[k]);
    return QStringLiteral("%1%2の引用符が閉じていません（引用符を文字として読みました）。")
        .arg(named.join(QStringLiteral("、")),
             lines.size() > 5 ? QStringLiteral("ほか%1か所").arg(lines.size() - 5) : QString());
}
// What an import left out, by reason, and the quotes it found unclosed: said
// in a box, too long for the comment line.
inline QString ImportReport(const ImportedQuestions& q)
{
    QString text = QStringLiteral("%1行を取り込みました。").arg(q.lines);
    if (q.dropped > 0) {
        text += QStringLiteral("\n取り込まなかった行：%1行").arg(q.dropped);
        const std::pair<RowRefusal, const char16_t*> reasons[] = {
            {RowRefusal::Empty, u"英語か日本語が空"},
            {RowRefusal::Break, u"タブか改行を含む"},
            {RowRefusal::Control, u"制御文字を含む"},
            {RowRefusal::Undecodable, u"読めない文字（文字化け）を含む"},
            {RowRefusal::TooLong, u"2000文字を超える欄がある"},
        };
        for (const auto& [why, name] : reasons) {
            if (const int n = q.refused[std::size_t(why)]; n > 0)
                text += QStringLiteral("\n　%1：%2行").arg(QString::fromUtf16(name)).arg(n);
        }
    }
    if (q.duplicates > 0)
        text += QStringLiteral("\n重複する組として除いた行：%1行").arg(q.duplicates);
    if (q.tooShort > 0)
        text += QStringLiteral("\n短い文として除いた行：%1行").arg(q.tooShort);
    if (!q.unclosedQuotes.isEmpty())
        text += u'\n' + UnclosedQuotes(q.unclosedQuotes);
    return text;
}
inline const QString NothingToImport = QStringLiteral("取り込める行がありません。");
inline const QString SameColumns = QStringLiteral("英語と日本語に同じ列は選べません。");
inline const QString ImportUnreadable = QStringLiteral("ファイルを読めませんでした。");
inline const QString ImportNotWritten = QStringLiteral("問題ファイルを書き込めませんでした。");
// The message boxes of the ヘルプ menu.
inline QString DataFolderAt(const QString& folder)
{
    return QStringLiteral("データフォルダーを開けるプログラムがありません。場所：\n") + folder;
}
inline QString About(const QString& version, const QString& dataFolder, const QString& qt)
{
    return QStringLiteral("Quillmere %1\n\n英文の語順と意味を練習する学習ソフトです。\n\n"
                          "Copyright © 2026 The Quillmere developers\n"
                          "ライセンス：GNU General Public License 第3版以降"
                          "（GPL-3.0-or-later）\n"
                          "このプログラムは無保証です。\n\n"
                          "データフォルダー：%2\n"
                          "Qt %3")
        .arg(version, dataFolder, qt);
}
inline const QString NoEnglishVoice = QStringLiteral("英語の音声がありません");
inline const QString NoAudioOutput = QStringLiteral("音声の出力先がありません");
// What LabelCHK says of a refused question file; empty for any other outcome.
inline QString RefusalMessage(LoadOutcome outcome)
{
    switch (outcome) {
    case LoadOutcome::TooManyLines:
        return TooManyLines;
    case LoadOutcome::LineTooLong:
        return LineTooLong;
    case LoadOutcome::TooLarge:
        return TooLarge;
    case LoadOutcome::NotText:
        return NotText;
    case LoadOutcome::IniUnreadable:
        return IniUnreadableForLoad;
    case LoadOutcome::Loaded:
    case LoadOutcome::Missing:
        break;
    }
    return QString();
}
} // namespace Messages
