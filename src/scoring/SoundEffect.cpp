/*
 * Reads the three answer sounds into memory once, at construction, and passes one to the player
 * when asked. Playing does nothing when sounds are disabled, there is no player, or that sound is
 * empty.
 */
#include "scoring/SoundEffect.h"

#include "domain/Folders.h"
#include "domain/Translate.h"
#include "platform/FileIo.h"

TSoundEffect* soundEffect = nullptr;

TSoundEffect::TSoundEffect(ISoundPlayer* player, const std::string& folder) : player_(player) {
    const std::string base = folder.empty() ? getSoundFolder() : folder;
    std::string missing;
    const std::pair<const char*, std::string*> files[] = {
        {"stay.wav", &stayWave}, {"correct.wav", &correctWave}, {"wrong.wav", &wrongWave}};
    for (const auto& [name, wave] : files) {
        try {
            *wave = readWholeFile(base + name);
        } catch (const FileError&) {
            // Each unreadable file adds its own line, so the message names all of them. Its sound
            // stays empty, which play() skips.
            missing += "\n" + base + name;
        }
    }
    if (!missing.empty()) {
        loadError_ =
            translate("TSoundEffect", "効果音のファイルを読み込めませんでした。効果音なしで続けます。") + missing;
    }
}

void TSoundEffect::play(const std::string& wave) {
    if (enabled && player_ != nullptr && !wave.empty()) {
        player_->play(wave);
    }
}
