/*
 * Builds every bitmap the program uses (number glyph strips, label tiles, score-board pages,
 * result cards, backgrounds, tool-bar icons, buttons and the application icon) by painting with
 * QPainter into images made by canvas. Small helpers set the painter's font, pen, brush and
 * antialiasing hint, and that state persists, so later drawing sees whatever the previous helper
 * left behind. Each maker builds its own image and painter and shares nothing with the others
 * except the palette constants. makeArtwork calls every maker once and returns the images keyed by
 * file name.
 */
#include "Artwork.h"

#include "domain/Pair.h"
#include "domain/TimeStep.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>
#include <cmath>
#include <functional>

namespace {

// ---- Palette ----
const QColor ink(0xF2, 0xF5, 0xFA);     // neutral figures and headings
const QColor gain(0x5C, 0xA8, 0xFF);    // gains, as the chart's rising candles (blue)
const QColor loss(0xFF, 0x5E, 0x5E);    // losses, as the chart's falling candles (red)
const QColor caption(0x93, 0xA9, 0xC4); // captions and units
const QColor accent(0xE8, 0xB6, 0x4C);  // titles
const QColor panelFill(0x17, 0x2A, 0x44);
const QColor panelEdge(0x2F, 0x4B, 0x70);
const QColor pageTop(0x10, 0x1E, 0x33);
const QColor pageBottom(0x08, 0x10, 0x1D);

// Every caption and label goes through this font. Full hinting snaps glyph outlines to the pixel
// grid, which matters at the 10 to 14 pixel sizes used on the pages.
QFont uiFont(int pixelSize, bool bold = false) {
    QFont f(QStringLiteral("IPAPGothic"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// Always bold; used only for the numbering strip, whose cells are sized by the pixel size passed
// in.
QFont digitFont(int pixelSize) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(true);
    return f;
}

// Every image except the question background starts here, fully transparent, in a premultiplied
// format that QPainter draws into efficiently.
QImage canvas(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Leaves the font and pen set on the painter, so drawing that follows without its own setPen
// inherits this colour.
void text(QPainter& p, const QRectF& box, const QString& s, int size, const QColor& color,
          int flags = Qt::AlignLeft | Qt::AlignVCenter, bool bold = false) {
    p.setFont(uiFont(size, bold));
    p.setPen(color);
    p.drawText(box, flags, s);
}

void pageBackground(QPainter& p, int w, int h) {
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, pageTop);
    g.setColorAt(1, pageBottom);
    p.fillRect(0, 0, w, h, g);
}

// Turns antialiasing on and leaves it on for the caller.
void panel(QPainter& p, const QRectF& r, const QColor& fill = panelFill) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(panelEdge, 1));
    p.setBrush(fill);
    // Pulling the edges in by half a pixel puts the 1-pixel pen on pixel centres, so the outline
    // stays inside r and is not split across two pixel rows.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
}

// Antialiasing is switched off so a 1-pixel line at a whole y covers exactly one row. The hint
// stays off afterwards, which is why callers that draw rounded shapes after an hline turn it back
// on.
void hline(QPainter& p, double x1, double x2, double y, const QColor& c, double width = 1) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(c, width));
    p.drawLine(QPointF(x1, y), QPointF(x2, y));
}

// Painting happens in premultiplied form; this returns unpremultiplied pixels, so translucent
// edges keep their true colour values.
QImage toStraightAlpha(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32);
}

// ---- numbering.png: three colour rows 100 pixels apart, glyph cells of three sizes ----

