#pragma once
// Windows colour values (0x00BBGGRR, or a system colour when negative) and their 32-bit ARGB form.
#include <cstdint>
#include <iterator>

using TColor32 = std::uint32_t; // alpha in the top byte, then red, green, blue

namespace wincolor {
// The usual values of the Windows system colours (COLOR_SCROLLBAR = 0 … COLOR_MENUBAR = 30).
constexpr std::uint32_t systemColors[] = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000, 0x000000, 0xB4B4B4,
    0xFCF7F4, 0xABABAB, 0xFF9933, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969,
    0xE3E3E3, 0x000000, 0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0};
} // namespace wincolor

// A Windows colour with the system colours resolved to their usual RGB: 0x00BBGGRR.
constexpr std::uint32_t resolveWinColor(std::int64_t color) {
    if (color < 0) {
        const auto index = static_cast<std::uint32_t>(color) & 0xFF;
        return index < std::size(wincolor::systemColors) ? wincolor::systemColors[index] : 0;
    }
    return static_cast<std::uint32_t>(color) & 0xFFFFFF;
}

// A Windows colour as an opaque 32-bit ARGB colour: red and blue swapped, alpha 255.
constexpr TColor32 winColorToColor32(std::int64_t color) {
    const std::uint32_t c = resolveWinColor(color);
    return 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}
