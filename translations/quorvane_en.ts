<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>TCalcPeriod</name>
    <message>
        <source>5 Bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>10 Bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>20 Bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>40 Bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>80 Bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>160 Bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 日</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2 日</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3 日</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5 日</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>10 日</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>30 日</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>60 日</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>120 日</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>360 日</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>720 日</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TCandleChart</name>
    <message>
        <source>デモ履歴 (実際の相場ではありません)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TChartValueType</name>
    <message>
        <source>終値</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>移動平均</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最小値</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最大値</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>移動平均±1SD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>移動平均±2SD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>移動平均±3SD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RSI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MACD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>一目均衡表</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TConfig</name>
    <message>
        <source>設定ファイル &quot;%1&quot; の指標線のうち、種類と期間が合わない線 (または 3 つ目からの RSI・MACD) を外しました: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TPrecalculation</name>
    <message>
        <source>%1 のデータを展開しています</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 の値リストを生成しています</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TProgramObjects</name>
    <message>
        <source>プログラムの画像を読み込めませんでした。Quorvane を入れ直してください。
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数字の画像を読み込めませんでした。Quorvane を入れ直してください。
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>円換算レートのファイル %1 がないか空です。円以外で決済するペアのテストはできません。quorvane-data rates で作り直せます。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ペア情報を読み込めませんでした。Quorvane を入れ直してください。
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>スコアの集計ができませんでした。
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>設定ファイルを読めなかったため、初期設定で始めます。
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>スコアを保存できませんでした。
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>設定を保存できませんでした。
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; がありません</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TQuorvaneResult</name>
    <message>
        <source>成績ファイル &quot;%1&quot; の %2 行目を読み込めませんでした。次に保存する前に、元のファイルの写しを &quot;%1.damaged-(日時)&quot; として残します。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TResultBitmap</name>
    <message>
        <source>円</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>勝 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>敗 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>引分)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>円 </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TScoreMenu</name>
    <message>
        <source>最後に行ったテストのスコアを表示します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>これまでのテスト結果を集計して表示します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平均レーティングをペアとタイムスケール別に表示します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最高収益額をペアとタイムスケール別に表示します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ペア毎にレーティングを表示します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>タイムスケールごとにレーティングを表示します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>予測先バー数ごとにレーティングを表示します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>偶然より上手かどうかを表示します</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TScorePages</name>
    <message>
        <source>デモ履歴のテスト</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>デモ</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TSessionSelector</name>
    <message>
        <source>%1 %2: 問題にできる区間が見つかりません (%3 回引き直しました)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TSkillPage</name>
    <message>
        <source>円</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0.1% 未満</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>: 勝ち負けの決まった答えがまだありません (STAY と値動きなしは数えません)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>: 勝ち負けの決まった答え %1 問 — %2 勝 %3 敗、勝率 %4 (95% の範囲 %5〜%6)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>    当てずっぽうで答えても、これ以上勝つ確率は %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全 %1 テスト</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>実データ %1 テスト</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最近 %1 テスト</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>まだ終えたテストがありません。
テストを終えると、偶然より上手かをここに表示します。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>スキルを計算できませんでした。
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>あなた</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>いつも LONG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>いつも SHORT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>トレンド</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>逆張り</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>収支 (円) — 目盛りの端は後知恵の %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>評価の推移 (点: 各テスト、線: 10 テストの平均)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>タイムスケール別</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>テストなし</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1勝 %2敗  偶然なら %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TSoundEffect</name>
    <message>
        <source>効果音のファイルを読み込めませんでした。効果音なしで続けます。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TTest</name>
    <message>
        <source>%1 の損益を円に換算するレートがありません。
%2 を確認してください (quorvane-data rates で作り直せます)。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Bar ( %2 %3 ) 後を予想しなさい。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[収支]  %1円 (%2円)  [約定]  %3  %4    [決済]  %5  %6    </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[総収支]  %1円 (%2円)   [勝率]  %3％  %4勝 %5敗 %6引分    [評価]  %7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>スコアを保存できませんでした。テストは続けられます。
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TTestReview</name>
    <message>
        <source>振り返り No.%1  Session %2 / %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TTimeStep</name>
    <message>
        <source>1分足</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2分足</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5分足</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>10分足</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>30分足</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1時間足</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2時間足</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>6時間足</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>12時間足</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1日足</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2日足</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>7日足</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>15日足</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>30日足</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1分間</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2分間</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5分間</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>10分間</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>30分間</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1時間</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2時間</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>6時間</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>12時間</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1日間</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2日間</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>7日間</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>15日間</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>30日間</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TTimeUnit</name>
    <message>
        <source>分</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>時</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>日</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>時間</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TWindowDisplay</name>
    <message>
        <source>指標線のデータを読めないため、その線を表示せずに続けます。
