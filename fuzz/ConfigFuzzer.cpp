// config.txt: the profile format and the settings read from it.
#include "FuzzSupport.h"
#include "app/Config.h"
#include "platform/FileIo.h"
#include "platform/IniFile.h"

namespace {
// A settings target that returns fixed values and keeps only the year range and the order
// distances, so TConfig can load without any window.
class Target : public ISettingsTarget {
public:
    int getTimeScaleIndex() const override { return 0; }
    void setTimeScaleIndex(int) override {}
    int getPairIndex() const override { return 4; }
    void setPairIndex(int) override {}
    TYearRange getYearRange() const override { return years; }
    void setYearRange(TYearRange range) override { years = range; }
    bool getSoundEnabled() const override { return true; }
    void setSoundEnabled(bool) override {}
    bool getContextShown() const override { return false; }
    void setContextShown(bool) override {}
    int getReplaySpeed() const override { return 2; }
    void setReplaySpeed(int) override {}
    TOrderDistances getReplayOrders() const override { return orders; }
    void setReplayOrders(TOrderDistances distances) override { orders = distances; }
    void lineSetupChanged() override {}
    TWindowPlace getWindowPlace(TWindowId) const override { return {}; }
    void setWindowPlace(TWindowId, const TWindowPlace&) override {}
    // These two fields hold what the parsed settings set, so the getters give back what was read.
    TYearRange years;
    TOrderDistances orders;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietSandbox();
    const std::string file = inputFile(data, size, ".ini");
    try {
        TIniFile ini(file);
        // The parsed file is read and written directly first; TConfig then opens the same file
        // through its own TIniFile.
        ini.readString("setting", "lineChartSetupListString", "");
        ini.readInteger("form", "chartWidth", 600);
        ini.writeString("form", "x", "1");
        Target target;
        TLineChartSetupList lines;
        // TConfig loads in its constructor: it fills lines from the lineChartSetupListString
        // setting and calls the target's setters.
        TConfig settings(target, lines, file);
        for (int i = 0; i < lines.getCount(); ++i) {
            // Each entry that survives the load is turned into display text.
            lines.getItem(i).getDisplayText();
        }
    } catch (const FileError&) {
    }
    return 0;
}
