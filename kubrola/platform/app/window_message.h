#pragma once

// Ids of the window's menu and accelerator commands the kit handles itself; the game's own
// come with the menu it gives the kit.
inline constexpr int kCmdChangeDevice = 40002;
inline constexpr int kCmdToggleFullscreen = 40003;

inline constexpr int kMenuResource = 141;
inline constexpr int kAcceleratorResource = 113;
inline constexpr int kDeviceDialogResource = 144;

// The window messages the application sees, already translated from the toolkit's events.
enum class MessageKind {
    KeyDown,  // param: virtual-key code (auto-repeat sends it again)
    KeyUp,    // param: virtual-key code
    Command,  // param: menu or accelerator command id
    FocusGained,
    FocusLost,
    MusicNotify,  // param: notice code of the music device
    ContextMenu,
    EnterMenuLoop,
    ExitMenuLoop,
    Minimized,
    Restored,
    Resized,  // the client area changed size
    Close,
};

struct WindowMessage {
    MessageKind kind;
    int param = 0;
};
