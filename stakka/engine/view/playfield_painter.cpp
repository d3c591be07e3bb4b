/*
 * Draws the playfield in two layers. ComposeBackdrop keeps the slow-changing layer in cache_:
 * backdrop, logo, wells, settled blocks and statistics, with a board redrawn only while its dirty
 * flag is set. Paint copies that cache into frame_, and DrawOverlay adds the ghost, the falling
 * and next pieces, the line-up strip and the captions to the copy. Moving a piece therefore never
 * disturbs the cache. Where text is combined with an image, one QPainter is closed before the next
 * is opened on the same image.
 */
#include "engine/view/playfield_painter.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstdint>

#include "engine/view/view_layout.h"

namespace {

constexpr QColor kWhite(255, 255, 255);
constexpr QColor kGhostShade(0xA4, 0xA4, 0xA4);
constexpr const char* kLabels[] = {"Score:", "Pieces:", "Rows:", "Level:", "Speed:"};

// Bounds the loops that index game.boards and value_widths_: a negative count becomes 0 and one
// above kBoards becomes kBoards.
int ActiveBoardCount(const Game& game) {
    return std::clamp(game.ActiveBoards(), 0, kBoards);
}

// Returns a null image for an empty path, for anything but a regular file and for a file that
// cannot be decoded; the caller then falls back to the built-in picture. The aspect ratio is
// ignored so that the result fills exactly width by height.
QImage LoadScaled(const std::string& path, int width, int height) {
    const QString file = QString::fromStdString(path);
    // Only regular files: a hand-edited path naming a pipe or device would block the reader.
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        return {};
    }
    const QImage image(file);
    if (image.isNull()) {
        return {};
    }
    return image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

// Text written white on black and combined with a bitwise OR, so only the letters show.
void OrText(QImage& target, QPoint at, const QString& text, const QFont& font) {
    const QFontMetrics metrics(font);
    // The black ground is 0 in each colour channel and changes nothing under OR, while white is
    // 0xFF and sets every bit: a target channel of 0x28 stays 0x28 beside a letter and becomes
    // 0xFF under it.
    QImage scratch(metrics.horizontalAdvance(text) + 2, metrics.height(), QImage::Format_RGB32);
    scratch.fill(Qt::black);
    QPainter scratch_painter(&scratch);
    scratch_painter.setFont(font);
    scratch_painter.setPen(kWhite);
    scratch_painter.drawText(0, metrics.ascent(), text);
    scratch_painter.end();
    QPainter painter(&target);
    painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    painter.drawImage(at, scratch);
}

// The pixel position of a piece cell; false when it lies wholly outside the picture (a
// peer may send any column and row).
bool CellPosition(int64_t origin_x, int64_t origin_y, int64_t column, int64_t row, QSize size,
                  QPoint& at) {
    // Worked out in 64 bits because a column near the 32-bit limit times kCellPixels would
    // overflow an int.
    const int64_t x = origin_x + kCellPixels * column;
    const int64_t y = origin_y + kCellPixels * row;
    // A cell at x = -kCellPixels ends just left of the picture and is dropped; one pixel further
    // right it still shows a single column. What passes lies between -kCellPixels and the
    // picture's size, so the casts below lose nothing.
    if (x <= -kCellPixels || y <= -kCellPixels || x >= size.width() || y >= size.height()) {
        return false;
    }
    at = QPoint(static_cast<int>(x), static_cast<int>(y));
    return true;
}

template <typename DrawCell>
void ForEachPieceCell(const Piece& piece, int64_t origin_x, int64_t origin_y, QSize size,
                      DrawCell draw) {
    // Visits the filled cells of the piece's frame and hands draw the top-left pixel of each one
    // that can be seen. Column and row are widened before dx and dy are added, so the sum cannot
    // overflow either.
    for (int dx = 0; dx < kPieceFrame; ++dx) {
        for (int dy = 0; dy < kPieceFrame; ++dy) {
            QPoint at;
            if (piece.IsFilled(dx, dy) &&
                CellPosition(origin_x, origin_y, int64_t{piece.column} + dx,
                             int64_t{piece.row} + dy, size, at)) {
                draw(at);
            }
        }
    }
}

// The white lines stop one pixel short and the grey ones run the full length, so the top-right and
// bottom-left corner pixels come out grey.
void DrawGhostFrame(QPainter& painter, QPoint at) {
    const int last = kCellPixels - 1;
    painter.fillRect(at.x(), at.y(), last, 1, kWhite);
    painter.fillRect(at.x(), at.y(), 1, last, kWhite);
    painter.fillRect(at.x(), at.y() + last, kCellPixels, 1, kGhostShade);
    painter.fillRect(at.x() + last, at.y(), 1, kCellPixels, kGhostShade);
}

// The end of a game is tested before the pause, so a game that is both over and paused shows its
// result. An empty string means no caption.
QString CaptionOf(const Game& game, const Board& board) {
    if (game.game_over != 0) {
        if (IsSinglePlayerView(game)) {
            return QStringLiteral("Game Over");
        }
        return board.winner != 0 ? QStringLiteral("Winner") : QStringLiteral("Loser");
    }
    if (game.settings.paused != 0) {
        return QStringLiteral("Paused...");
    }
    return {};
}

}  // namespace

