/*
 * Reads and writes ".vll" value lists, which are a header of twenty singles followed by one single
 * per grid slot. The header's first six singles are pair, step, kind, period, first time and last
 * time. readHeader checks a file before any value is trusted: its size, that its header values are
 * finite, the pair and step ranges, that the times agree with the value count, and that the first
 * time lies on the grid. loadFromFile reads only the slots of a requested window. makeLine turns
 * the close list and a difference or deviation list into a chart line, fed either from files
 * (loadLine) or from values computed by fill's callers.
 */
#include "data/ValueList.h"

#include "data/LineSeries.h"

#include "domain/Folders.h"
#include "platform/FileIo.h"

#include <cmath>
#include <cstring>
#include <filesystem>

namespace {

// Rounds to nearest, so a header single of 2.9999 still reads as 3.
std::int32_t headerInt(float v) {
    return static_cast<std::int32_t>(std::lround(v));
}

struct Header {
    TTimeStep timeStep;
    std::int32_t firstTime = 0;
    std::int32_t lastTime = 0;
    std::int64_t count = 0;
};

Header readHeader(const ReadOnlyFile& file, TValueList& list) {
    const std::string& name = file.name();
    if (file.size() < static_cast<std::uint64_t>(vll::headerSize)) {
        throw FileError("\"" + name + "\" is shorter than a value list header (" + std::to_string(file.size()) +
                        " bytes)");
    }
    // A file of 86 bytes leaves 6 after the 80-byte header, not a whole number of 4-byte values.
    if ((file.size() - vll::headerSize) % vll::valueSize != 0) {
        throw FileError("\"" + name + "\" ends in a partial value");
    }
    float raw[6];
    file.readAt(0, raw, sizeof raw);
    for (float v : raw) {
        // Values that are not finite or are huge are rejected before lround turns them into 32-bit
        // integers.
        if (!std::isfinite(v) || std::fabs(v) > 1e9f) {
            throw FileError("\"" + name + "\" has a garbled header");
        }
    }
    Header h;
    const std::int32_t pair = headerInt(raw[0]);
    const std::int32_t step = headerInt(raw[1]);
    if (pair < 0 || pair >= TPair::count || step < 0 || step >= TTimeStep::count) {
        throw FileError("\"" + name + "\" names a pair or time step that is not in the table");
    }
    list.pair = TPair(pair);
    list.timeStep = TTimeStep(step);
    list.calcValueType = TCalcValueType(headerInt(raw[2]));
    list.calcPeriod = TCalcPeriod(headerInt(raw[3]));
    h.timeStep = list.timeStep;
    h.firstTime = headerInt(raw[4]);
    h.lastTime = headerInt(raw[5]);
    // Every byte after the header is a value: 80 + 40 bytes give 10 values.
    h.count = static_cast<std::int64_t>((file.size() - vll::headerSize) / vll::valueSize);
    // With a 60-minute step and 3 values, the last time must be the first plus 120; an empty list
    // passes whatever its times.
    const bool consistent =
        h.count == 0 || static_cast<std::int64_t>(h.lastTime) ==
                            h.firstTime + (h.count - 1) * static_cast<std::int64_t>(h.timeStep.getMinute());
    if (!consistent) {
        throw FileError("\"" + name + "\": the first and last times of the header do not match its " +
                        std::to_string(h.count) + " values");
    }
    // On the grid of its time step, or every window read from it would be one slot short or long.
    if (h.count > 0 && alignTime(h.firstTime, h.timeStep) != h.firstTime) {
        throw FileError("\"" + name + "\": the first time " + std::to_string(h.firstTime) +
                        " does not lie on the grid of its time step");
    }
    return h;
}

} // namespace

std::string getValueListFileName(TPair pair, TTimeStep timeStep, TCalcValueType kind, TCalcPeriod period) {
    std::string name =
        getValueListFolder() + pair.getSerialString() + "_" + timeStep.getSerialString() + "_" + kind.getSerialString();
    // Kinds in period group 0 get no period suffix, so one file serves every period.
    if (kind.getPeriodGroup() != 0) {
        name += "_" + period.getSerialString();
    }
    return name + ".vll";
}

