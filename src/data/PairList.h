#pragma once
// The pair information of etc/pairinfo.txt and the price accessors of a pair.
#include "domain/Pair.h"

#include <cstdint>
#include <string>
#include <vector>

struct TPairRecord {
    std::int32_t serial = 0;
    std::string name;
    std::string priceFormat;
    double pointSize = 0;
    std::int32_t extraValue = 0;
    std::int32_t spread = 0;
};

class TPairList {
public:
    // Loads pairinfo.txt of the program folder when it exists; an absent file leaves the list empty.
    TPairList();
    // Loads the given file. Throws FileError naming the file and line for a malformed line.
    explicit TPairList(const std::string& fileName);
    explicit TPairList(std::vector<TPairRecord> records) : items_(std::move(records)) {}

    int getCount() const { return static_cast<int>(items_.size()); }
    // Throws std::out_of_range for an index outside the list.
    const TPairRecord& getItem(int i) const;

    // A pair's price accessors (throw std::out_of_range for a pair the list lacks).
    double pointSize(TPair pair) const { return getItem(pair.getSerial()).pointSize; }
    const std::string& priceFormat(TPair pair) const { return getItem(pair.getSerial()).priceFormat; }
    std::int32_t spread(TPair pair) const { return getItem(pair.getSerial()).spread; }
    double price(TPair pair, std::int32_t points) const { return pointSize(pair) * points; }
    // The price as the pair's format writes it ("112.346").
    std::string priceText(TPair pair, std::int32_t points) const;

private:
    void loadFromFile(const std::string& fileName);
    std::vector<TPairRecord> items_;
};

// Formats a number with a pattern of "0" and "#" digit placeholders and "." (rounding half away from zero
// on the decimal digits).
std::string formatFloat(const std::string& format, long double value);
