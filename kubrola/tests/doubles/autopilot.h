/*
 * Plays the game by exhaustive search over one piece, with no lookahead. Call takeOver once per
 * new piece, after it has spawned: it searches on copies, stores the plan and applies the turns to
 * the real well. Then call steer before each frame; it compares the live column of cube 0 with the
 * plan and presses at most one key. Calling steer without a fresh plan would chase the previous
 * piece's column.
 */
#pragma once

#include <array>

#include "doubles/scripted_held_keys.h"
#include "game/game_state.h"
#include "game/held_keys.h"
#include "vocabulary/virtual_key_codes.h"

// A scripted player for whole-game tests: on each new piece it tries every number of turns and
// every column on a copy of the well, picks the best resting place (and, when asked, a path
// through or around a bonus cell), then steers with the held keys the way a person would. It
// never allocates, so allocation-counting tests can use it too.
class Autopilot {
public:
    enum class BonusWish { Ignore, Seek, Avoid };

    struct Plan {
        int turns = 0;
        int column = 0;  // where cube 0 should end up
        bool passesSeek = false;
    };

    // Plans the piece that has just spawned and turns it at once, as the turn key would.
    void takeOver(GameState& state, BonusWish scoreWish, BonusWish clearAllWish) {
        // The search must run before the turns, since it counts them from the spawned orientation;
        // repeating the same rotate calls then reproduces the orientation it measured.
        plan = best(state, scoreWish, clearAllWish);
        for (int i = 0; i < plan.turns; ++i) {
            state.well.rotate();
        }
        // The count runs across pieces, so the 5th, 10th and so on use the hard drop and the
        // others the down key.
        useHardDrop = ++pieces % 5 == 0;
    }

    // Sets the held keys for the coming frame: slide towards the planned column, then drop.
    void steer(GameState& state, ScriptedHeldKeys& keys) const {
        // Clears the previous frame's key first, so a slide ends once the column is reached and
        // nothing stays held between pieces.
        keys.releaseAll();
        if (!state.well.pieceFalling) {
            return;
        }
        const int column = state.well.piece[0].column;
        if (column > plan.column) {
            keys.press(kVkLeft);
        } else if (column < plan.column) {
            keys.press(kVkRight);
        } else if (useHardDrop) {
            // Reached only in the planned column, because a hard drop leaves no chance to slide
            // afterwards.
            state.hardDrop = true;  // what Space does
        } else {
            keys.press(kVkDown);
        }
    }

    const Plan& currentPlan() const { return plan; }

private:
    using Grid = std::array<std::array<bool, kWellColumns + 2>, kWellRows + 2>;
    using Cubes = std::array<std::array<int, 2>, kPieceCubes>;  // column, row

    static Grid gridOf(const Well& well) {
        Grid grid{};
        for (const Cell& cell : well.landed) {
            if (isInsideWell(cell.column, cell.row)) {
                grid[cell.row][cell.column] = true;
            }
        }
        return grid;
    }

    static bool fits(const Grid& grid, const Cubes& cubes, int dx, int dy) {
        for (const auto& cube : cubes) {
            const int column = cube[0] + dx;
            const int row = cube[1] + dy;
            // The bounds test must come first, as it guards the grid index.
            if (!isInsideWell(column, row) || grid[row][column]) {
                return false;
            }
        }
        return true;
    }

    static bool covers(const Cubes& cubes, int dx, int dy, const BonusObject& bonus) {
        if (!bonus.active) {
            return false;
        }
        for (const auto& cube : cubes) {
            if (cube[0] + dx == bonus.column && cube[1] + dy == bonus.row) {
                return true;
            }
        }
        return false;
    }

