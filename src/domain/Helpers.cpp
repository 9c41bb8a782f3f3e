/*
 * Provides a process-wide random source plus small parsing and rounding helpers. Random values
 * come from one 64-bit Mersenne Twister with a fixed seed, so runs repeat until seedRandom or
 * seedRandomFromClock is called; setRandomSource can install a function that replaces the engine
 * entirely. The parsers accept only text that is wholly a number and throw std::invalid_argument
 * otherwise.
 */
#include "domain/Helpers.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <random>
#include <stdexcept>

namespace {
std::mt19937_64& generator() {
    static std::mt19937_64 engine(0x51a7e5u);
    return engine;
}
std::function<double()>& randomSource() {
    static std::function<double()> source;
    return source;
}
double nextUniform() {
    // A source that is set wins over the engine; setting an empty function restores the engine.
    if (auto& source = randomSource()) {
        return source();
    }
    // 53 random bits make a double in [0, 1) without the rounding-up hazard of generate_canonical.
    return static_cast<double>(generator()() >> 11) * 0x1.0p-53;
}
} // namespace

double randomReal() {
    return nextUniform();
}

std::int32_t randomRange(std::int32_t a, std::int32_t b) {
    double r = nextUniform();
    // Both ends are included: with a = 1 and b = 6, r * 6 + 1 lies in [1, 7) and truncates to 1
    // through 6. The width is computed in double so that b - a + 1 cannot overflow.
    return static_cast<std::int32_t>(std::trunc(r * (static_cast<double>(b) - a + 1.0) + a));
}

void seedRandom(std::uint64_t seed) {
    generator().seed(seed);
}

void seedRandomFromClock() {
    seedRandom(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
               static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

void setRandomSource(std::function<double()> source) {
    randomSource() = std::move(source);
}

void swapInt(std::int32_t& a, std::int32_t& b) {
    std::int32_t t = a;
    a = b;
    b = t;
}

std::string removeLastComma(const std::string& text) {
    if (!text.empty() && text.back() == ',') {
        return text.substr(0, text.size() - 1);
    }
    return text;
}

std::int32_t parseInt(std::string_view text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars rejects a leading '+', so one is skipped when a digit follows it; values outside
    // the 32-bit range fail with result_out_of_range and throw.
    if (end - begin > 1 && *begin == '+' && begin[1] >= '0' && begin[1] <= '9') {
        ++begin;
    }
    std::int32_t value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (text.empty() || ec != std::errc() || ptr != end) {
        throw std::invalid_argument("'" + std::string(text) + "' is not a valid integer value");
    }
    return value;
}

double parseDouble(const std::string& text) {
    double value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts "inf" and "nan", so the finiteness test is what rejects them.
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value)) {
        throw std::invalid_argument("'" + text + "' is not a valid floating point value");
    }
    return value;
}

std::int64_t roundToEven(double value) {
    // nearbyint follows the current rounding mode, which is to-nearest-even unless someone changed it.
    const double r = std::nearbyint(value);
    // The bounds sit just inside the 64-bit range, so the cast is defined. NaN fails both
    // comparisons and gives INT64_MIN. For example, 2.5 gives 2 and 3.5 gives 4.
    if (!(r > -9.2e18 && r < 9.2e18)) {
        return r > 0 ? INT64_MAX : INT64_MIN;
    }
    return static_cast<std::int64_t>(r);
}
