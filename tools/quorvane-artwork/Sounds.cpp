/*
 * Synthesises three short answer sounds in memory and encodes each as a complete WAV file image.
 * Each sound starts as a silent buffer of doubles at 44100 samples per second. addBell and addBuzz
 * mix tones into that buffer. toWave then fades the ends, scales the result to a chosen peak,
 * quantises it to 16-bit and puts a 44-byte RIFF header in front. makeSounds builds the three
 * buffers and returns them keyed by file name.
 */
#include "Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int rate = 44100;
constexpr double pi = 3.14159265358979323846;

using Samples = std::vector<double>;

Samples silence(double seconds) {
    // The length is truncated, so 0.55 s gives 24255 samples.
    return Samples(static_cast<size_t>(seconds * rate), 0.0);
}

// A struck note: a fundamental with two soft overtones, a quick attack and an exponential decay.
void addBell(Samples& s, double start, double frequency, double seconds, double level) {
    const auto first = static_cast<size_t>(start * rate);
    const auto count = static_cast<size_t>(seconds * rate);
    // Stops at the buffer's end, so a note running past it is cut short instead of writing out of
    // range.
    for (size_t i = 0; i < count && first + i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The attack rises linearly over 4 ms (about 176 samples), then the e^-7t decay takes
        // over.
        const double attack = std::min(1.0, t / 0.004);
        const double envelope = attack * std::exp(-t * 7.0);
        const double tone = std::sin(2 * pi * frequency * t) +
                            0.35 * std::sin(2 * pi * 2 * frequency * t) * std::exp(-t * 6) +
                            0.12 * std::sin(2 * pi * 3 * frequency * t) * std::exp(-t * 12);
        s[first + i] += level * envelope * tone;
    }
}

// A low tone rich in odd harmonics, softened, with a gentle swell and fall.
void addBuzz(Samples& s, double frequency, double level) {
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double length = static_cast<double>(s.size()) / rate;
        // A half-sine over the whole buffer is zero at both ends and peaks in the middle; the
        // exponential tilts it toward the start.
        const double envelope = std::sin(pi * std::min(1.0, t / length)) * std::exp(-t * 2.5);
        double tone = 0;
        // Odd harmonics 1, 3, 5 and 7 are weighted 1, 1/9, 1/25 and 1/49.
        for (int k = 1; k <= 7; k += 2) {
            tone += std::sin(2 * pi * k * frequency * t) / (k * k);
        }
        const double wobble = 1 + 0.15 * std::sin(2 * pi * 9 * t);
        s[i] += level * envelope * tone * wobble;
    }
}

// Fades both ends over a few milliseconds, so the sound starts and stops without a click.
void fadeEnds(Samples& s) {
    // 6 ms is 264 samples, capped at half the buffer so the two ramps never overlap.
    const size_t fade = std::min(s.size() / 2, static_cast<size_t>(0.006 * rate));
    for (size_t i = 0; i < fade; ++i) {
        const double g = static_cast<double>(i) / static_cast<double>(fade);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

void appendLe(QByteArray& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        // Writes the least significant byte first, as RIFF requires.
        out.append(static_cast<char>(value >> (8 * i) & 0xFF));
    }
}

// Normalised to a peak of `peak` (below full scale), 16-bit PCM mono.
QByteArray toWave(Samples s, double peak) {
    fadeEnds(s);
    double largest = 0;
    for (double v : s) {
        largest = std::max(largest, std::abs(v));
    }
    // An all-zero buffer gets gain 0, which avoids dividing by zero.
    const double gain = largest > 0 ? peak / largest : 0;
    QByteArray data;
    for (double v : s) {
        // For example, a scaled value of 0.7 becomes lround(22936.9) = 22937.
        const auto sample = static_cast<std::int16_t>(std::lround(std::clamp(v * gain, -1.0, 1.0) * 32767));
        appendLe(data, static_cast<std::uint16_t>(sample), 2);
    }
    QByteArray wave("RIFF");
    // This size counts everything after this field: the 36 remaining header bytes plus the data.
    appendLe(wave, static_cast<std::uint32_t>(36 + data.size()), 4);
    wave.append("WAVEfmt ");
    appendLe(wave, 16, 4);
    appendLe(wave, 1, 2); // PCM
    appendLe(wave, 1, 2); // mono
    appendLe(wave, rate, 4);
    // The byte rate is 44100 × 2 bytes per mono 16-bit sample = 88200, and the block align is 2.
    appendLe(wave, rate * 2, 4);
    appendLe(wave, 2, 2);
    appendLe(wave, 16, 2);
    wave.append("data");
    appendLe(wave, static_cast<std::uint32_t>(data.size()), 4);
    wave.append(data);
    return wave;
}

} // namespace

std::map<QString, QByteArray> makeSounds() {
    Samples correct = silence(0.55);
    addBell(correct, 0.0, 1046.5, 0.55, 0.8);  // C6
    // Starting at 0.11 s, the 0.44 s note ends exactly with the buffer.
    addBell(correct, 0.11, 1568.0, 0.44, 0.9); // G6
    Samples wrong = silence(0.42);
    addBuzz(wrong, 110.0, 1.0);
    Samples stay = silence(0.12);
    addBell(stay, 0.0, 880.0, 0.12, 1.0);
    for (size_t i = 0; i < stay.size(); ++i) {
        // Stacked on the bell's own decay, this factor falls to e^-4.8 ≈ 0.008 by 0.12 s.
        stay[i] *= std::exp(-static_cast<double>(i) / rate * 40); // short and dry
    }
    return {{QStringLiteral("correct.wav"), toWave(correct, 0.7)},
            {QStringLiteral("wrong.wav"), toWave(wrong, 0.6)},
            {QStringLiteral("stay.wav"), toWave(stay, 0.6)}};
}
