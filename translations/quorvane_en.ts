<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ja_JP">
<context>
    <name>Artwork</name>
    <message>
        <source>今回のテスト</source>
        <translation>This test</translation>
    </message>
    <message>
        <source>ペア</source>
        <translation>Pair</translation>
    </message>
    <message>
        <source>タイムスケール</source>
        <translation>Time scale</translation>
    </message>
    <message>
        <source>収支 (円)</source>
        <translation>Profit (JPY)</translation>
    </message>
    <message>
        <source>スプレッド込み (円)</source>
        <translation>With spread (JPY)</translation>
    </message>
    <message>
        <source>勝率</source>
        <translation>Win rate</translation>
    </message>
    <message>
        <source>勝</source>
        <translation>W</translation>
    </message>
    <message>
        <source>敗</source>
        <translation>L</translation>
    </message>
    <message>
        <source>引分</source>
        <translation>D</translation>
    </message>
    <message>
        <source>素</source>
        <translation>G</translation>
    </message>
    <message>
        <source>込</source>
        <translation>N</translation>
    </message>
    <message>
        <source>素: スプレッド抜き  込: スプレッド込み</source>
        <translation>G: gross  N: net of spread</translation>
    </message>
    <message>
        <source>プロフィットファクター (×100)</source>
        <translation>Profit factor (×100)</translation>
    </message>
    <message>
        <source>レーティング (0〜100)</source>
        <translation>Rating (0-100)</translation>
    </message>
    <message>
        <source>セッション別収支 (円)</source>
        <translation>Profit by session (JPY)</translation>
    </message>
    <message>
        <source>%1 Bar 先</source>
        <translation>%1 bars ahead</translation>
    </message>
    <message>
        <source>これまでの成績</source>
        <translation>All tests so far</translation>
    </message>
    <message>
        <source>スプレッド抜き</source>
        <translation>Gross</translation>
    </message>
    <message>
        <source>スプレッド込み</source>
        <translation>Net of spread</translation>
    </message>
    <message>
        <source>テスト回数</source>
        <translation>Tests</translation>
    </message>
    <message>
        <source>総収支</source>
        <translation>Total profit</translation>
    </message>
    <message>
        <source>勝ち</source>
        <translation>Wins</translation>
    </message>
    <message>
        <source>負け</source>
        <translation>Losses</translation>
    </message>
    <message>
        <source>引き分け</source>
        <translation>Draws</translation>
    </message>
    <message>
        <source>プロフィットファクター</source>
        <translation>Profit factor</translation>
    </message>
    <message>
        <source>ペイオフレシオ</source>
        <translation>Payoff ratio</translation>
    </message>
    <message>
        <source>レーティング</source>
        <translation>Rating</translation>
    </message>
    <message>
        <source>回</source>
        <translation> </translation>
    </message>
    <message>
        <source>円</source>
        <translation>JPY</translation>
    </message>
    <message>
        <source>ペア別 平均レーティング</source>
        <translation>Average rating by pair</translation>
    </message>
    <message>
        <source>タイムスケール別 平均レーティング</source>
        <translation>Average rating by time scale</translation>
    </message>
    <message>
        <source>予測先バー数別 平均レーティング</source>
        <translation>Average rating by bars ahead</translation>
    </message>
    <message>
        <source>収支</source>
        <translation>P/L</translation>
    </message>
    <message>
        <source>回答</source>
        <translation>Answer</translation>
    </message>
    <message>
        <source>約定</source>
        <translation>Entry</translation>
    </message>
    <message>
        <source>決済</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>LONG / SHORT / STAY で答えてください</source>
        <translation>Answer LONG, SHORT or STAY</translation>
    </message>
    <message>
        <source>平均レーティング</source>
        <translation>Average rating</translation>
    </message>
    <message>
        <source>青: 65 超  赤: 35 未満  (0〜100)</source>
        <translation>Blue: above 65  Red: below 35  (0-100)</translation>
    </message>
    <message>
        <source>最高収益 (円)</source>
        <translation>Best profit (JPY)</translation>
    </message>
    <message>
        <source>1 テストの総収支の最高額</source>
        <translation>The best total of one test</translation>
    </message>
    <message>
        <source>正解</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>不正解</source>
        <translation>Wrong</translation>
    </message>
    <message>
        <source>はじめる</source>
        <translation>START</translation>
    </message>
    <message>
        <source>弱点練習</source>
        <translation>DRILL</translation>
    </message>
    <message>
        <source>リプレイ</source>
        <translation>REPLAY</translation>
    </message>
</context>
<context>
    <name>TAbandonedTests</name>
    <message>
        <source>途中でやめたテストの記録ファイル</source>
        <translation>the file of the tests ended early</translation>
    </message>
</context>
<context>
    <name>TCalcPeriod</name>
    <message>
        <source>5 Bar</source>
        <translation>5 bars</translation>
    </message>
    <message>
        <source>10 Bar</source>
        <translation>10 bars</translation>
    </message>
    <message>
        <source>20 Bar</source>
        <translation>20 bars</translation>
    </message>
    <message>
        <source>40 Bar</source>
        <translation>40 bars</translation>
    </message>
    <message>
        <source>80 Bar</source>
        <translation>80 bars</translation>
    </message>
    <message>
        <source>160 Bar</source>
        <translation>160 bars</translation>
    </message>
    <message>
        <source>1 日</source>
        <translation>1 day</translation>
    </message>
    <message>
        <source>2 日</source>
        <translation>2 days</translation>
    </message>
    <message>
        <source>3 日</source>
        <translation>3 days</translation>
    </message>
    <message>
        <source>5 日</source>
        <translation>5 days</translation>
    </message>
    <message>
        <source>10 日</source>
        <translation>10 days</translation>
    </message>
    <message>
        <source>30 日</source>
        <translation>30 days</translation>
    </message>
    <message>
        <source>60 日</source>
        <translation>60 days</translation>
    </message>
    <message>
        <source>120 日</source>
        <translation>120 days</translation>
    </message>
    <message>
        <source>360 日</source>
        <translation>360 days</translation>
    </message>
    <message>
        <source>720 日</source>
        <translation>720 days</translation>
    </message>
    <message>
        <source>%1 Bar</source>
        <translation>%1 bars</translation>
    </message>
</context>
<context>
    <name>TCandleChart</name>
    <message>
        <source>デモ履歴 (実際の相場ではありません)</source>
        <translation>Demo history (not real market prices)</translation>
    </message>
    <message>
        <source>デモ履歴</source>
        <translation>Demo history</translation>
    </message>
</context>
<context>
    <name>TChartDrawings</name>
    <message>
        <source>チャートに引いた線のファイル</source>
        <translation>The file of the lines drawn on charts</translation>
    </message>
</context>
<context>
    <name>TChartValueType</name>
    <message>
        <source>終値</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>移動平均</source>
        <translation>Moving average</translation>
    </message>
    <message>
        <source>最小値</source>
        <translation>Lowest low</translation>
    </message>
    <message>
        <source>最大値</source>
        <translation>Highest high</translation>
    </message>
    <message>
        <source>移動平均±1SD</source>
        <translation>Moving average ±1 SD</translation>
    </message>
    <message>
        <source>移動平均±2SD</source>
        <translation>Moving average ±2 SD</translation>
    </message>
    <message>
        <source>移動平均±3SD</source>
        <translation>Moving average ±3 SD</translation>
    </message>
    <message>
        <source>RSI</source>
        <translation>RSI</translation>
    </message>
    <message>
        <source>MACD</source>
        <translation>MACD</translation>
    </message>
    <message>
        <source>一目均衡表</source>
        <translation>Ichimoku</translation>
    </message>
</context>
<context>
    <name>TConfig</name>
    <message>
        <source>設定ファイル &quot;%1&quot; の指標線のうち、種類と期間が合わない線 (または 3 つ目からの RSI・MACD) を外しました: %2</source>
        <translation>Indicator lines of the settings file &quot;%1&quot; whose kind and period do not match (or RSI and MACD beyond the second) were left out: %2</translation>
    </message>
</context>
<context>
    <name>TEquityPage</name>
    <message>
        <source>まだ終えたテストがありません。
テストを終えると、答えごとの損益をここに積み上げます。</source>
        <translation>No finished test yet.
Finish a test and each answer&apos;s result is added up here.</translation>
    </message>
    <message numerus="yes">
        <source>テストの損益曲線 (%n テスト、答えごとに積み上げ、スプレッド込み)</source>
        <translation>
            <numerusform>Tests&apos; equity (%n test, answer by answer, after the spread)</numerusform>
            <numerusform>Tests&apos; equity (%n tests, answer by answer, after the spread)</numerusform>
        </translation>
    </message>
    <message>
        <source>円 (1,000 通貨あたり)</source>
        <translation>Yen (per 1,000 units)</translation>
    </message>
    <message>
        <source>円に換算できるテストがありません。</source>
        <translation>No test can be priced in yen.</translation>
    </message>
    <message numerus="yes">
        <source>円に換算できないテスト %n 回は pips だけに数えています。</source>
        <translation>
            <numerusform>%n test that cannot be priced in yen counts in pips only.</numerusform>
            <numerusform>%n tests that cannot be priced in yen count in pips only.</numerusform>
        </translation>
    </message>
    <message>
        <source>まだ終えたリプレイのポジションがありません。
