#include "data/Indicators.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

namespace indicators {

namespace {

constexpr double none = std::numeric_limits<double>::quiet_NaN();

// EMA with α = 2 / (n + 1) over the inputs from `first` on, started with the mean of its first n inputs.
std::vector<double> ema(std::span<const double> in, size_t first, int n) {
    std::vector<double> out(in.size(), none);
    const auto period = static_cast<size_t>(n);
    if (n < 1 || in.size() < first + period) {
        return out;
    }
    double sum = 0;
    for (size_t i = first; i < first + period; ++i) {
        sum += in[i];
    }
    const double alpha = 2.0 / (n + 1);
    double value = sum / n;
    out[first + period - 1] = value;
    for (size_t i = first + period; i < in.size(); ++i) {
        value += alpha * (in[i] - value);
        out[i] = value;
    }
    return out;
}

// The midpoint of the highest high and the lowest low of the n bars ending at each bar. The window's
// extremes are kept in two queues of candidates (each bar enters and leaves once), so the cost does not grow
// with n.
std::vector<double> midpoint(std::span<const double> high, std::span<const double> low, int n) {
    std::vector<double> out(high.size(), none);
    if (n < 1) {
        return out;
    }
    const auto period = static_cast<size_t>(n);
    std::deque<size_t> highest, lowest; // indices, their values falling (highest) and rising (lowest)
    for (size_t i = 0; i < high.size(); ++i) {
        while (!highest.empty() && high[highest.back()] <= high[i]) {
            highest.pop_back();
        }
        highest.push_back(i);
        while (!lowest.empty() && low[lowest.back()] >= low[i]) {
            lowest.pop_back();
        }
        lowest.push_back(i);
        if (highest.front() + period <= i) {
            highest.pop_front();
        }
        if (lowest.front() + period <= i) {
            lowest.pop_front();
        }
        if (i + 1 >= period) {
            out[i] = (high[highest.front()] + low[lowest.front()]) / 2;
        }
    }
    return out;
}

// `in` moved by `shift` bars (ahead when positive); what falls beyond either end is dropped.
std::vector<double> shifted(const std::vector<double>& in, int shift) {
    std::vector<double> out(in.size(), none);
    const auto size = static_cast<std::ptrdiff_t>(in.size());
    for (std::ptrdiff_t i = 0; i < size; ++i) {
        const std::ptrdiff_t from = i - shift;
        if (from >= 0 && from < size) {
            out[static_cast<size_t>(i)] = in[static_cast<size_t>(from)];
        }
    }
    return out;
}

double rsiOf(double gain, double loss) {
    if (loss == 0) {
        return gain == 0 ? 50 : 100;
    }
    return 100 - 100 / (1 + gain / loss);
}

} // namespace

std::vector<double> rsi(std::span<const double> close, int n) {
    std::vector<double> out(close.size(), none);
    const auto period = static_cast<size_t>(n);
    if (n < 1 || close.size() <= period) {
        return out;
    }
    double gain = 0, loss = 0;
    for (size_t i = 1; i <= period; ++i) {
        const double d = close[i] - close[i - 1];
        gain += std::max(d, 0.0);
        loss += std::max(-d, 0.0);
    }
    gain /= n;
    loss /= n;
    out[period] = rsiOf(gain, loss);
    for (size_t i = period + 1; i < close.size(); ++i) {
        const double d = close[i] - close[i - 1];
        gain = (gain * (n - 1) + std::max(d, 0.0)) / n;
        loss = (loss * (n - 1) + std::max(-d, 0.0)) / n;
        out[i] = rsiOf(gain, loss);
    }
    return out;
}

TMacdLines macd(std::span<const double> close, int fast, int slow, int signal) {
    TMacdLines lines;
    const std::vector<double> fastEma = ema(close, 0, fast);
    const std::vector<double> slowEma = ema(close, 0, slow);
    lines.macd.assign(close.size(), none);
    for (size_t i = 0; i < close.size(); ++i) {
        if (!std::isnan(slowEma[i]) && !std::isnan(fastEma[i])) {
            lines.macd[i] = fastEma[i] - slowEma[i];
        }
    }
    const auto firstMacd = static_cast<size_t>(std::max(fast, slow) - 1);
    lines.signal = ema(lines.macd, firstMacd, signal);
    lines.histogram.assign(close.size(), none);
    for (size_t i = 0; i < close.size(); ++i) {
        lines.histogram[i] = lines.macd[i] - lines.signal[i]; // NaN wherever either is
    }
    return lines;
}

TIchimokuLines ichimoku(std::span<const double> high, std::span<const double> low, std::span<const double> close,
                        int conversion, int base, int leading) {
    TIchimokuLines lines;
    lines.tenkan = midpoint(high, low, conversion);
    lines.kijun = midpoint(high, low, base);
    std::vector<double> a(close.size(), none);
    for (size_t i = 0; i < close.size(); ++i) {
        a[i] = (lines.tenkan[i] + lines.kijun[i]) / 2;
    }
    lines.senkouA = shifted(a, base);
    lines.senkouB = shifted(midpoint(high, low, leading), base);
    lines.chikou = shifted(std::vector<double>(close.begin(), close.end()), -base);
    return lines;
}

} // namespace indicators
