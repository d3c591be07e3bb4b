#pragma once

#include <cstdint>
#include <string>

// Appends little-endian fields, the byte order of Windows file headers.
inline void putLittle16(std::string& out, uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

inline void putLittle32(std::string& out, uint32_t value) {
    putLittle16(out, value & 0xFFFF);
    putLittle16(out, value >> 16);
}
