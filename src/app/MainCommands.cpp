/*
 * Builds the main window's actions from one static table and keeps their enabled state in step
 * with the page on screen. Each row gives a command, its untranslated caption and tip, its keys, a
 * mask of the places where it acts, how a held key repeats it and whether other windows share it.
 * The constructor turns every row into a QAction stored at the command's index. enable compares
 * each placed row's mask with the single bit of the current page or of a review, and shared
 * collects the rows marked shared.
 */
#include "app/MainCommands.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QWidget>
#include <vector>

namespace {

// Where a command acts: the pages of a test and the review. None: the tool bar's and the chart tools, which
// act whenever the window does.
enum TPlace : unsigned {
    // Rows placed nowhere are enabled once at construction, and enable never touches them again.
    none = 0,
    // A page's bit is 1 shifted by its TTestState value, so enable can build it straight from the
    // state.
    onStart = 1u << tsStart,
    onQuestion = 1u << tsQuestion,
    onAnswer = 1u << tsAnswer,
    onReplay = 1u << tsReplay,
    // Kept apart from every page's bit: while a review runs, enable uses this bit alone, whatever
    // page lies beneath the review.
    inReview = 1u << 4,
};

// How a held key repeats a command: as the desktop does, once (a page turned or a test started must not be
// repeated by auto-repeat), or on (a level or a review stepping on while the key is held).
enum class TRepeat { desktop, once, on };

// One row of the table: caption and tip are source texts in the TfrmMain context, translated only
// when the action is built, and name becomes the action's object name.
struct TCommandSpec {
    TCommand command;
    const char* name;
    const char* caption;
    const char* tip;
    std::vector<QKeySequence> keys;
    // A mask of TPlace bits; a row may act on several pages, as testAbandon does on the question,
    // answer and replay pages.
    unsigned places;
    TRepeat repeat;
    bool shared; // acts in the windows that share the main window's keys
};

// The captions and tips keep the main window's translation context (written out: lupdate reads no macro).

const std::vector<TCommandSpec>& table() {
    using K = QKeySequence;
    // Built once on the first call and shared by every caller. One key sits on several rows only
    // where their places share no bit, so at most one of them is enabled at a time. Return starts
    // a test on START, goes on from ANSWER and closes a replay. Right steps a replay, stays on a
    // question and steps a review. Esc abandons on the test pages and ends a review.
    static const std::vector<TCommandSpec> specs = {
        {TCommand::testStart,
         "actTestStart",
         QT_TRANSLATE_NOOP("TfrmMain", "はじめる"),
         QT_TRANSLATE_NOOP("TfrmMain", "テストを始めます  (Enter)"),
         {K(Qt::Key_Return), K(Qt::Key_Enter)},
         onStart,
         TRepeat::once,
         true},
        {TCommand::drillStart,
         "actDrillStart",
         QT_TRANSLATE_NOOP("TfrmMain", "弱点練習"),
         QT_TRANSLATE_NOOP("TfrmMain", "負けやすい種類の問題を多めに出す弱点練習を始めます。成績は別に記録します  (D)"),
         {K(Qt::Key_D)},
         onStart,
         TRepeat::once,
         true},
        {TCommand::replayStart,
         "actReplayStart",
         QT_TRANSLATE_NOOP("TfrmMain", "リプレイ"),
         QT_TRANSLATE_NOOP(
             "TfrmMain",
             "ポジションを持った後の足を 1 本ずつ見て、好きな所で決済するテストを始めます。成績は別に記録します  (P)"),
         {K(Qt::Key_P)},
         onStart,
         TRepeat::once,
         true},
        {TCommand::replayStep,
         "actReplayStep",
         QT_TRANSLATE_NOOP("TfrmMain", "次の足"),
         QT_TRANSLATE_NOOP("TfrmMain", "次の足を 1 本見せます  (→ / Space)"),
         {K(Qt::Key_Right), K(Qt::Key_Space)},
         onReplay,
         TRepeat::once,
         true},
        {TCommand::replayPlay,
         "actReplayPlay",
         QT_TRANSLATE_NOOP("TfrmMain", "再生"),
         QT_TRANSLATE_NOOP("TfrmMain", "次の足を続けて見せます / 止めます  (A)"),
         {K(Qt::Key_A)},
         onReplay,
         TRepeat::once,
         true},
        {TCommand::replayClose,
         "actReplayClose",
         QT_TRANSLATE_NOOP("TfrmMain", "決済"),
         QT_TRANSLATE_NOOP("TfrmMain", "最後に見せた足の終値で決済します  (Enter / C)"),
         {K(Qt::Key_Return), K(Qt::Key_Enter), K(Qt::Key_C)},
         onReplay,
         TRepeat::once,
         true},
        {TCommand::replayStopLevel,
         "actReplayStopLevel",
         QT_TRANSLATE_NOOP("TfrmMain", "損切り"),
         QT_TRANSLATE_NOOP("TfrmMain", "損切りの注文を置きます / 外します。Shift+↑ / Shift+↓ で動かします  (S)"),
         {K(Qt::Key_S)},
         onReplay,
         TRepeat::once,
         true},
        {TCommand::replayTargetLevel,
         "actReplayTargetLevel",
         QT_TRANSLATE_NOOP("TfrmMain", "利食い"),
         QT_TRANSLATE_NOOP("TfrmMain", "利食いの注文を置きます / 外します。Ctrl+↑ / Ctrl+↓ で動かします  (T)"),
         {K(Qt::Key_T)},
         onReplay,
         TRepeat::once,
         true},
        {TCommand::stopUp,
         "actStopUp",
         QT_TRANSLATE_NOOP("TfrmMain", "損切りを上へ"),
         QT_TRANSLATE_NOOP("TfrmMain", "損切りを上へ  (Shift+↑)"),
         {K(Qt::SHIFT | Qt::Key_Up)},
         onReplay,
         TRepeat::on,
         true},
        {TCommand::stopDown,
         "actStopDown",
         QT_TRANSLATE_NOOP("TfrmMain", "損切りを下へ"),
         QT_TRANSLATE_NOOP("TfrmMain", "損切りを下へ  (Shift+↓)"),
         {K(Qt::SHIFT | Qt::Key_Down)},
         onReplay,
         TRepeat::on,
         true},
        {TCommand::targetUp,
         "actTargetUp",
         QT_TRANSLATE_NOOP("TfrmMain", "利食いを上へ"),
         QT_TRANSLATE_NOOP("TfrmMain", "利食いを上へ  (Ctrl+↑)"),
         {K(Qt::CTRL | Qt::Key_Up)},
         onReplay,
         TRepeat::on,
         true},
        {TCommand::targetDown,
         "actTargetDown",
         QT_TRANSLATE_NOOP("TfrmMain", "利食いを下へ"),
         QT_TRANSLATE_NOOP("TfrmMain", "利食いを下へ  (Ctrl+↓)"),
         {K(Qt::CTRL | Qt::Key_Down)},
         onReplay,
         TRepeat::on,
         true},
        {TCommand::selectLong,
         "actSelectLong",
         "LONG",
         QT_TRANSLATE_NOOP("TfrmMain", "買いポジション  (1 / ↑)"),
         {K(Qt::Key_1), K(Qt::Key_Up)},
         onQuestion,
         TRepeat::once,
         true},
        {TCommand::selectShort,
         "actSelectShort",
         "SHORT",
         QT_TRANSLATE_NOOP("TfrmMain", "売りポジション  (2 / ↓)"),
         {K(Qt::Key_2), K(Qt::Key_Down)},
         onQuestion,
         TRepeat::once,
         true},
        {TCommand::selectStay,
         "actSelectStay",
         "STAY",
         QT_TRANSLATE_NOOP("TfrmMain", "見送る  (3 / →)"),
         {K(Qt::Key_3), K(Qt::Key_Right)},
         onQuestion,
         TRepeat::once,
         true},
        {TCommand::nextSession,
         "actNextSession",
         "NEXT",
         QT_TRANSLATE_NOOP("TfrmMain", "次の問題へ  (Enter / Space / N)"),
         {K(Qt::Key_Return), K(Qt::Key_Enter), K(Qt::Key_Space), K(Qt::Key_N)},
         onAnswer,
         TRepeat::once,
         true},
        {TCommand::testAbandon,
         "actTestAbandon",
         QT_TRANSLATE_NOOP("TfrmMain", "テストをやめる"),
         QT_TRANSLATE_NOOP("TfrmMain", "このテストをここでやめます。答えた問題はそのまま残ります  (Esc)"),
         {K(Qt::Key_Escape)},
         onQuestion | onAnswer | onReplay,
         TRepeat::once,
         true},
        {TCommand::openScore,
         "actOpenScore",
         QT_TRANSLATE_NOOP("TfrmMain", "スコアを見る"),
         QT_TRANSLATE_NOOP("TfrmMain", "スコアボードを開きます。再度クリックすると閉じます"),
         {},
         none,
         TRepeat::desktop,
         false},
        // Ctrl+Q whatever the desktop's scheme: the help promises it.
        {TCommand::exit,
         "FileExit1",
         QT_TRANSLATE_NOOP("TfrmMain", "終了(&X)"),
         QT_TRANSLATE_NOOP("TfrmMain", "終了  (Ctrl+Q)"),
         {K(Qt::CTRL | Qt::Key_Q)},
         none,
         TRepeat::desktop,
         true},
        {TCommand::openHelp,
         "actOpenHelp",
         QT_TRANSLATE_NOOP("TfrmMain", "ヘルプファイルを開く"),
         QT_TRANSLATE_NOOP("TfrmMain", "ヘルプファイルを開きます"),
         {K(QKeySequence::HelpContents)},
         none,
         TRepeat::desktop,
         true},
        {TCommand::openWebSite,
         "actOpenWebSite",
         QT_TRANSLATE_NOOP("TfrmMain", "このプログラムについて"),
         QT_TRANSLATE_NOOP("TfrmMain", "ヘルプの「このプログラムについて」(バージョンとフォルダ) を開きます"),
         {},
         none,
         TRepeat::desktop,
         false},
        {TCommand::openExtractForm,
         "actOpenExtractForm",
         QT_TRANSLATE_NOOP("TfrmMain", "事前計算を行う"),
         QT_TRANSLATE_NOOP("TfrmMain", "すべてのペアの事前計算を行います"),
         {},
         none,
         TRepeat::desktop,
         false},
        // A test, drill or review shows prices of the history it began with: no import may change them midway.
        {TCommand::openImportForm,
         "actOpenImportForm",
         QT_TRANSLATE_NOOP("TfrmMain", "履歴の読み込み"),
         QT_TRANSLATE_NOOP("TfrmMain", "実際の 1 分足の履歴 (CSV、TXT、ZIP) を読み込みます  (Ctrl+O)"),
         {K(Qt::CTRL | Qt::Key_O)},
         onStart,
         TRepeat::desktop,
         true},
        {TCommand::toggleContext,
         "actToggleContext",
         QT_TRANSLATE_NOOP("TfrmMain", "上位足"),
         QT_TRANSLATE_NOOP("TfrmMain", "問題の横に一つ大きい時間足のチャートを表示します / 隠します  (H)"),
         {K(Qt::Key_H)},
         none,
         TRepeat::desktop,
         true},
        // The review of a finished test: R on the START page opens the newest; ← and → step, Esc ends.
        {TCommand::openReview,
         "actOpenReview",
         QT_TRANSLATE_NOOP("TfrmMain", "振り返る"),
         QT_TRANSLATE_NOOP("TfrmMain", "最後に終えたテストを振り返ります  (R)"),
         {K(Qt::Key_R)},
         onStart,
         TRepeat::once,
         true},
        {TCommand::reviewPrevious,
         "actReviewPrevious",
         QT_TRANSLATE_NOOP("TfrmMain", "前の問題"),
         QT_TRANSLATE_NOOP("TfrmMain", "前の問題  (←)"),
         {K(Qt::Key_Left)},
         inReview,
         TRepeat::on,
         true},
        {TCommand::reviewNext,
         "actReviewNext",
         QT_TRANSLATE_NOOP("TfrmMain", "次の問題"),
         QT_TRANSLATE_NOOP("TfrmMain", "次の問題  (→)"),
         {K(Qt::Key_Right)},
         inReview,
         TRepeat::on,
         true},
        {TCommand::reviewEnd,
         "actReviewEnd",
         QT_TRANSLATE_NOOP("TfrmMain", "振り返りを終える"),
         QT_TRANSLATE_NOOP("TfrmMain", "振り返りを終える  (Esc)"),
         {K(Qt::Key_Escape)},
         inReview,
         TRepeat::once,
         true},
        // The chart's tools and the journal: each checks that an answer is on screen.
        {TCommand::drawLevel,
         "actDrawLevel",
         QT_TRANSLATE_NOOP("TfrmMain", "水平線"),
         QT_TRANSLATE_NOOP("TfrmMain",
                           "チャートをクリックした価格に水平線を引きます。近くの始値・高値・安値・終値に合わせます"
                           "  (Alt+H、Esc でやめる)"),
         {K(Qt::ALT | Qt::Key_H)},
         none,
         TRepeat::once,
         true},
        {TCommand::drawTrend,
         "actDrawTrend",
         QT_TRANSLATE_NOOP("TfrmMain", "トレンドライン"),
         QT_TRANSLATE_NOOP("TfrmMain",
                           "チャートの 2 本の足をクリックしてトレンドラインを引きます  (Alt+T、Esc でやめる)"),
         {K(Qt::ALT | Qt::Key_T)},
         none,
         TRepeat::once,
         true},
        {TCommand::deleteLine,
         "actDeleteLine",
         QT_TRANSLATE_NOOP("TfrmMain", "線を消す"),
         QT_TRANSLATE_NOOP("TfrmMain", "クリックで選んだ線を消します  (Delete)"),
         {K(Qt::Key_Delete)},
         none,
         TRepeat::once,
         true},
        {TCommand::journalNote,
         "actJournalNote",
         QT_TRANSLATE_NOOP("TfrmMain", "メモ"),
         QT_TRANSLATE_NOOP("TfrmMain", "この答えにメモ、タグ、自信 (1〜3) を付けます  (J)"),
         {K(Qt::Key_J)},
         none,
         TRepeat::once,
         true},
    };
    return specs;
}

// Looks a text up in the TfrmMain context the table marks it with. A text with no translation
// comes back unchanged, which keeps the LONG, SHORT and STAY captions as written.
QString translated(const char* text) {
    return QCoreApplication::translate("TfrmMain", text);
}

} // namespace

