/*
 * Tests for the hint form, which edits a line-chart setup list through a chart-kind combo, period
 * combos and a list of coloured rows. The fixture points the form at its own list and counts each
 * call to the form's redraw callback. The helpers set a combo or row, then call the matching
 * handler directly, as a user's change would. Each test checks the list as kind,period pairs in
 * `toText()`, the row HTML and the redraw count.
 */
#include "chart/HintForm.h"
#include "chart/ImageUtil.h"
#include "domain/ChartTypes.h"
#include "platform/Dialogs.h"
#include "support/Controls.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

class HintFormTest : public ::testing::Test {
protected:
    // The form writes into `lines`, so every add, edit and delete shows in `lines.toText()`;
    // `lines` is declared before `form`, so it outlives the form that points at it.
    HintFormTest() {
        form.setup = &lines;
        form.refreshPage = [this] { ++redraws; };
    }
    // The index is set first because the handler reads the combo's current index.
    void chooseChart(int kind) {
        control<QComboBox>(&form, "cbxChart")->setCurrentIndex(kind);
        form.cbxChartChange();
    }
    void choosePeriod(QComboBox* combo, int period) {
        combo->setCurrentIndex(period);
        form.cbxPeriodBarOnlyChange();
    }
    void clickRow(int row) {
        control<QListWidget>(&form, "lstAdditional")->setCurrentRow(row);
        form.lstAdditionalClick();
    }
    // The row text is HTML: a coloured square, then the kind and period.
    QString row(int i) const { return control<QListWidget>(&form, "lstAdditional")->item(i)->text(); }
    TLineChartSetupList lines;
    TfrmHint form;
    int redraws = 0;
};

// Colours repeat every 15 positions, so position 15 shows position 0's colour; it is turned into
// HTML to compare with the row text.
QString colorOf(int position) {
    return colorToHtml(static_cast<std::int32_t>(TChartColor(position % 15).getColor()));
}

} // namespace

TEST_F(HintFormTest, AddTakesTheCombosAndTheRowShowsTheColourOfItsPosition) {
    EXPECT_TRUE(control<QComboBox>(&form, "cbxPeriodBarOnly")->isHidden());
    EXPECT_TRUE(control<QComboBox>(&form, "cbxPeriodAll")->isHidden());
    chooseChart(1); // 移動平均
    EXPECT_FALSE(control<QComboBox>(&form, "cbxPeriodBarOnly")->isHidden());
    choosePeriod(control<QComboBox>(&form, "cbxPeriodBarOnly"), 2); // 20 Bar
    form.btnNewClick();
    // Kind 1 with period index 2 of the bar-only combo.
    EXPECT_EQ(lines.toText(), "1,2");
    EXPECT_EQ(row(0), "<Font Color=\"" + colorOf(0) + "\">■</Font> 移動平均 / 20 Bar");

    chooseChart(3); // 最大値: all periods
    EXPECT_TRUE(control<QComboBox>(&form, "cbxPeriodBarOnly")->isHidden());
    EXPECT_FALSE(control<QComboBox>(&form, "cbxPeriodAll")->isHidden());
    // Kind 0 is stored with period 0, whichever period combo was last set.
    chooseChart(0); // 終値 stores period 0 whatever the combos show
    EXPECT_TRUE(control<QComboBox>(&form, "cbxPeriodAll")->isHidden());
    form.btnNewClick();
    EXPECT_EQ(lines.toText(), "1,2,0,0");
    EXPECT_EQ(row(1), "<Font Color=\"" + colorOf(1) + "\">■</Font> 終値");
    // chooseChart(1), choosePeriod, add, chooseChart(3), chooseChart(0), add: six calls, each
    // redrawing once.
    EXPECT_EQ(redraws, 6); // every combo change and every add
}

TEST_F(HintFormTest, RsiMacdAndIchimokuAreAddedWithTheirPeriodsAndAThirdOscillatorIsRefused) {
    const struct {
        int kind;
        const char* rsiPeriodShown; // nullptr: the RSI periods are hidden
        int period;
        const char* text;
    } cases[] = {{TChartValueType::rsi, "14 Bar", 1, "RSI / 14 Bar"},
                 {TChartValueType::ichimoku, nullptr, 0, "一目均衡表 / 9,26,52"},
                 {TChartValueType::macd, nullptr, 0, "MACD / 12,26,9"}};
    for (const auto& c : cases) {
        chooseChart(c.kind);
        auto* rsiPeriods = control<QComboBox>(&form, "cbxPeriodRsi");
        EXPECT_EQ(rsiPeriods->isHidden(), c.rsiPeriodShown == nullptr) << c.text;
        EXPECT_TRUE(control<QComboBox>(&form, "cbxPeriodBarOnly")->isHidden()) << c.text;
        EXPECT_TRUE(control<QComboBox>(&form, "cbxPeriodAll")->isHidden()) << c.text;
        if (c.rsiPeriodShown != nullptr) {
            choosePeriod(rsiPeriods, c.period);
            EXPECT_EQ(rsiPeriods->currentText(), c.rsiPeriodShown);
        }
        form.btnNewClick();
        EXPECT_TRUE(row(lines.getCount() - 1).endsWith(QString::fromUtf8(c.text))) << c.text;
    }
    // RSI is kind 7 with period 1; Ichimoku (9) and MACD (8) take no period and store 0.
    EXPECT_EQ(lines.toText(), "7,1,9,0,8,0");
    // Two oscillators fill the panes: a third RSI is refused, and so is turning Ichimoku's row into one.
    chooseChart(TChartValueType::rsi);
    // The answer is queued before the refusal so its message box returns at once.
    Dialogs::setNextAnswer(DialogAnswer::Ok);
    form.btnNewClick();
    EXPECT_EQ(lines.toText(), "7,1,9,0,8,0");
    EXPECT_TRUE(Dialogs::lastText().contains(QStringLiteral("2 つまで")));
    // Row 1 is Ichimoku; turning it into MACD would make a third oscillator, so the list keeps its
    // kind and the combo goes back to Ichimoku.
    clickRow(1);
    Dialogs::setNextAnswer(DialogAnswer::Ok);
    chooseChart(TChartValueType::macd);
    EXPECT_EQ(lines.toText(), "7,1,9,0,8,0");
    EXPECT_EQ(control<QComboBox>(&form, "cbxChart")->currentIndex(), TChartValueType::ichimoku);
    // An oscillator's row may become the other oscillator; each kind is deleted as any line is.
    clickRow(0);
    // Row 0 is RSI; turning it into MACD keeps the oscillator count at two, so the edit is taken.
    chooseChart(TChartValueType::macd);
    EXPECT_EQ(lines.toText(), "8,0,9,0,8,0");
    // Deleting row 0 three times shifts the remaining rows up each time.
    for (int left : {2, 1, 0}) {
        clickRow(0);
        form.btnDeleteChartClick();
        EXPECT_EQ(lines.getCount(), left);
    }
}

