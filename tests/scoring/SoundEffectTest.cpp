/*
 * Tests TSoundEffect against a fake player that records the bytes it is handed, and checks the
 * wave files shipped with the program. The first test writes only two of the three sounds, so one
 * is missing, then mixes play calls with the enabled flag. The second test parses each shipped
 * file with parseWave and checks its length, level and fade.
 */
#include "scoring/SoundEffect.h"
#include "platform/FileIo.h"
#include "scoring/SoundPlayer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
class RecordingPlayer : public ISoundPlayer {
public:
    void play(const std::string& wave) override { played.push_back(wave); }
    std::vector<std::string> played;
};
} // namespace

// The sandbox has no wrong.wav, so the load error must name that file's full path and must not
// mention a file that loaded.
TEST(SoundEffectTest, PlaysTheChosenSoundOnlyWhenEnabledAndNamesAMissingFile) {
    FolderSandbox sandbox;
    const std::string folder = sandbox.root() + "/sound/";
    writeTextFile(folder + "stay.wav", "S");
    writeTextFile(folder + "correct.wav", "C");
    RecordingPlayer player;
    TSoundEffect sound(&player, folder);
    EXPECT_NE(sound.loadError().find(folder + "wrong.wav"), std::string::npos);
    EXPECT_EQ(sound.loadError().find("stay.wav"), std::string::npos);
    sound.playStay();
    sound.playCorrect();
    sound.playWrong(); // unreadable: silent
    sound.enabled = false;
    sound.playCorrect();
    sound.enabled = true;
    sound.playStay();
    // The player gets file contents rather than names. The unreadable wrong sound and the call
    // made while disabled add nothing, which leaves S, C, S.
    EXPECT_EQ(player.played, (std::vector<std::string>{"S", "C", "S"}));
}

TEST(SoundEffectTest, OurWaveFilesAreShortCleanPcm) {
    for (const char* name : {"correct.wav", "wrong.wav", "stay.wav"}) {
        const std::string bytes = readFileBytes(std::string(QUORVANE_TEST_PROGRAM_DIR) + "/sound/" + name);
        const TWaveData wave = parseWave(bytes);
        ASSERT_TRUE(wave.format.isValid()) << name;
        EXPECT_EQ(wave.format.sampleRate(), 44100);
        EXPECT_EQ(wave.format.sampleFormat(), QAudioFormat::Int16);
        // The raw bytes are read as 16-bit samples, so the count is half the byte size.
        const auto* samples = reinterpret_cast<const std::int16_t*>(wave.samples.constData());
        const qsizetype count = wave.samples.size() / 2;
        // At 44100 Hz the length must lie between 2205 samples (1/20 s) and 26460 samples (0.6 s).
        EXPECT_LT(count, 44100 * 6 / 10) << name;
        EXPECT_GT(count, 44100 / 20) << name;
        int peak = 0;
        for (qsizetype i = 0; i < count; ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        }
        EXPECT_LT(peak, 32000) << name; // no clipping
        EXPECT_GT(peak, 10000) << name; // audible
        EXPECT_LT(std::abs(samples[0]), 200) << name;
        EXPECT_LT(std::abs(samples[count - 1]), 200) << name; // faded: no click at either end
    }
    // A RIFF header followed by junk instead of a format chunk must give an invalid format.
    EXPECT_FALSE(parseWave("RIFF....WAVEjunk").format.isValid());
}
