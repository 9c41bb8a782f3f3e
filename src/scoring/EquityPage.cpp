/*
 * Paints the score board's equity views into a TBitmap32. Each draw call blanks the page at the
 * given size first, then lays out its panels. drawTests and drawReplays split the page into boxes.
 * They send each box to drawCurves (curves against gridlines from `ticks`), drawHistogram (the
 * replays' R steps) or drawNote (a message where there is nothing to plot). drawCurves scales
 * every curve in a panel to one shared range, and curvePath thins curves that have more points
 * than pixels. Number labels go through signedNumber, or through TSkillPage::yenText for yen.
 */
#include "scoring/EquityPage.h"
#include "scoring/PageStyle.h"

#include "scoring/SkillPage.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {
using namespace PageStyle;

// Adapts a QSize to PageStyle's width and height arguments.
QImage& blankPage(TBitmap32& page, QSize size) {
    return PageStyle::blankPage(page, size.width(), size.height());
}

// "+1,234.5": signed, thousands separated; whole from 100 on, else to a tenth; zero unsigned.
QString signedNumber(double value) {
    // The precision is chosen by size. For example, −12.34 gives "-12.3" and 1234.6 gives
    // "+1,235".
    const int decimals = std::fabs(value) >= 100 ? 0 : 1;
    const double scale = decimals == 0 ? 1 : 10;
    // Rounding at the shown precision turns values such as 0.04 and −0.04 into "0" rather than a
    // signed "0.0".
    if (std::round(std::fabs(value) * scale) == 0) {
        return QStringLiteral("0");
    }
    return (value > 0 ? QStringLiteral("+") : QStringLiteral("-")) +
           grouped(QString::number(std::fabs(value), 'f', decimals));
}

// One curve of a panel and how it is drawn.
struct TCurve {
    // Borrowed, not owned: the vector must outlive the drawCurves call that reads it.
    const std::vector<double>* values;
    QColor color;
    Qt::PenStyle style = Qt::SolidLine;
};

// A curve through `values` at x 0 … n-1 of `plot`: where more values than pixels fall on a column, the
// column's first, lowest, highest and last, so that no swing is lost at any size.
QPainterPath curvePath(const std::vector<double>& values, const QRectF& plot, size_t n,
                       const std::function<double(double)>& yOf) {
    QPainterPath path;
    if (values.empty()) {
        return path;
    }
    // The x scale spans n − 1, where n is the longest curve in the panel, so a shorter curve ends
    // short of the right edge. The max with 2 avoids dividing by zero for a single value.
    const double span = static_cast<double>(std::max<size_t>(n, 2) - 1);
    const auto xOf = [&](size_t i) { return plot.left() + static_cast<double>(i) * plot.width() / span; };
    path.moveTo(xOf(0), yOf(values[0]));
    // One column per whole pixel of plot width, and at least one.
    const auto columns = static_cast<size_t>(std::max(1.0, plot.width()));
    // At up to two values per column, every point is drawn as is.
    if (values.size() <= 2 * columns) {
        for (size_t i = 1; i < values.size(); ++i) {
            path.lineTo(xOf(i), yOf(values[i]));
        }
        return path;
    }
    // Column c holds the values at x in (c - 1, c] pixels: indices up to c × span / columns.
    size_t i = 1;
    // For example, with a 100-pixel plot and 1001 values (span 1000), column 1 takes indices 1 to
    // 10 (end 11), and each later column takes the next ten. The last column takes whatever
    // remains, so rounding drops no value.
    for (size_t column = 1; column <= columns && i < values.size(); ++column) {
        const size_t end =
            column == columns
                ? values.size()
                : std::min(values.size(),
                           static_cast<size_t>(static_cast<double>(column) * span / static_cast<double>(columns)) + 1);
        // A column that no new index reaches adds nothing.
        if (end <= i) {
            continue;
        }
        // Every point of a column is drawn at the column's right edge, not at each value's own x.
        const double x = plot.left() + static_cast<double>(column) * plot.width() / static_cast<double>(columns);
        const auto [low, high] = std::minmax_element(values.begin() + static_cast<std::ptrdiff_t>(i),
                                                     values.begin() + static_cast<std::ptrdiff_t>(end));
        // A vertical stroke runs through first, low, high and last. Starting at the first value
        // carries the line on from the previous column.
        path.lineTo(x, yOf(values[i]));
        path.lineTo(x, yOf(*low));
        path.lineTo(x, yOf(*high));
        path.lineTo(x, yOf(values[end - 1]));
        i = end;
    }
    return path;
}

