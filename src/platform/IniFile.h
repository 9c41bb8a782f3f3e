#pragma once
// A settings file in the profile ("INI") format: "[section]" lines, then "key=value" lines. Sections and
// keys are found without regard to case; lines that are neither are kept as they are. Values are
// written exactly as given (no quoting, no reordering of existing keys).
#include <cstdint>
#include <string>
#include <vector>

class TIniFile {
public:
    // Reads the file; a missing file is an empty one. Throws FileError for a file that cannot be read.
    explicit TIniFile(std::string fileName);

    // Values are read up to 2047 characters.
    std::string readString(const std::string& section, const std::string& key, const std::string& fallback) const;
    // A value that is not a 32-bit decimal integer reads as the fallback.
    std::int32_t readInteger(const std::string& section, const std::string& key, std::int32_t fallback) const;
    bool readBool(const std::string& section, const std::string& key, bool fallback) const;

    void writeString(const std::string& section, const std::string& key, const std::string& value);
    void writeInteger(const std::string& section, const std::string& key, std::int32_t value);
    void writeBool(const std::string& section, const std::string& key, bool value);

    // Writes the file atomically. Throws FileError.
    void updateFile() const;

private:
    struct Section {
        std::string name;
        std::vector<std::string> lines; // the lines after the header, as they stand
    };
    const std::string* find(const std::string& section, const std::string& key) const;

    std::string fileName_;
    std::vector<std::string> leading_; // lines before the first section
    std::vector<Section> sections_;
};
