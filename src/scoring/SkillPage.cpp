/*
 * Draws the score board's skill pages onto a fixed-size bitmap with QPainter. There are four
 * pages: the main skill page, the weakness-drill page, the replay page and the journal page. The
 * main page shows headline odds, profit bars against fixed rules, the rating curve, time-scale
 * cells and the weakest kinds. Each page pairs a collect step, which runs the analysis and turns
 * any exception into an error message, with a draw step. When there is an error or nothing
 * finished, the draw step shows a centred notice instead of figures. Helpers format yen, shares
 * and chances, and all user text goes through QCoreApplication::translate under the TSkillPage
 * context.
 */
#include "scoring/SkillPage.h"
#include "scoring/EquityPage.h"
#include "scoring/PageStyle.h"

#include "data/HistoryOrigin.h"
#include "domain/Helpers.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

// A size in pips, without the sign a change has.
QString sizeOfPips(double pips) {
    // Only a leading '+' is removed; a negative size keeps its minus.
    const QString text = TEquityPage::pipsText(pips);
    return text.startsWith(QLatin1Char('+')) ? text.mid(1) : text;
}
using namespace PageStyle;

// A page with nothing to show but why, in its middle.
void drawNotice(QPainter& p, const QString& notice) {
    p.setPen(text);
    p.setFont(font(15));
    // The notice is centred over the whole page and wrapped, so a message of several lines needs
    // no layout of its own.
    p.drawText(QRect(0, 0, TSkillPage::width, TSkillPage::height), Qt::AlignCenter | Qt::TextWordWrap, notice);
}

// The page at its size on the background.
QImage& blankPage(TBitmap32& page) {
    return PageStyle::blankPage(page, TSkillPage::width, TSkillPage::height);
}

// One decimal place: a share of 0.5734 prints as "57.3%".
QString percentText(double share) {
    return QString::number(share * 100, 'f', 1) + QStringLiteral("%");
}
} // namespace

QString TSkillPage::yenText(double profit) {
    // The profit is multiplied by 1000 and rounded. The sign is written apart, so grouped sees
    // only the digits of the absolute value.
    const long long yen = static_cast<long long>(roundToEven(profit * 1000));
    return (yen < 0 ? QStringLiteral("-") : QString()) + grouped(QString::number(yen < 0 ? -yen : yen)) +
           QCoreApplication::translate("TSkillPage", "円");
}

QString TSkillPage::chanceText(double p) {
    // Below 0.1 % only a bound is printed; below 10 % two decimals, otherwise one. Example: 0.0345
    // prints as "3.45%" and 0.25 as "25.0%".
    if (p < 0.001) {
        return QCoreApplication::translate("TSkillPage", "0.1% 未満");
    }
    return QString::number(p * 100, 'f', p < 0.1 ? 2 : 1) + QStringLiteral("%");
}

QStringList TSkillPage::headline(const QString& over, const TSkillFigures& f) {
    const TDecidedAnswers& a = f.answers;
    // With no decided answer there is a single line saying so, with no interval and no chance.
    if (a.decided == 0) {
        return {over + QCoreApplication::translate(
                           "TSkillPage", ": 勝ち負けの決まった答えがまだありません (STAY と値動きなしは数えません)")};
    }
    const TWilsonInterval w = a.interval();
    // Two lines come back. The first gives the counts and the Wilson interval. The second,
    // indented by four spaces, gives the binomial chance, and the drawing code uses that indent to
    // dim it.
    return {over + QCoreApplication::translate(
                       "TSkillPage", ": 勝ち負けの決まった答え %1 問 — %2 勝 %3 敗、勝率 %4 (95% の範囲 %5〜%6)")
                       .arg(a.decided)
                       .arg(a.wins)
                       .arg(a.losses)
                       .arg(percentText(a.winShare()), percentText(w.low), percentText(w.high)),
            QCoreApplication::translate("TSkillPage", "    当てずっぽうで答えても、これ以上勝つ確率は %1")
                .arg(chanceText(a.pValue()))};
}

QStringList TSkillPage::headlines(const TSkillPageData& data) {
    // The all-tests headline always comes first; at most one more headline follows.
    QStringList lines =
        headline(QCoreApplication::translate("TSkillPage", "全 %n テスト", nullptr, data.all.tests), data.all);
    if (data.imported) { // the market's own prices, apart from the demo's
        lines +=
            headline(QCoreApplication::translate("TSkillPage", "実データ %n テスト", nullptr, data.imported->tests),
                     *data.imported);
    } else if (data.lastTen.tests < data.all.tests) { // while there are ten or fewer, the last ten are all of them
        lines += headline(QCoreApplication::translate("TSkillPage", "最近 %n テスト", nullptr, data.lastTen.tests),
                          data.lastTen);
    }
    return lines;
}

