#pragma once
// Text-list loading and comma-text splitting as the program's files use them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Decodes a text file's bytes: a byte-order mark selects UTF-8, UTF-16 LE or UTF-16 BE; without one the
// bytes are taken as UTF-8. Lines end with CR LF, LF or CR. Returns the lines as UTF-8.
std::vector<std::string> splitTextLines(std::string_view bytes);

// The bytes as UTF-8 text, decoded as splitTextLines decodes them: a view into `bytes` when they are
// UTF-8 already (a mark dropped), else into `storage`, which then holds the decoded text.
std::string_view decodeText(std::string_view bytes, std::string& storage);
// Calls `line` with each line of a decoded text, without its ending (CR LF, LF or CR).
void forEachLine(std::string_view text, const std::function<void(std::string_view)>& line);

// The lines of a text handed over in pieces of any size, decoded as decodeText decodes a whole text: what
// reads a large file or an archive's member a chunk at a time, never holding more than one line besides.
// A line cut by a piece's end is kept up to maxLineLength bytes (a text without line endings cannot fill
// the memory); the rest of such a line is dropped.
class LineStream {
public:
    static constexpr size_t maxLineLength = size_t{1} << 16;
    explicit LineStream(std::function<void(std::string_view)> line) : line_(std::move(line)) {}
    void feed(std::string_view bytes);
    // The last line, when the text does not end with a line ending.
    void finish();

private:
    enum class Encoding { unknown, utf8, utf16le, utf16be };
    void begin(); // tells the encoding from the first bytes
    void split(std::string_view text);
    void keep(std::string_view part); // appends to the cut line, up to maxLineLength

    std::function<void(std::string_view)> line_;
    Encoding encoding_ = Encoding::unknown;
    std::string head_;    // the first bytes, until the byte-order mark can be told
    std::string carry_;   // UTF-16 bytes of a unit or pair cut by the piece's end
    std::string partial_; // a line cut by the piece's end
    bool afterCr_ = false;
};

// Reads a whole file with splitTextLines. Throws FileError when the file cannot be read.
std::vector<std::string> loadTextLines(const std::string& fileName);

// Splits a comma text: items are separated by commas and, outside double quotes, also by blanks and
// control characters; a quoted item keeps its blanks and "" stands for one quote; a comma at the very
// end yields one more, empty, item. Leading and trailing blanks of the text are ignored.
std::vector<std::string> splitCommaText(std::string_view text);

// Trims leading and trailing blanks and control characters (bytes up to the space).
std::string trimText(std::string_view text);
