/*
 * Checks the translation of Qt key events into Windows virtual keys and scan codes, and which keys
 * count as system keys. One table holds the expected pairs, with and without a native X keycode;
 * the other tests feed in stray keycodes and combinations with Alt and F10.
 */
#include <gtest/gtest.h>

#include "platform/ui/win_keys.h"

namespace {

struct KeyCase {
    const char* name;
    int qt_key;
    Qt::KeyboardModifiers modifiers;
    unsigned native;  // X keycode, 0 when the platform gives none
    // The virtual key, then the scan code with 0x100 added for extended keys. Arrow up is 328,
    // that is 0x100 + 0x48, while the same key on the keypad is plain 0x48.
    WinKeyPress expected;
};

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
// Qt reports keypad keys with this modifier, which separates them from the arrow block when there
// is no native code.
constexpr Qt::KeyboardModifiers kPad = Qt::KeypadModifier;

// For many keys the scan code is the X keycode less 8: W has 25 and gives 17, F12 has 96 and gives
// 88 (0x58). Extended keys do not follow this, such as arrow up with 111. A shifted symbol needs
// the native code to find its key: "!" with keycode 10 gives the key 1, and without it {0, 0}.
const KeyCase kCases[] = {
    // The default bindings as the X server delivers them.
    {"arrow up", Qt::Key_Up, kNone, 111, {38, 328}},
    {"arrow down", Qt::Key_Down, kNone, 116, {40, 336}},
    {"arrow left", Qt::Key_Left, kNone, 113, {37, 331}},
    {"arrow right", Qt::Key_Right, kNone, 114, {39, 333}},
    {"space", Qt::Key_Space, kNone, 65, {32, 57}},
    {"W", Qt::Key_W, kNone, 25, {87, 17}},
    {"S", Qt::Key_S, kNone, 39, {83, 31}},
    {"A", Qt::Key_A, kNone, 38, {65, 30}},
    {"D", Qt::Key_D, kNone, 40, {68, 32}},
    {"main enter", Qt::Key_Return, kNone, 36, {13, 28}},
    {"P", Qt::Key_P, kNone, 33, {0x50, 25}},
    // The keypad is told apart from the arrow block and the main Enter.
    {"keypad up without num lock", Qt::Key_Up, kPad, 80, {38, 0x48}},
    {"keypad left without num lock", Qt::Key_Left, kPad, 83, {37, 0x4B}},
    {"keypad 8 with num lock", Qt::Key_8, kPad, 80, {0x68, 0x48}},
    {"keypad enter", Qt::Key_Enter, kPad, 104, {13, 0x11C}},
    {"keypad slash", Qt::Key_Slash, kPad, 106, {0x6F, 0x135}},
    {"keypad minus", Qt::Key_Minus, kPad, 82, {0x6D, 0x4A}},
    {"delete block", Qt::Key_Delete, kNone, 119, {0x2E, 0x153}},
    {"keypad delete", Qt::Key_Delete, kPad, 91, {0x2E, 0x53}},
    {"right control", Qt::Key_Control, kNone, 105, {0x11, 0x11D}},
    {"left control", Qt::Key_Control, Qt::ControlModifier, 37, {0x11, 0x1D}},
    // Shifted symbols keep the code of the key they sit on.
    {"shift 1", Qt::Key_Exclam, Qt::ShiftModifier, 10, {0x31, 0x02}},
    {"shift semicolon", Qt::Key_Colon, Qt::ShiftModifier, 47, {0xBA, 0x27}},
    {"F12", Qt::Key_F12, kNone, 96, {0x7B, 0x58}},
    // Without a native scan code a US keyboard is assumed.
    {"no native: up", Qt::Key_Up, kNone, 0, {38, 328}},
    {"no native: space", Qt::Key_Space, kNone, 0, {32, 57}},
    {"no native: keypad up", Qt::Key_Up, kPad, 0, {38, 0x48}},
    {"no native: keypad enter", Qt::Key_Enter, kPad, 0, {13, 0x11C}},
    {"no native: return", Qt::Key_Return, kNone, 0, {13, 28}},
    {"no native: W", Qt::Key_W, kNone, 0, {87, 17}},
    {"no native: shifted symbol", Qt::Key_Exclam, Qt::ShiftModifier, 0, {0, 0}},
    {"unknown key", Qt::Key_unknown, kNone, 0, {0, 0}},
};

TEST(WinKeys, TranslatesQtKeysToVirtualKeysAndScanCodes) {
    for (const KeyCase& c : kCases) {
        EXPECT_EQ(WinKeyFromQt(c.qt_key, c.modifiers, c.native), c.expected) << c.name;
    }
}

TEST(WinKeys, StrayNativeCodesNeverGiveMoreThanNineBitsOfKeyData) {
    // Runs well past 255, the highest X keycode.
    for (unsigned native = 0; native < 1024; ++native) {
        const WinKeyPress key = WinKeyFromQt(Qt::Key_A, kNone, native);
        EXPECT_EQ(key.vk, 'A');
        // Eight bits of scan code and the extended bit 0x100 make up 0x1FF; a bit above that would
        // be stray. The virtual key stays 'A', as it comes from the Qt key.
        EXPECT_EQ(key.data & ~0x1FF, 0) << native;
    }
}

TEST(WinKeys, AltWithoutCtrlAndF10AreSystemKeys) {
    // Alt itself counts even with no modifier set, and F10 counts with or without Shift. Ctrl next
    // to Alt takes the system meaning away.
    const struct {
        int qt_key;
        Qt::KeyboardModifiers modifiers;
        bool system;
    } cases[] = {
        {Qt::Key_A, Qt::AltModifier, true},
        {Qt::Key_Up, Qt::AltModifier | Qt::ShiftModifier, true},
        {Qt::Key_Alt, kNone, true},
        {Qt::Key_F10, kNone, true},
        {Qt::Key_F10, Qt::ShiftModifier, true},
        {Qt::Key_A, Qt::AltModifier | Qt::ControlModifier, false},  // AltGr
        {Qt::Key_A, Qt::ShiftModifier, false},
        {Qt::Key_Up, Qt::ControlModifier, false},
        {Qt::Key_F9, kNone, false},
        {Qt::Key_Space, kNone, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsSystemKey(c.qt_key, c.modifiers), c.system)
            << c.qt_key << " " << c.modifiers.toInt();
    }
}

}  // namespace