// A panel of curves over one count of answers: its title, the first curve's end value at its top right,
// gridlines labelled by `label`, and the count under its right end.
void drawCurves(QPainter& p, const QRect& box, const QString& title, const std::vector<TCurve>& curves,
                const std::function<QString(double)>& label, const QString& countText) {
    p.fillRect(box, panel);
    p.setFont(font(12, true));
    p.setPen(text);
    const QRect head(box.left() + 8, box.top() + 4, box.width() - 16, 16);
    p.drawText(head, Qt::AlignLeft | Qt::AlignVCenter, title);
    // The first curve must exist and hold a value: front() and back() are used unchecked. Every
    // curve must hold a value as well, because minmax_element is dereferenced below.
    const std::vector<double>& first = *curves.front().values;
    p.setPen(you);
    p.drawText(head, Qt::AlignRight | Qt::AlignVCenter, label(first.back()));

    // Starting from 0 keeps zero inside the range, so the zero line always shows.
    double low = 0, high = 0;
    size_t n = 0;
    for (const TCurve& c : curves) {
        const auto [l, h] = std::minmax_element(c.values->begin(), c.values->end());
        low = std::min(low, *l);
        high = std::max(high, *h);
        n = std::max(n, c.values->size());
    }
    // A panel whose curves are all zero is drawn over −1 to 1.
    if (high - low <= 0) {
        high = 1, low = -1;
    }
    // The range is widened by 5% each way, so the curves do not touch the plot's edges.
    const double pad = (high - low) * 0.05;
    low -= pad, high += pad;
    // About one gridline per 28 pixels of plot height, with at least 2 asked for. For example, a
    // 300-pixel box asks for 9.
    const std::vector<double> lines = TEquityPage::ticks(low, high, std::max(2, (box.height() - 44) / 28));
    p.setFont(font(11));
    const QFontMetrics metrics(p.font());
    // The plot starts right of the widest gridline label.
    int labelWidth = 0;
    for (double v : lines) {
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(label(v)));
    }
    const QRectF plot(box.left() + 12 + labelWidth, box.top() + 26, box.width() - 22 - labelWidth, box.height() - 44);
    // Maps `low` to the plot's bottom and `high` to its top.
    const auto yOf = [&](double v) { return plot.bottom() - (v - low) / (high - low) * plot.height(); };
    for (double v : lines) {
        p.setPen(v == 0 ? quiet : grid);
        p.drawLine(QPointF(plot.left(), yOf(v)), QPointF(plot.right(), yOf(v)));
        p.setPen(quiet);
        p.drawText(QRectF(box.left() + 4, yOf(v) - 7, labelWidth + 4, 14), Qt::AlignRight | Qt::AlignVCenter, label(v));
    }
    p.setPen(quiet);
    p.drawText(QRectF(plot.left(), plot.bottom() + 2, plot.width(), 14), Qt::AlignRight | Qt::AlignTop, countText);
    // Antialiasing is on only for the curves and is turned off again before returning.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    // The last curve is drawn first, so that the first (the user's) lies on top.
    for (auto c = curves.rbegin(); c != curves.rend(); ++c) {
        p.setPen(QPen(c->color, 1.6, c->style));
        p.drawPath(curvePath(*c->values, plot, n, yOf));
    }
    p.setRenderHint(QPainter::Antialiasing, false);
}

