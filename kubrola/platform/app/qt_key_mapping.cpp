/*
 * Turns a Qt key into a Windows virtual-key code by trying rules from the most specific to the
 * most general, the first match winning. virtualKeyFromEvent unpacks the event for
 * virtualKeyFromQt, which tries keypad digits, keypad operators, Latin letters and digits,
 * function keys, the general table and last the key's physical position. A step that finds nothing
 * passes the key on, and 0 comes out when none knows it. The tables are constant and no state is
 * kept, so the order of calls does not matter.
 */
#include "platform/app/qt_key_mapping.h"

#include <QtGui/QKeyEvent>
#include <array>
#include <utility>

#include "vocabulary/virtual_key_codes.h"

namespace {

// X keycodes are evdev codes + 8; evdev codes of the main block are PC scan codes.
constexpr quint32 kXKeycodeOffset = 8;

// Several qt values may share one vk, as Key_Equal and Key_Plus do, but a vk of 0 would be taken
// for no match by the callers of lookUp.
struct KeyPair {
    int qt;
    int vk;
};

// Keys that are the same on the keypad and elsewhere, and keys off the keypad.
constexpr std::array kKeys = {
    KeyPair{Qt::Key_Backspace, kVkBackspace},
    KeyPair{Qt::Key_Tab, kVkTab},
    KeyPair{Qt::Key_Backtab, kVkTab},
    KeyPair{Qt::Key_Clear, kVkClear},
    KeyPair{Qt::Key_Return, kVkEnter},
    KeyPair{Qt::Key_Enter, kVkEnter},
    KeyPair{Qt::Key_Shift, kVkShift},
    KeyPair{Qt::Key_Control, kVkControl},
    KeyPair{Qt::Key_Alt, kVkAlt},
    KeyPair{Qt::Key_Pause, kVkPause},
    KeyPair{Qt::Key_CapsLock, kVkCapsLock},
    KeyPair{Qt::Key_Escape, kVkEscape},
    KeyPair{Qt::Key_Space, kVkSpace},
    KeyPair{Qt::Key_PageUp, kVkPageUp},
    KeyPair{Qt::Key_PageDown, kVkPageDown},
    KeyPair{Qt::Key_End, kVkEnd},
    KeyPair{Qt::Key_Home, kVkHome},
    KeyPair{Qt::Key_Left, kVkLeft},
    KeyPair{Qt::Key_Up, kVkUp},
    KeyPair{Qt::Key_Right, kVkRight},
    KeyPair{Qt::Key_Down, kVkDown},
    KeyPair{Qt::Key_Print, kVkPrintScreen},
    KeyPair{Qt::Key_Insert, kVkInsert},
    KeyPair{Qt::Key_Delete, kVkDelete},
    KeyPair{Qt::Key_Help, kVkHelp},
    KeyPair{Qt::Key_Meta, kVkLeftWindows},
    KeyPair{Qt::Key_Menu, kVkApplications},
    KeyPair{Qt::Key_NumLock, kVkNumLock},
    KeyPair{Qt::Key_ScrollLock, kVkScrollLock},
    KeyPair{Qt::Key_Semicolon, kVkSemicolon},
    KeyPair{Qt::Key_Colon, kVkSemicolon},
    KeyPair{Qt::Key_Equal, kVkEquals},
    KeyPair{Qt::Key_Plus, kVkEquals},
    KeyPair{Qt::Key_Comma, kVkComma},
    KeyPair{Qt::Key_Less, kVkComma},
    KeyPair{Qt::Key_Minus, kVkMinus},
    KeyPair{Qt::Key_Underscore, kVkMinus},
    KeyPair{Qt::Key_Period, kVkPeriod},
    KeyPair{Qt::Key_Greater, kVkPeriod},
    KeyPair{Qt::Key_Slash, kVkSlash},
    KeyPair{Qt::Key_Question, kVkSlash},
    KeyPair{Qt::Key_QuoteLeft, kVkBackquote},
    KeyPair{Qt::Key_AsciiTilde, kVkBackquote},
    KeyPair{Qt::Key_BracketLeft, kVkLeftBracket},
    KeyPair{Qt::Key_BraceLeft, kVkLeftBracket},
    KeyPair{Qt::Key_Backslash, kVkBackslash},
    KeyPair{Qt::Key_Bar, kVkBackslash},
    KeyPair{Qt::Key_BracketRight, kVkRightBracket},
    KeyPair{Qt::Key_BraceRight, kVkRightBracket},
    KeyPair{Qt::Key_Apostrophe, kVkQuote},
    KeyPair{Qt::Key_QuoteDbl, kVkQuote},
    // Shifted digits of a US keyboard.
    KeyPair{Qt::Key_Exclam, kVk0 + 1},
    KeyPair{Qt::Key_At, kVk0 + 2},
    KeyPair{Qt::Key_NumberSign, kVk0 + 3},
    KeyPair{Qt::Key_Dollar, kVk0 + 4},
    KeyPair{Qt::Key_Percent, kVk0 + 5},
    KeyPair{Qt::Key_AsciiCircum, kVk0 + 6},
    KeyPair{Qt::Key_Ampersand, kVk0 + 7},
    KeyPair{Qt::Key_Asterisk, kVk0 + 8},
    KeyPair{Qt::Key_ParenLeft, kVk0 + 9},
    KeyPair{Qt::Key_ParenRight, kVk0 + 0},
};

// Keypad operators, which have codes of their own.
constexpr std::array kKeypadOperators = {
    KeyPair{Qt::Key_Asterisk, kVkMultiply}, KeyPair{Qt::Key_Plus, kVkAdd},
    KeyPair{Qt::Key_Minus, kVkSubtract},    KeyPair{Qt::Key_Period, kVkDecimal},
    KeyPair{Qt::Key_Comma, kVkDecimal},     KeyPair{Qt::Key_Slash, kVkDivide},
};

// Letters and digits by PC scan code, for layouts whose Qt keys are not Latin.
constexpr std::array<std::pair<quint32, char>, 36> kScanCodes = {{
    {2, '1'},  {3, '2'},  {4, '3'},  {5, '4'},  {6, '5'},  {7, '6'},  {8, '7'},  {9, '8'},
    {10, '9'}, {11, '0'}, {16, 'Q'}, {17, 'W'}, {18, 'E'}, {19, 'R'}, {20, 'T'}, {21, 'Y'},
    {22, 'U'}, {23, 'I'}, {24, 'O'}, {25, 'P'}, {30, 'A'}, {31, 'S'}, {32, 'D'}, {33, 'F'},
    {34, 'G'}, {35, 'H'}, {36, 'J'}, {37, 'K'}, {38, 'L'}, {44, 'Z'}, {45, 'X'}, {46, 'C'},
    {47, 'V'}, {48, 'B'}, {49, 'N'}, {50, 'M'},
}};

// Linear search that returns the first row with the key. It is a template because the two tables
// differ in length and are therefore different array types.
template <typename Table>
int lookUp(const Table& table, int qtKey) {
    for (const KeyPair& pair : table) {
        if (pair.qt == qtKey) {
            return pair.vk;
        }
    }
    return 0;
}

// Goes by the key's place on the keyboard, not its symbol: X keycode 24 becomes scan code 16 and
// gives 'Q', whatever the layout prints there.
int fromScanCode(quint32 nativeScanCode) {
    // Catches 0, the unknown scan code, before the unsigned subtraction below could wrap round.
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
    // Must precede the plain digit test, which would give keypad 7 the code of the 7 in the top
    // row; here it becomes kVkNumpad0 + 7.
    if (keypad && qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        return kVkNumpad0 + (qtKey - Qt::Key_0);
    }
    if (keypad) {
        // Keypad * ends here as kVkMultiply; in kKeys it would count as a shifted 8. Keypad Enter
        // and the arrows are not operators, so they get 0 here and go on to kKeys.
        if (const int vk = lookUp(kKeypadOperators, qtKey)) {
            return vk;
        }
    }
    // The symbol counts before the position: A on an AZERTY keyboard gives 'A', although its scan
    // code stands for 'Q'.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)) {
        return qtKey;  // Qt and Windows share ASCII codes for these
    }
    // Both numberings run in sequence, so the distance from F1 carries over: F5 gives kVkF1 + 4.
    if (qtKey >= Qt::Key_F1 && qtKey < Qt::Key_F1 + kFunctionKeys) {
        return kVkF1 + (qtKey - Qt::Key_F1);
    }
    if (const int vk = lookUp(kKeys, qtKey)) {
        return vk;
    }
    // Reached by letters such as Cyrillic ones, whose Qt keys are in none of the tables.
    return fromScanCode(nativeScanCode);
}

int virtualKeyFromEvent(const QKeyEvent& event) {
    return virtualKeyFromQt(event.key(), event.modifiers(), event.nativeScanCode());
}
