#pragma once
// The missing-value sentinel and the arithmetic that carries a missing operand through. Inline: the
// pre-calculation calls these once per bar and per list.
#include <algorithm>
#include <cmath>
#include <cstdint>

constexpr std::int32_t missingValue = -999999;
constexpr float missingValueF = -999999.0f;

constexpr bool hasValue(std::int32_t n) {
    return n != missingValue;
}
constexpr bool isMissing(std::int32_t n) {
    return n == missingValue;
}

namespace missing_detail {
constexpr float resolution = 0.0001f;
}

// False when x is the sentinel within a relative tolerance (values within about 100 of it).
inline bool hasValueF(float x) {
    using missing_detail::resolution;
    float epsilon = static_cast<float>(std::min(std::fabs(static_cast<double>(x)), 999999.0) * resolution);
    if (!(epsilon > resolution)) {
        epsilon = resolution;
    }
    const double diff = std::fabs(static_cast<double>(x) - static_cast<double>(missingValueF));
    return !(diff <= epsilon);
}
// |x| above 0.0001: the zero rule of profits and totals.
inline bool isNonZeroF(float x) {
    return std::fabs(x) > missing_detail::resolution;
}
inline bool isZeroF(float x) {
    return !isNonZeroF(x);
}

inline std::int32_t subInt(std::int32_t a, std::int32_t b) {
    return hasValue(a) && hasValue(b) ? static_cast<std::int32_t>(static_cast<std::int64_t>(a) - b) : missingValue;
}
inline float addSingle(float a, float b) {
    return hasValueF(a) && hasValueF(b) ? static_cast<float>(static_cast<double>(a) + b) : missingValueF;
}
inline float subSingle(float a, float b) {
    return hasValueF(a) && hasValueF(b) ? static_cast<float>(static_cast<double>(a) - b) : missingValueF;
}
inline float subSingleInt(float x, std::int32_t n) {
    return hasValueF(x) && hasValue(n) ? static_cast<float>(static_cast<double>(x) - n) : missingValueF;
}