// A word-wrapped message centred in the box, used where a panel has nothing to plot.
void drawNote(QPainter& p, const QRect& box, const QString& note) {
    p.fillRect(box, panel);
    p.setPen(quiet);
    p.setFont(font(12));
    p.drawText(box.adjusted(12, 8, -12, -8), Qt::AlignCenter | Qt::TextWordWrap, note);
}

// The replays' R in bins, a bar each, the bins at whole R labelled, and zero marked.
void drawHistogram(QPainter& p, const QRect& box, const std::vector<double>& r) {
    p.fillRect(box, panel);
    p.setFont(font(12, true));
    p.setPen(text);
    // The callers pass a non-empty `r`, so `counts` has at least one bin and `most` is at least 1.
    const THistogram h = THistogram::of(r);
    p.drawText(QRect(box.left() + 8, box.top() + 4, box.width() - 16, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QCoreApplication::translate("TEquityPage", "R の分布"));
    const QRectF plot(box.left() + 10, box.top() + 56, box.width() - 20, box.height() - 76);
    const std::int32_t most = *std::max_element(h.counts.begin(), h.counts.end());
    // The pixel width of each bin.
    const double bin = plot.width() / static_cast<double>(h.counts.size());
    p.setFont(font(11));
    p.setPen(quiet);
    // Two lines, broken where the words part rather than inside one on a narrow page.
    p.drawText(
        QRectF(plot.left(), box.top() + 22, plot.width(), 28), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
        QCoreApplication::translate("TEquityPage", "%1 R ごと、\n最多 %n ポジション", nullptr, most).arg(h.width));
    // Labels at whole R, spaced at least 30 pixels apart.
    const int every = std::max(1, static_cast<int>(std::ceil(30 / bin / std::max(1.0, 1 / h.width)))) *
                      std::max(1, static_cast<int>(std::lround(1 / h.width)));
    // Each bar's height is proportional to its count, and its colour follows the sign of its
    // centre: the bin centred on zero is quiet.
    for (size_t i = 0; i < h.counts.size(); ++i) {
        const double centre = h.centre(i);
        const double height = plot.height() * h.counts[i] / most;
        const double left = plot.left() + static_cast<double>(i) * bin;
        p.fillRect(QRectF(left + 1, plot.bottom() - height, std::max(1.0, bin - 2), height), centre > 0   ? gain
                                                                                             : centre < 0 ? loss
                                                                                                          : quiet);
        const double whole = std::round(centre);
        // Only bins centred on a whole R are labelled, and only when their index counted from zero
        // is a multiple of `every`. Labels therefore fall on 0 and its steps. For example, at
        // width 0.5 with 10-pixel bins, every = 2 × 2 = 4, which labels every 2 R.
        if (std::fabs(centre - whole) < 1e-9 && static_cast<long long>(std::llround(whole / h.width)) % every == 0) {
            p.setPen(quiet);
            p.drawText(QRectF(left + bin / 2 - 20, plot.bottom() + 3, 40, 14), Qt::AlignHCenter | Qt::AlignTop,
                       QString::number(whole) + QStringLiteral("R"));
        }
    }
}

// "6,000 答え": the answers a curve adds up.
QString answersText(const std::vector<double>& curve) {
    // One less than the curve's size, since every curve starts with 0.
    const int count = static_cast<int>(curve.size()) - 1;
    return QCoreApplication::translate("TEquityPage", "%n 答え", nullptr, count);
}

QString positionsText(const std::vector<double>& curve) {
    const int count = static_cast<int>(curve.size()) - 1;
    return QCoreApplication::translate("TEquityPage", "%n ポジション", nullptr, count);
}

// The title of a view and, under it, what its lines are.
int drawHeader(QPainter& p, const QSize& size, const QString& title, bool legend) {
    p.setFont(font(13, true));
    p.setPen(text);
    p.drawText(QRect(10, 4, size.width() - 20, 20), Qt::AlignLeft | Qt::AlignVCenter, title);
    if (!legend) {
        return 28;
    }
    p.setFont(font(11));
    int x = 12;
    for (const auto& [name, style] :
         {std::pair{QCoreApplication::translate("TEquityPage", "あなたの決済"), Qt::SolidLine},
          std::pair{QCoreApplication::translate("TEquityPage", "どれも満期まで保有"), Qt::DashLine}}) {
        p.setPen(QPen(style == Qt::SolidLine ? you : quiet, 2, style));
        p.drawLine(x, 33, x + 22, 33);
        p.setPen(text);
        const int w = QFontMetrics(p.font()).horizontalAdvance(name);
        p.drawText(QRect(x + 28, 25, w + 4, 16), Qt::AlignLeft | Qt::AlignVCenter, name);
        x += 28 + w + 20;
    }
    return 44;
}
} // namespace

