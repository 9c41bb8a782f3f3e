/*
 * Tests loading PNG files into TBitmap32 and assembling pictures from image sheets. A small PNG
 * encoder builds files byte by byte, so that each colour type, bit depth and tRNS chunk can be fed
 * to loadPngImage. Synthetic sheets are painted with stripColor, so every copied pixel can be
 * traced back to its source coordinate. The tests that write files work inside a FolderSandbox.
 * The last test instead points the program folder at QUORVANE_TEST_PROGRAM_DIR and resets it to an
 * empty string once both loaders are built.
 */
#include "chart/BitmapManager.h"
#include "chart/ImageUtil.h"
#include "chart/Numbering.h"
#include "domain/Folders.h"
#include "platform/FileIo.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <QImage>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// ---- A small PNG writer, so that every colour type and transparency chunk can be made exactly. ----

std::uint32_t crc32Of(const QByteArray& data) {
    // This is a bitwise CRC-32 with the reflected polynomial that PNG uses: the register starts at
    // all ones, each byte is folded in low bit first, and the result is inverted. The term 0u -
    // (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // XORed in without a branch.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char ch : data) {
        crc ^= static_cast<unsigned char>(ch);
        for (int k = 0; k < 8; ++k) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// PNG stores lengths, dimensions and CRCs most significant byte first; for 2 the four bytes are 00
// 00 00 02.
void appendBigEndian(QByteArray& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.append(static_cast<char>(v >> shift & 0xFF));
    }
}

// A chunk is length, type, data and CRC. The length counts only the data, while the CRC covers the
// four type letters plus the data, which is why body joins them before the CRC is taken.
void chunk(QByteArray& png, const char* type, const QByteArray& data) {
    appendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    const QByteArray body = QByteArray(type) + data;
    png.append(body);
    appendBigEndian(png, crc32Of(body));
}

// rows: the bytes of each scanline without its filter byte.
QByteArray makePng(int width, int height, int colorType, const std::vector<QByteArray>& rows,
                   const QByteArray& palette = {}, const QByteArray& transparency = {}, int bitDepth = 8) {
    // The standard PNG signature comes first, then IHDR, the optional PLTE and tRNS, one IDAT
    // holding every row, and IEND, in the order the format requires.
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendBigEndian(header, static_cast<std::uint32_t>(width));
    appendBigEndian(header, static_cast<std::uint32_t>(height));
    // The last three IHDR bytes select deflate compression, adaptive filtering and no interlacing,
    // each as value 0.
    header.append(static_cast<char>(bitDepth))
        .append(static_cast<char>(colorType))
        .append(char(0))
        .append(char(0))
        .append(char(0));
    chunk(png, "IHDR", header);
    if (!palette.isEmpty()) {
        chunk(png, "PLTE", palette);
    }
    if (!transparency.isEmpty()) {
        chunk(png, "tRNS", transparency);
    }
    QByteArray raw;
    for (const QByteArray& row : rows) {
        // Each scanline is preceded by filter type 0 (none), so the rows enter the stream
        // unchanged; callers must pack them at bitDepth already.
        raw.append(char(0)).append(row);
    }
    chunk(png, "IDAT", qCompress(raw).mid(4)); // qCompress prefixes the length to a zlib stream
    chunk(png, "IEND", {});
    return png;
}

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray b;
    for (int v : values) {
        b.append(static_cast<char>(v));
    }
    return b;
}

std::string writePng(const std::string& folder, const std::string& name, const QByteArray& png) {
    const std::string path = folder + "/" + name;
    writeTextFile(path, png.toStdString());
    return path;
}

// A strip in which every pixel has its own colour, so that each copied pixel shows where it came from.
TColor32 stripColor(int x, int y) {
    // Red and green carry x and y modulo 256, and blue carries their higher parts, so up to 4096
    // by 4096 every pixel differs; for example, (300, 260) gives red 44, green 4 and blue 17.
    return color32(x % 256, y % 256, (x / 256) * 16 + (y / 256), 255);
}

} // namespace

