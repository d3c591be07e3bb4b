#pragma once

// Windows virtual-key codes, the one table of them: keys reach the game as these codes whatever
// the platform, so the game, the application kit and every input device share it. Plain
// constants only; this header includes nothing.

inline constexpr int kVkBackspace = 0x08;
inline constexpr int kVkTab = 0x09;
// Keypad 5 without Num Lock.
inline constexpr int kVkClear = 0x0C;
inline constexpr int kVkEnter = 0x0D;
inline constexpr int kVkShift = 0x10;
inline constexpr int kVkControl = 0x11;
// Alt (VK_MENU); it and the keys pressed with it are system keys.
inline constexpr int kVkAlt = 0x12;
inline constexpr int kVkPause = 0x13;
inline constexpr int kVkCapsLock = 0x14;
inline constexpr int kVkEscape = 0x1B;
inline constexpr int kVkSpace = 0x20;
inline constexpr int kVkPageUp = 0x21;
inline constexpr int kVkPageDown = 0x22;
inline constexpr int kVkEnd = 0x23;
inline constexpr int kVkHome = 0x24;
inline constexpr int kVkLeft = 0x25;
inline constexpr int kVkUp = 0x26;
inline constexpr int kVkRight = 0x27;
inline constexpr int kVkDown = 0x28;
inline constexpr int kVkPrintScreen = 0x2C;
inline constexpr int kVkInsert = 0x2D;
inline constexpr int kVkDelete = 0x2E;
inline constexpr int kVkHelp = 0x2F;
// Digits and letters are their ASCII codes: kVk0 + n, kVkA + n.
inline constexpr int kVk0 = 0x30;
inline constexpr int kVk9 = 0x39;
inline constexpr int kVkA = 0x41;
inline constexpr int kVkP = 0x50;
inline constexpr int kVkZ = 0x5A;
inline constexpr int kVkLeftWindows = 0x5B;
inline constexpr int kVkApplications = 0x5D;
// Keypad digits with Num Lock on: kVkNumpad0 + n.
inline constexpr int kVkNumpad0 = 0x60;
inline constexpr int kVkNumpad5 = 0x65;
inline constexpr int kVkNumpad9 = 0x69;
inline constexpr int kVkMultiply = 0x6A;
inline constexpr int kVkAdd = 0x6B;
inline constexpr int kVkSubtract = 0x6D;
inline constexpr int kVkDecimal = 0x6E;
inline constexpr int kVkDivide = 0x6F;
// Function keys F1..F24: kVkF1 + n.
inline constexpr int kVkF1 = 0x70;
inline constexpr int kFunctionKeys = 24;
inline constexpr int kVkNumLock = 0x90;
inline constexpr int kVkScrollLock = 0x91;
// Punctuation keys by their place on a US keyboard.
inline constexpr int kVkSemicolon = 0xBA;
inline constexpr int kVkEquals = 0xBB;
inline constexpr int kVkComma = 0xBC;
inline constexpr int kVkMinus = 0xBD;
inline constexpr int kVkPeriod = 0xBE;
inline constexpr int kVkSlash = 0xBF;
inline constexpr int kVkBackquote = 0xC0;
inline constexpr int kVkLeftBracket = 0xDB;
inline constexpr int kVkBackslash = 0xDC;
inline constexpr int kVkRightBracket = 0xDD;
inline constexpr int kVkQuote = 0xDE;
