#pragma once

// Ids of the window-menu commands the game handles itself (Screens::onCommand); the shell puts
// them into the window's menu.
inline constexpr int kCommandToggleBackground = 40013;
inline constexpr int kCommandToggleMusic = 40014;
inline constexpr int kCommandHelp = 40015;
