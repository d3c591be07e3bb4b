#pragma once

// Ids of the game's screens (which one shows lives in ScreenState); the values are fixed
// because other modules index by them.
enum class Screen : int {
    MainMenu = 0,
    SelectGame = 1,
    Playing = 2,
    GameOver = 3,
    Paused = 4,
    HighScores = 5,
    GameInfo = 6,
};
