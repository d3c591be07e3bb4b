/*
 * Works out the Windows virtual-key code for a key reported by Qt. The keypad is dealt with first
 * because its keys share Qt codes with the main block and differ just by a modifier; then come
 * ranges that can be computed, then a table of single keys, and finally the scan code for layouts
 * without Latin letters. The helpers return 0 for no match, which virtualKeyFromQt takes as the
 * sign to try the next rule and, at the end, hands to its caller. Nothing is stored between calls.
 */
#include "platform/app/virtual_keys.h"

#include <QtGui/QKeyEvent>
#include <array>
#include <utility>

#include "game/virtual_keys.h"

namespace {

constexpr int kVkF1 = 0x70;
// F1 to F24 take the codes 0x70 to 0x87 without a gap.
constexpr int kFunctionKeys = 24;
// X keycodes are evdev codes + 8; evdev codes of the main block are PC scan codes.
constexpr quint32 kXKeycodeOffset = 8;

// A row pairs a Qt key with its Windows code. Shifted and unshifted symbols of one key have
// separate rows with the same vk: both ; and : give 0xBA.
struct KeyPair {
    int qt;
    int vk;
};

// Keys that are the same on the keypad and elsewhere, and keys off the keypad.
constexpr std::array kKeys = {
    KeyPair{Qt::Key_Backspace, 0x08},
    KeyPair{Qt::Key_Tab, 0x09},
    KeyPair{Qt::Key_Backtab, 0x09},
    KeyPair{Qt::Key_Clear, kVkClear},
    KeyPair{Qt::Key_Return, 0x0D},
    KeyPair{Qt::Key_Enter, 0x0D},
    KeyPair{Qt::Key_Shift, 0x10},
    KeyPair{Qt::Key_Control, 0x11},
    KeyPair{Qt::Key_Alt, 0x12},
    KeyPair{Qt::Key_Pause, 0x13},
    KeyPair{Qt::Key_CapsLock, 0x14},
    KeyPair{Qt::Key_Escape, 0x1B},
    KeyPair{Qt::Key_Space, 0x20},
    KeyPair{Qt::Key_PageUp, 0x21},
    KeyPair{Qt::Key_PageDown, 0x22},
    KeyPair{Qt::Key_End, 0x23},
    KeyPair{Qt::Key_Home, 0x24},
    KeyPair{Qt::Key_Left, 0x25},
    KeyPair{Qt::Key_Up, 0x26},
    KeyPair{Qt::Key_Right, 0x27},
    KeyPair{Qt::Key_Down, 0x28},
    KeyPair{Qt::Key_Print, 0x2C},
    KeyPair{Qt::Key_Insert, 0x2D},
    KeyPair{Qt::Key_Delete, 0x2E},
    KeyPair{Qt::Key_Help, 0x2F},
    KeyPair{Qt::Key_Meta, 0x5B},
    KeyPair{Qt::Key_Menu, 0x5D},
    KeyPair{Qt::Key_NumLock, 0x90},
    KeyPair{Qt::Key_ScrollLock, 0x91},
    KeyPair{Qt::Key_Semicolon, 0xBA},
    KeyPair{Qt::Key_Colon, 0xBA},
    KeyPair{Qt::Key_Equal, 0xBB},
    KeyPair{Qt::Key_Plus, 0xBB},
    KeyPair{Qt::Key_Comma, 0xBC},
    KeyPair{Qt::Key_Less, 0xBC},
    KeyPair{Qt::Key_Minus, 0xBD},
    KeyPair{Qt::Key_Underscore, 0xBD},
    KeyPair{Qt::Key_Period, 0xBE},
    KeyPair{Qt::Key_Greater, 0xBE},
    KeyPair{Qt::Key_Slash, 0xBF},
    KeyPair{Qt::Key_Question, 0xBF},
    KeyPair{Qt::Key_QuoteLeft, 0xC0},
    KeyPair{Qt::Key_AsciiTilde, 0xC0},
    KeyPair{Qt::Key_BracketLeft, 0xDB},
    KeyPair{Qt::Key_BraceLeft, 0xDB},
    KeyPair{Qt::Key_Backslash, 0xDC},
    KeyPair{Qt::Key_Bar, 0xDC},
    KeyPair{Qt::Key_BracketRight, 0xDD},
    KeyPair{Qt::Key_BraceRight, 0xDD},
    KeyPair{Qt::Key_Apostrophe, 0xDE},
    KeyPair{Qt::Key_QuoteDbl, 0xDE},
    // Shifted digits of a US keyboard.
    KeyPair{Qt::Key_Exclam, '1'},
    KeyPair{Qt::Key_At, '2'},
    KeyPair{Qt::Key_NumberSign, '3'},
    KeyPair{Qt::Key_Dollar, '4'},
    KeyPair{Qt::Key_Percent, '5'},
    KeyPair{Qt::Key_AsciiCircum, '6'},
    KeyPair{Qt::Key_Ampersand, '7'},
    KeyPair{Qt::Key_Asterisk, '8'},
    KeyPair{Qt::Key_ParenLeft, '9'},
    KeyPair{Qt::Key_ParenRight, '0'},
};

// Keypad operators, which have codes of their own.
constexpr std::array kKeypadOperators = {
    KeyPair{Qt::Key_Asterisk, 0x6A}, KeyPair{Qt::Key_Plus, 0x6B},  KeyPair{Qt::Key_Minus, 0x6D},
    KeyPair{Qt::Key_Period, 0x6E},   KeyPair{Qt::Key_Comma, 0x6E}, KeyPair{Qt::Key_Slash, 0x6F},
};

// Letters and digits by PC scan code, for layouts whose Qt keys are not Latin.
constexpr std::array<std::pair<quint32, char>, 36> kScanCodes = {{
    {2, '1'},  {3, '2'},  {4, '3'},  {5, '4'},  {6, '5'},  {7, '6'},  {8, '7'},  {9, '8'},
    {10, '9'}, {11, '0'}, {16, 'Q'}, {17, 'W'}, {18, 'E'}, {19, 'R'}, {20, 'T'}, {21, 'Y'},
    {22, 'U'}, {23, 'I'}, {24, 'O'}, {25, 'P'}, {30, 'A'}, {31, 'S'}, {32, 'D'}, {33, 'F'},
    {34, 'G'}, {35, 'H'}, {36, 'J'}, {37, 'K'}, {38, 'L'}, {44, 'Z'}, {45, 'X'}, {46, 'C'},
    {47, 'V'}, {48, 'B'}, {49, 'N'}, {50, 'M'},
}};

// Takes either table, whatever its length. If a key were listed twice, the earlier row would win.
template <typename Table>
int lookUp(const Table& table, int qtKey) {
    for (const KeyPair& pair : table) {
        if (pair.qt == qtKey) {
            return pair.vk;
        }
    }
    // No row holds 0 as its vk, so callers can test the result as a condition.
    return 0;
}

// Finds a letter or digit from where the key sits: X keycode 52 less 8 is 44, which gives 'Z'.
// Keys outside the letter and digit rows give 0.
int fromScanCode(quint32 nativeScanCode) {
    // Codes under the offset have no evdev counterpart, and subtracting from them would wrap to a
    // huge unsigned number.
    if (nativeScanCode < kXKeycodeOffset) {
        return 0;
    }
    const quint32 scanCode = nativeScanCode - kXKeycodeOffset;
    for (const auto& [code, vk] : kScanCodes) {
        if (code == scanCode) {
            return vk;
        }
    }
    return 0;
}

}  // namespace

int virtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode) {
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    // Tested ahead of the main digits because Qt uses Key_0 to Key_9 for both. Keypad 5 gives
    // kVkNumpad0 + 5, the top-row 5 stays '5'.
    if (keypad && qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        return kVkNumpad0 + (qtKey - Qt::Key_0);
    }
    if (keypad) {
        // The same symbol has two codes: minus is 0x6D on the keypad and 0xBD elsewhere. Keypad
        // keys that are no operators, such as Left with Num Lock off, fall through to kKeys and
        // get 0x25.
        if (const int vk = lookUp(kKeypadOperators, qtKey)) {
            return vk;
        }
    }
    // Qt names letter keys by their capitals, so Shift makes no difference here.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)) {
        return qtKey;  // Qt and Windows share ASCII codes for these
    }
    // The upper bound is exclusive: F24 gives 0x87, while F25 matches nothing here or in kKeys.
    if (qtKey >= Qt::Key_F1 && qtKey < Qt::Key_F1 + kFunctionKeys) {
        return kVkF1 + (qtKey - Qt::Key_F1);
    }
    if (const int vk = lookUp(kKeys, qtKey)) {
        return vk;
    }
    // Comes last because a position is a poorer guide than a symbol: on a layout that moves the
    // Latin letters, the tests above have already followed what the key prints.
    return fromScanCode(nativeScanCode);
}

int virtualKeyFromEvent(const QKeyEvent& event) {
    return virtualKeyFromQt(event.key(), event.modifiers(), event.nativeScanCode());
}
