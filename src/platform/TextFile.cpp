/*
 * Decodes text bytes to UTF-8 and splits them into lines, either as a whole text or piece by
 * piece. LineStream holds its first bytes in head_ until begin can tell the encoding. It keeps
 * incomplete UTF-16 units in carry_, an unended line in partial_, and a CR at a piece's end in
 * afterCr_. These let a line, a character or a CR LF cut between pieces come out once, and finish
 * must follow the last feed to flush them.
 */
#include "platform/TextFile.h"

#include "platform/FileIo.h"

#include <algorithm>
#include <cstring>

namespace {

// Encodes one code point as 1 to 4 bytes; for example, U+00E9 gives 0xC3 0xA9.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    auto unit = [&](size_t i) -> char16_t {
        auto b0 = static_cast<unsigned char>(bytes[i]);
        auto b1 = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char16_t>(bigEndian ? (b0 << 8 | b1) : (b1 << 8 | b0));
    };
    // A trailing odd byte is ignored. A high surrogate followed by a low one is joined: D83D DE00
    // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
            char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        appendUtf8(out, c);
    }
    return out;
}

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

bool isBlank(char c) {
    // Every byte up to and including the space counts as blank, tabs and control characters too.
    // UTF-8 continuation and lead bytes are above 0x7F and never blank.
    return static_cast<unsigned char>(c) <= ' ';
}

} // namespace

std::string_view decodeText(std::string_view bytes, std::string& storage) {
    if (startsWith(bytes, "\xEF\xBB\xBF")) {
        return bytes.substr(3);
    }
    if (startsWith(bytes, "\xFF\xFE")) {
        // The returned view points into `storage`, which must outlive it.
        return storage = utf16ToUtf8(bytes.substr(2), false);
    }
    if (startsWith(bytes, "\xFE\xFF")) {
        return storage = utf16ToUtf8(bytes.substr(2), true);
    }
    return bytes;
}

void forEachLine(std::string_view text, const std::function<void(std::string_view)>& line) {
    size_t start = 0;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            continue;
        }
        line(text.substr(start, i - start));
        if (c == '\r' && i + 1 < n && text[i + 1] == '\n') {
            ++i;
        }
        start = i + 1;
    }
    // A last line without an ending is still reported, but a text that ends with a line ending
    // yields no empty last line.
    if (start < n) {
        line(text.substr(start));
    }
}

void LineStream::feed(std::string_view bytes) {
    if (encoding_ == Encoding::unknown) {
        head_.append(bytes);
        if (head_.size() >= 3) {
            begin();
        }
        return;
    }
    if (encoding_ == Encoding::utf8) {
        split(bytes);
        return;
    }
    carry_.append(bytes);
    // Only whole 16-bit units are decoded; for example, 7 carried bytes give whole = 6, and the
    // odd byte waits for the next piece.
    size_t whole = carry_.size() & ~static_cast<size_t>(1);
    if (whole >= 2) { // a high surrogate waits for its low half
        const auto b0 = static_cast<unsigned char>(carry_[whole - 2]);
        const auto b1 = static_cast<unsigned char>(carry_[whole - 1]);
        const unsigned unit = encoding_ == Encoding::utf16be ? (b0 << 8 | b1) : (b1 << 8 | b0);
        if (unit >= 0xD800 && unit < 0xDC00) {
            // A high surrogate at the end is held back so that the next piece can join it with its
            // low half.
            whole -= 2;
        }
    }
    const std::string text = utf16ToUtf8(std::string_view(carry_).substr(0, whole), encoding_ == Encoding::utf16be);
    carry_.erase(0, whole);
    split(text);
}

void LineStream::begin() {
    // encoding_ is set before the feed below, so the held bytes take the decoding path rather than
    // returning to head_.
    const std::string head = std::move(head_);
    head_.clear();
    encoding_ = startsWith(head, "\xFF\xFE")   ? Encoding::utf16le
                : startsWith(head, "\xFE\xFF") ? Encoding::utf16be
                                               : Encoding::utf8;
    // Skips the mark: 3 bytes for UTF-8, 2 for UTF-16, none without a mark.
    const size_t mark = startsWith(head, "\xEF\xBB\xBF") ? 3 : encoding_ == Encoding::utf8 ? 0 : 2;
    feed(std::string_view(head).substr(mark));
}

