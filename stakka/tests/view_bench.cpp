/*
 * Times a full two-player paint in two states: with both boards marked as changed before each
 * paint, and with the boards left as they were. PrepareTwoPlayerGame fills the boards, and PaintTo
 * does the timed work of composing the picture and copying it to a target image.
 */
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>

#include "engine/view/playfield_painter.h"
#include "engine/view/view_layout.h"

namespace {

QGuiApplication& App() {
    // The application keeps a reference to argc and uses argv for as long as it lives, so both are
    // static like the application itself.
    static int argc = 1;
    static char name[] = "stakka_view_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

// A full paint: compose the off-screen picture, then copy it to the target once, as the
// widget does to its backing store.
void PaintTo(QImage& target, PlayfieldPainter& painter, Game& game) {
    const QImage& frame = painter.Paint(game, target.size(), false);
    QPainter screen(&target);
    screen.drawImage(0, 0, frame);
}

// Two boards half full of blocks, with every aid on.
void PrepareTwoPlayerGame(Game& game) {
    game.settings.num_players = 2;
    game.settings.ghost = 1;
    game.NewGame();
    for (Board& board : game.boards) {
        for (int c = 0; c < kBoardColumns; ++c) {
            for (int r = kBoardRows / 2; r < kBoardRows; ++r) {
                board.Cell(c, r) = BLOCK_COLOURS[(c + r) % BLOCK_COLOURS.size()];
            }
        }
        // Comes after the blocks are in place, as they decide where the ghost rests.
        board.ComputeGhost(board.current);
    }
}

void BM_PaintTwoPlayerDirtyBoards(benchmark::State& state) {
    App();
    Game game;
    PrepareTwoPlayerGame(game);
    PlayfieldPainter painter;
    // This first paint loads the pictures outside the timed loop.
    painter.Paint(game, QSize(kBackdropWidth, kBackdropHeight), true);
    QImage target(kBackdropWidth, kBackdropHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Painting clears the flags, so they are set again for each round; otherwise just the
        // first round would redraw the boards.
        game.boards[0].dirty = 1;
        game.boards[1].dirty = 1;
        PaintTo(target, painter, game);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_PaintTwoPlayerDirtyBoards)->Unit(benchmark::kMicrosecond);

void BM_PaintTwoPlayerOverlayOnly(benchmark::State& state) {
    App();
    Game game;
    PrepareTwoPlayerGame(game);
    PlayfieldPainter painter;
    painter.Paint(game, QSize(kBackdropWidth, kBackdropHeight), true);
    QImage target(kBackdropWidth, kBackdropHeight, QImage::Format_ARGB32_Premultiplied);
    // The flags stay clear after the paint above, so this loop measures what a paint costs when no
    // board has changed.
    for (auto _ : state) {
        PaintTo(target, painter, game);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_PaintTwoPlayerOverlayOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