// A trailing mean over up to `window` values. sum takes in each value and drops the one `window`
// places back; the first window − 1 averages divide by how many values there are so far. Example:
// 1, 2, 3 with window 2 give 1, 1.5, 2.5.
std::vector<double> TSkillPage::movingAverage(const std::vector<float>& values, int window) {
    std::vector<double> averages;
    double sum = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        sum += values[i];
        if (i >= static_cast<size_t>(window)) {
            sum -= values[i - static_cast<size_t>(window)];
        }
        averages.push_back(sum / static_cast<double>(std::min<size_t>(i + 1, static_cast<size_t>(window))));
    }
    return averages;
}

void TSkillPage::draw(TBitmap32& page, const TSkillPageData& data) {
    QPainter p(&blankPage(page));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    // With no finished test or with an error, only the notice is drawn; when both hold, the error
    // is shown.
    if (data.all.tests == 0 || !data.error.empty()) {
        drawNotice(p, data.error.empty()
                          ? QCoreApplication::translate(
                                "TSkillPage",
                                "まだ終えたテストがありません。\nテストを終えると、偶然より上手かをここに表示します。")
                          : QCoreApplication::translate("TSkillPage", "スキルを計算できませんでした。\n") +
                                QString::fromStdString(data.error));
        return;
    }

    // The headline: all tests and the last ten.
    p.fillRect(QRect(8, 6, width - 16, 96), panel);
    p.setFont(font(13));
    const QStringList lines = headlines(data);
    // Three or more lines start higher, so that 22 pixels a line still fits the 96-pixel panel;
    // two lines sit lower, nearer the middle.
    int y = lines.size() > 2 ? 24 : 46;
    for (const QString& line : lines) {
        p.setPen(line.startsWith(QStringLiteral("    ")) ? quiet : text);
        p.drawText(16, y, line);
        y += 22;
    }

    // The totals on one scale that ends at hindsight, the best that could have been made.
    const double end = std::max(
        {data.all.hindsight, std::fabs(data.all.you), std::fabs(data.all.alwaysLong), std::fabs(data.all.trend), 1e-9});
    // The rule rows are drawn in this order below the user's row, each 26 pixels further down.
    const struct {
        QString name;
        double value;
        QColor color;
    } bars[] = {{QCoreApplication::translate("TSkillPage", "あなた"), data.all.you, you},
                {QCoreApplication::translate("TSkillPage", "いつも LONG"), data.all.alwaysLong, quiet},
                {QCoreApplication::translate("TSkillPage", "いつも SHORT"), data.all.alwaysShort, quiet},
                {QCoreApplication::translate("TSkillPage", "トレンド"), data.all.trend, quiet},
                {QCoreApplication::translate("TSkillPage", "逆張り"), data.all.fade, quiet}};
    const QRect chart(120, 112, 310, 150);
    // Bars grow right from the chart's centre for a gain and left for a loss; half the chart's
    // width stands for the scale's end.
    const int zero = chart.center().x();
    p.fillRect(QRect(8, 106, 438, 164), panel);
    p.setFont(font(12, true));
    p.setPen(text);
    // Money only over the tests a yen rate prices; the others count in the wins above.
    const std::int32_t priced = data.all.tests - data.all.unpricedTests;
    // The title names how many tests are priced only when some are not; otherwise it shows the
    // hindsight total that ends the scale.
    p.drawText(16, 124,
               data.all.unpricedTests == 0
                   ? QCoreApplication::translate("TSkillPage", "収支 (円) — 目盛りの端は後知恵の %1")
                         .arg(yenText(data.all.hindsight))
                   : QCoreApplication::translate("TSkillPage", "収支 (円、換算できる %1 テスト) — 後知恵 %2")
                         .arg(priced)
                         .arg(yenText(data.all.hindsight)));
    p.setFont(font(12));
    for (size_t i = 0; i < std::size(bars); ++i) {
        const int top = chart.top() + 22 + static_cast<int>(i) * 26;
        // The length is value / end of half the chart width, with end the largest of hindsight and
        // the sizes of the user's, always-Long and trend totals, and at least 1e-9. Example: with
        // end 10 and half a width of 155 pixels, −4 gives −62, drawn from zero − 62.
        const int length = static_cast<int>(std::lround(bars[i].value / end * chart.width() / 2));
        // The user's bar keeps its own colour; the rules' bars are coloured by sign and darkened.
        const QColor fill = i == 0 ? you : bars[i].value >= 0 ? gain : loss;
        p.fillRect(length >= 0 ? QRect(zero, top, length, 16) : QRect(zero + length, top, -length, 16),
                   i == 0 ? fill : fill.darker(130));
        p.setPen(i == 0 ? you : text);
        p.drawText(QRect(16, top, 100, 16), Qt::AlignLeft | Qt::AlignVCenter, bars[i].name);
        p.setPen(text);
        // The value label sits 4 pixels past the bar's outer end: left-aligned to the right of a
        // gain, right-aligned to the left of a loss.
        const QRect label(length >= 0 ? zero + length + 4 : zero + length - 84, top, 80, 16);
        p.drawText(label, (length >= 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, yenText(bars[i].value));
    }
    p.setPen(QPen(quiet, 1, Qt::DotLine));
    // A dotted zero line runs from just above the first bar to the foot of the fifth.
    p.drawLine(zero, chart.top() + 16, zero, chart.top() + 22 + 5 * 26);

    // The progress: every test's rating, its moving average over ten, and the 50 % line.
    const QRect curve(470, 130, 284, 126);
    // The rating curve's panel sits to the right of the money panel, at the same height.
    p.fillRect(QRect(454, 106, 308, 164), panel);
    p.setFont(font(12, true));
    p.setPen(text);
    p.drawText(462, 124,
               data.all.unpricedTests == 0
                   ? QCoreApplication::translate("TSkillPage", "評価の推移 (点: 各テスト、線: 10 テストの平均)")
                   : QCoreApplication::translate("TSkillPage", "換算できる %n テストの評価 (線: 10 テストの平均)",
                                                 nullptr, priced));
    p.setFont(font(10));
    p.setPen(quiet);
    // Ratings are read as shares from 0 to 1 over the curve's height, so 0.5 is the dashed middle
    // line labelled 50.
    auto yOf = [&](double rating) { return curve.bottom() - rating * curve.height(); };
    p.setPen(QPen(quiet, 1, Qt::DashLine));
    p.drawLine(QPointF(curve.left(), yOf(0.5)), QPointF(curve.right(), yOf(0.5)));
    p.setPen(quiet);
    p.drawText(QRectF(curve.left() - 16, yOf(0.5) - 7, 14, 14), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("50"));
    const size_t n = data.ratings.size();
    // Tests are spread evenly from the left edge to the right. A single test sits in the middle,
    // which also avoids dividing by n − 1 = 0.
    auto xOf = [&](size_t i) {
        return n <= 1 ? curve.center().x()
                      : curve.left() + static_cast<double>(i) * curve.width() / static_cast<double>(n - 1);
    };
    // Dots that stand out from the navy panel; smaller where many tests crowd the curve.
    const double radius = n <= 150 ? 2.5 : 1.6;
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xD6, 0xE4, 0xF5));
    for (size_t i = 0; i < n; ++i) {
        p.drawEllipse(QPointF(xOf(i), yOf(data.ratings[i])), radius, radius);
    }
    // The line is the average over the last ten ratings (fewer at the start), drawn over the dots
    // in the user's colour.
    const std::vector<double> average = movingAverage(data.ratings, 10);
    QPainterPath path;
    for (size_t i = 0; i < average.size(); ++i) {
        i == 0 ? path.moveTo(xOf(i), yOf(average[i])) : path.lineTo(xOf(i), yOf(average[i]));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(you, 2));
    p.drawPath(path);

    // By time scale: decided answers and the chance, where there are tests.
    const int half = (width - 24) / 2;
    // The two lower panels split the width evenly, with 8-pixel margins and an 8-pixel gap.
    p.fillRect(QRect(8, 276, half, 126), panel);
    p.setFont(font(12, true));
    p.setPen(text);
    p.drawText(16, 294, QCoreApplication::translate("TSkillPage", "タイムスケール別"));
    p.setFont(font(11));
    for (int t = 0; t < TQuorvaneTimeStep::count; ++t) {
        const int column = 16 + (t % 2) * (half / 2), row = 312 + (t / 2) * 32;
        const TDecidedAnswers& a = data.all.byTimeScale[static_cast<size_t>(t)];
        p.setPen(text);
        p.drawText(column, row, QString::fromStdString(TQuorvaneTimeStep(t).getToDisplayString()));
        p.setPen(quiet);
        // A scale with no test says so, instead of showing 0 wins with a chance of 1.
        p.drawText(column, row + 14,
                   data.all.timeScaleTests[static_cast<size_t>(t)] == 0
                       ? QCoreApplication::translate("TSkillPage", "テストなし")
                       : QCoreApplication::translate("TSkillPage", "%1勝 %2敗  偶然なら %3")
                             .arg(a.wins)
                             .arg(a.losses)
                             .arg(chanceText(a.pValue())));
    }

    // Where the user loses: the kinds of question weakest first, by the upper end of the win share's range.
    const int right = 16 + half;
    p.fillRect(QRect(right, 276, width - 8 - right, 126), panel);
    p.setFont(font(12, true));
    p.setPen(text);
    // Answers recorded with and without the context chart take the last two rows: does it help?
    const std::vector<TKindFigures> context = TSkillAnalysis::contextComparison(data.all);
    p.drawText(right + 8, 294,
               context.empty() ? QCoreApplication::translate("TSkillPage", "負けやすい問題")
                               : QCoreApplication::translate("TSkillPage", "負けやすい問題と上位足の効果"));
    p.setFont(font(11));
    // Tests of several years give the weakest year the row after the kinds.
    std::vector<TKindFigures> weakest = TSkillAnalysis::weakestFirst(data.all);
    // Five rows in all: five kinds when there are no context figures, or three kinds before the
    // two context rows.
    const size_t kindRows = context.empty() ? 5 : 3;
    if (const std::optional<TKindFigures> year = TSkillAnalysis::weakestYear(data.all)) {
        // A weakest year takes the last kind row, so one kind fewer is kept in front of it.
        weakest.resize(std::min(weakest.size(), kindRows - 1));
        weakest.push_back(*year);
    }
    weakest.resize(std::min(weakest.size(), kindRows));
    weakest.insert(weakest.end(), context.begin(), context.end());
    // At most five rows are drawn, 19 pixels apart.
    for (size_t i = 0; i < weakest.size() && i < 5; ++i) {
        const TKindFigures& k = weakest[i];
        const int row = 314 + static_cast<int>(i) * 19;
        p.setPen(text);
        p.drawText(right + 8, row, kindLabel(k));
        // Kinds with fewer than fewest decided answers are dimmed and show only their count, with
        // no share or interval.
        p.setPen(k.isTooFewToTell() ? quiet : text);
        const TWilsonInterval w = k.answers.interval();
        p.drawText(right + 150, row,
                   k.isTooFewToTell()
                       ? QCoreApplication::translate("TSkillPage", "%n 問: 少なすぎて判断できません", nullptr,
                                                     k.answers.decided)
                       : QCoreApplication::translate("TSkillPage", "勝率 %1 (%2〜%3)  %4勝 %5敗")
                             .arg(percentText(k.answers.winShare()), percentText(w.low), percentText(w.high))
                             .arg(k.answers.wins)
                             .arg(k.answers.losses));
    }
}

