/*
 * Translates a Qt key press into a Windows virtual-key code and a PC scan code with its extended
 * flag. WinKeyFromQt takes the first from the Qt key and the second from the native scan code, and
 * when one of them is unknown it derives it from the other through the US keyboard table. The
 * tables are searched from the top and the first match wins, so the order of rows matters where
 * keys share a code. IsSystemKey is independent of the tables and looks only at the key and its
 * modifiers.
 */
#include "platform/ui/win_keys.h"

#include <array>
#include <optional>

namespace {

// Windows virtual-key codes that differ from their Qt key.
constexpr int kVkBack = 0x08, kVkTab = 0x09, kVkClear = 0x0C, kVkReturn = 0x0D;
constexpr int kVkShift = 0x10, kVkControl = 0x11, kVkMenu = 0x12, kVkPause = 0x13;
constexpr int kVkCapital = 0x14, kVkEscape = 0x1B, kVkSpace = 0x20;
constexpr int kVkPrior = 0x21, kVkNext = 0x22, kVkEnd = 0x23, kVkHome = 0x24;
constexpr int kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28;
constexpr int kVkSnapshot = 0x2C, kVkInsert = 0x2D, kVkDelete = 0x2E;
// Runs of codes are reached by offset from their first: kVkNumpad0 + 7 is 0x67, the keypad's 7,
// and kVkLWin + 1 is the right Windows key.
constexpr int kVkLWin = 0x5B, kVkApps = 0x5D, kVkNumpad0 = 0x60;
constexpr int kVkMultiply = 0x6A, kVkAdd = 0x6B, kVkSubtract = 0x6D, kVkDecimal = 0x6E;
constexpr int kVkDivide = 0x6F, kVkF1 = 0x70, kVkNumLock = 0x90, kVkScroll = 0x91;
constexpr int kVkOem1 = 0xBA, kVkOemPlus = 0xBB, kVkOemComma = 0xBC, kVkOemMinus = 0xBD;
constexpr int kVkOemPeriod = 0xBE, kVkOem2 = 0xBF, kVkOem3 = 0xC0, kVkOem4 = 0xDB;
constexpr int kVkOem5 = 0xDC, kVkOem6 = 0xDD, kVkOem7 = 0xDE, kVkOem102 = 0xE2;

constexpr unsigned kX11KeycodeOffset = 8;  // X keycode = evdev code + 8
constexpr unsigned kLastPlainEvdev = 88;   // evdev 1..88 equal the PC scan codes

// One key of a US PC keyboard: its virtual-key code, scan code and whether it sits on the
// numeric keypad (where the same code can mean a navigation key with another scan code).
struct KeyRow {
    int vk;
    // The flag tells apart keys that share a scan code: 0x1C is the main Enter, 0x1C with the flag
    // the keypad's.
    int data;  // scan code | extended flag
    bool keypad;
};

constexpr int E = kExtendedKeyFlag;

// Searched both by virtual key and by scan code, and neither is unique. Shift appears as 0x2A and
// 0x36, and a lookup by key finds 0x2A, the left one. Scan code 0x47 appears for keypad 7 and for
// Home, and a lookup by code finds keypad 7 because the digit rows come first. Keep those orders
// when adding rows.
constexpr auto kUsKeyboard = std::to_array<KeyRow>({
    {kVkEscape, 0x01, false},
    {'1', 0x02, false},
    {'2', 0x03, false},
    {'3', 0x04, false},
    {'4', 0x05, false},
    {'5', 0x06, false},
    {'6', 0x07, false},
    {'7', 0x08, false},
    {'8', 0x09, false},
    {'9', 0x0A, false},
    {'0', 0x0B, false},
    {kVkOemMinus, 0x0C, false},
    {kVkOemPlus, 0x0D, false},
    {kVkBack, 0x0E, false},
    {kVkTab, 0x0F, false},
    {'Q', 0x10, false},
    {'W', 0x11, false},
    {'E', 0x12, false},
    {'R', 0x13, false},
    {'T', 0x14, false},
    {'Y', 0x15, false},
    {'U', 0x16, false},
    {'I', 0x17, false},
    {'O', 0x18, false},
    {'P', 0x19, false},
    {kVkOem4, 0x1A, false},
    {kVkOem6, 0x1B, false},
    {kVkReturn, 0x1C, false},
    {kVkControl, 0x1D, false},
    {'A', 0x1E, false},
    {'S', 0x1F, false},
    {'D', 0x20, false},
    {'F', 0x21, false},
    {'G', 0x22, false},
    {'H', 0x23, false},
    {'J', 0x24, false},
    {'K', 0x25, false},
    {'L', 0x26, false},
    {kVkOem1, 0x27, false},
    {kVkOem7, 0x28, false},
    {kVkOem3, 0x29, false},
    {kVkShift, 0x2A, false},
    {kVkOem5, 0x2B, false},
    {'Z', 0x2C, false},
    {'X', 0x2D, false},
    {'C', 0x2E, false},
    {'V', 0x2F, false},
    {'B', 0x30, false},
    {'N', 0x31, false},
    {'M', 0x32, false},
    {kVkOemComma, 0x33, false},
    {kVkOemPeriod, 0x34, false},
    {kVkOem2, 0x35, false},
    {kVkShift, 0x36, false},
    {kVkMultiply, 0x37, true},
    {kVkMenu, 0x38, false},
    {kVkSpace, 0x39, false},
    {kVkCapital, 0x3A, false},
    {kVkF1 + 0, 0x3B, false},
    {kVkF1 + 1, 0x3C, false},
    {kVkF1 + 2, 0x3D, false},
    {kVkF1 + 3, 0x3E, false},
    {kVkF1 + 4, 0x3F, false},
    {kVkF1 + 5, 0x40, false},
    {kVkF1 + 6, 0x41, false},
    {kVkF1 + 7, 0x42, false},
    {kVkF1 + 8, 0x43, false},
    {kVkF1 + 9, 0x44, false},
    {kVkNumLock, 0x45 | E, false},
    {kVkScroll, 0x46, false},
    {kVkNumpad0 + 7, 0x47, true},
    {kVkNumpad0 + 8, 0x48, true},
    {kVkNumpad0 + 9, 0x49, true},
    {kVkSubtract, 0x4A, true},
    {kVkNumpad0 + 4, 0x4B, true},
    {kVkNumpad0 + 5, 0x4C, true},
    {kVkNumpad0 + 6, 0x4D, true},
    {kVkAdd, 0x4E, true},
    {kVkNumpad0 + 1, 0x4F, true},
    {kVkNumpad0 + 2, 0x50, true},
    {kVkNumpad0 + 3, 0x51, true},
    {kVkNumpad0 + 0, 0x52, true},
    {kVkDecimal, 0x53, true},
    {kVkOem102, 0x56, false},
    {kVkF1 + 10, 0x57, false},
    {kVkF1 + 11, 0x58, false},
    // The keypad with Num Lock off sends the navigation codes with the keypad's scan codes.
    {kVkHome, 0x47, true},
    {kVkUp, 0x48, true},
    {kVkPrior, 0x49, true},
    {kVkLeft, 0x4B, true},
    {kVkClear, 0x4C, true},
    {kVkRight, 0x4D, true},
    {kVkEnd, 0x4F, true},
    {kVkDown, 0x50, true},
    {kVkNext, 0x51, true},
    {kVkInsert, 0x52, true},
    {kVkDelete, 0x53, true},
    {kVkReturn, 0x1C | E, true},
    {kVkDivide, 0x35 | E, true},
    // The separate navigation block and the right-hand modifiers carry the extended flag.
    {kVkHome, 0x47 | E, false},
    {kVkUp, 0x48 | E, false},
    {kVkPrior, 0x49 | E, false},
    {kVkLeft, 0x4B | E, false},
    {kVkRight, 0x4D | E, false},
    {kVkEnd, 0x4F | E, false},
    {kVkDown, 0x50 | E, false},
    {kVkNext, 0x51 | E, false},
    {kVkInsert, 0x52 | E, false},
    {kVkDelete, 0x53 | E, false},
    {kVkSnapshot, 0x37 | E, false},
    {kVkPause, 0x45, false},
    {kVkLWin, 0x5B | E, false},
    {kVkLWin + 1, 0x5C | E, false},
    {kVkApps, 0x5D | E, false},
});

// evdev codes above the plain range and the PC scan code (with flag) they stand for.
struct EvdevRow {
    unsigned evdev;
    int data;
};

// For example, X keycode 111 is evdev 103, the Up arrow, and becomes 0x48 with the extended flag.
constexpr auto kEvdevExtended = std::to_array<EvdevRow>({
    {96, 0x1C | E},  {97, 0x1D | E},  {98, 0x35 | E},  {99, 0x37 | E},  {100, 0x38 | E},
    {102, 0x47 | E}, {103, 0x48 | E}, {104, 0x49 | E}, {105, 0x4B | E}, {106, 0x4D | E},
    {107, 0x4F | E}, {108, 0x50 | E}, {109, 0x51 | E}, {110, 0x52 | E}, {111, 0x53 | E},
    {119, 0x45},     {125, 0x5B | E}, {126, 0x5C | E}, {127, 0x5D | E},
});

struct QtRow {
    int qt_key;
    int vk;
};

// Several Qt keys share one Windows code: Backtab is Tab with Shift, Enter is the keypad's Return,
// and AltGr counts as Alt. Which physical key it was shows only in the scan code.
constexpr auto kQtNamedKeys = std::to_array<QtRow>({
    {Qt::Key_Escape, kVkEscape},
    {Qt::Key_Tab, kVkTab},
    {Qt::Key_Backtab, kVkTab},
    {Qt::Key_Backspace, kVkBack},
    {Qt::Key_Return, kVkReturn},
    {Qt::Key_Enter, kVkReturn},
    {Qt::Key_Insert, kVkInsert},
    {Qt::Key_Delete, kVkDelete},
    {Qt::Key_Pause, kVkPause},
    {Qt::Key_Print, kVkSnapshot},
    {Qt::Key_Clear, kVkClear},
    {Qt::Key_Home, kVkHome},
    {Qt::Key_End, kVkEnd},
    {Qt::Key_Left, kVkLeft},
    {Qt::Key_Up, kVkUp},
    {Qt::Key_Right, kVkRight},
    {Qt::Key_Down, kVkDown},
    {Qt::Key_PageUp, kVkPrior},
    {Qt::Key_PageDown, kVkNext},
    {Qt::Key_Shift, kVkShift},
    {Qt::Key_Control, kVkControl},
    {Qt::Key_Alt, kVkMenu},
    {Qt::Key_AltGr, kVkMenu},
    {Qt::Key_Meta, kVkLWin},
    {Qt::Key_Menu, kVkApps},
    {Qt::Key_CapsLock, kVkCapital},
    {Qt::Key_NumLock, kVkNumLock},
    {Qt::Key_ScrollLock, kVkScroll},
    {Qt::Key_Space, kVkSpace},
    {Qt::Key_Semicolon, kVkOem1},
    {Qt::Key_Equal, kVkOemPlus},
    {Qt::Key_Comma, kVkOemComma},
    {Qt::Key_Minus, kVkOemMinus},
    {Qt::Key_Period, kVkOemPeriod},
    {Qt::Key_Slash, kVkOem2},
    {Qt::Key_QuoteLeft, kVkOem3},
    {Qt::Key_BracketLeft, kVkOem4},
    {Qt::Key_Backslash, kVkOem5},
    {Qt::Key_BracketRight, kVkOem6},
    {Qt::Key_Apostrophe, kVkOem7},
});

// Looked up before the named keys when the press came from the keypad, since some symbols occur in
// both tables: Minus is 0x6D here but 0xBD on the main block. Period and Comma both mean the
// decimal key, whose character depends on the layout.
constexpr auto kQtKeypadKeys = std::to_array<QtRow>({
    {Qt::Key_Asterisk, kVkMultiply},
    {Qt::Key_Plus, kVkAdd},
    {Qt::Key_Minus, kVkSubtract},
    {Qt::Key_Period, kVkDecimal},
    {Qt::Key_Comma, kVkDecimal},
    {Qt::Key_Slash, kVkDivide},
});

std::optional<int> VkFromQtKey(int qt_key, bool keypad) {
    // A keypad key not matched here falls through to the general rules below, which is how Home
    // with Num Lock off still becomes kVkHome.
    if (keypad) {
        if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) {
            return kVkNumpad0 + (qt_key - Qt::Key_0);
        }
        for (const QtRow& row : kQtKeypadKeys) {
            if (row.qt_key == qt_key) {
                return row.vk;
            }
        }
    }
    if ((qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) ||
        (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z)) {
        return qt_key;  // Qt uses the ASCII codes of digits and capitals, as Windows does
    }
    // Both sides number the function keys consecutively, so F5 is 0x70 + 4 = 0x74.
    if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F24) {
        return kVkF1 + (qt_key - Qt::Key_F1);
    }
    for (const QtRow& row : kQtNamedKeys) {
        if (row.qt_key == qt_key) {
            return row.vk;
        }
    }
    // Shifted symbols such as "!" end here, and the caller then tries the scan code.
    return std::nullopt;
}

