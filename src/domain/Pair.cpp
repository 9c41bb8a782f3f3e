/*
 * Maps a pair's serial to and from its six-letter name through one fixed table, and answers yen
 * questions from a second table built once from those names on first use. Each lookup checks the
 * serial against count first; an out-of-range serial yields an empty name with a report, false, or
 * the pair itself.
 */
#include "domain/Pair.h"

#include "domain/Folders.h"
#include "domain/Messages.h"
#include "platform/FileIo.h"
#include "platform/TextFile.h"

const std::array<const char*, TPair::count>& TPair::names() {
    static constexpr std::array<const char*, count> table = {"EURUSD", "GBPUSD", "USDCHF", "USDJPY", "EURGBP", "EURCHF",
                                                             "EURJPY", "GBPCHF", "GBPJPY", "CHFJPY", "USDCAD", "EURCAD",
                                                             "AUDUSD", "AUDJPY", "NZDUSD", "NZDJPY"};
    return table;
}

std::string TPair::getToString() const {
    // An out-of-range serial is reported and gives an empty name.
    if (serial_ >= count) {
        showError("TPair.getToString");
        return {};
    }
    return names()[serial_];
}

void TPair::setStr(const std::string& text) {
    const std::string name = trimText(text);
    for (int i = 0; i < count; ++i) {
        if (name == names()[static_cast<size_t>(i)]) {
            setSerial(i);
            return;
        }
    }
    showError("TPair.setStr");
}

namespace {
// Per serial: whether the name ends in JPY, and the serials of the base's and the quote's yen
// crosses, each defaulting to the pair itself when no name in the table matches.
struct YenTable {
    std::array<bool, TPair::count> yenQuoted{};
    std::array<int, TPair::count> baseCross{};
    std::array<int, TPair::count> quoteCross{};
    YenTable() {
        const auto& n = TPair::names();
        for (int p = 0; p < TPair::count; ++p) {
            const std::string name = n[static_cast<size_t>(p)];
            yenQuoted[static_cast<size_t>(p)] = name.substr(3) == "JPY";
            baseCross[static_cast<size_t>(p)] = p;
            quoteCross[static_cast<size_t>(p)] = p;
            for (int c = 0; c < TPair::count; ++c) {
                const std::string cross = n[static_cast<size_t>(c)];
                if (cross == name.substr(0, 3) + "JPY") {
                    baseCross[static_cast<size_t>(p)] = c;
                }
                // EURGBP: quote GBP gives GBPJPY. USDJPY looks for JPYJPY and USDCAD for CADJPY,
                // neither listed, so both keep their own serial.
                if (cross == name.substr(3) + "JPY" && cross != name) {
                    quoteCross[static_cast<size_t>(p)] = c;
                }
            }
        }
    }
};
const YenTable& yenTable() {
    static const YenTable table;
    return table;
}
} // namespace

bool TPair::getIsYenQuoted() const {
    return serial_ < count && yenTable().yenQuoted[serial_];
}

TPair TPair::getQuoteYenCross() const {
    return serial_ < count ? TPair(yenTable().quoteCross[serial_]) : *this;
}

TPair TPair::getBaseYenCross() const {
    return serial_ < count ? TPair(yenTable().baseCross[serial_]) : *this;
}

std::string getFinishedMarkerFileName(TPair pair) {
    return getOhlcFolder() + pair.getToString() + ".finished";
}