TEST(ImageAssetsTest, TransparencyModesComeFromThePngItself) {
    FolderSandbox sandbox;
    const std::string dir = sandbox.root();
    // Two pixels: (10, 20, 30) and (200, 100, 50).
    const std::vector<QByteArray> rgb = {bytes({10, 20, 30, 200, 100, 50})};
    struct Case {
        const char* name;
        QByteArray png;
        TDrawMode mode;
        TColor32 first, second;
    };
    // tRNS means something different for each colour type. For RGB (type 2) it is one 16-bit key
    // colour, here 200,100,50, so only the matching pixel turns transparent. For a palette (type
    // 3) it lists one alpha per entry. Grey-alpha (type 4) and RGBA (type 6) carry alpha in the
    // pixels. Each case with a fully transparent pixel expects dmBlend, while palette-partial,
    // whose second entry has alpha 77, is expected to load opaque with its colours unchanged.
    const Case cases[] = {
        {"none.png", makePng(2, 1, 2, rgb), TDrawMode::dmOpaque, color32(10, 20, 30), color32(200, 100, 50)},
        {"key.png", makePng(2, 1, 2, rgb, {}, bytes({0, 200, 0, 100, 0, 50})), TDrawMode::dmBlend, color32(10, 20, 30),
         color32(200, 100, 50, 0)},
        {"alpha.png", makePng(2, 1, 6, {bytes({10, 20, 30, 255, 200, 100, 50, 77})}), TDrawMode::dmBlend,
         color32(10, 20, 30), color32(200, 100, 50, 77)},
        {"grey-alpha.png", makePng(2, 1, 4, {bytes({90, 0, 90, 128})}), TDrawMode::dmBlend, color32(90, 90, 90, 0),
         color32(90, 90, 90, 128)},
        {"palette-key.png", makePng(2, 1, 3, {bytes({0, 1})}, bytes({10, 20, 30, 200, 100, 50}), bytes({255, 0})),
         TDrawMode::dmBlend, color32(10, 20, 30), color32(200, 100, 50, 0)},
        // Two-bit grey 1 and 2 (85 and 170 once scaled), grey 1 the key colour.
        {"grey2-key.png", makePng(2, 1, 0, {bytes({0x60})}, {}, bytes({0, 1}), 2), TDrawMode::dmBlend,
         color32(85, 85, 85, 0), color32(170, 170, 170)},
        {"palette-partial.png", makePng(2, 1, 3, {bytes({0, 1})}, bytes({10, 20, 30, 200, 100, 50}), bytes({255, 77})),
         TDrawMode::dmOpaque, color32(10, 20, 30), color32(200, 100, 50)},
    };
    for (const Case& c : cases) {
        TBitmap32 bitmap;
        loadPngImage(bitmap, writePng(dir, c.name, c.png));
        // ASSERT ends the loop at a bitmap of the wrong width, so the pixel reads below are only
        // made on a two-pixel image.
        ASSERT_EQ(bitmap.width(), 2) << c.name;
        EXPECT_EQ(bitmap.drawMode(), c.mode) << c.name;
        EXPECT_EQ(bitmap.pixel(0, 0), c.first) << c.name << std::hex << " " << bitmap.pixel(0, 0);
        EXPECT_EQ(bitmap.pixel(1, 0), c.second) << c.name << std::hex << " " << bitmap.pixel(1, 0);
    }
    TBitmap32 bitmap;
    // Both a file without the PNG signature and a path that does not exist are expected to raise
    // FileError.
    EXPECT_THROW(loadPngImage(bitmap, writePng(dir, "not.png", "GIF89a")), FileError);
    EXPECT_THROW(loadPngImage(bitmap, dir + "/absent.png"), FileError);
}