// For example, low −130, high 870 and count 5 give raw 200 and power 100. Step 200 is the closest
// by ratio, giving ticks 0, 200, 400, 600 and 800.
std::vector<double> TEquityPage::ticks(double low, double high, int count) {
    const double raw = (high - low) / std::max(1, count);
    // Also catches an empty or inverted range, and NaN.
    if (!(raw > 0)) {
        return {};
    }
    // The round step nearest the raw one, by ratio.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = power;
    for (double f : {2.0, 5.0, 10.0}) {
        // Distance is measured in log ratio, so raw 3.3 picks 5 (a ratio of 1.5) over 2 (a ratio
        // of 1.65).
        if (std::fabs(std::log(power * f / raw)) < std::fabs(std::log(step / raw))) {
            step = power * f;
        }
    }
    std::vector<double> values;
    for (double k = std::ceil(low / step); k * step <= high; ++k) {
        // When ceil yields −0, this writes the tick as a plain 0.0.
        values.push_back(k == 0 ? 0.0 : k * step);
    }
    return values;
}

QString TEquityPage::pipsText(double pips) {
    return signedNumber(pips) + QStringLiteral(" pips");
}

QString TEquityPage::rText(double r) {
    return signedNumber(r) + QStringLiteral("R");
}

// The error fills the whole page, inside an 8-pixel margin.
void TEquityPage::drawError(TBitmap32& page, const QString& error, QSize size) {
    QPainter p(&blankPage(page, size));
    p.setRenderHint(QPainter::TextAntialiasing, true);
    drawNote(p, QRect(QPoint(8, 8), size - QSize(16, 16)), error);
}

void TEquityPage::drawTests(TBitmap32& page, const TTestEquity& e, QSize size) {
    QPainter p(&blankPage(page, size));
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // With no finished test, the page shows only a note.
    if (e.tests == 0) {
        drawNote(p, QRect(QPoint(8, 8), size - QSize(16, 16)),
                 QCoreApplication::translate(
                     "TEquityPage",
                     "まだ終えたテストがありません。\nテストを終えると、答えごとの損益をここに積み上げます。"));
        return;
    }
    const int top = drawHeader(
        p, size,
        QCoreApplication::translate("TEquityPage", "テストの損益曲線 (%n テスト、答えごとに積み上げ、スプレッド込み)",
                                    nullptr, e.tests),
        false);
    // Room for the footnote is reserved only when some tests were left out of the yen.
    const int footer = e.unpricedTests > 0 ? 18 : 0;
    // The two panels share the height left below the header, less a 6-pixel gap and the margins.
    const int panelHeight = (size.height() - top - footer - 14) / 2;
    const QRect yenBox(8, top, size.width() - 16, panelHeight);
    const QRect pipsBox(8, top + panelHeight + 6, size.width() - 16, panelHeight);
    // More than the starting 0 means at least one priced answer.
    if (e.yen.size() > 1) {
        drawCurves(p, yenBox, QCoreApplication::translate("TEquityPage", "円 (1,000 通貨あたり)"), {{&e.yen, you}},
                   &TSkillPage::yenText, answersText(e.yen));
    } else {
        drawNote(p, yenBox, QCoreApplication::translate("TEquityPage", "円に換算できるテストがありません。"));
    }
    drawCurves(p, pipsBox, QStringLiteral("pips"), {{&e.pips, you}}, &TEquityPage::pipsText, answersText(e.pips));
    if (footer > 0) {
        p.setFont(font(11));
        p.setPen(quiet);
        p.drawText(QRect(10, size.height() - footer - 2, size.width() - 20, footer), Qt::AlignLeft | Qt::AlignVCenter,
                   QCoreApplication::translate("TEquityPage",
                                               "円に換算できないテスト %n 回は pips だけに数えています。", nullptr,
                                               e.unpricedTests));
    }
}

