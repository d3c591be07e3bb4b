#pragma once

#include <array>
#include <cstdint>

#include "engine/piece.h"
#include "engine/piece_random.h"

inline constexpr int kBoardColumns = 10;
inline constexpr int kBoardRows = 20;
inline constexpr int kBoardCells = kBoardColumns * kBoardRows;
inline constexpr int kMaxMarkedRows = 4;  // one landing completes at most four rows
inline constexpr int kMaxHoles = kBoardColumns;

// Block values: bitmap numbers, 0 for an empty cell.
inline constexpr std::array<int32_t, 6> BLOCK_COLOURS = {130, 137, 133, 136, 134, 132};
inline constexpr int32_t HIGHLIGHT_BLOCK = 160;

// Whether `block` is 0, one of BLOCK_COLOURS or HIGHLIGHT_BLOCK.
bool IsKnownBlock(int32_t block);
// A block from outside (a peer) as a value the view can draw: unknown filled values become
// the first colour, so "filled" survives and no picture lookup can miss.
int32_t SanitizeBlock(int32_t block);

struct MarkResult {
    int found = 0;
    bool level_boundary = false;
    int boundary_rows = 0;
};

struct LineUp {
    int first = 0;
    int last = 0;
};

// One player's well (column-major cells, word c x 20 + r), statistics and piece queue.
struct Board {
    int32_t score = 0;
    int32_t speed = 20;
    int32_t level = 1;
    int32_t rows = 0;
    int32_t pieces = 0;
    int32_t fall_ticks = 0;
    std::array<int32_t, kBoardCells> cells{};
    int32_t marked_count = 0;
    std::array<int32_t, kMaxMarkedRows> marked_rows{};
    int32_t rows_marked = 0;
    int32_t winner = 0;
    int32_t pending_penalty = 0;
    Piece current;
    Piece next;
    Piece third;
    Piece ghost;
    int32_t dirty = 1;

    // Cell access; callers keep column in 0..9 and row in 0..19.
    int32_t& Cell(int column, int row) { return cells[column * kBoardRows + row]; }
    int32_t Cell(int column, int row) const { return cells[column * kBoardRows + row]; }

    // Every filled cell in columns 0..9 and above row 20 (rows above the well are allowed).
    bool Fits(const Piece& piece) const;
    // No filled cell inside the well covers a nonzero cell; cells above the well are ignored.
    bool IsFree(const Piece& piece) const;
    // Fits and IsFree together, in one pass: the piece may stand here.
    bool Accepts(const Piece& piece) const;
    // Writes the piece's visible cells, adds one piece and the depth of its lowest cell.
    void Place(const Piece& piece);
    bool IsToppedOut() const;
    // Removes every full row at once and scores them; returns how many. The beep that goes
    // with it is the caller's. A marking still waiting is finished first.
    int ClearFullRows();
    // Scores full rows and paints them HIGHLIGHT_BLOCK without removing them; reports the
    // level boundary crossed (the last one, should a short level_rows give several). A
    // marking still waiting is removed first, so the list never exceeds four rows and no row
    // is removed twice.
    MarkResult MarkFullRows(bool level_mode, int level_rows);
    // Removes the rows of the last marking, then empties the list.
    void RemoveMarkedRows();
    // Pushes the stack up by `count` rows (at most 20) and fills them with random blocks with
    // exactly `holes` (0..10) empty cells per row.
    void AddGeneratedRows(int count, int holes, PieceRandom& random);
    // ghost = piece moved straight down as far as it fits.
    void ComputeGhost(const Piece& piece);
    // The leftmost and rightmost board column the piece covers.
    LineUp LineUpSpan(const Piece& piece) const;
    // Score, rows, pieces and cells to 0; the rest is the caller's.
    void Reset();
};