TEST(ImageAssetsTest, NumbersAreComposedFromTheStrip) {
    FolderSandbox sandbox;
    // Every pixel of the strip has its own colour, so each comparison below names the strip
    // coordinate it was copied from.
    QImage strip(330, 300, QImage::Format_ARGB32);
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 330; ++x) {
            strip.setPixel(x, y, stripColor(x, y));
        }
    }
    const std::string file = sandbox.root() + "/numbering.png";
    ASSERT_TRUE(strip.save(QString::fromStdString(file)));
    TNumbering glyphs(file);

    const std::pair<std::pair<int, int>, const char*> texts[] = {
        {{5, 3}, "005"}, {{-5, 3}, "-05"}, {{1234, 3}, "1234"}, {{0, 6}, "000000"}, {{-120, 2}, "-120"}};
    for (const auto& [args, text] : texts) {
        EXPECT_EQ(TNumbering::paddedText(args.first, args.second), text);
    }

    TBitmap32 picture;
    // The expected layout gives each digit a cell 19 wide and 28 high. Its first 18 by 27 pixels
    // come from the strip at x = 19 times the digit and y = 219, which leaves one transparent
    // column and row, so four digits make 76 by 28.
    glyphs.drawNumber(picture, 1234, 1, 2);
    ASSERT_EQ(picture.width(), 76);
    ASSERT_EQ(picture.height(), 28);
    EXPECT_EQ(picture.drawMode(), TDrawMode::dmBlend);
    const int digits[] = {1, 2, 3, 4};
    for (int d = 0; d < 4; ++d) {
        for (int j = 0; j < 27; ++j) {
            for (int i = 0; i < 18; ++i) {
                ASSERT_EQ(picture.pixel(19 * d + i, j), stripColor(19 * digits[d] + i, 219 + j))
                    << d << " " << i << "," << j;
            }
        }
        EXPECT_EQ(picture.pixel(19 * d + 18, 5), 0u); // the cell's last column stays transparent
    }
    EXPECT_EQ(picture.pixel(3, 27), 0u); // and its last row
    // With both size arguments 0, the cells are 13 wide and glyphs start at the strip's top row,
    // so the four characters of -120 make 52 pixels.
    glyphs.drawNumber(picture, -120, 0, 0);
    EXPECT_EQ(picture.width(), 4 * 13);
    EXPECT_EQ(picture.pixel(0, 0), stripColor(130, 0)); // the minus sign is glyph 10
    // Six zeros in 30-wide cells give 180 by 45. For these arguments the source rows start at 100
    // + 46, and zero's glyph starts at x 0.
    glyphs.drawPadded(picture, 0, 6, 2, 1);
    EXPECT_EQ(picture.width(), 6 * 30);
    EXPECT_EQ(picture.height(), 45);
    EXPECT_EQ(picture.pixel(30 * 5 + 2, 3), stripColor(2, 100 + 46 + 3));
}

