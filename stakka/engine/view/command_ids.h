#pragma once

// Menu, tool-bar and accelerator commands of stakka's window, and its window messages.
enum CommandId : int {
    kCmdSound = 32778,
    kCmdStart = 32779,
    kCmdPause = 32780,
    kCmdPreview = 32783,
    kCmdLineUp = 32784,
    kCmdAnimation = 32785,
    kCmdGhost = 32789,
    kCmdTwoPlayer = 32791,
    kCmdPenalty = 32792,
    kCmdConnectServer = 32795,
    kCmdNetworkSettings = 32796,
    kCmdStartServer = 32798,
    kCmdHighScores = 32800,
    kCmdSpeed = 32805,
    kCmdLevel = 32806,
    kCmdHighlight = 32809,
    kCmdSpecialPiece0 = 32810,
    kCmdSpecialPiece1 = 32811,
    kCmdMinimisePause = 32812,
    kCmdLoadBackdrop = 32813,
    kCmdLoadGameBackdrop = 32814,
    kCmdKeyboard = 32815,
    kCmdWebsite = 32819,
    kCmdFileNew = 57600,
    kCmdFileOpen = 57601,
    kCmdFileSave = 57603,
    kCmdFilePrint = 57607,
    kCmdEditCopy = 57634,
    kCmdEditCut = 57635,
    kCmdEditPaste = 57637,
    kCmdEditUndo = 57643,
    kCmdAbout = 57664,
    kCmdExit = 57665,
    kCmdHelp = 57670,
    kCmdNextPane = 57680,
    kCmdPrevPane = 57681,
    kCmdViewToolbar = 59392,
};

inline constexpr int kViewTimerId = 1123;
inline constexpr int kViewTimerMs = 50;
// The view's "tick now" message; it does exactly what a timer tick does. The network
// notices (1124, 1125) are net/net_events.h's.
inline constexpr int kMsgTick = 1123;