void LineStream::split(std::string_view text) {
    size_t start = 0;
    if (afterCr_ && !text.empty()) {
        afterCr_ = false;
        start = text.front() == '\n' ? 1 : 0; // the LF of a CR LF cut in two
    }
    // The next LF is searched for with memchr, the CR before it (if any) within the line so found.
    // A text with no LF left (CR endings only) keeps lineEnd at its end, so it is searched once.
    const char* const bytes = text.data();
    size_t lineEnd = 0;
    bool searched = false;
    for (size_t i = start; i < text.size(); ++i) {
        if (!searched || lineEnd < i) {
            const void* lf = std::memchr(bytes + i, '\n', text.size() - i);
            lineEnd = lf != nullptr ? static_cast<size_t>(static_cast<const char*>(lf) - bytes) : text.size();
            searched = true;
        }
        // Example "a\rb\nc": lineEnd is 3, the CR at 1 ends "a", "b" ends at the LF, and "c" is
        // kept for the next piece.
        const void* cr = std::memchr(bytes + i, '\r', lineEnd - i);
        i = cr != nullptr ? static_cast<size_t>(static_cast<const char*>(cr) - bytes) : lineEnd;
        if (i == text.size()) {
            break;
        }
        const char c = text[i];
        // A line begun in an earlier piece is completed in partial_ first, so the callback sees it
        // whole, up to maxLineLength.
        if (partial_.empty()) {
            line_(text.substr(start, i - start));
        } else {
            keep(text.substr(start, i - start));
            line_(partial_);
            partial_.clear();
        }
        if (c == '\r') {
            // A CR as the last byte may be the first half of a CR LF, and afterCr_ makes the next
            // piece skip a leading LF.
            if (i + 1 == text.size()) {
                afterCr_ = true;
            } else if (text[i + 1] == '\n') {
                ++i;
            }
        }
        start = i + 1;
    }
    keep(text.substr(start));
}

void LineStream::keep(std::string_view part) {
    // Takes only what fits under maxLineLength; for example, with 65530 bytes kept only 6 more are
    // appended.
    partial_.append(part.substr(0, maxLineLength - std::min(partial_.size(), maxLineLength)));
}

void LineStream::finish() {
    if (encoding_ == Encoding::unknown) {
        // A text shorter than three bytes has no encoding yet, so begin decides it and feeds the
        // held bytes.
        begin();
    }
    if (!carry_.empty()) {
        // Left-over UTF-16 bytes are converted now; an odd last byte is dropped by utf16ToUtf8.
        split(utf16ToUtf8(carry_, encoding_ == Encoding::utf16be));
        carry_.clear();
    }
    if (!partial_.empty()) {
        line_(partial_);
        partial_.clear();
    }
}

std::vector<std::string> splitTextLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::string storage;
    forEachLine(decodeText(bytes, storage), [&lines](std::string_view l) { lines.emplace_back(l); });
    return lines;
}

std::vector<std::string> loadTextLines(const std::string& fileName) {
    return splitTextLines(readWholeFile(fileName));
}

std::vector<std::string> splitCommaText(std::string_view text) {
    // A NUL ends the text, as it ends a C string: nothing after it is read.
    text = text.substr(0, text.find('\0'));
    std::vector<std::string> items;
    size_t p = 0;
    const size_t n = text.size();
    auto skipBlanks = [&] {
        while (p < n && isBlank(text[p])) {
            ++p;
        }
    };
    skipBlanks();
    while (p < n) {
        std::string item;
        // Inside quotes, commas and blanks are kept and "" is one quote. An unclosed quote runs to
        // the end of the text.
        if (text[p] == '"') {
            ++p;
            while (p < n) {
                if (text[p] == '"') {
                    if (p + 1 < n && text[p + 1] == '"') {
                        item += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += text[p++];
            }
        } else {
            size_t begin = p;
            while (p < n && !isBlank(text[p]) && text[p] != ',') {
                ++p;
            }
            item.assign(text.substr(begin, p - begin));
        }
        items.push_back(std::move(item));
        skipBlanks();
        // One comma after an item is consumed: "a,,b" gives "a", "", "b", and "a," gives "a" and
        // "".
        if (p < n && text[p] == ',') {
            if (p + 1 == n) {
                items.emplace_back();
            }
            ++p;
            skipBlanks();
        }
    }
    return items;
}

std::string trimText(std::string_view text) {
    size_t b = 0;
    size_t e = text.size();
    while (b < e && isBlank(text[b])) {
        ++b;
    }
    while (e > b && isBlank(text[e - 1])) {
        --e;
    }
    return std::string(text.substr(b, e - b));
}