リプレイを終えると、決済ごとの損益をここに積み上げ、満期まで保有した場合と比べます。</source>
        <translation>No finished replay position yet.
Finish a replay and each exit&apos;s result is added up here, beside holding to the horizon.</translation>
    </message>
    <message numerus="yes">
        <source>リプレイの損益曲線 (%n テスト、スプレッド込み)</source>
        <translation>
            <numerusform>Replays&apos; equity (%n test, after the spread)</numerusform>
            <numerusform>Replays&apos; equity (%n tests, after the spread)</numerusform>
        </translation>
    </message>
    <message>
        <source>損切りを置いて建てたポジションはまだありません (R は損切りまでの幅を 1 とした損益)。</source>
        <translation>No position entered with a stop yet (R is the result over the distance to the stop).</translation>
    </message>
    <message>
        <source>R (損切りを置いたポジション)</source>
        <translation>R (positions with a stop)</translation>
    </message>
    <message>
        <source>あなたの決済</source>
        <translation>Your exits</translation>
    </message>
    <message>
        <source>どれも満期まで保有</source>
        <translation>Every position held to its horizon</translation>
    </message>
    <message numerus="yes">
        <source>%n 答え</source>
        <translation>
            <numerusform>%n answer</numerusform>
            <numerusform>%n answers</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n ポジション</source>
        <translation>
            <numerusform>%n position</numerusform>
            <numerusform>%n positions</numerusform>
        </translation>
    </message>
    <message>
        <source>R の分布</source>
        <translation>R distribution</translation>
    </message>
    <message numerus="yes">
        <source>%1 R ごと、
最多 %n ポジション</source>
        <translation>
            <numerusform>bins of %1 R,
tallest %n position</numerusform>
            <numerusform>bins of %1 R,
tallest %n positions</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>円に換算できないリプレイが %n 回あるため、損益は pips で示しています。</source>
        <translation>
            <numerusform>%n replay has no yen rate, so profits are shown in pips.</numerusform>
            <numerusform>%n replays have no yen rate, so profits are shown in pips.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TIDateTime</name>
    <message>
        <source>%1/%2/%3 %4:%5</source>
        <translation>%6%1-%2-%3 %4:%5</translation>
    </message>
</context>
<context>
    <name>TJournal</name>
    <message>
        <source>答えのメモのファイル</source>
        <translation>The file of the notes on answers</translation>
    </message>
</context>
<context>
    <name>TPrecalculation</name>
    <message>
        <source>%1 のデータを展開しています</source>
        <translation>Expanding the data of %1</translation>
    </message>
</context>
<context>
    <name>TProgramObjects</name>
    <message>
        <source>プログラムの画像を読み込めませんでした。Quorvane を入れ直してください。
</source>
        <translation>The program&apos;s pictures could not be read. Please reinstall Quorvane.
</translation>
    </message>
    <message>
        <source>数字の画像を読み込めませんでした。Quorvane を入れ直してください。
</source>
        <translation>The digit pictures could not be read. Please reinstall Quorvane.
</translation>
    </message>
    <message>
        <source>円換算レートのファイル %1 がないか空です。円以外で決済するペアのテストはできません。quorvane-data rates で作り直せます。</source>
        <translation>The yen conversion rates %1 are missing or empty: pairs not settled in yen cannot be tested. quorvane-data rates makes the file again.</translation>
    </message>
    <message>
        <source>ペア情報を読み込めませんでした。Quorvane を入れ直してください。
</source>
        <translation>The pair information could not be read. Please reinstall Quorvane.
</translation>
    </message>
    <message>
        <source>スコアの集計ができませんでした。
</source>
        <translation>The scores could not be totalled.
</translation>
    </message>
    <message>
        <source>設定ファイルを読めなかったため、初期設定で始めます。
</source>
        <translation>The settings file could not be read; Quorvane starts with its default settings.
</translation>
    </message>
    <message>
        <source>スコアを保存できませんでした。
</source>
        <translation>The scores could not be saved.
</translation>
    </message>
    <message>
        <source>設定を保存できませんでした。
</source>
        <translation>The settings could not be saved.
</translation>
    </message>
    <message>
        <source>&quot;%1&quot; がありません</source>
        <translation>&quot;%1&quot; is missing</translation>
    </message>
    <message>
        <source>弱点練習の記録を読めませんでした。
</source>
        <translation>The drills could not be read.
</translation>
    </message>
    <message>
        <source>弱点練習の記録を保存できませんでした。
</source>
        <translation>The drills could not be saved.
</translation>
    </message>
    <message>
        <source>リプレイの記録を読めませんでした。
</source>
        <translation>The replays could not be read.
</translation>
    </message>
    <message>
        <source>リプレイの記録を保存できませんでした。
</source>
        <translation>The replays could not be saved.
</translation>
    </message>
</context>
<context>
    <name>TQuorvaneResult</name>
    <message>
        <source>成績ファイル &quot;%1&quot; の %2 行目を読み込めませんでした。次に保存する前に、元のファイルの写しを &quot;%1.damaged-(日時)&quot; として残します。</source>
        <translation>Line %2 of the score file &quot;%1&quot; could not be read. Before the next save, a copy of the file is kept as &quot;%1.damaged-(date and time)&quot;.</translation>
    </message>
</context>
<context>
    <name>TReplayPositions</name>
    <message>
        <source>リプレイの途中のポジションの記録ファイル</source>
        <translation>The file of replays&apos; open positions</translation>
    </message>
</context>
<context>
    <name>TResultBitmap</name>
    <message>
        <source>%1円</source>
        <translation>%1 JPY</translation>
    </message>
    <message>
        <source>%1%   (%2勝 %3敗 %4引分)</source>
        <translation>%1%   (%2 W  %3 L  %4 D)</translation>
    </message>
    <message>
        <source>%1円 </source>
        <translation>%1 JPY </translation>
    </message>
    <message>
        <source>損切り</source>
        <translation>stop</translation>
    </message>
    <message>
        <source>利食い</source>
        <translation>target</translation>
    </message>
</context>
<context>
    <name>TScoreMenu</name>
    <message>
        <source>最後に行ったテストのスコアを表示します</source>
        <translation>The scores of your last test</translation>
    </message>
    <message>
        <source>これまでのテスト結果を集計して表示します</source>
        <translation>The totals of all your tests</translation>
    </message>
    <message>
        <source>平均レーティングをペアとタイムスケール別に表示します</source>
        <translation>Average rating by pair and time scale</translation>
    </message>
    <message>
        <source>最高収益額をペアとタイムスケール別に表示します</source>
        <translation>Best profit by pair and time scale</translation>
    </message>
    <message>
        <source>ペア毎にレーティングを表示します</source>
        <translation>Rating of each pair</translation>
    </message>
    <message>
        <source>タイムスケールごとにレーティングを表示します</source>
        <translation>Rating of each time scale</translation>
    </message>
    <message>
        <source>予測先バー数ごとにレーティングを表示します</source>
        <translation>Rating by bars ahead</translation>
    </message>
    <message>
        <source>偶然より上手かどうかを表示します</source>
        <translation>Whether you beat chance</translation>
    </message>
    <message>
        <source>答えごとの損益の推移を表示します</source>
        <translation>Your results added up</translation>
    </message>
</context>
<context>
    <name>TScorePages</name>
    <message>
        <source>デモ履歴のテスト</source>
        <translation>A test of the demo history</translation>
    </message>
    <message>
        <source>デモ</source>
        <translation>Demo</translation>
    </message>
    <message>
        <source>一部デモ</source>
        <translation>Part demo</translation>
    </message>
    <message>
        <source>収支 (pips)</source>
        <translation>Profit (pips)</translation>
    </message>
    <message>
        <source>スプレッド込み (pips)</source>
        <translation>With spread (pips)</translation>
    </message>
    <message>
        <source>セッション別収支 (pips、円に換算できないペア)</source>
        <translation>Profit by session (pips: no yen rate for the pair)</translation>
    </message>
</context>
<context>
    <name>TSessionSelector</name>
    <message>
        <source>%1 %2: 問題にできる区間が見つかりません (%3 回引き直しました)</source>
        <translation>%1 %2: no window can make a question (%3 draws in a row)</translation>
    </message>
    <message>
        <source>%1 %2: %3〜%4 年の履歴がありません。年の範囲を広げてください。</source>
        <translation>%1 %2: there is no history in %3–%4. Widen the range of years.</translation>
    </message>
    <message>
        <source>%1 %2: 問題にできる履歴がありません</source>
        <translation>%1 %2: there is no history to make questions from</translation>
    </message>
</context>
<context>
    <name>TSkillPage</name>
    <message>
        <source>円</source>
        <translation> JPY</translation>
    </message>
    <message>
        <source>0.1% 未満</source>
        <translation>below 0.1%</translation>
    </message>
    <message>
        <source>: 勝ち負けの決まった答えがまだありません (STAY と値動きなしは数えません)</source>
        <translation>: no answer has won or lost yet (STAY and unmoved prices do not count)</translation>
    </message>
    <message>
        <source>: 勝ち負けの決まった答え %1 問 — %2 勝 %3 敗、勝率 %4 (95% の範囲 %5〜%6)</source>
        <translation>: %1 decided answers — %2 won, %3 lost, win share %4 (95% range %5 to %6)</translation>
    </message>
    <message>
        <source>    当てずっぽうで答えても、これ以上勝つ確率は %1</source>
        <translation>    Chance of winning as often by guessing: %1</translation>
    </message>
    <message>
        <source>まだ終えたテストがありません。