QImage makeNumbering() {
    // w and h are the full cell pitch, offset is the cell's y inside its 100-pixel colour row, and
    // pixels is the digit font size.
    struct Size {
        int w, h, offset, pixels;
    };
    // Each offset is the sum of the earlier heights minus one: 0, then 20 − 1 = 19, then 19 + 28 −
    // 1 = 46. Because a cell's last row stays empty, the three sizes stack without overlapping,
    // and the largest ends at 46 + 44 = 90, inside the 100-pixel row.
    const Size sizes[3] = {{13, 20, 0, 17}, {19, 28, 19, 25}, {30, 45, 46, 41}};
    const QColor colors[3] = {ink, gain, loss};
    // Eleven cells per size, the ten digits and a bar at index 10, at the widest pitch of 30
    // pixels.
    QImage image = canvas(11 * 30, 300);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // v chooses both the colour and the 100-pixel row, so ink, gain and loss glyphs sit at y 0,
    // 100 and 200.
    for (int v = 0; v < 3; ++v) {
        for (const Size& s : sizes) {
            const QFont font = digitFont(s.pixels);
            const QFontMetricsF metrics(font);
            for (int k = 0; k <= 10; ++k) {
                // The drawable cell leaves its last column and row empty.
                const QRectF cell(k * s.w, 100 * v + s.offset, s.w - 1, s.h - 1);
                // The clip keeps the offset shadow and any overhanging glyph inside the cell; save
                // and restore drop it again before the next cell.
                p.save();
                p.setClipRect(cell);
                if (k == 10) {
                    // At least 2 pixels tall, otherwise 11% of the cell height: 2.2 for h = 20,
                    // 3.08 for h = 28, 4.95 for h = 45. The bar covers the middle 64% of the cell
                    // width.
                    const double barH = std::max(2.0, s.h * 0.11);
                    const QRectF bar(cell.left() + cell.width() * 0.18, cell.center().y() - barH / 2,
                                     cell.width() * 0.64, barH);
                    p.fillRect(bar.translated(1, 1), QColor(0, 0, 0, 140));
                    p.fillRect(bar, colors[v]);
                } else {
                    const QString digit = QString::number(k);
                    // The ink box is measured over all ten digits, not one, so every digit in a
                    // size shares the same baseline and short digits are not pulled up or down.
                    const QRectF inked = metrics.tightBoundingRect(QStringLiteral("0123456789"));
                    const double x = cell.left() + (cell.width() - metrics.horizontalAdvance(digit)) / 2;
                    // inked.top() is negative, the ascent above the baseline, so subtracting it
                    // moves the baseline down until the tallest digit ink is centred in the cell.
                    const double y = cell.top() + (cell.height() - inked.height()) / 2 - inked.top();
                    QPainterPath path;
                    path.addText(QPointF(x, y), font, digit);
                    // A shadow one pixel down and right in translucent black is filled first, then
                    // the coloured glyph on top.
                    p.fillPath(path.translated(1, 1), QColor(0, 0, 0, 150));
                    p.fillPath(path, colors[v]);
                }
                p.restore();
            }
        }
    }
    return toStraightAlpha(image);
}

// ---- plane_parts.png: pair labels (columns 0–98) and time-step labels (columns 99–217), rows of 18 ----

void labelTile(QPainter& p, const QRectF& r, const QString& s, const QColor& fill) {
    // Fills the tile with a gradient that runs from a lighter shade at the top to fill at the
    // bottom, outlines it with a still lighter edge, and centres the bold label on it.
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, fill.lighter(125));
    g.setColorAt(1, fill);
    p.setPen(QPen(fill.lighter(160), 1));
    p.setBrush(g);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    text(p, r, s, 12, ink, Qt::AlignCenter, true);
}

QImage makeParts() {
    // Pair labels fill columns 0 to 98 and time-step labels columns 99 to 217, one 17-pixel tile
    // every 18 rows. Row k of either column holds index k, and the image is 18 rows per pair.
    QImage image = canvas(218, 18 * TPair::count);
    QPainter p(&image);
    for (int k = 0; k < TPair::count; ++k) {
        labelTile(p, QRectF(0, 18 * k, 99, 17), QString::fromStdString(TPair(k).getToString()),
                  QColor(0x24, 0x4C, 0x86));
    }
    // Time-step labels take their text from getToCandleString, one tile per TTimeStep index.
    for (int k = 0; k < TTimeStep::count; ++k) {
        labelTile(p, QRectF(99, 18 * k, 119, 17), QString::fromStdString(TTimeStep(k).getToCandleString()),
                  QColor(0x6B, 0x4A, 0x1F));
    }
    return toStraightAlpha(image);
}

// ---- Score board pages (770 × 410) ----

constexpr int pageW = 770, pageH = 410;

