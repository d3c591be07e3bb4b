#include <benchmark/benchmark.h>

#include "engine/game.h"
#include "engine/piece_templates.h"

namespace {

// A landing that completes four rows in highlight mode and pushes three penalty rows onto the
// other player's well; each iteration restores both wells first.
void BM_LandingWithFourRowsAndPenalty(benchmark::State& state) {
    Game game;
    game.settings.num_players = 2;
    game.settings.highlight_mode = 1;
    game.settings.penalty = 1;
    game.NewGame();
    for (int row = 16; row < kBoardRows; ++row) {
        for (int column = 1; column < kBoardColumns; ++column) {
            game.boards[0].Cell(column, row) = BLOCK_COLOURS[0];
        }
    }
    const std::array<Board, kBoards> prepared = game.boards;
    Piece bar = PieceTemplates()[kKindI];
    bar.rotation = 1;
    bar.column = -1;
    bar.row = 16;
    bar.block = BLOCK_COLOURS[2];
    for (auto _ : state) {
        game.boards = prepared;
        benchmark::DoNotOptimize(game.LockPiece(0, bar));
        if (game.boards[0].marked_count != 4) {
            state.SkipWithError("the landing did not mark four rows");
            break;
        }
    }
}
BENCHMARK(BM_LandingWithFourRowsAndPenalty);

// A single game of 1,000 landed pieces driven by random moves and the 50 ms tick, starting
// again after each top-out.
void BM_ThousandPieceGame(benchmark::State& state) {
    Game game;
    game.settings.ghost = 1;
    PieceRandom moves(3);
    for (auto _ : state) {
        game.random.Seed(11);
        game.NewGame();
        int landed = 0;
        while (landed < 1000) {
            const int before = game.boards[0].pieces;
            const int pick = moves.Next() % 8;
            const KeyAction action = pick < 2   ? kActionLeft
                                     : pick < 4 ? kActionRight
                                     : pick < 5 ? kActionRotate
                                     : pick < 7 ? kActionDown
                                                : kActionDrop;
            game.PlayerAction(0, action);
            game.Tick();
            landed += game.boards[0].pieces - before;
            if (game.game_over != 0) {
                game.NewGame();
            }
        }
        benchmark::DoNotOptimize(game.boards[0].score);
    }
}
BENCHMARK(BM_ThousandPieceGame)->Unit(benchmark::kMillisecond);

}  // namespace
