#pragma once

#include <cstdint>

#include "game/random.h"
#include "game/well.h"

inline constexpr int kGameModes = 3;  // 0 classic, 1 original, 2 crazy

struct BonusObject {
    bool active = false;
    std::int32_t column = 0;
    std::int32_t row = 0;
    std::int32_t lastEventSecond = 0;  // gameSeconds of its last appearance, expiry or pick-up
};

// The one record of game values; times are seconds of the shell's application clock.
struct GameState {
    std::int32_t gameMode = 0;
    std::int32_t level = 0;
    std::int32_t score = 0;
    float gameStartTime = 0.0f;  // moved forward by every pause
    std::int32_t gameSeconds = 0;
    float lastStepTime = 0.0f;
    float fallSpeed = 0.0f;  // step events per second
    bool hardDrop = false;
    float frameRate = 0.0f;  // 0 until the shell has measured one
    std::int32_t currentPieceKind = 0;
    std::int32_t currentPieceColour = 0;
    std::int32_t nextPieceKind = 0;  // 0: no preview yet
    std::int32_t nextPieceColour = 0;
    BonusObject scoreBonus;
    BonusObject clearAllBonus;
    std::int32_t leftPresses = 0;
    std::int32_t rightPresses = 0;
    float leftMoveTime = 0.0f;
    float rightMoveTime = 0.0f;
    float pauseStartTime = 0.0f;
    float gameOverTime = 0.0f;
    Well well;
    Random random;
};