// Left panel: the test summary (pair, time scale, two amount wells, win rates, profit factor,
// rating) separated by ruled lines. Right side: a 5 × 4 grid of session cells. Only captions and
// frames are drawn; no values.
QImage makeToday() {
    QImage image = canvas(pageW, pageH);
    QPainter p(&image);
    pageBackground(p, pageW, pageH);
    panel(p, QRectF(8, 8, 290, 394));
    text(p, QRectF(20, 20, 120, 24), QCoreApplication::translate("Artwork", "今回のテスト"), 14, accent,
         Qt::AlignLeft | Qt::AlignVCenter, true);
    text(p, QRectF(140, 22, 60, 20), QStringLiteral("No."), 13, caption, Qt::AlignRight | Qt::AlignVCenter);
    hline(p, 18, 288, 52, panelEdge);

    text(p, QRectF(30, 64, 100, 18), QCoreApplication::translate("Artwork", "ペア"), 11, caption);
    text(p, QRectF(166, 64, 120, 18), QCoreApplication::translate("Artwork", "タイムスケール"), 11, caption);

    text(p, QRectF(20, 124, 130, 18), QCoreApplication::translate("Artwork", "収支 (円)"), 11, caption);
    text(p, QRectF(160, 124, 130, 18), QCoreApplication::translate("Artwork", "スプレッド込み (円)"), 11, caption);
    // The hline just drawn turned antialiasing off, so it is set again here before the rounded
    // wells are drawn.
    for (double x : {20.0, 160.0}) {
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 70));
        p.drawRoundedRect(QRectF(x, 146, 128, 34), 4, 4);
    }
    hline(p, 18, 288, 190, panelEdge);

    // Win rates: % at 43, then win, loss and even counts at 140, 187 and 235.
    text(p, QRectF(20, 194, 70, 16), QCoreApplication::translate("Artwork", "勝率"), 11, caption);
    text(p, QRectF(140, 194, 30, 16), QCoreApplication::translate("Artwork", "勝"), 11, caption);
    text(p, QRectF(187, 194, 30, 16), QCoreApplication::translate("Artwork", "敗"), 11, caption);
    text(p, QRectF(235, 194, 40, 16), QCoreApplication::translate("Artwork", "引分"), 11, caption);
    // Two rows share one layout. The row at 213 takes the first mark and the row at 238 the
    // second, as the legend under them explains, and each puts a % sign at x 84.
    for (int y : {213, 238}) {
        text(p, QRectF(84, y, 20, 20), QStringLiteral("%"), 13, caption);
        text(p, QRectF(20, y, 22, 20),
             y == 213 ? QCoreApplication::translate("Artwork", "素") : QCoreApplication::translate("Artwork", "込"), 11,
             caption, Qt::AlignLeft | Qt::AlignVCenter);
    }
    text(p, QRectF(110, 262, 180, 14), QCoreApplication::translate("Artwork", "素: スプレッド抜き  込: スプレッド込み"),
         10, caption, Qt::AlignRight | Qt::AlignVCenter);
    hline(p, 18, 288, 282, panelEdge);

    text(p, QRectF(20, 286, 270, 16), QCoreApplication::translate("Artwork", "プロフィットファクター (×100)"), 11,
         caption);
    text(p, QRectF(20, 307, 22, 20), QCoreApplication::translate("Artwork", "素"), 11, caption);
    text(p, QRectF(140, 307, 22, 20), QCoreApplication::translate("Artwork", "込"), 11, caption);
    hline(p, 18, 288, 338, panelEdge);
    text(p, QRectF(20, 343, 270, 16), QCoreApplication::translate("Artwork", "レーティング (0〜100)"), 11, caption);

    // The sessions: four rows of five, one row per distance ahead.
    text(p, QRectF(310, 12, 300, 22), QCoreApplication::translate("Artwork", "セッション別収支 (円)"), 14, accent,
         Qt::AlignLeft | Qt::AlignVCenter, true);
    // Cells are 86 wide on an 88 pitch and 84 tall on a 96 pitch. The last column ends at 306 +
    // 352 + 86 = 744, and the last row ends at 38 + 288 + 84 = 410, the page's bottom edge.
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 5; ++c) {
            const QRectF cell(306 + 88 * c, 38 + 96 * r, 86, 84);
            panel(p, cell);
            // The session number runs row by row: r = 2, c = 3 gives Q14. The bottom caption gives
            // 10, 20, 30 or 40 by row.
            text(p, QRectF(cell.left() + 6, cell.top() + 3, 40, 16), QStringLiteral("Q%1").arg(5 * r + c + 1), 11,
                 accent);
            text(p, QRectF(cell.left(), cell.bottom() - 22, cell.width() - 6, 18),
                 QCoreApplication::translate("Artwork", "%1 Bar 先").arg(10 * (r + 1)), 10, caption,
                 Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    return toStraightAlpha(image);
}

// Nine alternating bands, each with a label, a unit for the column without spread and, for most
// rows, a unit for the column with spread.
QImage makeTotal() {
    QImage image = canvas(pageW, pageH);
    QPainter p(&image);
    pageBackground(p, pageW, pageH);
    text(p, QRectF(24, 2, 250, 24), QCoreApplication::translate("Artwork", "これまでの成績"), 14, accent,
         Qt::AlignLeft | Qt::AlignVCenter, true);
    text(p, QRectF(300, 4, 90, 20), QCoreApplication::translate("Artwork", "スプレッド抜き"), 11, caption,
         Qt::AlignRight | Qt::AlignVCenter);
    text(p, QRectF(520, 4, 110, 20), QCoreApplication::translate("Artwork", "スプレッド込み"), 11, caption,
         Qt::AlignRight | Qt::AlignVCenter);
    // QT_TRANSLATE_NOOP only marks the strings for extraction under the Artwork context. They are
    // translated at draw time with the same context, and translate returns the source text when no
    // translation exists.
    const char* labels[9] = {QT_TRANSLATE_NOOP("Artwork", "テスト回数"),
                             QT_TRANSLATE_NOOP("Artwork", "総収支"),
                             QT_TRANSLATE_NOOP("Artwork", "勝率"),
                             QT_TRANSLATE_NOOP("Artwork", "勝ち"),
                             QT_TRANSLATE_NOOP("Artwork", "負け"),
                             QT_TRANSLATE_NOOP("Artwork", "引き分け"),
                             QT_TRANSLATE_NOOP("Artwork", "プロフィットファクター"),
                             QT_TRANSLATE_NOOP("Artwork", "ペイオフレシオ"),
                             QT_TRANSLATE_NOOP("Artwork", "レーティング")};
    // Entries that are not marked, such as "%" and "×100", pass through translate unchanged.
    const char* units[9] = {QT_TRANSLATE_NOOP("Artwork", "回"),
                            QT_TRANSLATE_NOOP("Artwork", "円"),
                            "%",
                            QT_TRANSLATE_NOOP("Artwork", "回"),
                            QT_TRANSLATE_NOOP("Artwork", "回"),
                            QT_TRANSLATE_NOOP("Artwork", "回"),
                            "×100",
                            "×100",
                            "/ 100"};
    for (int k = 0; k < 9; ++k) {
        // Bands are 36 tall on a 40 pitch from y 25, so the ninth (k = 8) spans 345 to 381.
        const QRectF band(12, 25 + 40 * k, 746, 36);
        panel(p, band, k % 2 == 0 ? panelFill : panelFill.darker(115));
        text(p, QRectF(28, band.top(), 240, band.height()), QCoreApplication::translate("Artwork", labels[k]), 14, ink);
        // The first and last rows, the test count and the rating, hold one figure, so their unit
        // is drawn only in the first column.
        const bool single = k == 0 || k == 8;
        text(p, QRectF(392, band.top(), 70, band.height()), QCoreApplication::translate("Artwork", units[k]), 12,
             caption);
        if (!single) {
            text(p, QRectF(632, band.top(), 70, band.height()), QCoreApplication::translate("Artwork", units[k]), 12,
                 caption);
        }
    }
    return toStraightAlpha(image);
}

// The two tables share their grid: pairs in rows of 22 from y 42, time scales in columns of 102 from x 130.
QImage makeTable(const QString& title, const QString& legend) {
    // The title wraps within a 118 × 30 box, so a long translated title takes two lines instead of
    // running into the first column.
    QImage image = canvas(pageW, pageH);
    QPainter p(&image);
    pageBackground(p, pageW, pageH);
    text(p, QRectF(12, 6, 118, 30), title, 12, accent, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, true);
    for (int t = 0; t < TQuorvaneTimeStep::count; ++t) {
        text(p, QRectF(130 + 102 * t, 10, 102, 26), QString::fromStdString(TQuorvaneTimeStep(t).getToDisplayString()),
             13, ink, Qt::AlignCenter, true);
    }
    for (int r = 0; r < TPair::count; ++r) {
        const QRectF band(8, 42 + 22 * r, 736, 22);
        // Even rows get a faint white stripe. The fully transparent fill on odd rows changes
        // nothing under the default source-over mode.
        p.fillRect(band, r % 2 == 0 ? QColor(255, 255, 255, 16) : QColor(0, 0, 0, 0));
        text(p, QRectF(20, band.top(), 104, band.height()), QString::fromStdString(TPair(r).getToString()), 12, ink,
             Qt::AlignLeft | Qt::AlignVCenter, true);
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(panelEdge, 1));
    // Seven rules at x 130, 232 … 742 bound six 102-pixel columns, whatever count the header loop
    // drew.
    for (int t = 0; t <= 6; ++t) {
        p.drawLine(130 + 102 * t, 38, 130 + 102 * t, 394);
    }
    hline(p, 8, 744, 40, panelEdge.lighter(130));
    text(p, QRectF(130, 395, 612, 15), legend, 10, caption, Qt::AlignRight | Qt::AlignVCenter);
    return toStraightAlpha(image);
}

// Bar pages: the bars grow from y 340 up to y 42 for a rating of 100.
QImage makeBars(const QString& title, const std::vector<std::pair<int, int>>& places,
                const std::vector<QStringList>& names) {
    QImage image = canvas(pageW, pageH);
    QPainter p(&image);
    pageBackground(p, pageW, pageH);
    const double left = 64, right = 748;
    for (int v = 0; v <= 100; v += 10) {
        // 2.98 pixels per rating point: v = 0 lies at 340, v = 50 at 191, v = 100 at 42. The 50
        // line is drawn in a darkened accent and the 0 and 100 lines lighter than the rest.
        const double y = 340 - 2.98 * v;
        const bool major = v % 50 == 0;
        hline(p, left, right, y, v == 50 ? accent.darker(130) : (major ? panelEdge.lighter(130) : panelEdge));
        if (v % 25 == 0 || v % 10 == 0) {
            text(p, QRectF(16, y - 8, 42, 16), QString::number(v), 11, v == 50 ? accent : caption,
                 Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    for (size_t i = 0; i < places.size(); ++i) {
        // Each place gives a slot's left and right x. The slot spans the full 298-pixel rating
        // range as a faint column behind the bar.
        const QRectF slot(places[i].first, 42, places[i].second - places[i].first, 298);
        p.fillRect(slot, QColor(255, 255, 255, 14));
        // names is indexed in step with places, so it needs at least as many entries as places.
        const QStringList& lines = names[i];
        for (int l = 0; l < lines.size(); ++l) {
            // The label box is 12 pixels wider than the slot on each side, so a caption wider than
            // a narrow slot is centred on it instead of being clipped.
            text(p, QRectF(slot.left() - 12, 344 + 14 * l, slot.width() + 24, 14), lines[l], 11, ink, Qt::AlignCenter);
        }
    }
    hline(p, left, right, 340, caption);
    text(p, QRectF(16, 382, 740, 24), title, 13, accent, Qt::AlignCenter, true);
    return toStraightAlpha(image);
}

QImage makePairBars() {
    std::vector<std::pair<int, int>> places;
    std::vector<QStringList> names;
    for (int k = 0; k < TPair::count; ++k) {
        // Slots are 29 wide on a 39-pixel pitch from x 90: pair 0 spans 90 to 119 and pair 1 spans
        // 129 to 158.
        places.emplace_back(90 + 39 * k, 119 + 39 * k);
        const QString n = QString::fromStdString(TPair(k).getToString());
        // The name is split after its third character into two lines; a six-character name gives
        // two lines of three.
        names.push_back({n.left(3), n.mid(3)});
    }
    return makeBars(QCoreApplication::translate("Artwork", "ペア別 平均レーティング"), places, names);
}

QImage makeTimeStepBars() {
    std::vector<std::pair<int, int>> places;
    std::vector<QStringList> names;
    for (int t = 0; t < TQuorvaneTimeStep::count; ++t) {
        // Time-scale slots are 86 wide on a 106 pitch from x 100.
        places.emplace_back(100 + 106 * t, 186 + 106 * t);
        names.push_back({QString::fromStdString(TQuorvaneTimeStep(t).getToDisplayString())});
    }
    return makeBars(QCoreApplication::translate("Artwork", "タイムスケール別 平均レーティング"), places, names);
}

QImage makeBarAfterBars() {
    std::vector<std::pair<int, int>> places;
    std::vector<QStringList> names;
    for (int k = 0; k < 4; ++k) {
        // Four 128-wide slots on a 168 pitch: the last spans 596 to 724, inside the right edge at
        // 748.
        places.emplace_back(92 + 168 * k, 220 + 168 * k);
        names.push_back({QCoreApplication::translate("Artwork", "%1 Bar 先").arg(10 * (k + 1))});
    }
    return makeBars(QCoreApplication::translate("Artwork", "予測先バー数別 平均レーティング"), places, names);
}

// ---- Result cards: text from x 94, lines at y 80 (large) and 126 to 236 ----

QImage makeCard(const QColor& top, const QColor& bottom, const QString& verdict, const QString& word,
                const QString& symbol) {
    // The 400 × 268 card has a coloured header with verdict, word and symbol, then a label column
    // at x 22. The rows at 80 (36 tall) and 126 to 236 match the line positions in the header
    // comment above.
    const int w = 400, h = 268;
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(QPen(top.lighter(150), 2));
    p.setBrush(g);
    // Inset by one pixel so the 2-pixel border is not cut off at the image edge.
    p.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), 14, 14);
    // A gloss over the header.
    QLinearGradient gloss(0, 0, 0, 70);
    gloss.setColorAt(0, QColor(255, 255, 255, 60));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    // The gloss stops short of the card edge (3 px in, 66 tall) and fades to nothing by y 70, so
    // it lightens only the header.
    p.drawRoundedRect(QRectF(3, 3, w - 6, 66), 12, 12);

    text(p, QRectF(22, 12, 220, 40), verdict, 30, ink, Qt::AlignLeft | Qt::AlignVCenter, true);
    text(p, QRectF(22, 48, 220, 20), word, 13, ink.darker(115), Qt::AlignLeft | Qt::AlignVCenter, true);
    p.setFont(uiFont(58, true));
    p.setPen(QColor(255, 255, 255, 200));
    // The symbol is drawn at 58 px in translucent white, so the header colour shows through it.
    p.drawText(QRectF(w - 110, 4, 96, 70), Qt::AlignCenter, symbol);

    const QColor label(255, 255, 255, 170);
    text(p, QRectF(22, 80, 68, 36), QCoreApplication::translate("Artwork", "収支"), 12, label);
    text(p, QRectF(22, 126, 68, 18), QCoreApplication::translate("Artwork", "回答"), 12, label);
    text(p, QRectF(22, 150, 68, 18), QCoreApplication::translate("Artwork", "約定"), 12, label);
    text(p, QRectF(22, 174, 68, 18), QCoreApplication::translate("Artwork", "決済"), 12, label);
    hline(p, 20, w - 20, 202, QColor(255, 255, 255, 70));
    text(p, QRectF(22, 212, 68, 18), QCoreApplication::translate("Artwork", "勝率"), 12, label);
    text(p, QRectF(22, 236, 68, 18), QCoreApplication::translate("Artwork", "総収支"), 12, label);
    return toStraightAlpha(image);
}

QImage makePrompt() {
    // A 498 × 77 translucent frame with a heading, a lighter well 27 pixels tall for the question
    // text, and a right-aligned hint under it.
    const int w = 498, h = 77;
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(0xE8, 0xB6, 0x4C, 200), 1.5));
    p.setBrush(QColor(8, 16, 30, 215));
    p.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), 12, 12);
    text(p, QRectF(24, 6, 200, 18), QStringLiteral("QUESTION"), 12, accent, Qt::AlignLeft | Qt::AlignVCenter, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 22));
    p.drawRoundedRect(QRectF(18, 25, w - 36, 27), 6, 6);
    text(p, QRectF(24, 54, w - 48, 16), QCoreApplication::translate("Artwork", "LONG / SHORT / STAY で答えてください"),
         11, caption, Qt::AlignRight | Qt::AlignVCenter);
    return toStraightAlpha(image);
}