テストを終えると、偶然より上手かをここに表示します。</source>
        <translation>No test is finished yet.
Finish a test to see here whether you beat chance.</translation>
    </message>
    <message>
        <source>スキルを計算できませんでした。
</source>
        <translation>The skill figures could not be computed.
</translation>
    </message>
    <message>
        <source>あなた</source>
        <translation>You</translation>
    </message>
    <message>
        <source>いつも LONG</source>
        <translation>Always LONG</translation>
    </message>
    <message>
        <source>いつも SHORT</source>
        <translation>Always SHORT</translation>
    </message>
    <message>
        <source>トレンド</source>
        <translation>Trend</translation>
    </message>
    <message>
        <source>逆張り</source>
        <translation>Against trend</translation>
    </message>
    <message>
        <source>収支 (円) — 目盛りの端は後知恵の %1</source>
        <translation>Profit (JPY) — the scale ends at hindsight&apos;s %1</translation>
    </message>
    <message>
        <source>評価の推移 (点: 各テスト、線: 10 テストの平均)</source>
        <translation>Rating by test (line: 10-test average)</translation>
    </message>
    <message>
        <source>タイムスケール別</source>
        <translation>By time scale</translation>
    </message>
    <message>
        <source>テストなし</source>
        <translation>No test</translation>
    </message>
    <message>
        <source>%1勝 %2敗  偶然なら %3</source>
        <translation>%1 W %2 L  by chance %3</translation>
    </message>
    <message>
        <source>負けやすい問題</source>
        <translation>Where you lose</translation>
    </message>
    <message>
        <source>勝率 %1 (%2〜%3)  %4勝 %5敗</source>
        <translation>%1 (%2 to %3)  %4 W %5 L</translation>
    </message>
    <message>
        <source>%1 Bar 先</source>
        <translation>%1 bars ahead</translation>
    </message>
    <message>
        <source>上昇したチャート</source>
        <translation>Rising charts</translation>
    </message>
    <message>
        <source>下降したチャート</source>
        <translation>Falling charts</translation>
    </message>
    <message>
        <source>横ばいのチャート</source>
        <translation>Flat charts</translation>
    </message>
    <message>
        <source>トレンドに沿う答え</source>
        <translation>With the trend</translation>
    </message>
    <message>
        <source>トレンドに逆らう答え</source>
        <translation>Against the trend</translation>
    </message>
    <message>
        <source>横ばいでの答え</source>
        <translation>On flat charts</translation>
    </message>
    <message>
        <source>まだ終えた弱点練習がありません。
START ページの「弱点練習」で、負けやすい種類の問題を多めに出すテストができます。</source>
        <translation>No drill is finished yet.
DRILL on the START page asks more of the kinds of question you lose most.</translation>
    </message>
    <message>
        <source>弱点練習の成績を計算できませんでした。
</source>
        <translation>The drill figures could not be computed.
</translation>
    </message>
    <message>
        <source>弱点練習は通常テストの集計 (ほかの 7 ページとスキル) には数えません。</source>
        <translation>Drills count in none of the plain tests&apos; figures (the other seven pages and the skill).</translation>
    </message>
    <message>
        <source>練習した問題の種類</source>
        <translation>Kinds of question drilled</translation>
    </message>
    <message>
        <source>種類</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>弱点練習での答え</source>
        <translation>In drills</translation>
    </message>
    <message>
        <source>%1勝 %2敗  %3</source>
        <translation>%1 W %2 L  %3</translation>
    </message>
    <message>
        <source>%1 Bar 先・上昇したチャート</source>
        <translation>%1 bars ahead, rising chart</translation>
    </message>
    <message>
        <source>%1 Bar 先・下降したチャート</source>
        <translation>%1 bars ahead, falling chart</translation>
    </message>
    <message>
        <source>通常テストでの勝率</source>
        <translation>Plain tests&apos; win share</translation>
    </message>
    <message>
        <source>初めて練習する前</source>
        <translation>before the first drill</translation>
    </message>
    <message>
        <source>練習を始めた後</source>
        <translation>since</translation>
    </message>
    <message numerus="yes">
        <source>全 %n テスト</source>
        <translation>
            <numerusform>All %n test</numerusform>
            <numerusform>All %n tests</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>実データ %n テスト</source>
        <translation>
            <numerusform>%n test of real history</numerusform>
            <numerusform>%n tests of real history</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>最近 %n テスト</source>
        <translation>
            <numerusform>Last %n test</numerusform>
            <numerusform>Last %n tests</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 問: 少なすぎて判断できません</source>
        <translation>
            <numerusform>%n answer: too few to tell</numerusform>
            <numerusform>%n answers: too few to tell</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>勝率 %1  (%n 問)</source>
        <translation>
            <numerusform>%1 won  (%n answer)</numerusform>
            <numerusform>%1 won  (%n answers)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>弱点練習 %n テスト</source>
        <translation>
            <numerusform>%n drill</numerusform>
            <numerusform>%n drills</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 年の問題</source>
        <translation>Questions of %1</translation>
    </message>
    <message>
        <source>負けやすい問題と上位足の効果</source>
        <translation>Where you lose; the larger scale</translation>
    </message>
    <message>
        <source>上位足を見た答え</source>
        <translation>Larger scale shown</translation>
    </message>
    <message>
        <source>上位足なしの答え</source>
        <translation>Larger scale hidden</translation>
    </message>
    <message numerus="yes">
        <source>あなたの決済で %1、満期まで保有していれば %2 (スプレッド込み、%n ポジション)</source>
        <translation>
            <numerusform>Your exits made %1; holding to the horizon, %2 (after the spread, %n position)</numerusform>
            <numerusform>Your exits made %1; holding to the horizon, %2 (after the spread, %n positions)</numerusform>
        </translation>
    </message>
    <message>
        <source>満期の前に自分で決済したポジションはまだありません。</source>
        <translation>You have closed no position before its horizon yet.</translation>
    </message>
    <message numerus="yes">
        <source>満期の前の自分での決済 %n 回: 保有より多く取れた %1 回、少なかった %2 回。</source>
        <translation>
            <numerusform>%n exit of yours before the horizon: %1 made more than holding, %2 less. </numerusform>
            <numerusform>%n exits of yours before the horizon: %1 made more than holding, %2 less. </numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>損切り・利食いでの決済 %n 回: 保有より多く取れた %1 回、少なかった %2 回。</source>
        <translation>
            <numerusform>%n exit at a stop or target: %1 made more than holding, %2 less.</numerusform>
            <numerusform>%n exits at a stop or target: %1 made more than holding, %2 less.</numerusform>
        </translation>
    </message>
    <message>
        <source>少なすぎて判断できません。</source>
        <translation>Too few to tell.</translation>
    </message>
    <message>
        <source>偶然でこれ以上多く勝つ確率 %1</source>
        <translation>Chance of beating it this often by luck: %1</translation>
    </message>
    <message>
        <source>ポジションが見た最良の終値での利益 %1 のうち、決済で取れたのは %2 (%3)</source>
        <translation>Of %1 at the best closes your positions saw, your exits took %2 (%3)</translation>
    </message>
    <message numerus="yes">
        <source>利益のうちに早く決済し、保有ならもっと取れた: %n 回</source>
        <translation>
            <numerusform>Winners closed early where holding made more: %n</numerusform>
            <numerusform>Winners closed early where holding made more: %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>一度は利益が出ていたのに、損失で決済した: %n 回</source>
        <translation>
            <numerusform>Closed at a loss after showing a profit: %n</numerusform>
            <numerusform>Closed at a loss after showing a profit: %n</numerusform>
        </translation>
    </message>
    <message>
        <source>まだ終えたリプレイがありません。
START ページの「リプレイ」で、ポジションを持った後の足を 1 本ずつ見て、好きな所で決済できます。</source>
        <translation>No replay finished yet.
REPLAY on the START page shows the bars after your entry one at a time, and you close where you like.</translation>
    </message>
    <message>
        <source>リプレイの成績を計算できませんでした。
</source>
        <translation>The replays&apos; figures could not be computed.
</translation>
    </message>
    <message numerus="yes">
        <source>リプレイ %n テスト</source>
        <translation>
            <numerusform>%n replay</numerusform>
            <numerusform>%n replays</numerusform>
        </translation>
    </message>
    <message>
        <source>最近 10 テスト</source>
        <translation>Last 10 replays</translation>
    </message>
    <message>
        <source>リプレイは通常テストの集計 (ほかの 7 ページとスキル) には数えません。</source>
        <translation>Replays count in none of the plain tests&apos; figures (the other seven pages and Skill).</translation>
    </message>
    <message>
        <source>リプレイごとの差 (決済 − 満期まで保有)</source>
        <translation>By replay: your exits less holding to the horizon</translation>
    </message>
    <message numerus="yes">
        <source>期待値 %1 R (95% の範囲 %2〜%3、ブートストラップ %4 回)  %n ポジション</source>
        <translation>
            <numerusform>Expectancy %1 R (95% range %2 to %3, %4 bootstrap resamples)  %n position</numerusform>
            <numerusform>Expectancy %1 R (95% range %2 to %3, %4 bootstrap resamples)  %n positions</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 勝 %2 敗 (勝率の正確な 95% の範囲 %3〜%4)  プロフィットファクター %5  最大ドローダウン %6 R</source>
        <translation>%1 won, %2 lost (exact 95% range of the win share %3 to %4)  Profit factor %5  Largest drawdown %6 R</translation>
    </message>
    <message>
        <source>逆行の平均 %1 R、順行の平均 %2 R</source>
        <translation>On average %1 R against the position and %2 R for it on the way</translation>
    </message>
    <message>
        <source>損切り %1 回 %2 R (保有なら %3 R)  利食い %4 回 %5 R (保有なら %6 R)</source>
        <translation>Stopped %1 times: %2 R (held: %3 R)  Target %4 times: %5 R (held: %6 R)</translation>
    </message>
    <message>
        <source>損切りを置いて建てたポジション (R: 損切りまでの幅を 1 とした損益)</source>
        <translation>Positions entered with a stop (R: results in units of the distance to the stop)</translation>
    </message>
    <message>
        <source>まだ終えたテストがありません。</source>
        <translation>No finished test yet.</translation>
    </message>
    <message>
        <source>メモ別の成績を計算できませんでした。