// Time-scale kinds fall through to default and show their stored name as it is.
QString TSkillPage::kindLabel(const TKindFigures& kind) {
    const QString name = QString::fromStdString(kind.name);
    switch (kind.grouping) {
    case TKindGrouping::ahead:
        return QCoreApplication::translate("TSkillPage", "%1 Bar 先").arg(name);
    case TKindGrouping::trend:
        // Any trend name other than up or down reads as a flat chart.
        return name == QLatin1String("up")     ? QCoreApplication::translate("TSkillPage", "上昇したチャート")
               : name == QLatin1String("down") ? QCoreApplication::translate("TSkillPage", "下降したチャート")
                                               : QCoreApplication::translate("TSkillPage", "横ばいのチャート");
    case TKindGrouping::against:
        // Any answer name other than with or against reads as an answer on a flat chart.
        return name == QLatin1String("with") ? QCoreApplication::translate("TSkillPage", "トレンドに沿う答え")
               : name == QLatin1String("against") ? QCoreApplication::translate("TSkillPage", "トレンドに逆らう答え")
                                                  : QCoreApplication::translate("TSkillPage", "横ばいでの答え");
    case TKindGrouping::year:
        return QCoreApplication::translate("TSkillPage", "%1 年の問題").arg(name);
    case TKindGrouping::context:
        return name == QLatin1String("shown") ? QCoreApplication::translate("TSkillPage", "上位足を見た答え")
                                              : QCoreApplication::translate("TSkillPage", "上位足なしの答え");
    default:
        return name;
    }
}