TEST(ImageAssetsTest, LabelTilesAndSmallRoutines) {
    FolderSandbox sandbox;
    // Every picture of the manager, each a copy of one sheet with its own colours.
    QImage sheet(218, 288, QImage::Format_ARGB32);
    for (int y = 0; y < 288; ++y) {
        for (int x = 0; x < 218; ++x) {
            sheet.setPixel(x, y, stripColor(x, y));
        }
    }
    std::filesystem::create_directories(getImageFolder());
    // Every file the manager loads is written as this same sheet, so whichever file a label is cut
    // from, its pixels identify their source position.
    for (const char* name : TBitmapManager::fileNames()) {
        ASSERT_TRUE(sheet.save(QString::fromStdString(getImageFolder() + name)));
    }
    TBitmapManager manager;
    TBitmap32 tile;
    // Pair 3 is cut from sheet row 54 and time step 5 from row 90, each 18 times the serial. The
    // pair tile is 100 wide from x 0, and its last column and row stay transparent; the step tile
    // is 120 wide from x 99.
    manager.getPairLabel(tile, TPair(3));
    ASSERT_EQ(tile.width(), 100);
    ASSERT_EQ(tile.height(), 18);
    EXPECT_EQ(tile.pixel(0, 0), stripColor(0, 54));
    EXPECT_EQ(tile.pixel(98, 16), stripColor(98, 70));
    EXPECT_EQ(tile.pixel(99, 5), 0u);
    EXPECT_EQ(tile.pixel(5, 17), 0u);
    manager.getTimeStepLabel(tile, TTimeStep(5));
    ASSERT_EQ(tile.width(), 120);
    EXPECT_EQ(tile.pixel(0, 0), stripColor(99, 90));
    EXPECT_EQ(tile.pixel(118, 16), stripColor(217, 106));

    // colorToHtml reads the low byte as red, so 0x0000FF gives red, while 0xC0DCC0 reads the same
    // in either byte order.
    EXPECT_EQ(colorToHtml(0x0000FF), QStringLiteral("#FF0000"));
    EXPECT_EQ(colorToHtml(0xC0DCC0), QStringLiteral("#C0DCC0"));
    EXPECT_EQ(colorToHtml(static_cast<std::int32_t>(0x80000005)), QStringLiteral("#FFFFFF")); // window colour

    TBitmap32 background(20, 10);
    background.clear(color32(0, 0, 255));
    // The rectangle's right and bottom edges are exclusive, so column 15 and row 8 keep the
    // background. At alpha 128, red becomes 255 × 128 / 255 = 128 and blue becomes 255 × 127 / 255
    // = 127.
    fillRectBlended(background, {5, 2, 15, 8}, color32(255, 0, 0, 128));
    EXPECT_EQ(background.pixel(5, 2), color32(128, 0, 127));
    EXPECT_EQ(background.pixel(14, 7), color32(128, 0, 127));
    EXPECT_EQ(background.pixel(15, 7), color32(0, 0, 255));
    EXPECT_EQ(background.pixel(4, 2), color32(0, 0, 255));

    TBitmap32 prompt(498, 77);
    prompt.clear(0);
    // Only the centre of the white ink's bounding box is checked, within 8 pixels across and 4
    // down, so the exact font metrics do not matter; here that centre must lie near x 249 and y
    // 38.5.
    drawCenteredText(prompt, QStringLiteral("20 Bar ( 100 分 ) 後を予想しなさい。"), 14, 24, 28, 450, 21, 0xFFFFFFFF);
    int left = 498, right = -1, top = 77, bottom = -1;
    for (int y = 0; y < 77; ++y) {
        for (int x = 0; x < 498; ++x) {
            if (prompt.pixel(x, y) == 0xFFFFFFFFu) {
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                bottom = std::max(bottom, y);
            }
        }
    }
    ASSERT_GE(right, 0);
    EXPECT_NEAR((left + right) / 2.0, 24 + 450 / 2.0, 8);
    EXPECT_NEAR((top + bottom) / 2.0, 28 + 21 / 2.0, 4);
}

TEST(ImageAssetsTest, OurArtworkHasTheLayoutsTheProgramReads) {
    // The folder is reset only after both objects have been built from it, so tests that run later
    // see the default folder again.
    setProgramFolder(QUORVANE_TEST_PROGRAM_DIR);
    TBitmapManager manager;
    TNumbering glyphs(getImageFolder() + "numbering.png");
    setProgramFolder("");
    // The strip must hold eleven glyph cells, the digits plus the minus as glyph 10, at the widest
    // cell size, 30 pixels.
    EXPECT_GE(glyphs.strip.width(), 11 * 30);
    EXPECT_GE(glyphs.strip.height(), 300);
    EXPECT_GE(manager.partsImage.width(), 218);
    EXPECT_GE(manager.partsImage.height(), 18 * 16);
    for (const TBitmap32* page :
         {&manager.todayImage, &manager.totalImage, &manager.tableImage, &manager.maxProfitImage, &manager.pairImage,
          &manager.timeStepImage, &manager.barAfterImage}) {
        EXPECT_EQ(page->width(), 770);
        EXPECT_EQ(page->height(), 410);
    }
    for (const TBitmap32* card : {&manager.correctImage, &manager.wrongImage, &manager.evenImage}) {
        EXPECT_EQ(card->drawMode(), TDrawMode::dmBlend); // an overlay with rounded corners
        EXPECT_GE(card->height(), 236 + 20);
    }
    EXPECT_GE(manager.promptImage.width(), 24 + 450);
    EXPECT_GE(manager.promptImage.height(), 28 + 21);
    // Each glyph cell of the strip has ink, and its last column is empty.
    for (int k = 0; k <= 10; ++k) {
        int ink = 0;
        for (int y = 0; y < 19; ++y) {
            for (int x = 0; x < 12; ++x) {
                ink += (glyphs.strip.pixel(13 * k + x, y) >> 24) > 128 ? 1 : 0;
            }
            EXPECT_EQ(glyphs.strip.pixel(13 * k + 12, y) >> 24, 0u);
        }
        EXPECT_GT(ink, 8) << "glyph " << k;
    }
}