</source>
        <translation>The figures by note could not be computed.
</translation>
    </message>
    <message>
        <source>決まった答え</source>
        <translation>Decided</translation>
    </message>
    <message>
        <source>勝率</source>
        <translation>Win share</translation>
    </message>
    <message>
        <source>正確な 95% の範囲</source>
        <translation>Exact 95 % range</translation>
    </message>
    <message>
        <source>(なし)</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>東京</source>
        <translation>Tokyo</translation>
    </message>
    <message>
        <source>ロンドン</source>
        <translation>London</translation>
    </message>
    <message>
        <source>ニューヨーク</source>
        <translation>New York</translation>
    </message>
    <message>
        <source>どこも開いていない時間</source>
        <translation>None open</translation>
    </message>
    <message numerus="yes">
        <source>タグ別 (%n テスト、J で答えにメモ)</source>
        <translation>
            <numerusform>By tag (%n test; J notes an answer)</numerusform>
            <numerusform>By tag (%n tests; J notes an answer)</numerusform>
        </translation>
    </message>
    <message>
        <source>自信別</source>
        <translation>By confidence</translation>
    </message>
    <message>
        <source>市場の時間帯別 (問題の最後の足、各地 8:00〜17:00)</source>
        <translation>By market session (last bar; 8:00-17:00 local)</translation>
    </message>
    <message>
        <source>二つのタグや時間帯に入る答えは両方に数えます。</source>
        <translation>An answer with two tags, or in two sessions, counts in both.</translation>
    </message>
    <message>
        <source>%1〜%2</source>
        <translation>%1 to %2</translation>
    </message>
    <message numerus="yes">
        <source>円に換算できないペアのポジションが %n 回あるため、損益は pips で示しています。</source>
        <translation>
            <numerusform>%n position is of a pair no yen rate prices, so profits are shown in pips.</numerusform>
            <numerusform>%n positions are of pairs no yen rate prices, so profits are shown in pips.</numerusform>
        </translation>
    </message>
    <message>
        <source>収支 (円、換算できる %1 テスト) — 後知恵 %2</source>
        <translation>Profit (JPY, %1 priced tests) — hindsight %2</translation>
    </message>
    <message numerus="yes">
        <source>換算できる %n テストの評価 (線: 10 テストの平均)</source>
        <translation>
            <numerusform>Rating of the %n priced test (line: 10-test average)</numerusform>
            <numerusform>Rating of the %n priced tests (line: 10-test average)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TSoundEffect</name>
    <message>
        <source>効果音のファイルを読み込めませんでした。効果音なしで続けます。</source>
        <translation>The sound files could not be read. Quorvane goes on without sounds.</translation>
    </message>
</context>
<context>
    <name>TStartUp</name>
    <message>
        <source>市場の履歴データがまだありません。
練習用のデモ履歴 (16 ペア、2007〜2010 年の 1 分足、約 520 MB。実際の相場ではありません) を
%1 に作るか、お持ちの 1 分足の履歴 (CSV、TXT、ZIP) を読み込んでください。
デモ履歴は数秒から数十秒でできます。最初の事前計算とあわせて、データフォルダーは約 560 MB になります。</source>
        <translation>There is no market history yet.
Make the demo history for practice (16 pairs, one-minute bars of 2007-2010, about 520 MB; not real market prices) in
%1, or import one-minute history of your own (CSV, TXT, ZIP).
The demo history takes a few seconds to a minute. With the first pre-calculation the data folder takes about 560 MB.</translation>
    </message>
    <message>
        <source>デモ履歴を作る</source>
        <translation>Make the demo history</translation>
    </message>
    <message>
        <source>自分の履歴を読み込む</source>
        <translation>Import my own history</translation>
    </message>
    <message>
        <source>終了する</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>履歴データがないため、テストできません。次に起動したときにデモ履歴を作るか、履歴を読み込んでください (quorvane-data demo、quorvane-data import でもできます)。</source>
        <translation>Without history there is nothing to test. Make the demo history or import history at the next start (or with quorvane-data demo or quorvane-data import).</translation>
    </message>
    <message>
        <source>デモ履歴を作っています…</source>
        <translation>Making the demo history…</translation>
    </message>
    <message>
        <source>取り消す</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>デモ履歴</source>
        <translation>Demo history</translation>
    </message>
    <message>
        <source>デモ履歴の作成を取り消しました。作りかけのファイルは残していません。
次に起動したときに、もう一度作ることができます。</source>
        <translation>The demo history was cancelled; no partial file is left.
It can be made again at the next start.</translation>
    </message>
    <message>
        <source>デモ履歴を作れませんでした。
</source>
        <translation>The demo history could not be made.
</translation>
    </message>
</context>
<context>
    <name>TTest</name>
    <message>
        <source>%1 Bar ( %2 %3 ) 後を予想しなさい。</source>
        <translation>Where will the price be %1 bars (%2 %3) from now?</translation>
    </message>
    <message>
        <source>[総収支]  %1円 (%2円)   [勝率]  %3％  %4勝 %5敗 %6引分    [評価]  %7</source>
        <translation>Total %1 (%2) JPY   Win rate %3%  %4 W %5 L %6 D   Rating %7</translation>
    </message>
    <message>
        <source>スコアを保存できませんでした。テストは続けられます。
</source>
        <translation>The scores could not be saved. The test goes on.
</translation>
    </message>
    <message>
        <source>弱点練習  Session %1</source>
        <translation>Drill: question %1</translation>
    </message>
    <message>
        <source>Session %1</source>
        <translation>Question %1</translation>
    </message>
    <message>
        <source>リプレイ  Session %1</source>
        <translation>Replay: question %1</translation>
    </message>
    <message>
        <source>%1円</source>
        <translation>%1 JPY</translation>
    </message>
    <message>
        <source>[収支]  %1 (%2)  [約定]  %3  %4    [決済]  %5  %6    </source>
        <translation>P/L %1 (%2)   Entry %3  %4   Exit %5  %6</translation>
    </message>
    <message>
        <source>%1  [約定]  %2  %3    [経過]  %4 / %5 Bar    [評価]  %6 (%7)</source>
        <translation>%1  Entry %2  %3   Bar %4 / %5   P/L %6 (%7)</translation>
    </message>
    <message>
        <source>[総収支]  %1 pips (%2 pips)   %3勝 %4敗 %5引分    (円に換算できないため、円の集計には入りません)</source>
        <translation>Total %1 pips (%2 pips)   %3 W %4 L %5 D   (no yen rate: left out of the yen totals)</translation>
    </message>
    <message>
        <source>[損切り (同じ 1 分に利食いも)]</source>
        <translation>Stopped (the target too, in the same minute)</translation>
    </message>
    <message>
        <source>[損切り]</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>[利食い]</source>
        <translation>Target</translation>
    </message>
    <message>
        <source>[決済]</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>[収支]  %1 (%2)  %3  %4  %5    [満期まで保有]  %6 (%7)</source>
        <translation>P/L %1 (%2)   %3 %4  %5   If held %6 (%7)</translation>
    </message>
    <message>
        <source>損切りは最後に見せた足の終値より下に置いてください。</source>
        <translation>Place the stop below the close of the last bar shown.</translation>
    </message>
    <message>
        <source>損切りは最後に見せた足の終値より上に置いてください。</source>
        <translation>Place the stop above the close of the last bar shown.</translation>
    </message>
    <message>
        <source>利食いは最後に見せた足の終値より下に置いてください。</source>
        <translation>Place the target below the close of the last bar shown.</translation>
    </message>
    <message>
        <source>利食いは最後に見せた足の終値より上に置いてください。</source>
        <translation>Place the target above the close of the last bar shown.</translation>
    </message>
</context>
<context>
    <name>TTestContexts</name>
    <message>
        <source>上位足の表示の記録ファイル</source>
        <translation>larger time scale record file</translation>
    </message>
</context>
<context>
    <name>TTestOrigins</name>
    <message>
        <source>履歴の種類のファイル</source>
        <translation>history origins file</translation>
    </message>
</context>
<context>
    <name>TTestReview</name>
    <message>
        <source>振り返り No.%1  Session %2 / %3</source>
        <translation>Review No.%1: question %2 of %3</translation>
    </message>
    <message>
        <source>弱点練習の振り返り No.%1  Session %2 / %3</source>
        <translation>Drill review No.%1: question %2 of %3</translation>
    </message>
    <message>
        <source>リプレイの振り返り No.%1  Session %2 / %3</source>
        <translation>Replay review No.%1: question %2 of %3</translation>
    </message>
