/*
 * Reads, checks and writes the ".hst" bar format, and serves bars from one mapped file.
 * readHstHeader checks the header once, so TBarFile works out each bar's time from the first time,
 * the step and a slot index, and never reads a time from a record. Prices go through hst::mask
 * when written and hst::unmask when read, and both take the bar's time, so bars must be encoded
 * with the times they will be decoded at.
 */
#include "data/BarFile.h"

#include <algorithm>

#include <bit>
#include <cstring>

// The words are read straight into int32_t arrays with no byte swapping.
static_assert(std::endian::native == std::endian::little, "the file formats are little-endian");

THstHeader readHstHeader(const ReadOnlyFile& file) {
    const std::string& name = file.name();
    if (file.size() < static_cast<std::uint64_t>(hst::headerSize)) {
        throw FileError("\"" + name + "\" is shorter than a bar file header (" + std::to_string(file.size()) +
                        " bytes)");
    }
    if ((file.size() - hst::headerSize) % hst::recordSize != 0) {
        throw FileError("\"" + name + "\" ends in a partial bar record");
    }
    // The first words of header records 0 to 4: pair, step, first time, last time and tag. Each
    // record is four words, hence indices 0, 4, 8, 12 and 16.
    std::int32_t raw[5 * 4];
    file.readAt(0, raw, sizeof raw);
    THstHeader h;
    if (raw[0] < 0 || raw[0] >= TPair::count) {
        throw FileError("\"" + name + "\" names pair " + std::to_string(raw[0]) + ", which is not in the table");
    }
    if (raw[4] < 0 || raw[4] >= TTimeStep::count) {
        throw FileError("\"" + name + "\" names time step " + std::to_string(raw[4]) + ", which is not in the table");
    }
    h.pair = TPair(raw[0]);
    h.timeStep = TTimeStep(raw[4]);
    h.firstTime = raw[8];
    h.lastTime = raw[12];
    h.tag = static_cast<std::uint8_t>(raw[16]);
    h.count = static_cast<std::int64_t>((file.size() - hst::headerSize) / hst::recordSize);
    // The count comes from the file length, and the header's times must agree with it. Example: 3
    // bars of a 60-minute step from 1000 need a last time of 1000 + 2 × 60 = 1120. A file with no
    // bars needs both times missing.
    bool consistent = h.count == 0
                          ? h.firstTime == missingValue && h.lastTime == missingValue
                          : h.firstTime != missingValue &&
                                static_cast<std::int64_t>(h.lastTime) ==
                                    h.firstTime + (h.count - 1) * static_cast<std::int64_t>(h.timeStep.getMinute());
    if (!consistent) {
        throw FileError("\"" + name + "\": the first and last bar times of the header do not match its " +
                        std::to_string(h.count) + " bars");
    }
    // On the grid of its time step, or every window read from it would be one slot short or long.
    if (h.count > 0 && alignTime(h.firstTime, h.timeStep) != h.firstTime) {
        throw FileError("\"" + name + "\": the first time " + std::to_string(h.firstTime) +
                        " does not lie on the grid of its time step");
    }
    return h;
}

// Records hold no times: bar i gets firstTime + i × minutes, and that time is also its unmask key,
// so a wrong first time or step gives wrong prices as well as wrong times.
void decodeHstBars(std::vector<THistoricalRecord>& out, const std::int32_t* raw, std::int64_t count,
                   std::int32_t firstTime, std::int32_t minutes) {
    std::int32_t t = firstTime;
    for (std::int64_t i = 0; i < count; ++i, raw += 4, t += minutes) {
        THistoricalRecord& r = out.emplace_back();
        r.time = t;
        r.open = hst::unmask(raw[0], t, 0);
        r.high = hst::unmask(raw[1], t, 1);
        r.low = hst::unmask(raw[2], t, 2);
        r.close = hst::unmask(raw[3], t, 3);
    }
}

