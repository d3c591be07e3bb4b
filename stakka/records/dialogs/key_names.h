#pragma once

#include <cstdint>
#include <string>

// The name a US PC keyboard gives the key with this key data (scan code in bits 0..7, bit 8
// the extended-key flag; higher bits are ignored): "Up" for the arrow, "Num 8" for the keypad
// key with the same code, "Enter", "Space", "W". Empty for a key without a name.
std::string KeyNameOf(int32_t key_data);
