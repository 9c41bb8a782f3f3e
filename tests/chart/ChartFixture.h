#pragma once
// Small bar and value-list files of USDJPY at one hour, written into a sandboxed data folder, and a
// pair list, for the tests that draw charts.
#include "data/HistoricalData.h"
#include "data/PairList.h"
#include "data/ValueList.h"
#include "domain/DateTime.h"
#include "domain/Folders.h"
#include "support/TestSupport.h"

#include <vector>

struct Ohlc {
    std::int32_t open, high, low, close;
};

class ChartFixture {
public:
    static constexpr int hour = 5; // TTimeStep serial of one hour
    static inline const TPair usdjpy{TPair::USDJPY};

    ChartFixture() : pairs_(std::vector<TPairRecord>(16, TPairRecord{0, "X", "0.000", 0.001, 0, 3})) {
        createDataFolders();
    }

    // The pair information a chart writes its prices with.
    const TPairList& pairs() const { return pairs_; }

    // Bars from 2007-01-01 00:00 at one hour.
    void writeBars(const std::vector<Ohlc>& bars) const {
        THistoricalData data;
        data.pair = usdjpy;
        data.timeStep = TTimeStep(hour);
        for (size_t i = 0; i < bars.size(); ++i) {
            const Ohlc& b = bars[i];
            data.append({stamp2007 + 60 * static_cast<std::int32_t>(i), b.low, b.high, b.open, b.close});
        }
        data.saveToFile(getOhlcFileName(usdjpy, TTimeStep(hour)));
    }
    // A value list of one kind and period, aligned with the bars.
    void writeValues(int kind, int period, const std::vector<float>& values) const {
        TValueList list;
        list.pair = usdjpy;
        list.timeStep = TTimeStep(hour);
        list.calcValueType = TCalcValueType(kind);
        list.calcPeriod = TCalcPeriod(period);
        list.firstTime = stamp2007;
        list.lastTime = stamp2007 + 60 * (static_cast<int>(values.size()) - 1);
        for (float v : values) {
            list.addValue(v);
        }
        list.save();
    }

private:
    FolderSandbox sandbox_;
    TPairList pairs_;
};
