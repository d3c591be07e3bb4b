/*
 * Looks up a key's display name from its scan code in two constant tables. The extended flag picks
 * the table: plain codes index an array directly, while extended ones, being few and scattered,
 * are found by a linear search. The tables never back each other up, so a code missing from the
 * chosen one yields an empty string.
 */
#include "records/dialogs/key_names.h"

#include <array>
#include <string_view>

namespace {

constexpr int32_t kScanMask = 0xFF;
constexpr int32_t kExtendedFlag = 0x100;

// Names of the scan codes 0x00..0x58 without the extended flag; "" where a code has none.
constexpr auto kPlainNames = std::to_array<std::string_view>({
    "",      "Esc",   "1",         "2",       "3",       "4",     "5",           "6",
    "7",     "8",     "9",         "0",       "-",       "=",     "Backspace",   "Tab",
    "Q",     "W",     "E",         "R",       "T",       "Y",     "U",           "I",
    "O",     "P",     "[",         "]",       "Enter",   "Ctrl",  "A",           "S",
    "D",     "F",     "G",         "H",       "J",       "K",     "L",           ";",
    "'",     "`",     "Shift",     "\\",      "Z",       "X",     "C",           "V",
    "B",     "N",     "M",         ",",       ".",       "/",     "Right Shift", "Num *",
    "Alt",   "Space", "Caps Lock", "F1",      "F2",      "F3",    "F4",          "F5",
    "F6",    "F7",    "F8",        "F9",      "F10",     "Pause", "Scroll Lock", "Num 7",
    "Num 8", "Num 9", "Num -",     "Num 4",   "Num 5",   "Num 6", "Num +",       "Num 1",
    "Num 2", "Num 3", "Num 0",     "Num Del", "Sys Req", "",      "\\",          "F11",
    "F12",
});

// One extended key. The scan code is stored without the flag bit, so that KeyNameOf can compare it
// with the masked code.
struct ExtendedName {
    int32_t scan;
    std::string_view name;
};

// The keys that carry the extended flag: the separate navigation block, the keypad's Enter
// and slash, the right-hand modifiers.
constexpr auto kExtendedNames = std::to_array<ExtendedName>({
    {0x1C, "Num Enter"},    {0x1D, "Right Ctrl"},    {0x35, "Num /"},       {0x37, "Prnt Scrn"},
    {0x38, "Right Alt"},    {0x45, "Num Lock"},      {0x47, "Home"},        {0x48, "Up"},
    {0x49, "Page Up"},      {0x4B, "Left"},          {0x4D, "Right"},       {0x4F, "End"},
    {0x50, "Down"},         {0x51, "Page Down"},     {0x52, "Insert"},      {0x53, "Delete"},
    {0x5B, "Left Windows"}, {0x5C, "Right Windows"}, {0x5D, "Application"},
});

}  // namespace

std::string KeyNameOf(int32_t key_data) {
    // Masking drops the flag and the higher bits and leaves 0..255 even for negative key data, so
    // the index below cannot be negative. 0x148 gives 0x48 here and finds "Up" in the extended
    // table, while plain 0x48 reads "Num 8".
    const int32_t scan = key_data & kScanMask;
    if ((key_data & kExtendedFlag) != 0) {
        for (const ExtendedName& row : kExtendedNames) {
            if (row.scan == scan) {
                return std::string(row.name);
            }
        }
        return {};
    }
    if (scan < static_cast<int32_t>(kPlainNames.size())) {
        return std::string(kPlainNames[static_cast<size_t>(scan)]);
    }
    return {};
}