TFileBytes newValueListBytes(TPair pair, TTimeStep timeStep, TCalcValueType kind, TCalcPeriod period,
                             std::int32_t firstTime, std::int32_t lastTime, size_t count) {
    // The header holds its times as singles: exact for whole minutes up to 2^24, 2031-11-24 20:16.
    constexpr std::int32_t exactUpTo = 1 << 24;
    if (firstTime < -exactUpTo || lastTime > exactUpTo) {
        throw FileError("a value list holds times only up to 2031-11-24 20:16 exactly; this one runs to minute " +
                        std::to_string(lastTime));
    }
    // Only the first six header singles are set; the other fourteen stay zero.
    float header[vll::headerValues] = {static_cast<float>(pair.getSerial()), static_cast<float>(timeStep.getSerial()),
                                       static_cast<float>(kind.getSerial()), static_cast<float>(period.getSerial()),
                                       static_cast<float>(firstTime),        static_cast<float>(lastTime)};
    // The values after the header are sized but not written here; encodeValueList or the caller
    // fills them.
    TFileBytes bytes(sizeof header + count * sizeof(float));
    std::memcpy(bytes.data(), header, sizeof header);
    return bytes;
}

TFileBytes encodeValueList(TPair pair, TTimeStep timeStep, TCalcValueType kind, TCalcPeriod period,
                           std::int32_t firstTime, std::int32_t lastTime, const float* values, size_t count) {
    TFileBytes bytes = newValueListBytes(pair, timeStep, kind, period, firstTime, lastTime, count);
    // With no values, the source pointer is never touched.
    if (count > 0) {
        std::memcpy(valueListValues(bytes), values, count * sizeof(float));
    }
    return bytes;
}

void TValueList::save() const {
    createFolders(getValueListFolder());
    // Only the values go to disk; each slot's time follows from the header's first time and the
    // step.
    std::vector<float> values(items_.size());
    for (size_t i = 0; i < items_.size(); ++i) {
        values[i] = items_[i].value;
    }
    const TFileBytes bytes =
        encodeValueList(pair, timeStep, calcValueType, calcPeriod, firstTime, lastTime, values.data(), values.size());
    writeWholeFile(getFileName(), std::string_view(bytes.data(), bytes.size()));
}

void TValueList::loadFromFile(const std::string& fileName, std::int32_t start, std::int32_t end) {
    clear();
    ReadOnlyFile file(fileName);
    const Header h = readHeader(file, *this);
    // Indices of the window's slots counted from the file's first slot; end is exclusive, hence
    // the minus one. They may fall before 0 or past the last value.
    const std::int32_t i0 = timeToIndex(start, timeStep, h.firstTime);
    const std::int32_t i1 = timeToIndex(end, timeStep, h.firstTime) - 1;
    if (i1 >= i0) {
        // Only the overlap with the stored values is read from disk; when the window lies wholly
        // outside, r1 < r0 and nothing is read.
        const std::int64_t r0 = std::max<std::int64_t>(i0, 0);
        const std::int64_t r1 = std::min<std::int64_t>(i1, h.count - 1);
        std::vector<float> stored;
        if (r1 >= r0) {
            stored.resize(static_cast<size_t>(r1 - r0 + 1));
            file.readAt(vll::headerSize + r0 * vll::valueSize, stored.data(), stored.size() * sizeof(float));
        }
        items_.reserve(static_cast<size_t>(i1 - i0 + 1));
        for (std::int32_t i = i0; i <= i1; ++i) {
            const std::int32_t t = indexToTime(i, timeStep, h.firstTime);
            // Slots outside the file become missing; inside slots satisfy r0 <= i <= r1, so i - r0
            // indexes the slice read.
            const bool outside = h.count == 0 || t < h.firstTime || t > h.lastTime;
            items_.push_back({outside ? missingValueF : stored[static_cast<size_t>(i - r0)], t});
        }
    }
    // An empty window leaves both times 0.
    firstTime = items_.empty() ? 0 : items_.front().time;
    lastTime = items_.empty() ? 0 : items_.back().time;
}

void TValueList::loadLine(TPair p, TTimeStep s, TLineType lineType, TCalcPeriod period, std::int32_t time,
                          std::int32_t count) {
    const std::int32_t start = alignTime(time, s);
    // The window holds count slots from the aligned start: step 15 and count 4 give 60 minutes.
    const std::int32_t end = start + count * s.getMinute();
    makeLine(lineType, [&](int kind, TValueList& list) {
        list.loadFromFile(getValueListFileName(p, s, TCalcValueType(kind), period), start, end);
    });
}