    // Weights of a well-known linear evaluation: height, cleared rows, holes, bumpiness.
    static double evaluate(Grid grid, const Cubes& cubes, int dx, int dy) {
        for (const auto& cube : cubes) {
            grid[cube[1] + dy][cube[0] + dx] = true;
        }
        int rows = 0;
        Grid kept{};
        int target = kWellRows;
        for (int row = kWellRows; row >= 1; --row) {
            bool full = true;
            for (int column = 1; column <= kWellColumns; ++column) {
                full = full && grid[row][column];
            }
            if (full) {
                ++rows;
                continue;
            }
            // Copies surviving rows from the bottom up. A full row does not advance target, so the
            // rows above it move down by one and the top stays empty.
            kept[target--] = grid[row];
        }
        int aggregate = 0;
        int holes = 0;
        int bumpiness = 0;
        // Marks that the first column has no left neighbour to compare with.
        int previous = -1;
        for (int column = 1; column <= kWellColumns; ++column) {
            int height = 0;
            for (int row = 1; row <= kWellRows; ++row) {
                if (kept[row][column]) {
                    if (height == 0) {
                        // Rows count downwards, so the first filled cell met is the column's top:
                        // row kWellRows gives height 1, row kWellRows - 2 gives 3. Empty cells met
                        // after it are holes.
                        height = kWellRows - row + 1;
                    }
                } else if (height > 0) {
                    ++holes;
                }
            }
            aggregate += height;
            if (previous >= 0) {
                // Neighbouring heights 2, 0 and 3 add 2 + 3 = 5.
                bumpiness += height > previous ? height - previous : previous - height;
            }
            previous = height;
        }
        return -0.51 * aggregate + 0.76 * rows - 0.36 * holes - 0.18 * bumpiness;
    }

    static double wishValue(BonusWish wish, bool passes) {
        if (!passes || wish == BonusWish::Ignore) {
            return 0.0;
        }
        // Worth about 196 units of summed height at weight 0.51, so a wish usually decides the
        // choice. Seeking one bonus and avoiding the other cancel out when a path meets both.
        return wish == BonusWish::Seek ? 100.0 : -100.0;
    }

    Plan best(const GameState& state, BonusWish scoreWish, BonusWish clearAllWish) const {
        Plan chosen;
        // If no placement fits, the plan stays at zero turns in the current column.
        chosen.column = state.well.piece[0].column;
        double bestValue = -1.0e9;
        const Grid grid = gridOf(state.well);
        Well turned = state.well;
        for (int turns = 0; turns < 4; ++turns) {
            if (turns > 0) {
                turned.rotate();
            }
            Cubes cubes{};
            for (int i = 0; i < kPieceCubes; ++i) {
                cubes[i] = {turned.piece[i].column, turned.piece[i].row};
            }
            for (int dx = -kWellColumns; dx <= kWellColumns; ++dx) {
                double value = 0.0;
                bool passesScore = false;
                bool passesClearAll = false;
                bool reachable = true;
                const int stepX = dx < 0 ? -1 : 1;
                // Slides one column at a time from the spawn position, so a placement behind an
                // obstacle is rejected even if its end is free. It tests x = 0 too, which discards
                // an orientation that does not fit where it stands.
                for (int x = 0; reachable; x += stepX) {
                    reachable = fits(grid, cubes, x, 0);
                    passesScore = passesScore || covers(cubes, x, 0, state.scoreBonus);
                    passesClearAll = passesClearAll || covers(cubes, x, 0, state.clearAllBonus);
                    if (x == dx) {
                        break;
                    }
                }
                if (!reachable) {
                    continue;
                }
                int dy = 0;
                // Drops until the next row is blocked; dy = 0 was already checked for bonuses by
                // the slide.
                while (fits(grid, cubes, dx, dy + 1)) {
                    ++dy;
                    passesScore = passesScore || covers(cubes, dx, dy, state.scoreBonus);
                    passesClearAll = passesClearAll || covers(cubes, dx, dy, state.clearAllBonus);
                }
                value += evaluate(grid, cubes, dx, dy);
                value +=
                    wishValue(scoreWish, passesScore) + wishValue(clearAllWish, passesClearAll);
                // The strict comparison keeps the first of equal placements: fewer turns, then the
                // smaller dx.
                if (value > bestValue) {
                    bestValue = value;
                    chosen.turns = turns;
                    // Stored as cube 0's column after turning, the value steer reads: with cube 0
                    // at column 6 and dx = -2 the target is 4.
                    chosen.column = cubes[0][0] + dx;
                    chosen.passesSeek = (scoreWish == BonusWish::Seek && passesScore) ||
                                        (clearAllWish == BonusWish::Seek && passesClearAll);
                }
            }
        }
        return chosen;
    }

    Plan plan;
    int pieces = 0;
    bool useHardDrop = false;
};