std::optional<int> DataFromNativeScanCode(unsigned native) {
    // Covers events that carry no scan code (0) and keeps the unsigned subtraction below from
    // wrapping.
    if (native <= kX11KeycodeOffset) {
        return std::nullopt;
    }
    const unsigned evdev = native - kX11KeycodeOffset;
    if (evdev <= kLastPlainEvdev) {
        // Without the flag, 0x45 would mean Pause in the keyboard table. Other codes pass
        // unchanged: keycode 38 is evdev 30, or 0x1E, the A key.
        return evdev == 69 ? (0x45 | E) : static_cast<int>(evdev);  // Num Lock is extended
    }
    for (const EvdevRow& row : kEvdevExtended) {
        if (row.evdev == evdev) {
            return row.data;
        }
    }
    return std::nullopt;
}

// The first pass wants the right block of the keyboard: Home gives 0x47 on the keypad and 0x47
// with the extended flag elsewhere. The second accepts either block, so a key listed in only one
// still gets its scan code when the keypad flag disagrees.
std::optional<int> DataFromVk(int vk, bool keypad) {
    for (const KeyRow& row : kUsKeyboard) {
        if (row.vk == vk && row.keypad == keypad) {
            return row.data;
        }
    }
    for (const KeyRow& row : kUsKeyboard) {
        if (row.vk == vk) {
            return row.data;
        }
    }
    return std::nullopt;
}

