// The headers of an uncompressed Windows bitmap file at 96 dpi, written byte
// by byte in little-endian order: the surfaces that write their own bitmap
// files (the glyph surface, the tests' fixed-metric surface) share them, so
// their files agree with the Qt surface's header for header.
#pragma once

#include <cstdint>
#include <string>

namespace qv {

inline void putLittle16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

inline void putLittle32(std::string& out, std::uint32_t v) {
    putLittle16(out, v & 0xFFFF);
    putLittle16(out, v >> 16);
}

// The file header and BITMAPINFOHEADER, with `colours` palette entries to
// follow and `imageBytes` of pixel rows after them.
inline void bitmapHeaders(std::string& out, std::uint32_t w, std::uint32_t h, std::uint16_t bits,
                          std::uint32_t colours, std::uint32_t imageBytes) {
    constexpr std::uint32_t kDotsPerMeter = 3780;  // 96 dpi
    const std::uint32_t dataOffset = 14 + 40 + colours * 4;
    out += "BM";
    putLittle32(out, dataOffset + imageBytes);
    putLittle32(out, 0);
    putLittle32(out, dataOffset);
    putLittle32(out, 40);
    putLittle32(out, w);
    putLittle32(out, h);
    putLittle16(out, 1);
    putLittle16(out, bits);
    putLittle32(out, 0);
    putLittle32(out, imageBytes);
    putLittle32(out, kDotsPerMeter);
    putLittle32(out, kDotsPerMeter);
    putLittle32(out, colours);
    putLittle32(out, colours);
}

}  // namespace qv
