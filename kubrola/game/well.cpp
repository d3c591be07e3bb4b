#include "game/well.h"

namespace {

constexpr std::uint32_t kFullRowMask = (1u << kWellColumns) - 1u;

constexpr std::array<PieceShape, kPieceKinds> kShapes = {{
    {{{0, 0}, {0, -1}, {0, 1}, {0, 2}}},    // 1: vertical bar
    {{{0, 0}, {1, 0}, {0, 1}, {0, 2}}},     // 2
    {{{0, 0}, {-1, 0}, {0, 1}, {0, 2}}},    // 3
    {{{0, 0}, {0, -1}, {-1, 0}, {-1, 1}}},  // 4
    {{{0, 0}, {0, -1}, {1, 0}, {1, 1}}},    // 5
    {{{0, 0}, {0, -1}, {-1, 0}, {1, 0}}},   // 6
    {{{0, 0}, {1, 0}, {0, 1}, {1, 1}}},     // 7: square
}};

void startSlideLeft(Cell& cell) {
    cell.slidingLeft = 1;
    cell.slideLeftProgress = 0.0f;
}

void startSlideRight(Cell& cell) {
    cell.slidingRight = 1;
    cell.slideRightProgress = 0.0f;
}

void startDrop(Cell& cell) {
    cell.dropping = 1;
    cell.dropProgress = 0.0f;
}

void startRotation(Cell& cell) {
    cell.rotating = 1;
    cell.rotateProgress = 0.0f;
}

}  // namespace

bool isPieceKind(int kind) {
    return kind >= 1 && kind <= kPieceKinds;
}

bool isCubeColour(int colour) {
    return colour >= 0 && colour < kCubeColours;
}

const PieceShape& pieceShape(int kind) {
    return kShapes[isPieceKind(kind) ? kind - 1 : 0];
}

bool isInsideWell(int column, int row) {
    return column >= 1 && column <= kWellColumns && row >= 1 && row <= kWellRows;
}

bool Well::spawn(int kind, int column, int row, int colour) {
    if (!isPieceKind(kind) || !isCubeColour(colour)) {
        pieceFalling = false;
        return false;
    }
    const PieceShape& shape = pieceShape(kind);
    for (int i = 0; i < kPieceCubes; ++i) {
        Cell& cell = piece[i];
        cell.column = column + shape[i].dx;
        cell.row = row + shape[i].dy;
        cell.colour = colour;
        cell.rotating = 0;
        cell.slidingLeft = 0;
        cell.slidingRight = 0;
        cell.dropping = 0;
        // A cube outside the well would never be drawn or landed correctly, so it collides too.
        if (!isInsideWell(cell.column, cell.row) || isOccupied(cell.column, cell.row)) {
            pieceFalling = false;
            return false;
        }
    }
    pieceFalling = true;
    return true;
}

bool Well::isOccupied(int column, int row) const {
    for (const Cell& cell : landed) {
        if (cell.column == column && cell.row == row) {
            return true;
        }
    }
    return false;
}

bool Well::isPieceAt(int column, int row) const {
    for (const Cell& cell : piece) {
        if (cell.column == column && cell.row == row) {
            return true;
        }
    }
    return false;
}

bool Well::stepDown() {
    if (!pieceFalling) {
        return false;  // the cubes of a landed piece are in landed already
    }
    for (int i = 0; i < kPieceCubes; ++i) {
        trial[i] = piece[i];
        trial[i].row = piece[i].row + 1;
        if (trial[i].row > kWellRows || isOccupied(trial[i].column, trial[i].row)) {
            return false;
        }
    }
    for (int i = 0; i < kPieceCubes; ++i) {
        piece[i].row = trial[i].row;
        startDrop(piece[i]);
    }
    return true;
}