// A network game is never single-player here, even with num_players at 1.
bool IsSinglePlayerView(const Game& game) {
    return !game.IsNetworkGame() && game.settings.num_players == 1;
}

PlayfieldPainter::PlayfieldPainter() : font_(QStringLiteral("DejaVu Sans")) {
    font_.setPixelSize(12);
    font_.setBold(true);
    default_game_backdrop_ = bitmaps_.Picture(kGameBackdropBitmap);
}

// The backdrop is composed before the size test, so a reload request and the dirty flags are dealt
// with even when the client area is empty. The result refers to frame_, which the next call
// overwrites.
const QImage& PlayfieldPainter::Paint(Game& game, QSize client, bool reload) {
    ComposeBackdrop(game, reload);
    if (client.isEmpty()) {
        frame_ = QImage();
        return frame_;
    }
    if (frame_.size() != client) {
        frame_ = QImage(client, QImage::Format_RGB32);
    }
    // With equal sizes the cache covers every pixel of the frame. Otherwise part of it may stay
    // uncovered, and a new QImage starts with undefined pixels, so it is blackened first.
    if (client != cache_.size()) {
        frame_.fill(Qt::black);
    }
    {
        QPainter painter(&frame_);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, cache_);
    }
    DrawOverlay(game, frame_);
    return frame_;
}

// A rebuild wipes wells and statistics from the cache, and the loop puts back only boards whose
// dirty flag is set.
void PlayfieldPainter::ComposeBackdrop(Game& game, bool reload) {
    if (!built_ || reload) {
        BuildCache(game);
    }
    for (int b = 0; b < ActiveBoardCount(game); ++b) {
        if (game.boards[b].dirty != 0) {
            DrawBoard(game, b);
            game.boards[b].dirty = 0;
        }
    }
}

void PlayfieldPainter::BuildCache(const Game& game) {
    game_backdrop_ = LoadScaled(game.settings.game_image, kGameBackdropWidth, kGameBackdropHeight);
    backdrop_ = LoadScaled(game.settings.background_image, kBackdropWidth, kBackdropHeight);
    backdrop_from_resource_ = backdrop_.isNull();
    if (backdrop_from_resource_) {
        backdrop_ = bitmaps_.Picture(kBackdropBitmap)
                        .scaled(kBackdropWidth, kBackdropHeight)
                        .convertToFormat(QImage::Format_RGB32);
    }
    // The logo becomes part of the cache here, so a change between single-player and other play
    // shows in it only after a rebuild.
    cache_ = backdrop_.copy();
    if (IsSinglePlayerView(game)) {
        QPainter painter(&cache_);
        painter.drawImage(kLogoPosition, bitmaps_.Picture(kLogoBitmap));
    }
    // The fresh cache holds no old values that a wider box would have to hide.
    value_widths_ = {};
    built_ = true;
}

