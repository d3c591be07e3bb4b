#pragma once

#include <Qt>

// A key press as a Windows key-down message carries it: the virtual-key code and the
// key data (scan code in bits 0..7, extended-key flag in bit 8).
struct WinKeyPress {
    int vk = 0;
    int data = 0;
    bool operator==(const WinKeyPress&) const = default;
};

inline constexpr int kExtendedKeyFlag = 0x100;

// Translates a Qt key press. native_scan_code is the X11 keycode (evdev code + 8) or 0 when
// the platform gives none; then the scan code of a US keyboard is assumed. Unknown keys give
// vk 0, which matches no binding.
WinKeyPress WinKeyFromQt(int qt_key, Qt::KeyboardModifiers modifiers, unsigned native_scan_code);

// Whether Windows would deliver the press as a system key (WM_SYSKEYDOWN) rather than as a
// key-down message: F10, and any key while Alt is held without Ctrl (Ctrl+Alt is AltGr).
// Such keys work the menu and the window and never reach the game.
bool IsSystemKey(int qt_key, Qt::KeyboardModifiers modifiers);
