#include "platform/TextFile.h"

#include <gtest/gtest.h>

using Lines = std::vector<std::string>;

TEST(TextFileTest, LineEndsAndByteOrderMarks) {
    const std::pair<std::string, Lines> rows[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\rb\nc\r\nd\n\re\r\r", {"a", "b", "c", "d", "", "e", ""}}, // endings mixed
        {"\xEF\xBB\xBF"
         "USDJPY,1",
         {"USDJPY,1"}},
        {std::string("\xFF\xFE"
                     "a\0,\0\xE5\x65\r\0\n\0",
                     10),
         {"a,\xE6\x97\xA5"}}, // 日 in UTF-16 LE
        {std::string("\xFE\xFF\0a\0\n\0b", 8), {"a", "b"}},
        {std::string("\xFF\xFE\x3D\xD8\x00\xDE\n\0", 8), {"\xF0\x9F\x98\x80"}}, // a surrogate pair
        {"", {}},
        {"a", {"a"}},
    };
    for (const auto& [bytes, lines] : rows) {
        EXPECT_EQ(splitTextLines(bytes), lines);
        // Handed over in pieces of any size, cutting marks, CR LF and UTF-16 pairs, it reads the same.
        for (size_t piece = 1; piece <= 7; ++piece) {
            Lines streamed;
            LineStream stream([&streamed](std::string_view line) { streamed.emplace_back(line); });
            for (size_t at = 0; at < bytes.size(); at += piece) {
                stream.feed(std::string_view(bytes).substr(at, piece));
            }
            stream.finish();
            EXPECT_EQ(streamed, lines) << "pieces of " << piece;
        }
    }
}

// A text without line endings handed over in pieces is held only up to maxLineLength bytes.
TEST(TextFileTest, ALineCutByPiecesIsHeldOnlyUpToItsLimit) {
    Lines lines;
    LineStream stream([&lines](std::string_view line) { lines.emplace_back(line); });
    const std::string piece(4096, 'x');
    for (int k = 0; k < 64; ++k) { // 256 KiB of one line
        stream.feed(piece);
    }
    stream.feed("\nnext\n");
    stream.finish();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), LineStream::maxLineLength);
    EXPECT_EQ(lines[1], "next");
}

TEST(TextFileTest, CommaTextRules) {
    using namespace std::string_view_literals;
    const std::pair<std::string_view, Lines> rows[] = {
        {"1,2,4,0", {"1", "2", "4", "0"}},
        {"1,\0\r\n"sv, {"1", ""}}, // a NUL ends the text (it once looped for ever)
        {"\0 1,2"sv, {}},
        {"\"a\0b\",c"sv, {"a"}},
        {"1,2,4,0,", {"1", "2", "4", "0", ""}},
        {"1, 2", {"1", "2"}},
        {"a b", {"a", "b"}},
        {"1,,2", {"1", "", "2"}},
        {"\"a b\",c", {"a b", "c"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"  x  ", {"x"}},
        {"", {}},
    };
    for (const auto& [text, items] : rows) {
        EXPECT_EQ(splitCommaText(text), items) << std::string(text);
    }
}