%1
quorvane-data precalc --force %2 で作り直せます。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmCandleChart</name>
    <message>
        <source>◀ 前の問題 (←)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>次の問題 ▶ (→)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>振り返りを終える (Esc)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmExtractor</name>
    <message>
        <source>事前計算</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>事前計算を実行する</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>事前計算の結果を保存しておくには10GB以上のハードディスク容量が必要です。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>すべての計算が正常に終了しました</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1の事前計算が正常に終了しました</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1の事前計算の結果を保存しておくには1GB以上のハードディスク容量が必要です。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>USDJPY&#x3000;以外のテストをするには事前計算が必要です。&lt;br&gt;事前計算はチャート表示をを高速で行うために必要です。&lt;br&gt;計算には </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1～2分</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> ほどかかります。&lt;br&gt;十分な時間がなければキャンセルしてください。&lt;br&gt;&lt;br&gt;また、ハードディスク容量が </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>約8GB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 必要となります。&lt;br&gt;&lt;br&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>事前計算中は電源を切らないでください。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;一度この作業を行うと、それ以降すべてのペアでテストできます。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1&#x3000;の事前計算を実行中です。&lt;br&gt;&lt;br&gt;この作業は数秒で終了します。&lt;br&gt;&lt;br&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>電源を切らずにお待ちください。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;br&gt;この作業は初回起動時のみ行われます。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>、</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmHint</name>
    <message>
        <source>チャートの追加と削除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>選んだ線を追加します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>行を選んで上の選択を変えると、その線が変わります</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>すべての線を削除します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>選んだ行の線を削除します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RSI と MACD は合わせて %1 つまで表示できます。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmImport</name>
    <message>
        <source>履歴の読み込み</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>実際の 1 分足の履歴 (CSV、TXT、ZIP) を読み込みます。ファイルやフォルダーをメインウィンドウやチャートにドロップしても追加できます。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイル</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ペア</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>形式</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>行数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルを追加(&amp;A)…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>選んだファイルを外す</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>データの時刻の基準:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Europe/Athens など</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>読み込めなかった行があれば、ここに最初のいくつかを示します。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>読み込む(&amp;I)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>履歴のファイルを選ぶ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>履歴 (*.csv *.txt *.zip *.CSV *.TXT *.ZIP);;すべて (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ペアを選ぶ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>次のファイルは読み込めません。
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最初の足と最後の足: —</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最初の足: %1   最後の足: %2   (日本時間、このプログラムの時刻)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「%1」は tz データベースのゾーンではありません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 を読んでいます: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 行 (不正 %3 行、2007〜2010 年の外 %4 行)、%5 〜 %6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取り消しました。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>読み込めませんでした。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>

それまでに読み込んだペアは読み込み済みです: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>読み込みを取り消しました。このペアの履歴は前のままです。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>履歴を読み込めませんでした。このペアの履歴は前のままです。
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>読み込みました。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GMT / UTC (Dukascopy など)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MetaTrader の業者時刻 (冬 UTC+2、夏 UTC+3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ニューヨーク時間 (夏時間あり)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EST (UTC−5、夏時間なし: HistData)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>日本時間</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>そのほかのゾーン (tz データベースの名前)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>はじめる</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>テストを始めます  (Enter)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>買いポジション  (1 / ↑)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>売りポジション  (2 / ↓)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>見送る  (3 / →)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>次の問題へ  (Enter / Space / N)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>スコアを見る</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>スコアボードを開きます。再度クリックすると閉じます</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>終了  (Ctrl+Q)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ヘルプファイルを開く</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ヘルプファイルを開きます</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>このプログラムについて</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ヘルプの「このプログラムについて」(バージョンとフォルダ) を開きます</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>事前計算を行う</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>すべてのペアの事前計算を行います</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>履歴の読み込み</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>実際の 1 分足の履歴 (CSV、TXT、ZIP) を読み込みます  (Ctrl+O)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アプリケーションを終了する</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>振り返る</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最後に終えたテストを振り返ります  (R)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>前の問題</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>前の問題  (←)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>次の問題</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>次の問題  (→)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>振り返りを終える</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>振り返りを終える  (Esc)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>効果音の ON / OFF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>対象ペアを選択します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>テストのタイムスケールを選択します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ランダム</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (デモ)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>振り返れる終えたテストがまだありません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>市場の履歴データがまだありません。
練習用のデモ履歴 (16 ペア、2007〜2010 年の 1 分足、約 520 MB。実際の相場ではありません) を
%1 に作るか、お持ちの 1 分足の履歴 (CSV、TXT、ZIP) を読み込んでください。
デモ履歴は数秒から数十秒でできます。最初の事前計算とあわせて、データフォルダーは約 1.1 GB になります。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>デモ履歴を作る</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自分の履歴を読み込む</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>終了する</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>履歴データがないため、テストできません。次に起動したときにデモ履歴を作るか、履歴を読み込んでください (quorvane-data demo、quorvane-data import でもできます)。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>デモ履歴を作っています…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取り消す</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>デモ履歴</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>デモ履歴の作成を取り消しました。作りかけのファイルは残していません。
次に起動したときに、もう一度作ることができます。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>デモ履歴を作れませんでした。
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ヘルプを開くブラウザが見つかりませんでした。次のファイルをブラウザで開いてください。
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 以外のテストを行うには[+]アイコンをクリックして事前計算を行ってください。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 はまだ事前計算されていません。[+] アイコンから事前計算を行ってください。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmScore</name>
    <message>
        <source>終えたテストを振り返る:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>振り返るテスト (新しい順)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>振り返る</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>このテストの 20 問の答えのページを、チャートのウィンドウでもう一度見ます</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  (デモ)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>まだ終えたテストがありません。
テストの 20 問に答えると、ここに成績が表示されます。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>円換算レートがないため、円以外で決済するペアのテスト %1 回分を集計から除いています。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>をにのとでてはがもかへや、。ぁぃぅぇぉっゃゅょァィゥェォッャュョー</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>すでに起動されています。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>二重起動のテスト</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