// Drill tests get figures of their own, and progress sets the plain tests' answers beside the
// drills. On an exception error is set, and any figure assigned before it stays.
TDrillPageData TSkillPage::collectDrills(const TQuorvaneResult& plain, const TQuorvaneResult& drills,
                                         TFirstCloses& firstCloses) {
    TDrillPageData data;
    const std::vector<const TTestResult*> drillTests = drills.finishedTests();
    try {
        data.drills = TSkillAnalysis::compute(drillTests, firstCloses);
        data.progress = TDrillPlan::progress(plain.finishedTests(), drillTests, firstCloses);
    } catch (const std::exception& e) {
        data.error = QString::fromStdString(e.what());
    }
    return data;
}

QString TSkillPage::drillKindLabel(const TDrillKind& kind) {
    // Any trend other than Long is labelled as a falling chart.
    return kind.trend == TPosition::Long
               ? QCoreApplication::translate("TSkillPage", "%1 Bar 先・上昇したチャート").arg(kind.barsAhead)
               : QCoreApplication::translate("TSkillPage", "%1 Bar 先・下降したチャート").arg(kind.barsAhead);
}

QString TSkillPage::shareText(const TDecidedAnswers& a) {
    // A dash when nothing is decided; otherwise the share and how many answers it rests on.
    if (a.decided == 0) {
        return QStringLiteral("—");
    }
    return QCoreApplication::translate("TSkillPage", "勝率 %1  (%n 問)", nullptr, a.decided)
        .arg(percentText(a.winShare()));
}