TEST_F(HintFormTest, ASelectedRowIsEditedByTheCombosAndDeletesShiftTheColours) {
    lines.add(1, 2);
    lines.add(3, 8);
    lines.add(4, 1);
    form.refreshList();
    clickRow(1);
    // Selecting a row only loads its kind and period into the combos; no redraw follows.
    EXPECT_EQ(lines.toText(), "1,2,3,8,4,1"); // selecting a row changes nothing
    EXPECT_EQ(control<QComboBox>(&form, "cbxChart")->currentIndex(), 3);
    EXPECT_EQ(control<QComboBox>(&form, "cbxPeriodAll")->currentIndex(), 8);
    EXPECT_EQ(redraws, 0);

    chooseChart(2); // 最小値, keeping the period
    EXPECT_EQ(lines.toText(), "1,2,2,8,4,1");
    EXPECT_EQ(form.getSelectedIndex(), 1);
    choosePeriod(control<QComboBox>(&form, "cbxPeriodAll"), 11);
    EXPECT_EQ(lines.toText(), "1,2,2,11,4,1");
    EXPECT_EQ(redraws, 2);

    // Row 1 is now the former kind-4 row, drawn in position 1's colour.
    form.btnDeleteChartClick(); // the middle row: the last one takes its colour
    EXPECT_EQ(lines.toText(), "1,2,4,1");
    EXPECT_TRUE(row(1).contains(colorOf(1)));
    EXPECT_EQ(form.getSelectedIndex(), 1);
    form.btnDeleteChartClick(); // the last row: nothing stays selected
    EXPECT_EQ(lines.toText(), "1,2");
    EXPECT_EQ(form.getSelectedIndex(), -1);
    form.btnDeleteChartClick(); // nothing selected: nothing happens
    EXPECT_EQ(lines.toText(), "1,2");
    form.btnDeleteAllChartClick();
    EXPECT_EQ(lines.getCount(), 0);
    EXPECT_EQ(control<QListWidget>(&form, "lstAdditional")->count(), 0);
}

TEST_F(HintFormTest, ArrowKeysLoadTheRowAndAClickBelowTheRowsEndsTheEditing) {
    lines.add(1, 2);
    lines.add(3, 8);
    form.refreshList();
    clickRow(0);
    // The key goes to the list itself, which moves the current row down; the form loads that row's
    // values into the combos.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(control<QListWidget>(&form, "lstAdditional"), &down);
    ASSERT_EQ(form.getSelectedIndex(), 1);
    EXPECT_EQ(control<QComboBox>(&form, "cbxChart")->currentIndex(),
              3); // the row's own kind and period, not the previous row's
    EXPECT_EQ(control<QComboBox>(&form, "cbxPeriodAll")->currentIndex(), 8);
    chooseChart(2);
    EXPECT_EQ(lines.toText(), "1,2,2,8");

    // Before it is shown the viewport has no real height, so no point below the rows could be
    // chosen.
    form.show(); // laid out, so that the list's empty area can be hit
    QApplication::processEvents();
    // Five pixels above the viewport's bottom lies below both rows, in the list's empty area.
    const QPoint below(10, control<QListWidget>(&form, "lstAdditional")->viewport()->height() - 5);
    QMouseEvent press(QEvent::MouseButtonPress, below,
                      control<QListWidget>(&form, "lstAdditional")->viewport()->mapToGlobal(below), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control<QListWidget>(&form, "lstAdditional")->viewport(), &press);
    EXPECT_EQ(form.getSelectedIndex(), -1);
    chooseChart(0);
    // With no row selected, a combo change edits nothing; only the add below writes the 0,0 pair.
    EXPECT_EQ(lines.toText(), "1,2,2,8"); // no row is edited any more
    form.btnNewClick();
    EXPECT_EQ(lines.toText(), "1,2,2,8,0,0");
}
