#pragma once
// Plays a PCM wave file from memory on the default audio output. Without an audio output (a server, a
// virtual display) playing does nothing.
#include "scoring/SoundEffect.h"

#include <QAudioFormat>
#include <QBuffer>
#include <QByteArray>
#include <memory>

class QAudioSink;

// The format and samples of a PCM wave file; an invalid format when the bytes are not one.
struct TWaveData {
    QAudioFormat format;
    QByteArray samples;
};
TWaveData parseWave(const std::string& wave);

class TQtSoundPlayer : public ISoundPlayer {
public:
    TQtSoundPlayer();
    ~TQtSoundPlayer() override;
    void play(const std::string& wave) override;

private:
    std::unique_ptr<QAudioSink> sink_;
    QBuffer buffer_;
    QByteArray playing_;
};
