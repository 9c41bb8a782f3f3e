#pragma once
// The user's indicator lines: a list of (indicator kind, period) in drawing order; an entry's colour is
// fixed by its position. Stored in the settings as comma text, "1,2,4,0".
#include "domain/CalcValue.h"
#include "domain/ChartTypes.h"

#include <memory>
#include <string>
#include <vector>

struct TLineChartSetupRecord {
    TChartValueType valueType;
    TCalcPeriod period;

    // "終値" alone for the close, otherwise the kind, " / " and the period: "移動平均 / 20 Bar".
    std::string getDisplayText() const;
    // The kind exists and the period lies in its kind's group (a moving average or a band takes bar
    // periods only): only such an entry has a precomputed series to draw.
    static bool isValid(int valueType, int period);
};

class TLineChartSetupList {
public:
    int getCount() const { return static_cast<int>(items_.size()); }
    // Throws std::out_of_range for an index outside the list.
    const TLineChartSetupRecord& getItem(int index) const;
    void add(int valueType, int period);
    void setItem(int index, int valueType, int period);
    void deleteItem(int index);
    void clear() { items_.clear(); }

    std::string toText() const;
    // Replaces the list by the entries of the text; an odd last item is ignored. Throws
    // std::invalid_argument for an item that is no integer (the entries before it stay).
    void fromText(const std::string& text);

    // Leaves out the entries that are not valid (an edited settings file) and the oscillators beyond
    // maxOscillators, and returns them as "kind,period" texts, in order.
    std::vector<std::string> removeInvalidEntries();

    // The chart has room for this many oscillator panes (RSI, MACD) under the price.
    static constexpr int maxOscillators = 2;
    int getOscillatorCount() const;
    // Whether an entry of `valueType` fits, added or (replacing ≥ 0) put in place of that entry.
    bool getCanHold(int valueType, int replacing = -1) const;

    // The colour number of an entry: its position modulo 15.
    static int colorNumberOf(int index) { return index % 15; }

private:
    std::vector<TLineChartSetupRecord> items_;
};

// The one line setup of the program.
extern TLineChartSetupList* lineChartSetupList;
