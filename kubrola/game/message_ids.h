#pragma once

// Ids of the window-menu commands the game handles itself (Screens::onCommand); the shell puts
// them into the window's menu.
inline constexpr int kCommandToggleBackground = 40013;
inline constexpr int kCommandToggleMusic = 40014;
inline constexpr int kCommandHelp = 40015;

// Codes of the music's end-of-track notice: a track that played to its end, and one that was
// stopped or replaced, which the game ignores.
inline constexpr int kMusicTrackCompleted = 1;
inline constexpr int kMusicTrackStopped = 2;
