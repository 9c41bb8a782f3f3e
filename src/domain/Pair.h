#pragma once
#include "domain/Serial.h"

#include <array>
#include <string>

// A currency pair: six capital letters, base currency first.
class TPair : public TSerial<TPair> {
public:
    static constexpr int count = 16;
    static constexpr int USDJPY = 3;
    using TSerial::TSerial;

    std::string getToString() const;
    // Sets the serial of the name (trimmed, case-sensitive); an unknown name is reported and changes nothing.
    void setStr(const std::string& text);
    std::string getBaseCurrency() const { return getToString().substr(0, 3); }
    std::string getQuoteCurrency() const { return getToString().substr(3, 3); }
    // Quoted in yen (…JPY); and the yen cross of the base currency (EURUSD → EURJPY), itself for a yen
    // pair. Both from a table: they run for every session whenever totals are computed.
    bool getIsYenQuoted() const;
    TPair getBaseYenCross() const;
    // The yen cross of the quote currency (USDJPY for EURUSD), or the pair itself when there is none (the
    // quote currency of USDCAD has no yen cross among the pairs) or it is quoted in yen.
    TPair getQuoteYenCross() const;
    bool getIsValid() const { return serial_ < count; }

    static const std::array<const char*, count>& names();
};

// The marker the pre-calculation writes once every file of the pair is in place: ohlc/PAIR.finished.
std::string getFinishedMarkerFileName(TPair pair);