void TSkillPage::drawDrills(TBitmap32& page, const TDrillPageData& data) {
    QPainter p(&blankPage(page));
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // With no finished drill or with an error, only the notice is drawn.
    if (data.drills.tests == 0 || !data.error.isEmpty()) {
        drawNotice(p, data.error.isEmpty()
                          ? QCoreApplication::translate(
                                "TSkillPage", "まだ終えた弱点練習がありません。\nSTART ページの「弱点練習」で、"
                                              "負けやすい種類の問題を多めに出すテストができます。")
                          : QCoreApplication::translate("TSkillPage", "弱点練習の成績を計算できませんでした。\n") +
                                data.error);
        return;
    }

    // The drills' own headline; they count in no other page.
    p.fillRect(QRect(8, 6, width - 16, 96), panel);
    p.setFont(font(13));
    // The drill headline has one or two lines, and the note that drills count nowhere else follows
    // 4 pixels under the last one.
    int y = 30;
    for (const QString& line :
         headline(QCoreApplication::translate("TSkillPage", "弱点練習 %n テスト", nullptr, data.drills.tests),
                  data.drills)) {
        p.setPen(line.startsWith(QStringLiteral("    ")) ? quiet : text);
        p.drawText(16, y, line);
        y += 22;
    }
    p.setPen(quiet);
    p.setFont(font(11));
    p.drawText(16, y + 4,
               QCoreApplication::translate("TSkillPage", "弱点練習は通常テストの集計 (ほかの 7 ページとスキル) "
                                                         "には数えません。"));

    // By kind drilled: the drills' answers, and the plain tests' win share before the first drill of that
    // kind and after it.
    p.fillRect(QRect(8, 106, width - 16, 296), panel);
    p.setFont(font(12, true));
    p.setPen(text);
    p.drawText(16, 126, QCoreApplication::translate("TSkillPage", "練習した問題の種類"));
    // Two header rows: the plain tests' columns share one heading.
    const int columns[] = {16, 250, 440, 610};
    // The columns are kind, drill answers, plain before and plain after. The plain heading spans
    // the last two columns and is underlined from the third column to the right edge.
    p.setFont(font(11));
    p.setPen(quiet);
    p.drawText(columns[2], 146, QCoreApplication::translate("TSkillPage", "通常テストでの勝率"));
    const QString heads[] = {QCoreApplication::translate("TSkillPage", "種類"),
                             QCoreApplication::translate("TSkillPage", "弱点練習での答え"),
                             QCoreApplication::translate("TSkillPage", "初めて練習する前"),
                             QCoreApplication::translate("TSkillPage", "練習を始めた後")};
    for (size_t c = 0; c < std::size(heads); ++c) {
        p.drawText(columns[c], 162, heads[c]);
    }
    p.drawLine(columns[2], 150, width - 24, 150);
    for (size_t i = 0; i < data.progress.size(); ++i) {
        const TDrillProgress& row = data.progress[i];
        // Rows start at y = 188 and sit 26 pixels apart, one for each progress entry.
        const int rowY = 188 + static_cast<int>(i) * 26;
        p.setPen(text);
        p.drawText(columns[0], rowY, drillKindLabel(row.kind));
        // The share is left blank when no drill answer is decided.
        p.drawText(columns[1], rowY,
                   QCoreApplication::translate("TSkillPage", "%1勝 %2敗  %3")
                       .arg(row.drilled.wins)
                       .arg(row.drilled.losses)
                       .arg(row.drilled.decided == 0 ? QString() : percentText(row.drilled.winShare())));
        // Dimmed when that side has no decided answer, and shareText then prints a dash.
        p.setPen(row.before.decided == 0 ? quiet : text);
        p.drawText(columns[2], rowY, shareText(row.before));
        p.setPen(row.after.decided == 0 ? quiet : text);
        p.drawText(columns[3], rowY, shareText(row.after));
    }
}

TReplayPageData TSkillPage::collectReplays(const TQuorvaneResult& replays, TBarFileCache& files) {
    TReplayPageData data;
    // Every finished replay: pips, R and counts need no yen rate.
    const std::vector<const TTestResult*> tests = replays.finishedTests();
    try {
        // Each replay's bars read once; the totals are sums of its figures.
        const std::vector<TReplayFigures> each = TReplayAnalysis::eachOf(tests, files);
        data.all = TReplayAnalysis::sum(each);
        // The last-ten sum is made only with more than ten replays, so the page never repeats the
        // all-replays panel.
        if (each.size() > 10) {
            data.lastTen = TReplayAnalysis::sum(each, 10);
        }
        // Once any position is unpriced the whole page works in pips, and exitOverHold uses the
        // same unit.
        data.inPips = data.all.unpriced > 0;
        for (const TReplayFigures& one : each) {
            // One entry per replay: what the exits made, less what holding to the end would have
            // made.
            data.exitOverHold.push_back(data.inPips ? one.exitPips - one.holdPips : one.exitYen - one.holdYen);
        }
        data.risk = TRiskAnalysis::compute(tests, files);
    } catch (const std::exception& e) {
        data.error = QString::fromStdString(e.what());
    }
    return data;
}