// `data` must hold hst::headerSize bytes, and all of them are zeroed first. The tag goes into the
// first word of every record from 4 on, while readHstHeader reads only record 4's.
void encodeHstHeader(TPair pair, TTimeStep timeStep, std::int32_t firstTime, std::int32_t lastTime, std::uint8_t tag,
                     std::int32_t* data) {
    std::memset(data, 0, static_cast<size_t>(hst::headerSize));
    data[0] = pair.getSerial();
    data[4] = timeStep.getSerial();
    data[8] = firstTime;
    data[12] = lastTime;
    for (int r = 4; r < hst::headerRecords; ++r) {
        data[static_cast<size_t>(r) * 4] = tag;
    }
}
void encodeHstBars(const THistoricalRecord* bars, size_t count, std::int32_t* out) {
    for (size_t i = 0; i < count; ++i, out += 4) {
        const THistoricalRecord& r = bars[i];
        out[0] = hst::mask(r.open, r.time, 0);
        out[1] = hst::mask(r.high, r.time, 1);
        out[2] = hst::mask(r.low, r.time, 2);
        out[3] = hst::mask(r.close, r.time, 3);
    }
}
TBarFile::TBarFile(const std::string& fileName) : file_(fileName) {
    const THstHeader h = readHstHeader(file_);
    timeStep_ = h.timeStep;
    firstTime_ = h.firstTime;
    count_ = h.count;
    file_.map(); // its bars are read one or a few at a time, anywhere in the file
}

// Worked out from the count and step; readHstHeader has already checked that this equals the
// header's last time.
std::int32_t TBarFile::lastTime() const {
    return count_ == 0 ? missingValue : indexToTime(static_cast<std::int32_t>(count_ - 1), timeStep_, firstTime_);
}

std::vector<THistoricalRecord> TBarFile::barsAt(std::int32_t time, std::int32_t count) const {
    std::vector<THistoricalRecord> bars;
    if (count <= 0) {
        return bars;
    }
    bars.reserve(static_cast<size_t>(count));
    // With no bars, or before the first one, the window goes slot by slot through barAt, so a
    // window that starts early still gets the stored bars it reaches.
    if (count_ == 0 || time < firstTime_) {
        for (std::int32_t k = 0; k < count; ++k) {
            bars.push_back(barAt(time + k * timeStep_.getMinute()));
        }
        return bars;
    }
    const std::int32_t first = timeToIndex(time, timeStep_, firstTime_);
    // The stored slots among them, read in one piece; those past the end have no prices.
    const std::int64_t stored = std::clamp<std::int64_t>(count_ - first, 0, count);
    std::vector<std::int32_t> records(static_cast<size_t>(stored) * 4);
    if (stored > 0) {
        file_.readAt(hst::headerSize + static_cast<std::int64_t>(first) * hst::recordSize, records.data(),
                     records.size() * sizeof(std::int32_t));
    }
    for (std::int32_t k = 0; k < count; ++k) {
        const std::int32_t t = indexToTime(first + k, timeStep_, firstTime_);
        if (k < stored) {
            const std::int32_t* rec = &records[static_cast<size_t>(k) * 4];
            // THistoricalRecord's order is time, low, high, open, close, while a record holds
            // open, high, low, close, hence words 2, 1, 0 and 3.
            bars.push_back({t, hst::unmask(rec[2], t, 2), hst::unmask(rec[1], t, 1), hst::unmask(rec[0], t, 0),
                            hst::unmask(rec[3], t, 3)});
        } else {
            bars.push_back({t, missingValue, missingValue, missingValue, missingValue});
        }
    }
    return bars;
}

THistoricalRecord TBarFile::barAt(std::int32_t time) const {
    if (count_ == 0 || time < firstTime_) {
        // Here the time comes back as given, not moved onto its grid slot.
        return {time, missingValue, missingValue, missingValue, missingValue};
    }
    const std::int32_t i = timeToIndex(time, timeStep_, firstTime_);
    const std::int32_t t = indexToTime(i, timeStep_, firstTime_);
    if (i < 0 || i >= count_) {
        return {t, missingValue, missingValue, missingValue, missingValue};
    }
    std::int32_t rec[4];
    file_.readAt(hst::headerSize + static_cast<std::int64_t>(i) * hst::recordSize, rec, sizeof rec);
    return {t, hst::unmask(rec[2], t, 2), hst::unmask(rec[1], t, 1), hst::unmask(rec[0], t, 0),
            hst::unmask(rec[3], t, 3)};
}