QImage makeQuestionBackground() {
    const int w = 800, h = 600;
    // The only image made in an opaque format. The gradient covers every pixel, and it skips the
    // straight-alpha conversion.
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(0x12, 0x20, 0x36));
    g.setColorAt(1, QColor(0x05, 0x0A, 0x13));
    p.fillRect(0, 0, w, h, g);
    // The glow is centred at (400, 270) with a radius of 480, fading from a faint blue to
    // transparent black.
    QRadialGradient glow(w * 0.5, h * 0.45, w * 0.6);
    glow.setColorAt(0, QColor(0x2A, 0x4A, 0x7A, 70));
    glow.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(0, 0, w, h, glow);
    return image;
}

QImage makeMask() {
    // Transparent apart from a white sheen fading out over the top 36 rows and faint text whose
    // baseline is at (86, 56).
    const int w = 1920, h = 1200;
    QImage image = canvas(w, h);
    QPainter p(&image);
    QLinearGradient gloss(0, 0, 0, 36);
    gloss.setColorAt(0, QColor(255, 255, 255, 26));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(0, 0, w, 36, gloss);
    p.setFont(uiFont(13, true));
    p.setPen(QColor(255, 255, 255, 38));
    p.drawText(QPointF(86, 56), QStringLiteral("Quorvane"));
    return toStraightAlpha(image);
}