</context>
<context>
    <name>TTestSideFile</name>
    <message>
        <source>%3 &quot;%1&quot; の %2 行目を読み込めませんでした。次に書き込む前に、元のファイルの写しを &quot;%1.damaged-(日時)&quot; として残します。</source>
        <translation>Line %2 of the %3 &quot;%1&quot; could not be read. Before the next write, a copy of the file is kept as &quot;%1.damaged-(date and time)&quot;.</translation>
    </message>
</context>
<context>
    <name>TTimeStep</name>
    <message>
        <source>1分足</source>
        <translation>1 min</translation>
    </message>
    <message>
        <source>2分足</source>
        <translation>2 min</translation>
    </message>
    <message>
        <source>5分足</source>
        <translation>5 min</translation>
    </message>
    <message>
        <source>10分足</source>
        <translation>10 min</translation>
    </message>
    <message>
        <source>30分足</source>
        <translation>30 min</translation>
    </message>
    <message>
        <source>1時間足</source>
        <translation>1 hour</translation>
    </message>
    <message>
        <source>2時間足</source>
        <translation>2 hours</translation>
    </message>
    <message>
        <source>6時間足</source>
        <translation>6 hours</translation>
    </message>
    <message>
        <source>12時間足</source>
        <translation>12 hours</translation>
    </message>
    <message>
        <source>1日足</source>
        <translation>1 day</translation>
    </message>
    <message>
        <source>2日足</source>
        <translation>2 days</translation>
    </message>
    <message>
        <source>7日足</source>
        <translation>7 days</translation>
    </message>
    <message>
        <source>15日足</source>
        <translation>15 days</translation>
    </message>
    <message>
        <source>30日足</source>
        <translation>30 days</translation>
    </message>
    <message>
        <source>1分間</source>
        <translation>1 min</translation>
    </message>
    <message>
        <source>2分間</source>
        <translation>2 min</translation>
    </message>
    <message>
        <source>5分間</source>
        <translation>5 min</translation>
    </message>
    <message>
        <source>10分間</source>
        <translation>10 min</translation>
    </message>
    <message>
        <source>30分間</source>
        <translation>30 min</translation>
    </message>
    <message>
        <source>1時間</source>
        <translation>1 hour</translation>
    </message>
    <message>
        <source>2時間</source>
        <translation>2 hours</translation>
    </message>
    <message>
        <source>6時間</source>
        <translation>6 hours</translation>
    </message>
    <message>
        <source>12時間</source>
        <translation>12 hours</translation>
    </message>
    <message>
        <source>1日間</source>
        <translation>1 day</translation>
    </message>
    <message>
        <source>2日間</source>
        <translation>2 days</translation>
    </message>
    <message>
        <source>7日間</source>
        <translation>7 days</translation>
    </message>
    <message>
        <source>15日間</source>
        <translation>15 days</translation>
    </message>
    <message>
        <source>30日間</source>
        <translation>30 days</translation>
    </message>
</context>
<context>
    <name>TTimeUnit</name>
    <message>
        <source>分</source>
        <translation>min</translation>
    </message>
    <message>
        <source>時</source>
        <translation>h</translation>
    </message>
    <message>
        <source>日</source>
        <translation>days</translation>
    </message>
    <message>
        <source>時間</source>
        <translation>hours</translation>
    </message>
</context>
<context>
    <name>TWindowDisplay</name>
    <message>
        <source>指標線のデータを読めないため、その線を表示せずに続けます。
%1
quorvane-data precalc --force %2 で作り直せます。</source>
        <translation>An indicator line&apos;s data cannot be read; the chart goes on without that line.
%1
quorvane-data precalc --force %2 makes it again.</translation>
    </message>
    <message>
        <source>上位足のチャートを表示できません。
%1
quorvane-data precalc --force %2 で作り直せます。</source>
        <translation>The chart of the larger time scale cannot be shown.
%1
quorvane-data precalc --force %2 makes its files again.</translation>
    </message>
</context>
<context>
    <name>TfrmCandleChart</name>
    <message>
        <source>◀ 前の問題 (←)</source>
        <translation>◀ Previous (←)</translation>
    </message>
    <message>
        <source>次の問題 ▶ (→)</source>
        <translation>Next ▶ (→)</translation>
    </message>
    <message>
        <source>振り返りを終える (Esc)</source>
        <translation>End the review (Esc)</translation>
    </message>
</context>
<context>
    <name>TfrmExtractor</name>
    <message>
        <source>事前計算</source>
        <translation>Pre-calculation</translation>
    </message>
    <message>
        <source>事前計算を実行する</source>
        <translation>Pre-calculate</translation>
    </message>
    <message>
        <source>すべての計算が正常に終了しました</source>
        <translation>Every pair was pre-calculated</translation>
    </message>
    <message>
        <source>%1の事前計算が正常に終了しました</source>
        <translation>%1 was pre-calculated</translation>
    </message>
    <message>
        <source> 必要となります。&lt;br&gt;&lt;br&gt;</source>
        <translation> of disk space.&lt;br&gt;&lt;br&gt;</translation>
    </message>
    <message>
        <source>事前計算中は電源を切らないでください。</source>
        <translation>Do not switch the computer off while it runs.</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;一度この作業を行うと、それ以降すべてのペアでテストできます。</source>
        <translation>&lt;br&gt;&lt;br&gt;Once it is done, every pair can be tested.</translation>
    </message>
    <message>
        <source>%1&#x3000;の事前計算を実行中です。&lt;br&gt;&lt;br&gt;この作業は数秒で終了します。&lt;br&gt;&lt;br&gt;</source>
        <translation>Pre-calculating %1.&lt;br&gt;&lt;br&gt;This takes a few seconds.&lt;br&gt;&lt;br&gt;</translation>
    </message>
    <message>
        <source>電源を切らずにお待ちください。</source>
        <translation>Please wait and keep the computer on.</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;この作業は初回起動時のみ行われます。</source>
        <translation>&lt;br&gt;&lt;br&gt;This is done at the first start only.</translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>USDJPY&#x3000;以外のテストをするには事前計算が必要です。&lt;br&gt;事前計算はチャート表示を高速で行うために必要です。&lt;br&gt;計算には </source>
        <translation>Pairs other than USDJPY are tested once they are pre-calculated.&lt;br&gt;The pre-calculation lets charts appear at once.&lt;br&gt;It takes </translation>
    </message>
    <message>
        <source> ほどかかります。&lt;br&gt;途中で止めても、計算を終えたペアはテストできます。&lt;br&gt;&lt;br&gt;また、ハードディスク容量が </source>
        <translation>.&lt;br&gt;Stopped part way, the pairs already done can be tested.&lt;br&gt;&lt;br&gt;It also needs </translation>
    </message>
    <message>
        <source>約%1</source>
        <translation>about %1</translation>
    </message>
    <message>
        <source>止めています… 計算中のペアを終えてから止まります。</source>
        <translation>Stopping… the pair in progress is finished first.</translation>
    </message>
    <message>
        <source>止めました。計算を終えたペアはテストできます。</source>
        <translation>Stopped. The pairs already done can be tested.</translation>
    </message>
    <message>
        <source>事前計算の結果を保存しておくには %1 以上の空き容量が必要です。</source>
        <translation>The pre-calculation needs at least %1 of free disk space.</translation>
    </message>
    <message>
        <source>%1の事前計算の結果を保存しておくには %2 以上の空き容量が必要です。</source>
        <translation>The pre-calculation of %1 needs at least %2 of free disk space.</translation>
    </message>
    <message>
        <source>数秒</source>
        <translation>a few seconds</translation>
    </message>
    <message>
        <source>%1 のあるディスクに空きを作ってから、メイン画面の [+] で事前計算してください。Quorvane はこのまま開いています。</source>
        <translation>Free space on the disk of %1, then pre-calculate with [+] in the main window. Quorvane stays open.</translation>
    </message>
</context>
<context>
    <name>TfrmHint</name>
    <message>
        <source>チャートの追加と削除</source>
        <translation>Indicator lines</translation>
    </message>
    <message>
        <source>選んだ線を追加します</source>
        <translation>Adds the chosen line</translation>
    </message>
    <message>
        <source>行を選んで上の選択を変えると、その線が変わります</source>
        <translation>Choose a row, then change the choices above to change its line</translation>
    </message>
    <message>
        <source>すべての線を削除します</source>
        <translation>Deletes every line</translation>
    </message>
    <message>
        <source>選んだ行の線を削除します</source>
        <translation>Deletes the chosen row&apos;s line</translation>
    </message>
    <message>
        <source>RSI と MACD は合わせて %1 つまで表示できます。</source>
        <translation>At most %1 of RSI and MACD can be shown together.</translation>
    </message>
    <message>
        <source>上位足を横に表示する (H)</source>
        <translation>Larger time scale beside (H)</translation>
    </message>
    <message>
        <source>問題の横に、一つ大きい時間足のチャートを表示します (作りかけの足は枠だけ)</source>
        <translation>Shows the chart of the next larger time scale beside each question (a bar still forming is drawn as an outline)</translation>
    </message>