// The window parents every action, so the actions live as long as it does.
TMainCommands::TMainCommands(QWidget* window) {
    for (const TCommandSpec& spec : table()) {
        auto* a = new QAction(translated(spec.caption), window);
        a->setObjectName(spec.name);
        a->setToolTip(translated(spec.tip));
        a->setShortcuts(QList<QKeySequence>(spec.keys.begin(), spec.keys.end()));
        // Each shortcut acts while a window holding the action is active; the windows given
        // shared() add the same actions, so the keys work there too.
        a->setShortcutContext(Qt::WindowShortcut);
        // desktop leaves Qt's own auto-repeat setting untouched. once turns it off, so a held
        // Enter cannot start two tests, and on turns it on, so a held arrow keeps stepping.
        if (spec.repeat != TRepeat::desktop) {
            a->setAutoRepeat(spec.repeat == TRepeat::on);
        }
        a->setEnabled(spec.places == none); // the rest wait for the first showing to choose the page
        window->addAction(a);
        // Stored at the command's enum value. A command with no row keeps the null the array
        // starts with, so each TCommand before count needs a row.
        actions_[static_cast<size_t>(spec.command)] = a;
    }
    (*this)[TCommand::toggleContext]->setCheckable(true);
    (*this)[TCommand::exit]->setStatusTip(translated(QT_TRANSLATE_NOOP("TfrmMain", "アプリケーションを終了する")));
}

// The place is one bit: the review's while reviewing, else the page's. For tsAnswer it is
// onAnswer, so nextSession and testAbandon are enabled while selectLong and testStart are not.
// While reviewing, only the three review commands are enabled, so no test start or import can
// begin mid-review.
void TMainCommands::enable(TTestState state, bool reviewing) const {
    const unsigned place = reviewing ? inReview : 1u << state;
    for (const TCommandSpec& spec : table()) {
        // Rows placed nowhere are skipped, so the tool bar's commands and the chart tools keep
        // whatever state they were last given.
        if (spec.places != none) {
            (*this)[spec.command]->setEnabled((spec.places & place) != 0);
        }
    }
}

// Rows come in table order. openScore, openWebSite and openExtractForm are not shared, so only the
// main window acts on them.
std::vector<QAction*> TMainCommands::shared() const {
    std::vector<QAction*> actions;
    for (const TCommandSpec& spec : table()) {
        if (spec.shared) {
            actions.push_back((*this)[spec.command]);
        }
    }
    return actions;
}
