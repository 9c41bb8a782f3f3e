#pragma once
// The additional-lines window: the user adds, changes and removes the indicator lines of the chart.
// An entry is edited by selecting its row and changing the combos.
#include "chart/LineChartSetupList.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;

class TfrmHint : public QWidget {
    Q_OBJECT
public:
    explicit TfrmHint(QWidget* parent = nullptr);

    // The setup edited (until it is given, a list of the window's own) and the redraw of the page on screen.
    TLineChartSetupList* setup = nullptr;
    std::function<void()> refreshPage;
    // The user switched the context chart on or off with the check box.
    std::function<void(bool)> contextToggled;
    // Shows the context chart's state without telling contextToggled.
    void setContextChecked(bool checked);

    int getSelectedChart() const;
    int getSelectedPeriod() const;
    void selectChart(int kind);
    void selectPeriod(int period);
    int getSelectedIndex() const;
    void showSelectedEntry();
    void refreshList();

    // The mini-HTML of a list row: a square in the entry's colour and its text.
    static QString rowHtml(int index, const TLineChartSetupRecord& record);

    void btnNewClick();
    void btnDeleteChartClick();
    void btnDeleteAllChartClick();
    void cbxChartChange();
    void cbxPeriodBarOnlyChange();
    void lstAdditionalClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls (tests find them by these object names).
    QPushButton* btnNew;
    QComboBox* cbxChart;
    QComboBox* cbxPeriodBarOnly;
    QComboBox* cbxPeriodAll;
    QComboBox* cbxPeriodRsi;
    QListWidget* lstAdditional;
    QPushButton* btnDeleteAllChart;
    QPushButton* btnDeleteChart;
    QCheckBox* chkContext;

    TLineChartSetupList& lines() { return setup != nullptr ? *setup : ownLines_; }
    TLineChartSetupList ownLines_;
    void updateSelectedEntry();
    void redrawChart();
    QComboBox* periodComboOf(int group) const;
    // Whether an entry of `kind` fits the chart's oscillator panes (added, or in place of entry
    // `replacing`); says why not when it does not.
    bool holdsOscillatorsOrSays(int kind, int replacing = -1);
};

// The one additional-lines window of the program.
extern TfrmHint* frmHint;