</context>
<context>
    <name>TfrmImport</name>
    <message>
        <source>履歴の読み込み</source>
        <translation>Import history</translation>
    </message>
    <message>
        <source>実際の 1 分足の履歴 (CSV、TXT、ZIP) を読み込みます。ファイルやフォルダーをメインウィンドウやチャートにドロップしても追加できます。</source>
        <translation>Imports real one-minute history (CSV, TXT, ZIP). Files and folders dropped on the main window or the chart are added too.</translation>
    </message>
    <message>
        <source>ファイル</source>
        <translation>File</translation>
    </message>
    <message>
        <source>ペア</source>
        <translation>Pair</translation>
    </message>
    <message>
        <source>形式</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>行数</source>
        <translation>Rows</translation>
    </message>
    <message>
        <source>ファイルを追加(&amp;A)…</source>
        <translation>&amp;Add files…</translation>
    </message>
    <message>
        <source>選んだファイルを外す</source>
        <translation>Remove the chosen file</translation>
    </message>
    <message>
        <source>データの時刻の基準:</source>
        <translation>Clock of the data:</translation>
    </message>
    <message>
        <source>Europe/Athens など</source>
        <translation>e.g. Europe/Athens</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>読み込む(&amp;I)</source>
        <translation>&amp;Import</translation>
    </message>
    <message>
        <source>履歴のファイルを選ぶ</source>
        <translation>Choose history files</translation>
    </message>
    <message>
        <source>履歴 (*.csv *.txt *.zip *.CSV *.TXT *.ZIP);;すべて (*)</source>
        <translation>History (*.csv *.txt *.zip *.CSV *.TXT *.ZIP);;All files (*)</translation>
    </message>
    <message>
        <source>ペアを選ぶ</source>
        <translation>Choose a pair</translation>
    </message>
    <message>
        <source>次のファイルは読み込めません。
</source>
        <translation>These files cannot be imported.
</translation>
    </message>
    <message>
        <source>最初の足と最後の足: —</source>
        <translation>First and last bar: —</translation>
    </message>
    <message>
        <source>最初の足: %1   最後の足: %2   (日本時間、このプログラムの時刻)</source>
        <translation>First bar: %1   Last bar: %2   (Japan time, the program&apos;s clock)</translation>
    </message>
    <message>
        <source>「%1」は tz データベースのゾーンではありません。</source>
        <translation>&quot;%1&quot; is not a zone of the tz database.</translation>
    </message>
    <message>
        <source>%1 を読んでいます: %2</source>
        <translation>Reading %1: %2</translation>
    </message>
    <message>
        <source>取り消しました。</source>
        <translation>Cancelled.</translation>
    </message>
    <message>
        <source>読み込めませんでした。</source>
        <translation>Could not be imported.</translation>
    </message>
    <message>
        <source>GMT / UTC (Dukascopy など)</source>
        <translation>GMT / UTC (Dukascopy and others)</translation>
    </message>
    <message>
        <source>MetaTrader の業者時刻 (冬 UTC+2、夏 UTC+3)</source>
        <translation>MetaTrader broker time (UTC+2 in winter, UTC+3 in summer)</translation>
    </message>
    <message>
        <source>ニューヨーク時間 (夏時間あり)</source>
        <translation>New York time (with daylight saving)</translation>
    </message>
    <message>
        <source>EST (UTC−5、夏時間なし: HistData)</source>
        <translation>EST (UTC−5 all year: HistData)</translation>
    </message>
    <message>
        <source>日本時間</source>
        <translation>Japan time</translation>
    </message>
    <message>
        <source>そのほかのゾーン (tz データベースの名前)</source>
        <translation>Another zone (tz database name)</translation>
    </message>
    <message>
        <source>置き換える</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>チェックしないと、読み込んだ行はそのペアの今までの履歴に加わります (同じ分は新しい行が勝ちます)。チェックすると、今までの履歴を消して読み込んだファイルだけにします。</source>
        <translation>Unchecked, the rows read are added to the pair&apos;s history (a minute given twice takes the new row). Checked, the history is replaced by the files read.</translation>
    </message>
    <message>
        <source>読み込んだあと、ファイルごとに読んだ行、取り込んだ行、不正な行 (最初のいくつかとその理由) を示します。</source>
        <translation>After the import, each file&apos;s rows read, imported and refused (the first few, with why) are shown here.</translation>
    </message>
    <message>
        <source>空のファイルです (履歴の行がありません)。</source>
        <translation>The file is empty (no rows of history).</translation>
    </message>
    <message>
        <source>形式を選ぶ</source>
        <translation>Choose the format</translation>
    </message>
    <message>
        <source>行から判断した形式です。違うときは選び直してください。</source>
        <translation>The format told from the rows. Choose another if it is wrong.</translation>
    </message>
    <message numerus="yes">
        <source>%1 の今までの履歴を、読み込むファイルで置き換えます。%n か月分の履歴が失われます。置き換えますか?</source>
        <translation>
            <numerusform>The history of %1 will be replaced by the files read. %n month of it will be lost. Replace it?</numerusform>
            <numerusform>The history of %1 will be replaced by the files read. %n months of it will be lost. Replace it?</numerusform>
        </translation>
    </message>
    <message>
        <source>置き換えない</source>
        <translation>Keep it</translation>
    </message>
    <message>
        <source>読み込みを取り消しました。読み込み中だったペアの履歴は前のままです。</source>
        <translation>The import was cancelled. The pair being imported keeps its history as it was.</translation>
    </message>
    <message>
        <source>読み込めませんでした。読み込み中だったペアの履歴は前のままです:
</source>
        <translation>The import failed. The pair being imported keeps its history as it was:
</translation>
    </message>
    <message>
        <source>読み込みました。内容を確かめて「閉じる」を押してください。</source>
        <translation>Imported. Check what came in, then press Close.</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>履歴を読み込めませんでした。読み込み中だったペアの履歴は前のままです。
</source>
        <translation>The history could not be imported. The pair being imported keeps its history as it was.
</translation>
    </message>
    <message>
        <source>%1: 置き換えませんでした。今までの履歴のままです。</source>
        <translation>%1: not replaced; its history is as it was.</translation>
    </message>
    <message>
        <source>今までの履歴に加えました</source>
        <translation>added to its history</translation>
    </message>
    <message numerus="yes">
        <source>今までの履歴を置き換えました (%n か月分が消えました)</source>
        <translation>
            <numerusform>its history replaced (%n month of it is gone)</numerusform>
            <numerusform>its history replaced (%n months of it are gone)</numerusform>
        </translation>
    </message>
    <message>
        <source>履歴にしました</source>
        <translation>made its history</translation>
    </message>
    <message>
        <source>%1: %2。履歴は %3 〜 %4</source>
        <translation>%1: %2; the history runs from %3 to %4</translation>
    </message>
    <message>
        <source>換算レートを作り直せませんでした: %1</source>
        <translation>The conversion rates could not be made again: %1</translation>
    </message>
    <message>
        <source>円への換算レートを読み込んだ円の通貨ペアから作り直しました。</source>
        <translation>The yen conversion rates were made again from the yen pairs imported.</translation>
    </message>
    <message>
        <source>%1 のテストの損益を円にするには、%2 の実際の履歴も読み込んでください (デモ履歴のレートでは換算しません)。</source>
        <translation>To price tests of %1 in yen, import real history of %2 too (the demo history&apos;s rates never price real history).</translation>
    </message>
    <message>
        <source>一般 (YYYY-MM-DD)</source>
        <translation>Generic (YYYY-MM-DD)</translation>
    </message>
    <message>
        <source>日時が正しくないか、時刻のあとに UTC との差ではない文字があります</source>
        <translation>no valid date and time, or text after the time that is no offset from UTC</translation>
    </message>
    <message>
        <source>高値が安値より低い</source>
        <translation>the high is below the low</translation>
    </message>
    <message>
        <source>始値か終値が高値と安値の間にない</source>
        <translation>the open or the close lies outside the high and the low</translation>
    </message>
    <message>
        <source>ゼロか負の価格がある</source>
        <translation>a price is zero or negative</translation>
    </message>
    <message>
        <source>項目が足りない</source>
        <translation>too few fields</translation>
    </message>
    <message>
        <source>%1 の 0 ポイントに丸められる価格がある</source>
        <translation>a price rounds to 0 points of %1</translation>
    </message>
    <message>
        <source>%1 のポイントには大きすぎる価格がある</source>
        <translation>a price is too large for the points of %1</translation>
    </message>
    <message>
        <source>%1 は数値ではない</source>
        <translation>%1 is not a number</translation>
    </message>
    <message>
        <source>%1 (%2): 読んだ行 %3、取り込んだ行 %4、不正な行 %5、2000 年より前か未来の日時 %6</source>
        <translation>%1 (%2): rows read %3, imported %4, invalid %5, before 2000 or in the future %6</translation>
    </message>
    <message>
        <source>読み込みました。事前計算を終えていないペアがあります。</source>
        <translation>Imported. Some pairs are not pre-calculated yet.</translation>
    </message>
    <message>
        <source>履歴は読み込みましたが、事前計算できませんでした。
</source>
        <translation>The history was imported, but it could not be pre-calculated.