QStringList TSkillPage::replayLines(const TReplayFigures& f) {
    QStringList lines;
    // In yen while every position is priced; in pips, every pair's alike, once one is not.
    const bool inPips = f.unpriced > 0;
    const auto money = [inPips](double yen, double pips) {
        return inPips ? TEquityPage::pipsText(pips) : yenText(yen);
    };
    lines << QCoreApplication::translate("TSkillPage",
                                         "あなたの決済で %1、満期まで保有していれば %2 (スプレッド込み、%n ポジション)",
                                         nullptr, f.positions)
                 .arg(money(f.exitYen, f.exitPips), money(f.holdYen, f.holdPips));
    if (inPips) {
        lines << QCoreApplication::translate(
            "TSkillPage", "円に換算できないペアのポジションが %n 回あるため、損益は pips で示しています。", nullptr,
            f.unpriced);
    }
    // Lines for level exits, early exits and the best-close share appear only when there is
    // something to report; the last two counts are always listed.
    if (f.levelExits > 0) {
        lines << QCoreApplication::translate(
                     "TSkillPage", "損切り・利食いでの決済 %n 回: 保有より多く取れた %1 回、少なかった %2 回。",
                     nullptr, f.levelExits)
                     .arg(f.levelBetter)
                     .arg(f.levelWorse);
    }
    if (f.closedEarly == 0) {
        lines << QCoreApplication::translate("TSkillPage", "満期の前に自分で決済したポジションはまだありません。");
    } else {
        // With fewer than fewest decided comparisons, the chance is replaced by a note that there
        // are too few to tell.
        const bool tooFew = f.earlyBetter + f.earlyWorse < TKindFigures::fewest;
        lines << QCoreApplication::translate(
                     "TSkillPage", "満期の前の自分での決済 %n 回: 保有より多く取れた %1 回、少なかった %2 回。",
                     nullptr, f.closedEarly)
                         .arg(f.earlyBetter)
                         .arg(f.earlyWorse) +
                     (tooFew ? QCoreApplication::translate("TSkillPage", "少なすぎて判断できません。")
                             : QCoreApplication::translate("TSkillPage", "偶然でこれ以上多く勝つ確率 %1")
                                   .arg(chanceText(f.earlyPValue())));
    }
    // The share of the best closes taken is shown only when those best closes add up to a gain.
    if (f.bestPips > 0) {
        lines << QCoreApplication::translate("TSkillPage",
                                             "ポジションが見た最良の終値での利益 %1 のうち、決済で取れたのは %2 (%3)")
                     .arg(sizeOfPips(f.bestPips), TEquityPage::pipsText(f.takenPips), percentText(f.bestShare()));
    }
    lines << QCoreApplication::translate("TSkillPage", "利益のうちに早く決済し、保有ならもっと取れた: %n 回", nullptr,
                                         f.winnersCutEarly)
          << QCoreApplication::translate("TSkillPage", "一度は利益が出ていたのに、損失で決済した: %n 回", nullptr,
                                         f.losersHeldLong);
    return lines;
}

QStringList TSkillPage::riskLines(const TRiskFigures& f) {
    // Every R figure is printed with two decimals.
    const auto r = [](double v) { return QString::number(v, 'f', 2); };
    // Stop and target exits are looked up by their reason's index in byReason.
    const auto& stop = f.byReason[TRiskFigures::reasonIndex(TExitReason::stop)];
    const auto& target = f.byReason[TRiskFigures::reasonIndex(TExitReason::target)];
    return {
        QCoreApplication::translate("TSkillPage",
                                    "期待値 %1 R (95% の範囲 %2〜%3、ブートストラップ %4 回)  %n ポジション", nullptr,
                                    f.positions)
            .arg(r(f.expectancyR), r(f.expectancy.low), r(f.expectancy.high))
            .arg(TRiskFigures::bootstrapResamples),
        QCoreApplication::translate("TSkillPage", "%1 勝 %2 敗 (勝率の正確な 95% の範囲 %3〜%4)  "
                                                  "プロフィットファクター %5  最大ドローダウン %6 R")
            .arg(f.wins)
            .arg(f.losses)
            .arg(percentText(f.winShare.low), percentText(f.winShare.high), r(f.profitFactorR), r(f.maxDrawdownR)),
        QCoreApplication::translate("TSkillPage", "逆行の平均 %1 R、順行の平均 %2 R").arg(r(f.meanMaeR), r(f.meanMfeR)),
        QCoreApplication::translate("TSkillPage",
                                    "損切り %1 回 %2 R (保有なら %3 R)  利食い %4 回 %5 R (保有なら %6 R)")
            .arg(stop.count)
            .arg(r(stop.r), r(stop.holdR))
            .arg(target.count)
            .arg(r(target.r), r(target.holdR))};
}