namespace {

// Shared by both sideways moves: all four cubes shift by dx or none does.
bool trySideways(Well& well, int dx) {
    for (int i = 0; i < kPieceCubes; ++i) {
        well.trial[i] = well.piece[i];
        well.trial[i].column = well.piece[i].column + dx;
        const Cell& t = well.trial[i];
        if (!isInsideWell(t.column, t.row) || well.isOccupied(t.column, t.row)) {
            return false;
        }
    }
    for (int i = 0; i < kPieceCubes; ++i) {
        well.piece[i].column = well.trial[i].column;
    }
    return true;
}

bool isSquare(const std::array<Cell, kPieceCubes>& piece) {
    const PieceShape& square = pieceShape(kSquareKind);
    for (int i = 0; i < kPieceCubes; ++i) {
        if (piece[i].column != piece[0].column + square[i].dx ||
            piece[i].row != piece[0].row + square[i].dy) {
            return false;
        }
    }
    return true;
}

// Fills trial with the piece turned a quarter clockwise about cube p; false when it leaves
// the well or hits a landed cube.
bool tryPivot(Well& well, int p) {
    const Cell pivot = well.piece[p];
    for (int i = 0; i < kPieceCubes; ++i) {
        Cell& t = well.trial[i];
        t = well.piece[i];
        t.column = pivot.column + pivot.row - well.piece[i].row;
        t.row = pivot.row + well.piece[i].column - pivot.column;
        if (!isInsideWell(t.column, t.row) || well.isOccupied(t.column, t.row)) {
            return false;
        }
    }
    return true;
}

}  // namespace

void Well::moveLeft() {
    if (pieceFalling && trySideways(*this, -1)) {
        for (Cell& cell : piece) {
            startSlideLeft(cell);
        }
    }
}

void Well::moveRight() {
    if (pieceFalling && trySideways(*this, 1)) {
        for (Cell& cell : piece) {
            startSlideRight(cell);
        }
    }
}

void Well::rotate() {
    if (!pieceFalling || isSquare(piece)) {
        return;
    }
    for (int p = 0; p < kPieceCubes; ++p) {
        if (tryPivot(*this, p)) {
            for (int i = 0; i < kPieceCubes; ++i) {
                piece[i].column = trial[i].column;
                piece[i].row = trial[i].row;
                startRotation(piece[i]);
            }
            return;
        }
    }
}

bool Well::dropsFinished() const {
    for (const Cell& cell : piece) {
        if (cell.dropping != 0) {
            return false;
        }
    }
    return true;
}

void Well::land() {
    // Landing twice would put the same cubes into landed again and break its one-cube-per-cell
    // rule, so only a falling piece lands.
    if (!pieceFalling) {
        return;
    }
    for (const Cell& cell : piece) {
        landed.pushBack(cell);
    }
    pieceFalling = false;
}

bool Well::isRowFull(int row) const {
    for (int column = 1; column <= kWellColumns; ++column) {
        if (!isOccupied(column, row)) {
            return false;
        }
    }
    return true;
}

namespace {

void addToEffect(Well& well, const Cell& cell) {
    if (well.clearing.full()) {
        well.clearing.dropFront(kWellColumns);
    }
    well.clearing.pushBack(cell);
}

// Moves the cubes of a full row into the vanishing effect and lowers every cube above it.
void removeRow(Well& well, int row) {
    std::size_t i = 0;
    while (i < well.landed.size()) {
        if (well.landed[i].row == row) {
            addToEffect(well, well.landed[i]);
            well.clearEffectProgress = 0.0f;
            well.landed.removeSwapLast(i);  // the moved-in entry is examined next
        } else {
            ++i;
        }
    }
    for (Cell& cell : well.landed) {
        if (cell.row < row) {
            cell.row += 1;
            startDrop(cell);
        }
    }
}

}  // namespace

int Well::clearFullRows() {
    // One pass finds every full row: clearing a row shifts only the rows above it, which were
    // examined before, so the rows still to come keep the fullness found here.
    std::array<std::uint32_t, kWellRows + 1> columnsPerRow{};
    for (const Cell& cell : landed) {
        if (isInsideWell(cell.column, cell.row)) {
            columnsPerRow[cell.row] |= 1u << (cell.column - 1);
        }
    }
    int cleared = 0;
    for (int row = 1; row <= kWellRows; ++row) {
        if (columnsPerRow[row] != kFullRowMask) {
            continue;
        }
        ++cleared;
        removeRow(*this, row);
    }
    return cleared;
}

void Well::clearLanded() {
    landed.clear();
}