// ---- Tool-bar icons (22 × 22) and page buttons ----

QImage makeIcon(const std::function<void(QPainter&)>& draw) {
    // Gives the draw callback an antialiased painter on a transparent 22 × 22 image and converts
    // the result once it returns.
    QImage image = canvas(22, 22);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    draw(p);
    return toStraightAlpha(image);
}

// Shared dark stroke colour for several icons.
const QColor iconInk(0x33, 0x44, 0x5A);

QImage makeExitIcon() {
    // A door outline on the left and a red arrow leaving it to the right, its tip at (19, 11).
    return makeIcon([](QPainter& p) {
        p.setPen(QPen(iconInk, 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(3, 3, 10, 16));
        p.setPen(QPen(QColor(0xC8, 0x32, 0x32), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(9, 11), QPointF(19, 11));
        p.drawLine(QPointF(15, 7), QPointF(19, 11));
        p.drawLine(QPointF(15, 15), QPointF(19, 11));
    });
}

QImage makeScoreIcon() {
    return makeIcon([](QPainter& p) {
        p.setPen(Qt::NoPen);
        // Three bars standing on y 19 with heights 8, 14 and 11, 4.5 wide at x 3, 9 and 15, over a
        // baseline at 19.5.
        const QColor bars[3] = {QColor(0x5C, 0xA8, 0xFF), QColor(0x2A, 0x6B, 0xD1), QColor(0x1E, 0x9E, 0x5A)};
        const int heights[3] = {8, 14, 11};
        for (int i = 0; i < 3; ++i) {
            p.setBrush(bars[i]);
            p.drawRoundedRect(QRectF(3 + 6 * i, 19 - heights[i], 4.5, heights[i]), 1, 1);
        }
        p.setPen(QPen(iconInk, 1.5));
        p.drawLine(QPointF(2, 19.5), QPointF(20, 19.5));
    });
}

QImage makeHelpIcon() {
    return makeIcon([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2A, 0x6B, 0xD1));
        // Blue disc of 18 pixels with a bold white question mark centred in the same rectangle.
        p.drawEllipse(QRectF(2, 2, 18, 18));
        p.setPen(Qt::white);
        p.setFont(uiFont(14, true));
        p.drawText(QRectF(2, 2, 18, 18), Qt::AlignCenter, QStringLiteral("?"));
    });
}

