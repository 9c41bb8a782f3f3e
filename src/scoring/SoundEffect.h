#pragma once
// The three answer sounds, read once into memory and played from there.
#include <string>

// Plays a whole wave file held in memory; a new sound stops the one playing.
class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    virtual void play(const std::string& wave) = 0;
};

class TSoundEffect {
public:
    // Reads stay.wav, correct.wav and wrong.wav from `folder` (the sound folder when empty). A file that
    // cannot be read leaves its sound silent; loadError() then names it.
    explicit TSoundEffect(ISoundPlayer* player, const std::string& folder = {});

    std::string stayWave;
    std::string wrongWave;
    std::string correctWave;
    bool enabled = true;

    void playStay() { play(stayWave); }
    void playCorrect() { play(correctWave); }
    void playWrong() { play(wrongWave); }

    // Empty when every file was read; otherwise a message naming the files that were not.
    const std::string& loadError() const { return loadError_; }

private:
    void play(const std::string& wave);
    ISoundPlayer* player_;
    std::string loadError_;
};

// The one sound object of the program.
extern TSoundEffect* soundEffect;
