#include "engine/board.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// Saturates instead of wrapping, so an endless game cannot turn its score negative.
int32_t AddScore(int32_t score, int64_t points) {
    const int64_t sum = static_cast<int64_t>(score) + points;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

bool RowIsFull(const std::array<int32_t, kBoardCells>& cells, int row) {
    for (int column = 0; column < kBoardColumns; ++column) {
        if (cells[column * kBoardRows + row] == 0) {
            return false;
        }
    }
    return true;
}

// The lowest full row, or -1.
int LowestFullRow(const std::array<int32_t, kBoardCells>& cells) {
    for (int row = kBoardRows - 1; row >= 0; --row) {
        if (RowIsFull(cells, row)) {
            return row;
        }
    }
    return -1;
}

// Every row above `row` moves down by one; row 0 empties.
void RemoveRow(std::array<int32_t, kBoardCells>& cells, int row) {
    for (int column = 0; column < kBoardColumns; ++column) {
        int32_t* col = &cells[column * kBoardRows];
        for (int i = row; i >= 1; --i) {
            col[i] = col[i - 1];
        }
        col[0] = 0;
    }
}

template <typename Visit>
void ForEachFilled(const Piece& piece, Visit&& visit) {
    const int32_t* words = &piece.cells[NormalRotation(piece.rotation) * kPieceFrame * kPieceFrame];
    for (int dx = 0; dx < kPieceFrame; ++dx) {
        for (int dy = 0; dy < kPieceFrame; ++dy) {
            if (words[dx * kPieceFrame + dy] != 0) {
                visit(int64_t{piece.column} + dx, int64_t{piece.row} + dy, dy);
            }
        }
    }
}

// Piece coordinates are kept far from the int limits (see the receive guards), but a sum
// is formed in 64 bits anyway so no stray value can overflow.
bool InColumns(int64_t column) {
    return column >= 0 && column < kBoardColumns;
}
bool InRows(int64_t row) {
    return row >= 0 && row < kBoardRows;
}

}  // namespace

bool IsKnownBlock(int32_t block) {
    return block == 0 || block == HIGHLIGHT_BLOCK ||
           std::find(BLOCK_COLOURS.begin(), BLOCK_COLOURS.end(), block) != BLOCK_COLOURS.end();
}

int32_t SanitizeBlock(int32_t block) {
    return IsKnownBlock(block) ? block : BLOCK_COLOURS[0];
}

bool Board::Fits(const Piece& piece) const {
    bool fits = true;
    ForEachFilled(piece, [&](int64_t column, int64_t row, int) {
        fits = fits && InColumns(column) && row < kBoardRows;
    });
    return fits;
}

bool Board::IsFree(const Piece& piece) const {
    bool free = true;
    ForEachFilled(piece, [&](int64_t column, int64_t row, int) {
        if (InColumns(column) && InRows(row) && Cell(int(column), int(row)) != 0) {
            free = false;
        }
    });
    return free;
}

bool Board::Accepts(const Piece& piece) const {
    bool accepted = true;
    ForEachFilled(piece, [&](int64_t column, int64_t row, int) {
        accepted = accepted && InColumns(column) && row < kBoardRows &&
                   (row < 0 || Cell(int(column), int(row)) == 0);
    });
    return accepted;
}

void Board::Place(const Piece& piece) {
    ++pieces;
    int64_t lowest = 0;
    ForEachFilled(piece, [&](int64_t column, int64_t row, int) {
        // Cells above the well (or, defensively, outside it) are not stored.
        if (InColumns(column) && InRows(row)) {
            Cell(int(column), int(row)) = piece.block;
        }
        lowest = std::max(lowest, row);
    });
    score = AddScore(score, std::min<int64_t>(lowest, kBoardRows - 1));
    dirty = 1;
}

bool Board::IsToppedOut() const {
    for (int column = 0; column < kBoardColumns; ++column) {
        if (Cell(column, 0) != 0) {
            return true;
        }
    }
    return false;
}

int Board::ClearFullRows() {
    if (rows_marked != 0) {
        RemoveMarkedRows();
        rows_marked = 0;
    }
    // Each removal starts the search again from the bottom, so every row scores 10 x (its
    // row + the removed rows below it), exactly as marking scores the same well. Resuming the
    // scan above a removed row would score a block of three or four rows lower.
    int found = 0;
    int64_t sum = 0;
    for (int row = LowestFullRow(cells); row >= 0; row = LowestFullRow(cells)) {
        ++rows;
        ++found;
        sum += 10 * row;
        RemoveRow(cells, row);
    }
    if (found > 0) {
        score = AddScore(score, sum << found);
        dirty = 1;
    }
    return found;
}