QImage makeWebIcon() {
    return makeIcon([](QPainter& p) {
        p.setPen(QPen(QColor(0x1E, 0x9E, 0x5A), 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(2.5, 2.5, 17, 17));
        // An outer circle and a narrower ellipse of the same height form the meridian, and three
        // horizontal chords form the parallels.
        p.drawEllipse(QRectF(7, 2.5, 8, 17));
        p.drawLine(QPointF(2.5, 11), QPointF(19.5, 11));
        p.drawLine(QPointF(4.5, 6.5), QPointF(17.5, 6.5));
        p.drawLine(QPointF(4.5, 15.5), QPointF(17.5, 15.5));
    });
}

QImage makeSoundIcon() {
    return makeIcon([](QPainter& p) {
        QPainterPath speaker;
        speaker.moveTo(3, 8);
        speaker.lineTo(7, 8);
        speaker.lineTo(12, 3.5);
        speaker.lineTo(12, 18.5);
        speaker.lineTo(7, 14);
        speaker.lineTo(3, 14);
        speaker.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(iconInk);
        p.drawPath(speaker);
        p.setPen(QPen(iconInk, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Qt arc angles are in sixteenths of a degree, counted anticlockwise from three o'clock,
        // so each arc runs from −60° to +60° on the right of the speaker. The two sizes give two
        // sound waves.
        p.drawArc(QRectF(10, 7, 6, 8), -60 * 16, 120 * 16);
        p.drawArc(QRectF(9, 4, 10, 14), -60 * 16, 120 * 16);
    });
}

QImage makePrecalcIcon() {
    return makeIcon([](QPainter& p) {
        p.setPen(QPen(iconInk, 1.8));
        p.setFont(uiFont(15, true));
        // Text only: the bracketed plus sign drawn in bold at 15 px, centred in the whole icon.
        p.drawText(QRectF(0, 0, 22, 22), Qt::AlignCenter, QStringLiteral("[+]"));
    });
}

// History brought in: an arrow down into a tray.
QImage makeImportIcon() {
    return makeIcon([](QPainter& p) {
        p.setPen(QPen(iconInk, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(11, 3), QPointF(11, 13));
        // The arrowhead's tip at 13.5 overlaps the end of the shaft at 13, so the joint shows no
        // gap.
        p.drawPolyline(QPolygonF({QPointF(7, 9.5), QPointF(11, 13.5), QPointF(15, 9.5)}));
        p.drawPolyline(QPolygonF({QPointF(3.5, 13), QPointF(3.5, 18.5), QPointF(18.5, 18.5), QPointF(18.5, 13)}));
    });
}

// A page button: a rounded face with a caption and an optional sign.
QImage makeButton(int w, const QColor& top, const QColor& bottom, const QString& face, const QString& sign,
                  int h = 30) {
    // Height defaults to 30. Buttons made 22 high take a 12 px caption, those 30 or taller a 14 px
    // one.
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(QPen(bottom.darker(140), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 5, 5);
    QLinearGradient gloss(0, 0, 0, h / 2.0);
    gloss.setColorAt(0, QColor(255, 255, 255, 90));
    gloss.setColorAt(1, QColor(255, 255, 255, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    // The gloss covers only the upper half, fading from fairly opaque white to nearly clear.
    p.drawRoundedRect(QRectF(2, 2, w - 4, h / 2.0 - 2), 4, 4);
    p.setPen(Qt::white);
    p.setFont(uiFont(h < 30 ? 12 : 14, true));
    // An empty sign gives the bare face; otherwise the sign comes first, then one space: "▲ LONG".
    const QString label = sign.isEmpty() ? face : sign + QStringLiteral(" ") + face;
    p.drawText(QRectF(0, 0, w, h), Qt::AlignCenter, label);
    return toStraightAlpha(image);
}

} // namespace

// The application icon at `size` pixels, on the 256-unit grid of packaging/com.dellmoor.Quorvane.svg.
QImage makeAppIcon(int size) {
    // All drawing uses a 256-unit grid scaled to size. For size 48 the scale is 0.1875, so the
    // 240-unit backdrop becomes 45 pixels.
    QImage image = canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(size / 256.0, size / 256.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1B, 0x2A, 0x44));
    p.drawRoundedRect(QRectF(8, 8, 240, 240), 48, 48);
    const QColor up(0x4C, 0x9A, 0xFF), down(0xFF, 0x5A, 0x5A);
    // Each 6-unit wick is centred on its 32-unit body: body 60 to 92 and wick 73 to 79 both centre
    // on 76.
    const struct {
        QRectF wick, body;
        QColor color;
    } candles[] = {{{73, 70, 6, 120}, {60, 100, 32, 70}, up},
                   {{125, 50, 6, 110}, {112, 70, 32, 70}, down},
                   {{177, 40, 6, 110}, {164, 55, 32, 65}, up}};
    for (const auto& c : candles) {
        p.setBrush(c.color);
        p.drawRect(c.wick);
        p.drawRoundedRect(c.body, 3, 3);
    }
    p.setPen(QPen(QColor(0xFF, 0xC8, 0x3C), 12, Qt::SolidLine, Qt::RoundCap));
    // A thick gold line with round caps rising from lower left to right, over the candles.
    p.drawLine(QPointF(44, 208), QPointF(212, 176));
    return toStraightAlpha(image);
}

std::map<QString, QImage> makeArtwork() {
    // Every image is built eagerly on each call, and a std::map keeps the entries sorted by file
    // name. Both table pages come from makeTable with different titles and legends, and the three
    // result cards differ only in colours and text.
    return {
        {QStringLiteral("app_icon_48.png"), makeAppIcon(48)},
        {QStringLiteral("app_icon_128.png"), makeAppIcon(128)},
        {QStringLiteral("app_icon_256.png"), makeAppIcon(256)},
        {QStringLiteral("numbering.png"), makeNumbering()},
        {QStringLiteral("plane_parts.png"), makeParts()},
        {QStringLiteral("plane_qu.png"), makeQuestionBackground()},
        {QStringLiteral("plane_today.png"), makeToday()},
        {QStringLiteral("plane_total.png"), makeTotal()},
        {QStringLiteral("plane_table.png"),
         makeTable(QCoreApplication::translate("Artwork", "平均レーティング"),
                   QCoreApplication::translate("Artwork", "青: 65 超  赤: 35 未満  (0〜100)"))},
        {QStringLiteral("plane_maxprofit.png"),
         makeTable(QCoreApplication::translate("Artwork", "最高収益 (円)"),
                   QCoreApplication::translate("Artwork", "1 テストの総収支の最高額"))},
        {QStringLiteral("plane_pair.png"), makePairBars()},
        {QStringLiteral("plane_timestep.png"), makeTimeStepBars()},
        {QStringLiteral("plane_barafter.png"), makeBarAfterBars()},
        {QStringLiteral("plane_bgmask.png"), makeMask()},
        {QStringLiteral("plane_correct.png"),
         makeCard(QColor(0x2A, 0x6B, 0xD1), QColor(0x0C, 0x27, 0x5A), QStringLiteral("WIN"),
                  QCoreApplication::translate("Artwork", "正解"), QStringLiteral("○"))},
        {QStringLiteral("plane_wrong.png"),
         makeCard(QColor(0xC8, 0x32, 0x32), QColor(0x4E, 0x0B, 0x0B), QStringLiteral("LOSE"),
                  QCoreApplication::translate("Artwork", "不正解"), QStringLiteral("×"))},
        {QStringLiteral("plane_even.png"),
         makeCard(QColor(0x5B, 0x6B, 0x78), QColor(0x20, 0x28, 0x30), QStringLiteral("EVEN"),
                  QCoreApplication::translate("Artwork", "引き分け"), QStringLiteral("△"))},
        {QStringLiteral("plane_prompt.png"), makePrompt()},
        {QStringLiteral("icon_exit.png"), makeExitIcon()},
        {QStringLiteral("icon_score.png"), makeScoreIcon()},
        {QStringLiteral("icon_help.png"), makeHelpIcon()},
        {QStringLiteral("icon_web.png"), makeWebIcon()},
        {QStringLiteral("icon_sound.png"), makeSoundIcon()},
        {QStringLiteral("icon_precalc.png"), makePrecalcIcon()},
        {QStringLiteral("icon_import.png"), makeImportIcon()},
        {QStringLiteral("button_start.png"), makeButton(100, QColor(0xE8, 0xB6, 0x4C), QColor(0x9A, 0x6A, 0x10),
                                                        QCoreApplication::translate("Artwork", "はじめる"), {})},
        {QStringLiteral("button_drill.png"), makeButton(100, QColor(0x9C, 0x7C, 0xD8), QColor(0x4E, 0x34, 0x8A),
                                                        QCoreApplication::translate("Artwork", "弱点練習"), {}, 22)},
        {QStringLiteral("button_replay.png"), makeButton(100, QColor(0x4C, 0xB8, 0xC8), QColor(0x12, 0x5E, 0x6E),
                                                         QCoreApplication::translate("Artwork", "リプレイ"), {}, 22)},
        {QStringLiteral("button_long.png"), makeButton(100, QColor(0x4C, 0x8E, 0xF0), QColor(0x12, 0x3E, 0x9A),
                                                       QStringLiteral("LONG"), QStringLiteral("▲"))},
        {QStringLiteral("button_short.png"), makeButton(100, QColor(0xF0, 0x5A, 0x5A), QColor(0x9A, 0x16, 0x16),
                                                        QStringLiteral("SHORT"), QStringLiteral("▼"))},
        {QStringLiteral("button_stay.png"), makeButton(100, QColor(0x8A, 0x98, 0xA6), QColor(0x3E, 0x48, 0x52),
                                                       QStringLiteral("STAY"), QStringLiteral("―"))},
        {QStringLiteral("button_next.png"), makeButton(330, QColor(0x3C, 0xB8, 0x78), QColor(0x14, 0x6A, 0x3E),
                                                       QStringLiteral("NEXT"), QStringLiteral("▶"))},
    };
}