void TValueList::computeLine(TPair p, TTimeStep s, TLineType lineType, TCalcPeriod period, std::int32_t time,
                             std::int32_t count) {
    const std::int32_t start = alignTime(time, s);
    makeLine(lineType, [&](int kind, TValueList& list) {
        list.fill(p, s, TCalcValueType(kind), period, start,
                  computeValueList(p, s, TCalcValueType(kind), period, start, count));
    });
}

void TValueList::computeLineOnSeries(const THistoricalData& series, int offset, TLineType lineType,
                                     TCalcPeriod period) {
    // An offset at or past the end of the series gives start 0.
    const std::int32_t start = offset < series.getCount() ? series.getItem(offset).time : 0;
    makeLine(lineType, [&](int kind, TValueList& list) {
        list.fill(series.pair, series.timeStep, TCalcValueType(kind), period, start,
                  computeValueListOnSeries(series, offset, TCalcValueType(kind), period));
    });
}

void TValueList::fill(TPair p, TTimeStep s, TCalcValueType kind, TCalcPeriod period, std::int32_t start,
                      const std::vector<float>& values) {
    clear();
    pair = p;
    timeStep = s;
    calcValueType = kind;
    calcPeriod = period;
    items_.reserve(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        // Slot times step from start: start 600 with a 5-minute step gives 600, 605, 610.
        items_.push_back({values[i], start + static_cast<std::int32_t>(i) * s.getMinute()});
    }
    firstTime = items_.empty() ? 0 : items_.front().time;
    lastTime = items_.empty() ? 0 : items_.back().time;
}

void TValueList::makeLine(TLineType lineType, const std::function<void(int kind, TValueList& list)>& read) {
    // The close always goes into this list; lineType 0 is the close itself and needs nothing more.
    read(TCalcValueType::close, *this);
    if (lineType == 0) {
        return;
    }
    auto readKind = [&](int kind) {
        TValueList list;
        read(kind, list);
        return list;
    };
    static constexpr int differenceKind[] = {0, TCalcValueType::closeMinusMean, TCalcValueType::closeMinusMin,
                                             TCalcValueType::closeMinusMax};
    // Types 1 to 3 pick their own difference list; types 4 and up are bands around the mean and
    // also read the deviation.
    const TValueList a = readKind(lineType <= 3 ? differenceKind[lineType] : TCalcValueType::closeMinusMean);
    TValueList b;
    float k = 0;
    if (lineType >= 4) {
        b = readKind(TCalcValueType::standardDeviation);
        // Band factor: types 4, 5, 6 give k = 1, 2, 3; types 7, 8, 9 give −1, −2, −3, so type 8 is
        // the mean minus twice the deviation.
        k = static_cast<float>(lineType <= 6 ? lineType - 3 : -(lineType - 6));
    }
    // Lists of other time steps (damaged headers) would not line up slot for slot.
    if (a.getCount() != getCount() || (lineType >= 4 && b.getCount() != getCount())) {
        throw FileError("the value lists of " + pair.getToString() + " " + timeStep.getToString() + " do not line up");
    }
    for (int i = 0; i < getCount(); ++i) {
        const float c = items_[static_cast<size_t>(i)].value;
        // The close minus its stored difference rebuilds the middle value; for type 1 that is the
        // mean.
        const float mid = subSingle(c, a.getItem(i).value);
        if (lineType < 4) {
            items_[static_cast<size_t>(i)].value = mid;
            continue;
        }
        // A missing width times a negative k would no longer look missing: test it before scaling.
        const float width = b.getItem(i).value;
        items_[static_cast<size_t>(i)].value = hasValueF(width) ? addSingle(width * k, mid) : missingValueF;
    }
}

void TValueList::getMinMax(float& outMin, float& outMax, int fromIndex, int toIndex) const {
    // Sentinels left untouched mean no priced value was seen, and that output becomes missing; the
    // index range is clamped, so fromIndex −3 starts at 0 and a toIndex past the end stops at the
    // last item.
    float largest = -10000000.0f;
    float smallest = 10000000.0f;
    for (int i = std::max(fromIndex, 0); i <= toIndex && i < getCount(); ++i) {
        const float v = getItem(i).value;
        if (!hasValueF(v)) {
            continue;
        }
        if (v > largest) {
            largest = v;
        }
        if (v < smallest) {
            smallest = v;
        }
    }
    outMax = largest == -10000000.0f ? missingValueF : largest;
    outMin = smallest == 10000000.0f ? missingValueF : smallest;
}
