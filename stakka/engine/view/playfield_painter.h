#pragma once

#include <QFont>
#include <QImage>
#include <QSize>
#include <array>

#include "engine/game.h"
#include "engine/view/bitmaps.h"

// Draws the playfield of a Game. The static part (backdrop, wells, statistics) lives in a
// cache that is built once and then touched only for dirty boards; the falling pieces, aids
// and captions are drawn over a copy of it on every paint.
class PlayfieldPainter {
public:
    PlayfieldPainter();

    // The whole picture for a client area of `client` size; clears `dirty` of every board
    // it redraws. reload rebuilds the cache from the backdrop files first.
    const QImage& Paint(Game& game, QSize client, bool reload);
    void ComposeBackdrop(Game& game, bool reload);
    void DrawOverlay(const Game& game, QImage& frame) const;

    const QImage& Cache() const { return cache_; }
    // Whether the cache's backdrop is the built-in picture.
    bool BackdropFromResource() const { return backdrop_from_resource_; }

private:
    void BuildCache(const Game& game);
    void DrawBoard(const Game& game, int board);
    void DrawValues(const Board& board, int board_index, int x0);

    Bitmaps bitmaps_;
    QFont font_;
    QImage cache_;
    QImage backdrop_;
    QImage game_backdrop_;  // null: none loaded, the built-in one is used
    QImage default_game_backdrop_;
    QImage frame_;
    bool backdrop_from_resource_ = true;
    bool built_ = false;
    // Width of the white box last written behind each value, so a shorter value hides it.
    std::array<std::array<int, 5>, kBoards> value_widths_{};
};

// Whether the view shows single-player play (not connected, one player).
bool IsSinglePlayerView(const Game& game);
