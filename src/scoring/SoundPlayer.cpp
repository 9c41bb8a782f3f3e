/*
 * Turns a wave file held in memory into a Qt audio format and its sample bytes, then streams those
 * bytes from a buffer to the default output through a new sink for each sound. parseWave walks the
 * RIFF chunks, taking the format from "fmt " and the samples from the first "data" chunk after it.
 * Bytes that are malformed or in an unsupported format give an empty result, which play() drops
 * without a sound. Starting a sound always stops the previous sink first, even when the new one
 * then fails.
 */
#include "scoring/SoundPlayer.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>
#include <cstring>

namespace {
// Little-endian reads: the caller keeps the last byte read within the string.
std::uint32_t le32(const std::string& b, size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t le16(const std::string& b, size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}
} // namespace

TWaveData parseWave(const std::string& wave) {
    TWaveData result;
    if (wave.size() < 12 || wave.compare(0, 4, "RIFF") != 0 || wave.compare(8, 4, "WAVE") != 0) {
        return result;
    }
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= wave.size();) {
        const std::string id = wave.substr(at, 4);
        // The size is held in 64 bits so that the sum on the next lines is compared without
        // wrapping.
        const std::uint64_t size = le32(wave, at + 4);
        const size_t body = at + 8;
        if (body + size > wave.size()) {
            return TWaveData{};
        }
        if (id == "fmt " && size >= 16) {
            const int tag = le16(wave, body);
            const int channels = le16(wave, body + 2);
            const int rate = static_cast<int>(le32(wave, body + 4));
            const int bits = le16(wave, body + 14);
            if (tag != 1 || channels < 1 || channels > 2 || rate < 8000 || rate > 192000 || (bits != 8 && bits != 16)) {
                return TWaveData{};
            }
            result.format.setChannelCount(channels);
            result.format.setSampleRate(rate);
            result.format.setSampleFormat(bits == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
            haveFormat = true;
        } else if (id == "data" && haveFormat) {
            result.samples = QByteArray(wave.data() + body, static_cast<qsizetype>(size));
            return result;
        }
        // Chunks are padded to an even length: a 5-byte chunk at 12 puts the next one at 12 + 8 +
        // 5 + 1 = 26.
        at = body + size + (size & 1);
    }
    return TWaveData{};
}

TQtSoundPlayer::TQtSoundPlayer() = default;

TQtSoundPlayer::~TQtSoundPlayer() {
    if (sink_) {
        sink_->stop();
    }
}

void TQtSoundPlayer::play(const std::string& wave) {
    if (sink_) {
        sink_->stop(); // a new sound replaces the one playing
    }
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    TWaveData data = parseWave(wave);
    if (device.isNull() || !data.format.isValid() || !device.isFormatSupported(data.format)) {
        return;
    }
    // The old sink was stopped above, so the buffer is closed and refilled while nothing reads it.
    buffer_.close();
    playing_ = std::move(data.samples);
    buffer_.setData(playing_);
    buffer_.open(QIODevice::ReadOnly);
    sink_ = std::make_unique<QAudioSink>(device, data.format);
    sink_->start(&buffer_);
}