void TEquityPage::drawReplays(TBitmap32& page, const TReplayEquity& e, QSize size) {
    QPainter p(&blankPage(page, size));
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // No position at all, since each position adds a pips step even when unpriced.
    if (e.pips.size() <= 1) {
        drawNote(p, QRect(QPoint(8, 8), size - QSize(16, 16)),
                 QCoreApplication::translate(
                     "TEquityPage",
                     "まだ終えたリプレイのポジションがありません。\nリプレイを終えると、決済ごとの損益をここに"
                     "積み上げ、満期まで保有した場合と比べます。"));
        return;
    }
    const int top = drawHeader(p, size,
                               QCoreApplication::translate(
                                   "TEquityPage", "リプレイの損益曲線 (%n テスト、スプレッド込み)", nullptr, e.replays),
                               true);
    // Curves take the left three fifths of the page; the histogram takes the rest and spans both
    // panels' height.
    const int columnWidth = (size.width() - 22) * 3 / 5;
    const int footer = e.unpricedReplays > 0 ? 18 : 0;
    const int panelHeight = (size.height() - top - footer - 14) / 2;
    const QRect moneyBox(8, top, columnWidth, panelHeight);
    const QRect rBox(8, top + panelHeight + 6, columnWidth, panelHeight);
    const QRect histogramBox(14 + columnWidth, top, size.width() - 22 - columnWidth, 2 * panelHeight + 6);
    // In yen while every replay is priced; in pips, every pair's alike, once one is not.
    if (e.unpricedReplays == 0) {
        drawCurves(p, moneyBox, QCoreApplication::translate("TEquityPage", "円 (1,000 通貨あたり)"),
                   {{&e.yen, you}, {&e.holdYen, quiet, Qt::DashLine}}, &TSkillPage::yenText, positionsText(e.yen));
    } else {
        drawCurves(p, moneyBox, QStringLiteral("pips"), {{&e.pips, you}, {&e.holdPips, quiet, Qt::DashLine}},
                   &TEquityPage::pipsText, positionsText(e.pips));
        p.setFont(font(11));
        p.setPen(quiet);
        p.drawText(QRect(10, size.height() - footer - 2, size.width() - 20, footer), Qt::AlignLeft | Qt::AlignVCenter,
                   QCoreApplication::translate("TEquityPage",
                                               "円に換算できないリプレイが %n 回あるため、損益は pips で示しています。",
                                               nullptr, e.unpricedReplays));
    }
    // With no stopped position, both R boxes show the same note, and the early return skips the
    // histogram.
    if (e.r.size() <= 1) {
        const QString none = QCoreApplication::translate(
            "TEquityPage", "損切りを置いて建てたポジションはまだありません (R は損切りまでの幅を 1 とした損益)。");
        drawNote(p, rBox, none);
        drawNote(p, histogramBox, none);
        return;
    }
    drawCurves(p, rBox, QCoreApplication::translate("TEquityPage", "R (損切りを置いたポジション)"),
               {{&e.r, you}, {&e.holdR, quiet, Qt::DashLine}}, &TEquityPage::rText, positionsText(e.r));
    // The steps of the R curve are each position's R, which the histogram bins.
    drawHistogram(p, histogramBox, TEquity::steps(e.r));
}
