/*
 * Checks the translation of Qt key events to Windows virtual-key codes by running a table of key,
 * modifiers and native scan code through virtualKeyFromQt. The table covers keys named directly,
 * keypad variants, shifted symbols and letters that must be placed by their scan code.
 */
#include "platform/app/qt_key_mapping.h"

#include <gtest/gtest.h>

namespace {

// One key event and its expected code; 0 stands for a key that has no code.
struct KeyCase {
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    quint32 nativeScanCode;
    int virtualKey;
};

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kKeypad = Qt::KeypadModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;

// The keypad modifier separates keys that Qt names alike: Key_0 gives 0x30 without it and 0x60
// with it, and Key_Minus gives 0xBD or 0x6D. Shift must not change a letter's code.
const KeyCase kCases[] = {
    {Qt::Key_Backspace, kNone, 22, 0x08},
    {Qt::Key_Clear, kKeypad, 84, 0x0C},  // keypad 5 without Num Lock
    {Qt::Key_Return, kNone, 36, 0x0D},
    {Qt::Key_Enter, kKeypad, 104, 0x0D},
    {Qt::Key_Escape, kNone, 9, 0x1B},
    {Qt::Key_Space, kNone, 65, 0x20},
    {Qt::Key_Left, kNone, 113, 0x25},
    {Qt::Key_Up, kNone, 111, 0x26},
    {Qt::Key_Right, kNone, 114, 0x27},
    {Qt::Key_Down, kNone, 116, 0x28},
    {Qt::Key_Up, kKeypad, 80, 0x26},  // keypad 8 without Num Lock
    {Qt::Key_0, kNone, 19, 0x30},
    {Qt::Key_9, kNone, 18, 0x39},
    {Qt::Key_A, kNone, 38, 0x41},
    {Qt::Key_A, kShift, 38, 0x41},
    {Qt::Key_P, kNone, 33, 0x50},
    {Qt::Key_Z, kNone, 52, 0x5A},
    {Qt::Key_0, kKeypad, 90, 0x60},
    {Qt::Key_5, kKeypad, 84, 0x65},  // keypad 5 with Num Lock
    {Qt::Key_9, kKeypad, 81, 0x69},
    {Qt::Key_Asterisk, kKeypad, 63, 0x6A},
    {Qt::Key_Plus, kKeypad, 86, 0x6B},
    {Qt::Key_Minus, kKeypad, 82, 0x6D},
    {Qt::Key_Slash, kKeypad, 106, 0x6F},
    {Qt::Key_F1, kNone, 67, 0x70},
    {Qt::Key_F12, kNone, 96, 0x7B},
    {Qt::Key_Shift, kShift, 50, 0x10},
    {Qt::Key_Control, kNone, 37, 0x11},
    {Qt::Key_Alt, kNone, 64, 0x12},
    {Qt::Key_Exclam, kShift, 10, 0x31},  // shifted digits name their key
    {Qt::Key_ParenRight, kShift, 19, 0x30},
    {Qt::Key_Minus, kNone, 20, 0xBD},
    {Qt::Key_Period, kNone, 60, 0xBE},
    {Qt::Key_Delete, kNone, 119, 0x2E},
    {Qt::Key_Home, kNone, 110, 0x24},
    {0x0444, kNone, 38, 0x41},  // Cyrillic letter on the A key: placed by its scan code
    {0x0431, kNone, 59, 0},     // a key without a code
    {Qt::Key_unknown, kNone, 0, 0},
};

TEST(QtKeyMapping, QtKeysMapToWindowsCodes) {
    for (const KeyCase& c : kCases) {
        // EXPECT lets the remaining rows run after a mismatch. std::hex stays in effect, so the
        // modifiers in the message are hexadecimal too.
        EXPECT_EQ(virtualKeyFromQt(c.qtKey, c.modifiers, c.nativeScanCode), c.virtualKey)
            << "Qt key 0x" << std::hex << c.qtKey << " modifiers " << c.modifiers.toInt();
    }
}

}  // namespace
