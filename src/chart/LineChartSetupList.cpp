/*
 * Implements the line list. Each entry pairs a kind and a period; getItem, setItem and deleteItem
 * check the index and throw std::out_of_range; and the list round-trips through comma text of
 * alternating kind and period serials. add and setItem store whatever values they get. Validity
 * and the oscillator limit are checked only by isValid, getCanHold and removeInvalidEntries.
 */
#include "chart/LineChartSetupList.h"

#include "domain/Helpers.h"
#include "platform/TextFile.h"

#include <stdexcept>

TLineChartSetupList* lineChartSetupList = nullptr;

std::string TLineChartSetupRecord::getDisplayText() const {
    if (valueType.getSerial() == 0) {
        return valueType.getToString();
    }
    return valueType.getToString() + " / " + valueType.getPeriodText(period.getSerial());
}

bool TLineChartSetupRecord::isValid(int valueType, int period) {
    if (valueType < 0 || valueType >= TChartValueType::count || period < 0 || period >= TCalcPeriod::count) {
        return false;
    }
    return TChartValueType(valueType).getTakesPeriod(period);
}

std::vector<std::string> TLineChartSetupList::removeInvalidEntries() {
    std::vector<std::string> removed;
    std::vector<TLineChartSetupRecord> kept;
    int oscillators = 0;
    for (const TLineChartSetupRecord& r : items_) {
        const bool valid = TLineChartSetupRecord::isValid(r.valueType.getSerial(), r.period.getSerial());
        // The increment runs only for a valid oscillator, because of the short-circuit. With three
        // valid RSI or MACD entries, the first two are kept and the third is removed; an invalid
        // entry does not use up a pane.
        if (valid && (!r.valueType.getIsOscillator() || ++oscillators <= maxOscillators)) {
            kept.push_back(r);
        } else {
            removed.push_back(r.valueType.getSerialString() + "," + r.period.getSerialString());
        }
    }
    items_ = std::move(kept);
    return removed;
}

const TLineChartSetupRecord& TLineChartSetupList::getItem(int index) const {
    if (index < 0 || index >= getCount()) {
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    }
    return items_[static_cast<size_t>(index)];
}

void TLineChartSetupList::add(int valueType, int period) {
    items_.push_back({TChartValueType(valueType), TCalcPeriod(period)});
}

void TLineChartSetupList::setItem(int index, int valueType, int period) {
    // Called only for its range check, so an index outside the list throws before anything is
    // written.
    getItem(index);
    items_[static_cast<size_t>(index)] = {TChartValueType(valueType), TCalcPeriod(period)};
}

void TLineChartSetupList::deleteItem(int index) {
    getItem(index);
    items_.erase(items_.begin() + index);
}

std::string TLineChartSetupList::toText() const {
    std::string text;
    for (const auto& item : items_) {
        // Two entries give "1,2,4,0," before the last comma is removed.
        text += item.valueType.getSerialString() + "," + item.period.getSerialString() + ",";
    }
    return removeLastComma(text);
}

void TLineChartSetupList::fromText(const std::string& text) {
    clear();
    const std::vector<std::string> items = splitCommaText(text);
    for (size_t k = 0; k + 1 < items.size(); k += 2) {
        // Keeps each number in 0 to 255: 257 becomes 1. The values are not checked here;
        // removeInvalidEntries leaves out those that are not valid.
        add(parseInt(items[k]) & 0xFF, parseInt(items[k + 1]) & 0xFF);
    }
}

int TLineChartSetupList::getOscillatorCount() const {
    int n = 0;
    for (const TLineChartSetupRecord& r : items_) {
        n += r.valueType.getIsOscillator() ? 1 : 0;
    }
    return n;
}

bool TLineChartSetupList::getCanHold(int valueType, int replacing) const {
    // A kind outside the range, or one that is no oscillator, always fits.
    if (valueType < 0 || valueType >= TChartValueType::count || !TChartValueType(valueType).getIsOscillator()) {
        return true;
    }
    const bool replacesOne = replacing >= 0 && replacing < getCount() && getItem(replacing).valueType.getIsOscillator();
    // With two oscillators, a new RSI does not fit (2 < 2 is false). Put in place of one of them
    // it fits, since 2 - 1 < 2.
    return getOscillatorCount() - (replacesOne ? 1 : 0) < maxOscillators;
}