void TSkillPage::drawReplays(TBitmap32& page, const TReplayPageData& data) {
    QPainter p(&blankPage(page));
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // With no finished replay or with an error, only the notice is drawn.
    if (data.all.tests == 0 || !data.error.isEmpty()) {
        drawNotice(p, data.error.isEmpty()
                          ? QCoreApplication::translate(
                                "TSkillPage", "まだ終えたリプレイがありません。\nSTART ページの「リプレイ」で、"
                                              "ポジションを持った後の足を 1 本ずつ見て、好きな所で決済できます。")
                          : QCoreApplication::translate("TSkillPage", "リプレイの成績を計算できませんでした。\n") +
                                data.error);
        return;
    }
    // One panel for all replays, one in R for the positions entered with a stop, one for the last ten when
    // there are more and room is left.
    int top = 6;
    // Panels stack down from top, each 36 pixels plus 22 per line. A panel that would come within
    // 6 pixels of the bottom is not drawn, and top moves only when a panel is.
    const auto panelOf = [&](const QString& title, const QStringList& lines) {
        const int panelHeight = 36 + 22 * static_cast<int>(lines.size());
        if (top + panelHeight > height - 6) {
            return;
        }
        p.fillRect(QRect(8, top, width - 16, panelHeight), panel);
        p.setFont(font(13, true));
        p.setPen(text);
        p.drawText(16, top + 22, title);
        p.setFont(font(12));
        int y = top + 46;
        for (const QString& line : lines) {
            p.drawText(QRect(16, y - 15, width - 40, 20), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += 22;
        }
        top += panelHeight + 6;
    };
    panelOf(QCoreApplication::translate("TSkillPage", "リプレイ %n テスト", nullptr, data.all.tests),
            replayLines(data.all));
    // The R panel appears only when the risk analysis counted a position.
    if (data.risk.positions > 0) {
        panelOf(QCoreApplication::translate("TSkillPage",
                                            "損切りを置いて建てたポジション (R: 損切りまでの幅を 1 とした損益)"),
                riskLines(data.risk));
    }
    if (data.lastTen) {
        panelOf(QCoreApplication::translate("TSkillPage", "最近 10 テスト"), replayLines(*data.lastTen));
    }
    // Each replay's exits less holding, as bars about a zero line: above, the exits made more.
    const int bottom = height - 26;
    // The difference chart needs at least 60 pixels above the footer; otherwise the page ends with
    // the panels.
    if (bottom - top < 60) {
        return;
    }
    p.fillRect(QRect(8, top, width - 16, bottom - top), panel);
    p.setFont(font(12, true));
    p.setPen(text);
    p.drawText(16, top + 20, QCoreApplication::translate("TSkillPage", "リプレイごとの差 (決済 − 満期まで保有)"));
    const QRect chart(16, top + 30, width - 48, bottom - top - 40);
    // The largest difference in size sets the scale, so its bar reaches just short of half the
    // chart's height.
    double largest = 0;
    for (double d : data.exitOverHold) {
        largest = std::max(largest, std::fabs(d));
    }
    const int zero = chart.center().y();
    p.setPen(quiet);
    p.drawLine(chart.left(), zero, chart.right(), zero);
    const int n = static_cast<int>(data.exitOverHold.size());
    // Each replay gets an equal slot at most 24 pixels wide. Example: a 300-pixel chart with 50
    // replays gives 6-pixel slots and 4-pixel bars. With n = 0 the divisor is 1 and no bar is
    // drawn.
    const double step = std::min(24.0, static_cast<double>(chart.width()) / std::max(n, 1)); // few: narrow bars
    for (int i = 0; i < n; ++i) {
        const double d = data.exitOverHold[static_cast<size_t>(i)];
        // Positive differences rise from the middle line and negative ones fall; when all are zero
        // every bar has length 0.
        const int length = largest > 0 ? static_cast<int>(std::lround(d / largest * (chart.height() / 2 - 2))) : 0;
        const int left = chart.left() + static_cast<int>(i * step) + 1;
        const int w = std::max(1, static_cast<int>(step) - 2);
        p.fillRect(length >= 0 ? QRect(left, zero - length, w, length) : QRect(left, zero, w, -length),
                   d >= 0 ? gain : loss);
    }
    p.setFont(font(11));
    p.setPen(quiet);
    // The scale's end is labelled at the top right as ± the largest difference, in the page's
    // unit.
    p.drawText(chart.right() - 200, top + 20, 200, 16, Qt::AlignRight,
               largest > 0 ? QStringLiteral("±") + (data.inPips ? sizeOfPips(largest) : yenText(largest)) : QString());
    p.setPen(quiet);
    p.setFont(font(11));
    p.drawText(16, height - 12,
               QCoreApplication::translate("TSkillPage", "リプレイは通常テストの集計 (ほかの 7 ページとスキル) "
                                                         "には数えません。"));
}

TJournalPageData TSkillPage::collectJournal(const TQuorvaneResult& plain, const TJournal& journal) {
    TJournalPageData data;
    const std::vector<const TTestResult*> tests = plain.finishedTests(); // wins and losses need no yen rate
    // tests counts every finished plain test, so the page shows the notice only when there are
    // none.
    data.tests = static_cast<std::int32_t>(tests.size());
    try {
        // One market-session table serves all three groupings.
        const TMarketSessions markets;
        data.byTag = TJournalAnalysis::by(tests, TTestKind::plain, journal, TJournalGrouping::tag, markets);
        data.byConfidence =
            TJournalAnalysis::by(tests, TTestKind::plain, journal, TJournalGrouping::confidence, markets);
        data.byMarket = TJournalAnalysis::by(tests, TTestKind::plain, journal, TJournalGrouping::market, markets);
    } catch (const std::exception& e) {
        data.error = QString::fromStdString(e.what());
    }
    return data;
}

void TSkillPage::drawJournal(TBitmap32& page, const TJournalPageData& data) {
    QPainter p(&blankPage(page));
    p.setRenderHint(QPainter::TextAntialiasing, true);
    if (data.tests == 0 || !data.error.isEmpty()) {
        drawNotice(p, data.error.isEmpty()
                          ? QCoreApplication::translate("TSkillPage", "まだ終えたテストがありません。")
                          : QCoreApplication::translate("TSkillPage", "メモ別の成績を計算できませんでした。\n") +
                                data.error);
        return;
    }
    // A table of groups: each one's decided answers, wins, win share and its exact 95 % interval.
    const auto table = [&p](const QRect& box, const QString& title, const std::vector<TGroupFigures>& rows,
                            const auto& nameOf) {
        // table draws a titled box whose four columns sit at 8 pixels and at 42 %, 58 % and 74 %
        // of its width.
        p.fillRect(box, panel);
        p.setFont(font(12, true));
        p.setPen(text);
        p.drawText(box.left() + 8, box.top() + 18, title);
        const int columns[] = {box.left() + 8, box.left() + box.width() * 42 / 100, box.left() + box.width() * 58 / 100,
                               box.left() + box.width() * 74 / 100};
        p.setFont(font(11));
        p.setPen(quiet);
        const QString heads[] = {QString(), QCoreApplication::translate("TSkillPage", "決まった答え"),
                                 QCoreApplication::translate("TSkillPage", "勝率"),
                                 QCoreApplication::translate("TSkillPage", "正確な 95% の範囲")};
        for (size_t c = 0; c < std::size(heads); ++c) {
            p.drawText(columns[c], box.top() + 36, heads[c]);
        }
        // Rows go down 18 pixels each; when the next row would pass the box's bottom, an ellipsis
        // is drawn in its place and the rest are left out.
        int y = box.top() + 54;
        for (const TGroupFigures& row : rows) {
            if (y > box.bottom() - 4) {
                p.setPen(quiet);
                p.drawText(columns[0], y, QStringLiteral("…"));
                break;
            }
            const TInterval exact = row.exact();
            p.setPen(text);
            // Long names are cut with an ellipsis so that they end 6 pixels before the second
            // column.
            p.drawText(
                QRect(columns[0], y - 12, columns[1] - columns[0] - 6, 16), Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(p.font()).elidedText(nameOf(row.name), Qt::ElideRight, columns[1] - columns[0] - 6));
            p.drawText(columns[1], y, QString::number(row.answers.decided));
            // Groups with no decided answer show '-' for both the share and the interval.
            p.drawText(columns[2], y,
                       row.answers.decided == 0 ? QStringLiteral("-") : percentText(row.answers.winShare()));
            p.setPen(quiet);
            p.drawText(columns[3], y,
                       row.answers.decided == 0 ? QStringLiteral("-")
                                                : QCoreApplication::translate("TSkillPage", "%1〜%2")
                                                      .arg(percentText(exact.low), percentText(exact.high)));
            y += 18;
        }
    };
    // The name "(none)" is shown through a translation; every other name is shown as stored.
    const auto plainName = [](const std::string& name) {
        return name == "(none)" ? QCoreApplication::translate("TSkillPage", "(なし)") : QString::fromStdString(name);
    };
    // The four known market names map to translated labels; any other name is shown as stored.
    const auto marketName = [](const std::string& name) {
        const std::pair<const char*, QString> names[] = {
            {"Tokyo", QCoreApplication::translate("TSkillPage", "東京")},
            {"London", QCoreApplication::translate("TSkillPage", "ロンドン")},
            {"New York", QCoreApplication::translate("TSkillPage", "ニューヨーク")},
            {"other", QCoreApplication::translate("TSkillPage", "どこも開いていない時間")}};
        for (const auto& [market, shown] : names) {
            if (name == market) {
                return shown;
            }
        }
        return QString::fromStdString(name);
    };
    // Tags take the left half at full height; confidence and market share the right half, with the
    // confidence table 128 pixels high above the market table.
    const int half = (width - 24) / 2;
    table(QRect(8, 6, half, height - 34),
          QCoreApplication::translate("TSkillPage", "タグ別 (%n テスト、J で答えにメモ)", nullptr, data.tests),
          data.byTag, plainName);
    table(QRect(16 + half, 6, half, 128), QCoreApplication::translate("TSkillPage", "自信別"), data.byConfidence,
          plainName);
    table(QRect(16 + half, 140, half, height - 168),
          QCoreApplication::translate("TSkillPage", "市場の時間帯別 (問題の最後の足、各地 8:00〜17:00)"), data.byMarket,
          marketName);
    p.setFont(font(11));
    p.setPen(quiet);
    p.drawText(16, height - 12,
               QCoreApplication::translate("TSkillPage", "二つのタグや時間帯に入る答えは両方に数えます。"));
}
