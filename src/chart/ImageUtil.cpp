/*
 * Reads a PNG's chunks itself to learn its colour type, bit depth and transparency, then lets Qt
 * decode the pixels and copies them into a TBitmap32 as that transparency requires. The result
 * keeps the alpha channel, clears the one key colour, or is made fully opaque. readPngInfo runs
 * first, so a file that is not a PNG or is cut short throws FileError before Qt decodes it. It
 * also holds small drawing helpers: a colour as HTML text, a blended rectangle fill and text
 * centred in a box.
 */
#include "chart/ImageUtil.h"

#include "platform/FileIo.h"

#include <QImage>
#include <cmath>
#include <cstdio>

namespace {

// Reads four bytes from `at` as a big-endian unsigned number: 00 00 00 0D gives 13. The caller
// keeps at + 4 within the string.
std::uint32_t bigEndian32(const std::string& b, size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

int sample(const std::string& data, size_t at, int bitDepth) {
    // tRNS samples are two bytes; an 8-bit picture uses the low byte, a 16-bit one its high byte.
    const auto hi = static_cast<unsigned char>(data[at]);
    const auto lo = static_cast<unsigned char>(data[at + 1]);
    // For example, the grey key bytes 00 07 in a 4-bit picture give 7.
    return bitDepth == 16 ? hi : lo;
}

} // namespace

// Each chunk is a 4-byte length, a 4-byte type, its data and a 4-byte CRC, so the next chunk
// starts 12 + length bytes on; the CRC is not checked.
TPngInfo readPngInfo(const std::string& fileName) {
    const std::string bytes = readWholeFile(fileName);
    static const std::string signature = "\x89PNG\r\n\x1a\n";
    // 33 is the 8 signature bytes plus a whole IHDR chunk: 4 + 4 + 13 data + 4 = 25.
    if (bytes.compare(0, signature.size(), signature) != 0 || bytes.size() < 33) {
        throw FileError("\"" + fileName + "\" is not a PNG picture");
    }
    TPngInfo info;
    std::string palette;
    std::string transparency;
    for (size_t at = signature.size(); at + 8 <= bytes.size();) {
        const std::uint32_t length = bigEndian32(bytes, at);
        const std::string type = bytes.substr(at + 4, 4);
        // A stated length that runs past the end of the file throws, rather than letting substr
        // read a short chunk.
        if (at + 12 + length > bytes.size()) {
            throw FileError("\"" + fileName + "\" is a damaged PNG picture");
        }
        const std::string data = bytes.substr(at + 8, length);
        // In IHDR the width and height take the first 8 bytes, so bytes 8 and 9 are the bit depth
        // and the colour type.
        if (type == "IHDR" && length >= 13) {
            info.bitDepth = static_cast<unsigned char>(data[8]);
            info.colorType = static_cast<unsigned char>(data[9]);
        } else if (type == "PLTE") {
            palette = data;
        } else if (type == "tRNS") {
            transparency = data;
        } else if (type == "IEND") {
            break;
        }
        at += 12 + length;
    }
    // Colour types 4 and 6 carry their own alpha; any tRNS chunk is then ignored.
    if (info.colorType == 4 || info.colorType == 6) {
        info.transparency = TPngTransparency::AlphaChannel;
    } else if (!transparency.empty()) {
        if (info.colorType == 0 && transparency.size() >= 2) {
            // The decoder scales grey of fewer than 8 bits to 0–255; so must the key.
            int g = sample(transparency, 0, info.bitDepth);
            if (info.bitDepth < 8 && info.bitDepth > 0) {
                // A 4-bit key of 7 becomes 7 * 255 / 15 = 119, and a 2-bit key of 3 becomes 255.
                g = g * 255 / ((1 << info.bitDepth) - 1);
            }
            info.transparency = TPngTransparency::SingleColor;
            info.transparentColor = color32(g, g, g);
        } else if (info.colorType == 2 && transparency.size() >= 6) {
            info.transparency = TPngTransparency::SingleColor;
            info.transparentColor =
                color32(sample(transparency, 0, info.bitDepth), sample(transparency, 2, info.bitDepth),
                        sample(transparency, 4, info.bitDepth));
        } else if (info.colorType == 3) {
            // A palette with only fully transparent or opaque entries has one transparent colour.
            bool partial = false;
            int firstClear = -1;
            for (size_t i = 0; i < transparency.size(); ++i) {
                const auto a = static_cast<unsigned char>(transparency[i]);
                partial = partial || (a != 0 && a != 255);
                if (a == 0 && firstClear < 0) {
                    firstClear = static_cast<int>(i);
                }
            }
            if (partial) {
                info.transparency = TPngTransparency::PartialWithoutAlphaChannel;
            } else if (firstClear >= 0 && static_cast<size_t>(firstClear) * 3 + 2 < palette.size()) {
                const size_t p = static_cast<size_t>(firstClear) * 3;
                info.transparency = TPngTransparency::SingleColor;
                info.transparentColor =
                    color32(static_cast<unsigned char>(palette[p]), static_cast<unsigned char>(palette[p + 1]),
                            static_cast<unsigned char>(palette[p + 2]));
            }
        }
    }
    return info;
}

void loadPngImage(TBitmap32& bitmap, const std::string& fileName) {
    const TPngInfo info = readPngInfo(fileName);
    QImage decoded;
    if (!decoded.load(QString::fromStdString(fileName), "PNG")) {
        throw FileError("\"" + fileName + "\" cannot be decoded as a PNG picture");
    }
    // Converting to ARGB32 makes every scanline a run of 32-bit words with the alpha in the top
    // byte, which is what the reinterpret_cast and the shifts below read.
    decoded = decoded.convertToFormat(QImage::Format_ARGB32);
    bitmap.setSize(decoded.width(), decoded.height());
    for (int y = 0; y < decoded.height(); ++y) {
        const auto* in = reinterpret_cast<const TColor32*>(decoded.constScanLine(y));
        for (int x = 0; x < decoded.width(); ++x) {
            // Every pixel starts with full alpha, so a picture without an alpha channel, including
            // one with PartialWithoutAlphaChannel, comes out opaque.
            const TColor32 opaque = in[x] | 0xFF000000u;
            TColor32 out = opaque;
            if (info.transparency == TPngTransparency::AlphaChannel) {
                out = in[x];
            } else if (info.transparency == TPngTransparency::SingleColor &&
                       (opaque == info.transparentColor || (in[x] >> 24) == 0)) {
                // The decoder may itself apply the key and hand back a cleared pixel: either way it is the
                // key colour, transparent.
                out = info.transparentColor & 0x00FFFFFFu;
            }
            bitmap.setPixel(x, y, out);
        }
    }
    // Only pictures with alpha or a key colour blend; a picture with partial palette transparency
    // draws opaque.
    const bool blending =
        info.transparency == TPngTransparency::AlphaChannel || info.transparency == TPngTransparency::SingleColor;
    bitmap.setDrawMode(blending ? TDrawMode::dmBlend : TDrawMode::dmOpaque);
}

QString colorToHtml(std::int32_t color) {
    const std::uint32_t value = resolveWinColor(color);
    char buffer[8];
    // The low byte is written first: 0x00336699 becomes "#996633".
    std::snprintf(buffer, sizeof buffer, "#%.2X%.2X%.2X", value & 0xFF, value >> 8 & 0xFF, value >> 16 & 0xFF);
    return QString::fromLatin1(buffer);
}

void fillRectBlended(TBitmap32& bitmap, const TRect32& rect, TColor32 color) {
    // The same pixels as stretching a tile of the colour over the rectangle in blending mode.
    bitmap.fillRectBlend(rect, color);
}

void drawCenteredText(TBitmap32& bitmap, const QString& text, int size, int boxLeft, int boxTop, int boxWidth,
                      int boxHeight, TColor32 color) {
    bitmap.setFont(QStringLiteral("ＭＳ ゴシック"), size);
    const int tw = bitmap.textWidth(text);
    const int th = bitmap.textHeight(text);
    // Centres by halves and rounds in the current rounding mode. With a box at 10, 101 wide, and
    // text 30 wide, 10 + 50.5 - 15 = 45.5 rounds to 46 to-nearest-even in the default mode.
    const auto x = static_cast<int>(std::nearbyint(boxLeft + boxWidth / 2.0 - tw / 2.0));
    const auto y = static_cast<int>(std::nearbyint(boxTop + boxHeight / 2.0 - th / 2.0));
    bitmap.textOut(x, y, text, color);
}