// Paints from the bottom up: white frame, well picture, then the filled cells. The well picture
// covers the blocks of the previous drawing, so cells that have since emptied need no erasing.
void PlayfieldPainter::DrawBoard(const Game& game, int board_index) {
    const Board& board = game.boards[board_index];
    const int x0 = kBoardOffsetX * board_index;
    const QImage& well = game_backdrop_.isNull() ? default_game_backdrop_ : game_backdrop_;
    QPainter painter(&cache_);
    painter.fillRect(kWellFrame.translated(x0, 0), kWhite);
    painter.drawImage(kWellOrigin + QPoint(x0, 0), well);
    if (game.settings.preview != 0) {
        painter.fillRect(kPreviewFrame.translated(x0, 0), kWhite);
        painter.drawImage(kPreviewInside.topLeft() + QPoint(x0, 0), well,
                          QRect(QPoint(0, 0), kPreviewInside.size()));
    }
    if (game.settings.lineup != 0) {
        painter.fillRect(kLineUpFrame.translated(x0, 0), kWhite);
        painter.drawImage(kLineUpInside.topLeft() + QPoint(x0, 0), well,
                          QRect(QPoint(0, 0), kLineUpInside.size()));
    }
    // Closed because OrText opens its own painter on cache_, and an image takes one painter at a
    // time.
    painter.end();
    // The labels need no erasing before a redraw: OR-ing the same letters in again leaves the
    // pixels as they were.
    for (int i = 0; i < 5; ++i) {
        OrText(cache_, QPoint(x0 + kLabelX, kStatTop + kStatStep * i), kLabels[i], font_);
    }
    painter.begin(&cache_);
    for (int c = 0; c < kBoardColumns; ++c) {
        for (int r = 0; r < kBoardRows; ++r) {
            if (board.Cell(c, r) != 0) {
                painter.drawImage(kWellOrigin + QPoint(x0 + kCellPixels * c, kCellPixels * r),
                                  bitmaps_.Block(board.Cell(c, r)));
            }
        }
    }
    painter.end();
    DrawValues(board, board_index, x0);
}

void PlayfieldPainter::DrawValues(const Board& board, int board_index, int x0) {
    // The interval is one tick longer than the stored speed: speed 9 gives 10 * kTickMs. Widening
    // first keeps the largest int from overflowing at + 1.
    const int64_t speed_ms = (int64_t{board.speed} + 1) * kTickMs;
    const QString values[] = {QString::number(board.score), QString::number(board.pieces),
                              QString::number(board.rows), QString::number(board.level),
                              QStringLiteral("%1 ms").arg(speed_ms)};
    const QFontMetrics metrics(font_);
    const int erase = metrics.horizontalAdvance(QString(kValueEraseSpaces, QLatin1Char(' ')));
    QPainter painter(&cache_);
    painter.setFont(font_);
    painter.setPen(Qt::black);
    for (int i = 0; i < 5; ++i) {
        const int width = metrics.horizontalAdvance(values[i]);
        // Holds the previous text's width until it is replaced below. If the old text took 35
        // pixels and the new one takes 7, the box is still at least 35 wide this time, within
        // kValueRoom.
        int& last = value_widths_[board_index][i];
        // The box also covers the previous, possibly longer value, but never the next board.
        const QRect box(x0 + kValueX, kStatTop + kStatStep * i,
                        std::min(std::max({erase, width, last}), kValueRoom), metrics.height());
        last = width;
        // Cuts off a value wider than kValueRoom instead of letting it run on.
        painter.setClipRect(box);
        painter.fillRect(box, kWhite);
        painter.drawText(box.x(), box.y() + metrics.ascent(), values[i]);
    }
}

// Writes only to frame, so the cache stays free of moving pieces. The ghost goes first and the
// falling piece covers it where the two overlap.
void PlayfieldPainter::DrawOverlay(const Game& game, QImage& frame) const {
    const QSize size = frame.size();
    for (int b = 0; b < ActiveBoardCount(game); ++b) {
        const Board& board = game.boards[b];
        const int x0 = kBoardOffsetX * b;
        const int well_x = x0 + kWellOrigin.x();
        QPainter painter(&frame);
        if (game.settings.ghost != 0) {
            ForEachPieceCell(board.ghost, well_x, kWellOrigin.y(), size,
                             [&](QPoint at) { DrawGhostFrame(painter, at); });
        }
        const QImage& current = bitmaps_.Block(board.current.block);
        ForEachPieceCell(board.current, well_x, kWellOrigin.y(), size,
                         [&](QPoint at) { painter.drawImage(at, current); });
        if (game.settings.preview != 0) {
            const QImage& next = bitmaps_.Block(board.next.block);
            ForEachPieceCell(board.next, x0 + kPreviewOrigin.x(), kPreviewOrigin.y(), size,
                             [&](QPoint at) { painter.drawImage(at, next); });
        }
        if (game.settings.lineup != 0) {
            const LineUp span = board.LineUpSpan(board.current);
            // Limits the span to the well's columns: one from -2 to 1 draws columns 0 and 1, and
            // one wholly outside draws nothing.
            for (int c = std::max(span.first, 0); c <= std::min(span.last, kBoardColumns - 1);
                 ++c) {
                painter.drawImage(QPoint(well_x + kCellPixels * c, kLineUpInside.y()), current);
            }
        }
        // OrText needs the frame without an open painter.
        painter.end();
        const QString caption = CaptionOf(game, board);
        if (!caption.isEmpty()) {
            OrText(frame, kCaption + QPoint(x0, 0), caption, font_);
        }
    }
}