</translation>
    </message>
    <message>
        <source>%1 は事前計算を終えていないため、まだテストできません。メイン画面の [+] で事前計算してください。</source>
        <translation>%1 cannot be tested yet: it is not pre-calculated. Pre-calculate it with [+] in the main window.</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>%1 を事前計算しました。テストできます。</source>
        <translation>%1 pre-calculated: ready to be tested.</translation>
    </message>
    <message numerus="yes">
        <source>%1: 読み込むファイルの %n 日分の行が、今までの履歴の同じ日の別の時刻にあたります。前と違う時計で読み込んだのなら、同じ日が二重になります。このまま加えますか?</source>
        <translation>
            <numerusform>%1: the rows of %n day in these files fall at other minutes of a day already held. If they were read on another clock than before, that day would be held twice. Add them as they are?</numerusform>
            <numerusform>%1: the rows of %n days in these files fall at other minutes of days already held. If they were read on another clock than before, those days would be held twice. Add them as they are?</numerusform>
        </translation>
    </message>
    <message>
        <source>加えない</source>
        <translation>Do not add</translation>
    </message>
    <message>
        <source>加える</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>%1: 加えませんでした。今までの履歴のままです。時計が違っていたときは、正しい時計を選び「置き換える」で読み込み直してください。</source>
        <translation>%1: not added. The history is as it was. If the clock was wrong, choose the right one and import again with &quot;Replace&quot;.</translation>
    </message>
    <message>
        <source>%1: すでにある %2 日分の行と時刻がずれていましたが、加えました。</source>
        <translation>%1: added, although %2 days already held had these rows at other minutes.</translation>
    </message>
    <message>
        <source>見出しの行だけで、履歴の行がありません。</source>
        <translation>Only a header: no rows of history.</translation>
    </message>
</context>
<context>
    <name>TfrmJournalNote</name>
    <message>
        <source>メモ(&amp;M):</source>
        <translation>&amp;Note:</translation>
    </message>
    <message>
        <source>この答えについての一言 (Enter で保存、Esc で保存せずに閉じる)</source>
        <translation>A word on this answer (Enter keeps it, Esc closes without keeping it)</translation>
    </message>
    <message>
        <source>タグ(&amp;G): Space で付ける / 外す</source>
        <translation>Ta&amp;gs: Space checks / unchecks</translation>
    </message>
    <message>
        <source>新しいタグ(&amp;N) (カンマで区切る):</source>
        <translation>&amp;New tags (separated by commas):</translation>
    </message>
    <message>
        <source>例: ブレイクアウト, 早すぎた決済</source>
        <translation>e.g. breakout, closed too early</translation>
    </message>
    <message>
        <source>自信:</source>
        <translation>Confidence:</translation>
    </message>
    <message>
        <source>なし(&amp;0)</source>
        <translation>None (&amp;0)</translation>
    </message>
    <message>
        <source>保存 (Enter)</source>
        <translation>Keep (Enter)</translation>
    </message>
    <message>
        <source>閉じる (Esc)</source>
        <translation>Close (Esc)</translation>
    </message>
    <message>
        <source>メモ: %1</source>
        <translation>Note: %1</translation>
    </message>
    <message>
        <source>タグ: %1</source>
        <translation>Tags: %1</translation>
    </message>
    <message>
        <source>自信: %1</source>
        <translation>Confidence: %1</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>はじめる</source>
        <translation>START</translation>
    </message>
    <message>
        <source>テストを始めます  (Enter)</source>
        <translation>Starts a test  (Enter)</translation>
    </message>
    <message>
        <source>買いポジション  (1 / ↑)</source>
        <translation>Buy  (1 / ↑)</translation>
    </message>
    <message>
        <source>売りポジション  (2 / ↓)</source>
        <translation>Sell  (2 / ↓)</translation>
    </message>
    <message>
        <source>見送る  (3 / →)</source>
        <translation>Stay out  (3 / →)</translation>
    </message>
    <message>
        <source>次の問題へ  (Enter / Space / N)</source>
        <translation>Next question  (Enter / Space / N)</translation>
    </message>
    <message>
        <source>スコアを見る</source>
        <translation>Scores</translation>
    </message>
    <message>
        <source>スコアボードを開きます。再度クリックすると閉じます</source>
        <translation>Opens the score board; click again to close it</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>終了  (Ctrl+Q)</source>
        <translation>Quit  (Ctrl+Q)</translation>
    </message>
    <message>
        <source>ヘルプファイルを開く</source>
        <translation>Open the help</translation>
    </message>
    <message>
        <source>ヘルプファイルを開きます</source>
        <translation>Opens the help</translation>
    </message>
    <message>
        <source>このプログラムについて</source>
        <translation>About Quorvane</translation>
    </message>
    <message>
        <source>ヘルプの「このプログラムについて」(バージョンとフォルダ) を開きます</source>
        <translation>Opens the help&apos;s &quot;About&quot; section (version and folders)</translation>
    </message>
    <message>
        <source>事前計算を行う</source>
        <translation>Pre-calculate</translation>
    </message>
    <message>
        <source>すべてのペアの事前計算を行います</source>
        <translation>Pre-calculates every pair</translation>
    </message>
    <message>
        <source>履歴の読み込み</source>
        <translation>Import history</translation>
    </message>
    <message>
        <source>実際の 1 分足の履歴 (CSV、TXT、ZIP) を読み込みます  (Ctrl+O)</source>
        <translation>Imports real one-minute history (CSV, TXT, ZIP)  (Ctrl+O)</translation>
    </message>
    <message>
        <source>アプリケーションを終了する</source>
        <translation>Quits the program</translation>
    </message>
    <message>
        <source>振り返る</source>
        <translation>Review</translation>
    </message>
    <message>
        <source>最後に終えたテストを振り返ります  (R)</source>
        <translation>Reviews the last finished test  (R)</translation>
    </message>
    <message>
        <source>前の問題</source>
        <translation>Previous question</translation>
    </message>
    <message>
        <source>前の問題  (←)</source>
        <translation>Previous question  (←)</translation>
    </message>
    <message>
        <source>次の問題</source>
        <translation>Next question</translation>
    </message>
    <message>
        <source>次の問題  (→)</source>
        <translation>Next question  (→)</translation>
    </message>
    <message>
        <source>振り返りを終える</source>
        <translation>End the review</translation>
    </message>
    <message>
        <source>振り返りを終える  (Esc)</source>
        <translation>End the review  (Esc)</translation>
    </message>
    <message>
        <source>効果音の ON / OFF</source>
        <translation>Sounds on / off</translation>
    </message>
    <message>
        <source>対象ペアを選択します</source>
        <translation>Chooses the pair</translation>
    </message>
    <message>
        <source>テストのタイムスケールを選択します</source>
        <translation>Chooses the test&apos;s time scale</translation>
    </message>
    <message>
        <source>ランダム</source>
        <translation>Random</translation>
    </message>
    <message>
        <source> (デモ)</source>
        <translation> (demo)</translation>
    </message>
    <message>
        <source>振り返れる終えたテストがまだありません。</source>
        <translation>No finished test to review yet.</translation>
    </message>
    <message>
        <source>%1 以外のテストを行うには[+]アイコンをクリックして事前計算を行ってください。</source>
        <translation>To test pairs other than %1, click the [+] icon to pre-calculate them.</translation>
    </message>
    <message>
        <source>%1 はまだ事前計算されていません。[+] アイコンから事前計算を行ってください。</source>
        <translation>%1 is not pre-calculated yet. Pre-calculate it with the [+] icon.</translation>
    </message>
    <message>
        <source>弱点練習</source>
        <translation>Drill</translation>
    </message>
    <message>
        <source>負けやすい種類の問題を多めに出す弱点練習を始めます。成績は別に記録します  (D)</source>
        <translation>Starts a drill that asks more of the kinds of question you lose most; its scores are kept apart  (D)</translation>
    </message>
    <message>
        <source>Quorvane — 弱点練習</source>
        <translation>Quorvane — Drill</translation>
    </message>
    <message>
        <source>テスト、弱点練習、振り返りの間は履歴を読み込めません。終えてからもう一度読み込んでください。</source>
        <translation>History cannot be imported during a test, a drill or a review. Finish it, then import again.</translation>
    </message>
    <message>
        <source>Quorvane %1
ヘルプを開くブラウザが見つかりませんでした。次のファイルをブラウザで開いてください (選んでコピーできます)。
%2</source>
        <translation>Quorvane %1