// The first row wins, so a code shared by a keypad digit and a navigation key yields the digit,
// whatever the Num Lock state.
std::optional<int> VkFromData(int data) {
    for (const KeyRow& row : kUsKeyboard) {
        if (row.data == data) {
            return row.vk;
        }
    }
    return std::nullopt;
}

}  // namespace

// Shift+1 on a US keyboard shows both sources at work: Qt reports "!", which has no virtual key,
// but keycode 10 gives scan code 2, whose row is '1', so the result is '1' with 2.
WinKeyPress WinKeyFromQt(int qt_key, Qt::KeyboardModifiers modifiers, unsigned native_scan_code) {
    // Qt reports the keypad's Enter as Key_Enter, so that key counts as keypad even if the
    // modifier is not set.
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier) || qt_key == Qt::Key_Enter;
    const std::optional<int> native_data = DataFromNativeScanCode(native_scan_code);
    std::optional<int> vk = VkFromQtKey(qt_key, keypad);
    if (!vk && native_data) {
        // Shifted symbols and other layouts' characters: the key's place on the keyboard.
        vk = VkFromData(*native_data);
    }
    // Neither the Qt key nor the scan code is known, so the caller gets an empty WinKeyPress.
    if (!vk) {
        return {};
    }
    // The native code comes first because it knows the physical key: right Shift stays 0x36, where
    // the table would answer 0x2A. A key found in neither, such as F13, is returned with 0.
    const std::optional<int> data = native_data ? native_data : DataFromVk(*vk, keypad);
    return {*vk, data.value_or(0)};
}

bool IsSystemKey(int qt_key, Qt::KeyboardModifiers modifiers) {
    // F10 counts with any modifiers, even Ctrl, as it is tested before them.
    if (qt_key == Qt::Key_F10) {
        return true;
    }
    // The Alt key itself counts even when the modifiers do not include it yet.
    const bool alt = modifiers.testFlag(Qt::AltModifier) || qt_key == Qt::Key_Alt;
    // Ctrl with Alt is an ordinary key press on Windows, which also treats AltGr as that pair.
    return alt && !modifiers.testFlag(Qt::ControlModifier);
}