MarkResult Board::MarkFullRows(bool level_mode, int level_rows) {
    // A landing within the tick of an earlier marking: those rows go now, so they are neither
    // scored again nor removed twice, and the list keeps room for this landing's rows.
    if (rows_marked != 0) {
        RemoveMarkedRows();
        rows_marked = 0;
    }
    MarkResult result;
    marked_count = 0;
    int64_t sum = 0;
    std::array<int32_t, kBoardCells> copy = cells;
    for (int row = LowestFullRow(copy); row >= 0 && marked_count < kMaxMarkedRows;
         row = LowestFullRow(copy)) {
        ++rows;
        if (level_mode && level_rows > 0 && rows % level_rows == 0) {
            result.level_boundary = true;
            result.boundary_rows = rows;
        }
        ++result.found;
        sum += 10 * row;
        marked_rows[marked_count++] = row;
        RemoveRow(copy, row);
    }
    if (result.found > 0) {
        rows_marked = 1;
        for (int i = 0; i < marked_count; ++i) {
            const int row = marked_rows[i] - i;
            for (int column = 0; column < kBoardColumns; ++column) {
                Cell(column, row) = HIGHLIGHT_BLOCK;
            }
        }
        score = AddScore(score, sum << result.found);
        dirty = 1;
    }
    return result;
}

void Board::RemoveMarkedRows() {
    const int count = std::clamp(marked_count, 0, kMaxMarkedRows);
    for (int i = 0; i < count; ++i) {
        const int row = marked_rows[i];
        if (!InRows(row)) {
            continue;
        }
        for (int column = 0; column < kBoardColumns; ++column) {
            Cell(column, row) = HIGHLIGHT_BLOCK;
        }
        RemoveRow(cells, row);
    }
    // Emptied so that a second call cannot remove rows that were never marked.
    marked_count = 0;
    dirty = 1;
}

void Board::AddGeneratedRows(int count, int holes, PieceRandom& random) {
    count = std::clamp(count, 0, kBoardRows);
    holes = std::clamp(holes, 0, kMaxHoles);
    if (count == 0) {
        return;
    }
    if (count < kBoardRows) {
        for (int column = 0; column < kBoardColumns; ++column) {
            for (int row = count; row < kBoardRows; ++row) {
                Cell(column, row - count) = Cell(column, row);
            }
        }
    }
    const int top = kBoardRows - count;
    for (int row = kBoardRows - 1; row >= top; --row) {
        for (int column = 0; column < kBoardColumns; ++column) {
            Cell(column, row) = BLOCK_COLOURS[random.Next() % BLOCK_COLOURS.size()];
        }
    }
    for (int row = kBoardRows - 1; row >= top; --row) {
        int made = 0;
        while (made < holes) {
            const int column = random.Next() % kBoardColumns;
            if (Cell(column, row) != 0) {
                Cell(column, row) = 0;
                ++made;
            }
        }
    }
    dirty = 1;
}

void Board::ComputeGhost(const Piece& piece) {
    ghost = piece;
    // A piece that already fails the test (a stray position) stays where it is.
    if (!Accepts(piece)) {
        return;
    }
    // Every column of a shape is one unbroken run of cells, so the fall ends where the lowest
    // cell of some column meets a block or the floor.
    const int32_t* words = &piece.cells[NormalRotation(piece.rotation) * kPieceFrame * kPieceFrame];
    int64_t fall = std::numeric_limits<int64_t>::max();
    for (int dx = 0; dx < kPieceFrame; ++dx) {
        int lowest = -1;
        for (int dy = 0; dy < kPieceFrame; ++dy) {
            lowest = words[dx * kPieceFrame + dy] != 0 ? dy : lowest;
        }
        if (lowest < 0) {
            continue;
        }
        const int column = piece.column + dx;  // inside the well: the piece fits
        const int64_t row = int64_t{piece.row} + lowest;
        int64_t stop = std::max<int64_t>(row + 1, 0);
        while (stop < kBoardRows && Cell(column, static_cast<int>(stop)) == 0) {
            ++stop;
        }
        fall = std::min(fall, stop - row - 1);
    }
    if (fall == std::numeric_limits<int64_t>::max()) {
        return;  // a frame without cells has nowhere to land
    }
    ghost.row = static_cast<int32_t>(piece.row + fall);
}

LineUp Board::LineUpSpan(const Piece& piece) const {
    int first = kPieceFrame - 1;
    int last = 0;
    for (int dx = 0; dx < kPieceFrame; ++dx) {
        for (int dy = 0; dy < kPieceFrame; ++dy) {
            if (piece.IsFilled(dx, dy)) {
                first = std::min(first, dx);
                last = std::max(last, dx);
            }
        }
    }
    return {piece.column + first, piece.column + last};
}

void Board::Reset() {
    score = 0;
    rows = 0;
    pieces = 0;
    cells.fill(0);
}