No browser was found to open the help. Please open this file in a browser (select it to copy it):
%2</translation>
    </message>
    <message>
        <source>出題する年の範囲を選択します (全期間: ペアの履歴のすべての年)</source>
        <translation>Choose the years questions are drawn from (All years: every year of the pair&apos;s history)</translation>
    </message>
    <message>
        <source>全期間</source>
        <translation>All years</translation>
    </message>
    <message>
        <source>上位足</source>
        <translation>Larger scale</translation>
    </message>
    <message>
        <source>問題の横に一つ大きい時間足のチャートを表示します / 隠します  (H)</source>
        <translation>Shows or hides the chart of the next larger time scale beside each question  (H)</translation>
    </message>
    <message>
        <source>リプレイ</source>
        <translation>Replay</translation>
    </message>
    <message>
        <source>ポジションを持った後の足を 1 本ずつ見て、好きな所で決済するテストを始めます。成績は別に記録します  (P)</source>
        <translation>Starts a replay: the bars after your entry one at a time, closed where you like; kept apart from your scores  (P)</translation>
    </message>
    <message>
        <source>次の足</source>
        <translation>Next bar</translation>
    </message>
    <message>
        <source>次の足を 1 本見せます  (→ / Space)</source>
        <translation>Shows the next bar  (→ / Space)</translation>
    </message>
    <message>
        <source>再生</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>次の足を続けて見せます / 止めます  (A)</source>
        <translation>Plays the next bars / stops  (A)</translation>
    </message>
    <message>
        <source>決済</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>最後に見せた足の終値で決済します  (Enter / C)</source>
        <translation>Closes the position at the last bar&apos;s close  (Enter / C)</translation>
    </message>
    <message>
        <source>▶ 次の足</source>
        <translation>▶ Next bar</translation>
    </message>
    <message>
        <source>再生の速さ (1 秒に見せる足の本数)</source>
        <translation>Play speed (bars a second)</translation>
    </message>
    <message numerus="yes">
        <source>%n 本/秒</source>
        <translation>
            <numerusform>%n bar/s</numerusform>
            <numerusform>%n bars/s</numerusform>
        </translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Quorvane — リプレイ</source>
        <translation>Quorvane — Replay</translation>
    </message>
    <message>
        <source>テストをやめる</source>
        <translation>End test</translation>
    </message>
    <message>
        <source>このテストをここでやめます。答えた問題はそのまま残ります  (Esc)</source>
        <translation>Ends this test here; the questions answered stay  (Esc)</translation>
    </message>
    <message>
        <source> (未計算)</source>
        <translation> (not pre-calculated)</translation>
    </message>
    <message numerus="yes">
        <source>ランダム (計算済みの %n ペアから)</source>
        <translation>
            <numerusform>Random (of the %n pair pre-calculated)</numerusform>
            <numerusform>Random (of the %n pairs pre-calculated)</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: %2〜%3 年の履歴がありません (履歴は %4〜%5 年)。年の範囲を選び直してください。</source>
        <translation>%1: no history of %2 to %3 (its history spans %4 to %5). Please choose the years again.</translation>
    </message>
    <message>
        <source>この弱点練習</source>
        <translation>this drill</translation>
    </message>
    <message>
        <source>このリプレイ</source>
        <translation>this replay</translation>
    </message>
    <message>
        <source>このテスト</source>
        <translation>this test</translation>
    </message>
    <message>
        <source>%1をここでやめますか？
答えた %2 問はそのまま残り、このあと続きから再開することはありません。</source>
        <translation>End %1 here?
The %2 questions answered stay; it will not be taken up again.</translation>
    </message>
    <message>
        <source>やめる</source>
        <translation>End it</translation>
    </message>
    <message>
        <source>続ける</source>
        <translation>Go on</translation>
    </message>
    <message>
        <source>損切り</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>損切りの注文を置きます / 外します。Shift+↑ / Shift+↓ で動かします  (S)</source>
        <translation>Places or removes the stop-loss; Shift+↑ / Shift+↓ move it  (S)</translation>
    </message>
    <message>
        <source>利食い</source>
        <translation>Target</translation>
    </message>
    <message>
        <source>利食いの注文を置きます / 外します。Ctrl+↑ / Ctrl+↓ で動かします  (T)</source>
        <translation>Places or removes the take-profit; Ctrl+↑ / Ctrl+↓ move it  (T)</translation>
    </message>
    <message>
        <source>損切りを上へ</source>
        <translation>Stop up</translation>
    </message>
    <message>
        <source>損切りを上へ  (Shift+↑)</source>
        <translation>Stop up  (Shift+↑)</translation>
    </message>
    <message>
        <source>損切りを下へ</source>
        <translation>Stop down</translation>
    </message>
    <message>
        <source>損切りを下へ  (Shift+↓)</source>
        <translation>Stop down  (Shift+↓)</translation>
    </message>
    <message>
        <source>利食いを上へ</source>
        <translation>Target up</translation>
    </message>
    <message>
        <source>利食いを上へ  (Ctrl+↑)</source>
        <translation>Target up  (Ctrl+↑)</translation>
    </message>
    <message>
        <source>利食いを下へ</source>
        <translation>Target down</translation>
    </message>
    <message>
        <source>利食いを下へ  (Ctrl+↓)</source>
        <translation>Target down  (Ctrl+↓)</translation>
    </message>
    <message>
        <source>ポジションを建てたときに置く損切りと利食いの幅 (問題の足の平均的な値幅 ATR の何倍か)</source>
        <translation>How far from the entry a new position&apos;s stop and target go, in average true ranges (ATR) of the question bars</translation>
    </message>
    <message>
        <source>注文なしで建てる</source>
        <translation>Enter without orders</translation>
    </message>
    <message>
        <source>損切り %1 / 利食い %2 ATR</source>
        <translation>Stop %1 / target %2 ATR</translation>
    </message>
    <message>
        <source>水平線</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>チャートをクリックした価格に水平線を引きます。近くの始値・高値・安値・終値に合わせます  (Alt+H、Esc でやめる)</source>
        <translation>Draws a level at the price clicked on the chart, on a bar&apos;s open, high, low or close nearby  (Alt+H, Esc to stop)</translation>
    </message>
    <message>
        <source>トレンドライン</source>
        <translation>Trend line</translation>
    </message>
    <message>
        <source>チャートの 2 本の足をクリックしてトレンドラインを引きます  (Alt+T、Esc でやめる)</source>
        <translation>Draws a trend line through two bars clicked on the chart  (Alt+T, Esc to stop)</translation>
    </message>
    <message>
        <source>線を消す</source>
        <translation>Remove line</translation>
    </message>
    <message>
        <source>クリックで選んだ線を消します  (Delete)</source>
        <translation>Removes the line selected with a click  (Delete)</translation>
    </message>
    <message>
        <source>メモ</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>この答えにメモ、タグ、自信 (1〜3) を付けます  (J)</source>
        <translation>Gives this answer a note, tags and a confidence (1 to 3)  (J)</translation>
    </message>
    <message>
        <source>メモ — %1 Session %2</source>
        <translation>Note — %1 question %2</translation>
    </message>
</context>
<context>
    <name>TfrmScore</name>
    <message>
        <source>終えたテストを振り返る:</source>
        <translation>Review a finished test:</translation>
    </message>
    <message>
        <source>振り返るテスト (新しい順)</source>
        <translation>Tests to review (newest first)</translation>
    </message>
    <message>
        <source>振り返る</source>
        <translation>Review</translation>
    </message>
    <message>
        <source>このテストの 20 問の答えのページを、チャートのウィンドウでもう一度見ます</source>
        <translation>Shows this test&apos;s 20 answer pages again in the chart window</translation>
    </message>
    <message>
        <source>  (デモ)</source>
        <translation>  (demo)</translation>
    </message>
    <message>
        <source>まだ終えたテストがありません。
テストの 20 問に答えると、ここに成績が表示されます。</source>
        <translation>No test is finished yet.
Answer the 20 questions of a test to see your scores here.</translation>
    </message>
    <message>
        <source>弱点練習の成績</source>
        <translation>Drill scores</translation>
    </message>
    <message>
        <source>弱点練習だけの成績と、練習した種類の問題の通常テストでの勝率 (練習の前と後) を見ます</source>
        <translation>Shows the drills&apos; own scores, and the plain tests&apos; win share in each kind drilled before and since</translation>
    </message>
    <message>
        <source>スキルに戻る</source>
        <translation>Back to Skill</translation>
    </message>
    <message numerus="yes">
        <source>円以外で決済するペアのテスト %n 回分を集計から除いています: 決済日から遡って 7 日以内に円換算レートがありません (実データのテストはデモ履歴のレートでは換算しません)。</source>
        <translation>
            <numerusform>%n test of a pair not settled in yen is left out of the totals: there is no yen rate within the 7 days up to its exit (tests on real history are never priced with the demo history&apos;s rates).</numerusform>
            <numerusform>%n tests of pairs not settled in yen are left out of the totals: there is no yen rate within the 7 days up to their exits (tests on real history are never priced with the demo history&apos;s rates).</numerusform>
        </translation>
    </message>
    <message>
        <source>リプレイの成績</source>
        <translation>Replays</translation>
    </message>
    <message>
        <source>リプレイで決済した所と、満期まで保有した場合の損益を比べます</source>
        <translation>Compares where you closed in replays with holding to the horizon</translation>
    </message>
    <message>
        <source>リプレイの損益曲線</source>
        <translation>Replays&apos; equity</translation>
    </message>
    <message>
        <source>リプレイのポジションの損益を円と R で積み上げ、満期まで保有した場合と比べます</source>
        <translation>Adds up the replay positions&apos; results in yen and R, beside holding each to its horizon</translation>
    </message>
    <message>
        <source>テストの損益曲線</source>
        <translation>Tests&apos; equity</translation>
    </message>
    <message>
        <source>リプレイの損益曲線を描けませんでした。
</source>
        <translation>The replays&apos; equity could not be drawn.
</translation>
    </message>
    <message>
        <source>メモ別の成績</source>
        <translation>By note</translation>
    </message>
    <message>
        <source>答えのメモのタグ別、自信別、市場の時間帯別に勝率を見ます</source>
        <translation>Shows the win share by your notes&apos; tags, by confidence and by market session</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>すでに起動されています。</source>
        <translation>Quorvane is already running.</translation>
    </message>
    <message>
        <source>二重起動のテスト</source>
        <translation>Quorvane</translation>
    </message>
</context>
</TS>
