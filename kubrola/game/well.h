#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// One cube of the well, with its four animations: eleven 32-bit fields, the flags 0 or 1.
// Moves set a flag and restart its progress; only the animation update advances a progress
// and clears its flag.
struct Cell {
    std::int32_t column = 0;  // 1..12, 1 = leftmost
    std::int32_t row = 0;     // 1..20, 1 = top
    std::int32_t colour = 0;  // 0..6
    std::int32_t rotating = 0;
    float rotateProgress = 0.0f;
    std::int32_t slidingLeft = 0;
    float slideLeftProgress = 0.0f;
    std::int32_t slidingRight = 0;
    float slideRightProgress = 0.0f;
    std::int32_t dropping = 0;  // the landing rule waits for this on the falling piece
    float dropProgress = 0.0f;

    bool operator==(const Cell&) const = default;
};
static_assert(sizeof(Cell) == 11 * 4, "a cube is eleven 32-bit fields");

// A list of cubes with fixed capacity: it never allocates, so a running game never touches the
// heap. Order is kept except where a removal says otherwise.
template <std::size_t Capacity>
class CellList {
public:
    static constexpr std::size_t capacity() { return Capacity; }
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    bool full() const { return count == Capacity; }

    Cell& operator[](std::size_t i) { return cells[i]; }
    const Cell& operator[](std::size_t i) const { return cells[i]; }
    Cell* begin() { return cells.data(); }
    Cell* end() { return cells.data() + count; }
    const Cell* begin() const { return cells.data(); }
    const Cell* end() const { return cells.data() + count; }

    // Appends a copy; false (list unchanged) when the list is full.
    bool pushBack(const Cell& cell) {
        if (count == Capacity) {
            return false;
        }
        cells[count++] = cell;
        return true;
    }

    // Removes entry i by moving the last entry into its slot (order is not kept).
    void removeSwapLast(std::size_t i) {
        if (i >= count) {
            return;
        }
        cells[i] = cells[count - 1];
        --count;
    }

    // Removes the n oldest entries and keeps the order of the rest.
    void dropFront(std::size_t n) {
        if (n >= count) {
            count = 0;
            return;
        }
        for (std::size_t i = n; i < count; ++i) {
            cells[i - n] = cells[i];
        }
        count -= n;
    }

    void clear() { count = 0; }

private:
    std::array<Cell, Capacity> cells{};
    std::size_t count = 0;
};

inline constexpr int kWellColumns = 12;
inline constexpr int kWellRows = 20;
inline constexpr int kPieceCubes = 4;
inline constexpr int kPieceKinds = 7;  // kinds are 1..7
inline constexpr int kSquareKind = 7;
inline constexpr int kCubeColours = 7;  // colours are 0..6
inline constexpr int kSpawnColumn = 6;
inline constexpr int kSpawnRow = 2;
inline constexpr int kMaxRowsPerClear = 4;
inline constexpr std::size_t kLandedCapacity = kWellColumns * kWellRows;
// The vanishing effect shows at most this many cubes; when more rows are cleared while it runs,
// the oldest cubes leave the effect (their rows are removed from the well all the same).
inline constexpr std::size_t kClearingCapacity = kLandedCapacity;

// Offset of one cube of a shape from the shape's anchor; dy grows downward like rows.
struct CellOffset {
    int dx = 0;
    int dy = 0;
};

using PieceShape = std::array<CellOffset, kPieceCubes>;

bool isPieceKind(int kind);
bool isCubeColour(int colour);
// The four offsets of a kind in cell order. An out-of-range kind gives the shape of kind 1,
// so a stray value can never index past the table.
const PieceShape& pieceShape(int kind);

bool isInsideWell(int column, int row);

// The playing field: landed cubes, the current piece and the cubes of cleared rows whose
// vanishing effect still runs. Every move is all-or-nothing.
struct Well {
    CellList<kLandedCapacity> landed;  // unordered; no two share a position
    std::array<Cell, kPieceCubes> piece{};
    bool pieceFalling = false;  // piece keeps the last piece's cubes while false
    std::array<Cell, kPieceCubes> trial{};
    CellList<kClearingCapacity> clearing;
    float clearEffectProgress = 1.0f;  // 1.0 when idle

    // Places a new piece; false when a cube collides (then pieceFalling is false) or when
    // kind or colour is out of range.
    bool spawn(int kind, int column, int row, int colour);
    // A landed cube is at the position; the piece does not count.
    bool isOccupied(int column, int row) const;
    // One of the four piece cubes is at the position, whether or not the piece is falling.
    bool isPieceAt(int column, int row) const;
    // The moves act on a falling piece only.
    // One row down; false (piece unchanged) when blocked by the floor or a landed cube.
    bool stepDown();
    void moveLeft();
    void moveRight();
    // Quarter turn clockwise, trying cubes 0..3 as pivot; silent when no pivot fits.
    void rotate();
    // None of the piece cubes is still animating its drop.
    bool dropsFinished() const;
    // The falling piece comes to rest in landed; does nothing when no piece is falling.
    void land();
    bool isRowFull(int row) const;
    // Removes every full row, shifts the rows above down and feeds the vanishing effect;
    // returns the number of rows removed (at most 4 in play).
    int clearFullRows();
    // Empties landed at once; piece, pieceFalling and clearing stay as they are.
    void clearLanded();
};
