/*
 * Checks the pixels the game shows and the way keys and commands reach it. PlayfieldTest sets up a
 * Game directly, paints it with a PlayfieldPainter and compares single pixels. ViewTest sends Qt
 * events and commands to a real CStakkaView, then looks at the game behind it or at the picture
 * from Render(). The Bitmaps tests check the pictures both depend on. The working-directory tests
 * build their own views, because there it matters what happens before the first update.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <limits>

#include <sys/stat.h>

#include "engine/piece_templates.h"
#include "engine/view/command_ids.h"
#include "engine/view/playfield_painter.h"
#include "engine/view/stakka_view.h"
#include "engine/view/view_layout.h"
#include "platform/ui/user_message.h"
#include "qt_test_app.h"
#include "records/dialogs/keyboard_dialog.h"

namespace {

// Doubles as a mask: qRgb sets the alpha bits and Pixel strips them, so expected colours are cut
// down with & kWhite before they are compared.
constexpr QRgb kWhite = 0xFFFFFF;
const QSize kClient(kBackdropWidth, kBackdropHeight);

// A quiet game with empty boards and known pieces: an O (block 134) at the top of the well,
// a T (block 133) waiting in the preview.
class PlayfieldTest : public ::testing::Test {
protected:
    PlayfieldTest() {
        TestApp();
        // NewGame comes first because the pieces it deals are then replaced by known ones. The
        // dirty flag makes the next paint draw the board with them.
        game.NewGame();
        for (Board& board : game.boards) {
            board.current = Template(kKindO, 134, 0);
            board.next = Template(kKindT, 133, -4);
            board.ghost = board.current;
            board.dirty = 1;
        }
    }
    // Changes a copy of the table entry; rotation 0 and column 4 come from the template.
    static Piece Template(int kind, int32_t block, int32_t row) {
        Piece piece = PieceTemplates()[kind];
        piece.block = block;
        piece.row = row;
        return piece;
    }
    const QImage& Paint(bool reload = false) { return painter.Paint(game, kClient, reload); }
    // NewGame starts the boards afresh, so a test can't count on the fixture's pieces after this
    // call. The paint with reload rebuilds the backdrop for the new number of wells.
    void SetPlayers(int players) {
        game.settings.num_players = players;
        game.NewGame();
        Paint(true);
    }

    Game game;
    PlayfieldPainter painter;
};

TEST_F(PlayfieldTest, DrawsALandedBlockAtItsCellWithItsBevel) {
    game.boards[0].Cell(3, 19) = 134;
    game.boards[0].dirty = 1;
    const QImage& image = Paint();
    // A cell (column, row) of the left board starts at x = 10 + 12 * column, y = 48 + 12 * row, so
    // column 3, row 19 is at (46, 276). The tests below use the same sums, with 290 added to x for
    // the second board.
    const int x = 10 + 12 * 3;
    const int y = 48 + 12 * 19;
    EXPECT_EQ(Pixel(image, x, y), qRgb(255, 0, 0) & kWhite);          // light top-left edge
    EXPECT_EQ(Pixel(image, x + 5, y + 5), qRgb(128, 0, 0) & kWhite);  // face
    EXPECT_EQ(Pixel(image, x + 11, y + 11), 0u);                      // black bottom-right edge
    // Painting a board clears its flag, so a later change to that board has to set it again.
    EXPECT_EQ(game.boards[0].dirty, 0);
}

TEST_F(PlayfieldTest, SinglePlayShowsTheLogoAndTwoPlayersASecondWell) {
    const QImage logo(Bitmaps::ResourcePath(kLogoBitmap));
    ASSERT_FALSE(logo.isNull());
    // Paint returns a reference, so the picture is copied before a later paint can change it.
    const QImage single = Paint(true).copy();
    EXPECT_EQ(Pixel(single, 7, 100), kWhite);
    // x 297 is x 7 moved right by the second board's offset of 290. In single play there is no
    // well frame there.
    EXPECT_NE(Pixel(single, 297, 100), kWhite);
    // The logo starts at (340, 80); this point is (165, 170) within it, near its lower right
    // corner.
    EXPECT_EQ(Pixel(single, 340 + 165, 80 + 170), logo.pixel(165, 170) & kWhite);

    SetPlayers(2);
    const QImage& two = Paint();
    EXPECT_EQ(Pixel(two, 7, 100), kWhite);
    EXPECT_EQ(Pixel(two, 297, 100), kWhite);
    EXPECT_EQ(Pixel(two, 297 + 125, 100), kWhite);
    // With two players the logo is gone and the frame shows the cached backdrop at the same point.
    EXPECT_EQ(Pixel(two, 340 + 165, 80 + 170), painter.Cache().pixel(340 + 165, 80 + 170) & kWhite);
    EXPECT_NE(Pixel(two, 340 + 165, 80 + 170), logo.pixel(165, 170) & kWhite);
}

TEST_F(PlayfieldTest, SecondBoardLabelsAndValuesSitAtItsOffset) {
    SetPlayers(2);
    const QImage& image = Paint();
    // Values are black on white from x 500; the label column at x 440 is white on the backdrop.
    EXPECT_EQ(Pixel(image, 540, 12), kWhite);
    EXPECT_NE(Pixel(image, 498, 12), kWhite);
    // The exact pixels of a letter depend on how the font is drawn, so one bright pixel in the
    // label's area is enough.
    bool label_ink = false;
    for (int x = 440; x < 480; ++x) {
        for (int y = 10; y < 26; ++y) {
            label_ink = label_ink || qGray(image.pixel(x, y)) > 200;
        }
    }
    EXPECT_TRUE(label_ink);
}

TEST_F(PlayfieldTest, ANewPieceShowsAboveTheWellBeforeItEnters) {
    // A waiting O (frame at column 4, row -4) fills rows -3 and -2: y 12 and 24.
    game.boards[0].current.row = -4;
    const QImage& image = Paint();
    for (const int y : {12, 24}) {
        // The O fills dx 1 and 2 of its frame, which at column 4 means columns 5 and 6.
        for (const int x : {10 + 12 * 5, 10 + 12 * 6}) {
            EXPECT_EQ(Pixel(image, x + 5, y + 5), qRgb(128, 0, 0) & kWhite) << x << "," << y;
        }
    }
    // Where nothing is drawn the frame equals the cached backdrop. (75, 41) lies in column 5, one
    // row below the piece.
    EXPECT_EQ(Pixel(image, 75, 36 + 5), Pixel(painter.Cache(), 75, 36 + 5));  // row -1 is empty
}

TEST_F(PlayfieldTest, ThePreviewShowsTheNextPieceInsideItsBox) {
    const QImage& image = Paint();
    // T cells (0,1) (1,1) (2,1) (1,2) at (150 + 12dx, 248 + 12dy).
    for (const QPoint cell : {QPoint(0, 1), QPoint(1, 1), QPoint(2, 1), QPoint(1, 2)}) {
        // The added 5 picks a point in the face of the 12-pixel block, clear of its bevel. Cell
        // (1, 2) gives (167, 277).
        const QPoint at(150 + 12 * cell.x() + 5, 248 + 12 * cell.y() + 5);
        EXPECT_TRUE(kPreviewInside.contains(at));
        EXPECT_EQ(Pixel(image, at.x(), at.y()), qRgb(0, 128, 0) & kWhite);
    }
    EXPECT_EQ(Pixel(image, kPreviewFrame.x(), kPreviewFrame.y()), kWhite);
}

// The white box belongs to the part that is rebuilt on a reload, while the piece is drawn with the
// board. Switching the preview off therefore removes the piece at the next board paint and the box
// only at the next reload.
TEST_F(PlayfieldTest, PreviewOffStopsDrawingThePieceButLeavesTheBoxUntilReload) {
    Paint();
    game.settings.preview = 0;
    game.boards[0].dirty = 1;
    const QImage& off = Paint();
    // (155, 265) is the T's cell (0, 1), which was green in the first paint.
    EXPECT_NE(Pixel(off, 150 + 5, 260 + 5), qRgb(0, 128, 0) & kWhite);
    EXPECT_EQ(Pixel(off, kPreviewFrame.x(), kPreviewFrame.y()), kWhite);
    game.boards[0].dirty = 1;
    const QImage& reloaded = Paint(true);
    EXPECT_NE(Pixel(reloaded, kPreviewFrame.x(), kPreviewFrame.y()), kWhite);
}

TEST_F(PlayfieldTest, TheLineUpStripCoversTheColumnsOfThePiece) {
    const QImage& image = Paint();
    // The O covers columns 5 and 6.
    for (int column = 0; column < kBoardColumns; ++column) {
        // The strip's blocks lie at y 291 and use the same column positions as the well, so column
        // 5 is sampled at (75, 296).
        const QRgb face = Pixel(image, 10 + 12 * column + 5, 291 + 5);
        EXPECT_EQ(face == (qRgb(128, 0, 0) & kWhite), column == 5 || column == 6) << column;
    }
    EXPECT_EQ(Pixel(image, 7, 300), kWhite);
}

TEST_F(PlayfieldTest, GhostCellsAreDrawnAsRaisedOutlines) {
    game.settings.ghost = 1;
    // The ghost is worked out here because setting the flag in the settings directly does not do
    // it.
    game.boards[0].ComputeGhost(game.boards[0].current);
    ASSERT_EQ(game.boards[0].ghost.row, 17);  // the O's rows 1..2 rest on rows 18 and 19
    const QImage& image = Paint();
    const int x = 10 + 12 * 5;
    const int y = 48 + 12 * 18;
    EXPECT_EQ(Pixel(image, x, y), kWhite);
    EXPECT_EQ(Pixel(image, x + 11, y + 11), 0xA4A4A4u);
    // The middle of the cell still shows the backdrop, so only the outline was drawn: white at the
    // top left, grey at the bottom right.
    EXPECT_EQ(Pixel(image, x + 5, y + 5), painter.Cache().pixel(x + 5, y + 5) & kWhite);
}

TEST_F(PlayfieldTest, AShrinkingValueLeavesNoDigitsBehind) {
    Board& board = game.boards[0];
    // The long texts are painted first, so that there are digits to be left behind when the short
    // ones replace them.
    board.score = 1234567890;
    board.pieces = 2000000000;
    board.rows = -2000000000;
    board.speed = std::numeric_limits<int32_t>::max();
    board.dirty = 1;
    Paint();
    board.score = board.pieces = board.rows = 0;
    board.speed = 1;  // "100 ms"
    board.dirty = 1;
    const QImage& image = Paint();
    // Must be the same font, size and weight as the view uses, or the widths worked out below
    // would not match the drawn text.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int text_ends[] = {metrics.horizontalAdvance("0"), metrics.horizontalAdvance("0"),
                             metrics.horizontalAdvance("0"), metrics.horizontalAdvance("0"),
                             metrics.horizontalAdvance("100 ms")};
    // For each of the five values the search starts one pixel past the new text and goes on to the
    // second board, so ink found there comes from an older, longer text.
    for (int i = 0; i < 5; ++i) {
        // Black ink only comes from digits; the backdrop is never pure black.
        for (int x = kValueX + text_ends[i] + 1; x < kBoardOffsetX; ++x) {
            for (int y = kStatTop + kStatStep * i; y < kStatTop + kStatStep * i + 16; ++y) {
                ASSERT_NE(Pixel(image, x, y), 0u) << "value " << i << " at " << x << "," << y;
            }
        }
    }
}

// The horizontal extent of the caption's white letters, or 0 when there are none.
int CaptionWidth(const QImage& image, int x0) {
    // -1 stands for no letter found yet; first is set once and last moves along with each bright
    // column.
    int first = -1, last = -1;
    for (int x = x0 + kCaption.x(); x < x0 + kCaption.x() + 130; ++x) {
        for (int y = kCaption.y(); y < kCaption.y() + 18; ++y) {
            // Faint pixels at the edges of smoothed letters stay below 230 and are not counted,
            // which is one reason why CaptionReads allows for a small difference.
            if (qGray(image.pixel(x, y)) > 230) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
    }
    // Both end columns count, so letters from x 20 to x 60 are 41 wide.
    return first < 0 ? 0 : last - first + 1;
}

// Whether the caption over board x0 is as wide as `text` in the view's font.
bool CaptionReads(const QImage& image, int x0, const char* text) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    font.setBold(true);
    // The bounding box measures the drawn letters, as CaptionWidth does; the advance width would
    // add the space around them.
    const int expected = QFontMetrics(font).boundingRect(QString::fromLatin1(text)).width();
    return std::abs(CaptionWidth(image, x0) - expected) <= 3;
}

TEST_F(PlayfieldTest, CaptionsNameTheStateOfEachBoard) {
    EXPECT_EQ(CaptionWidth(Paint(), 0), 0);
    game.settings.paused = 1;
    EXPECT_TRUE(CaptionReads(Paint(), 0, "Paused...")) << CaptionWidth(Paint(), 0);
    // The game is still paused here, so this also shows that "Game Over" takes the place of
    // "Paused...".
    game.game_over = 1;
    EXPECT_TRUE(CaptionReads(Paint(), 0, "Game Over"));

    SetPlayers(2);
    // Set again because SetPlayers has started a new game.
    game.game_over = 1;
    game.boards[0].winner = 0;
    game.boards[1].winner = 1;
    const QImage& two = Paint();
    EXPECT_TRUE(CaptionReads(two, 0, "Loser"));
    EXPECT_TRUE(CaptionReads(two, kBoardOffsetX, "Winner"));
}

TEST_F(PlayfieldTest, ANetworkGameShowsThePeersWellAndNamesTheWinner) {
    game.settings.num_players = 1;  // the local setting; the peer's well shows all the same
    game.net_connected = 1;
    game.game_over = 1;
    game.boards[0].winner = 1;
    game.boards[1].winner = 0;
    const QImage& image = Paint(true);
    EXPECT_EQ(Pixel(image, 297, 100), kWhite);
    const QImage logo(Bitmaps::ResourcePath(kLogoBitmap));
    EXPECT_NE(Pixel(image, 340 + 165, 80 + 170), logo.pixel(165, 170) & kWhite);
    EXPECT_TRUE(CaptionReads(image, 0, "Winner"));
    EXPECT_TRUE(CaptionReads(image, kBoardOffsetX, "Loser"));
}

// The test pictures are just 8 and 4 pixels wide, so their colour at points as far out as (575,
// 385) shows that they were stretched.
TEST_F(PlayfieldTest, BackdropFilesLoadStretchedAndFallBackWhenUnreadable) {
    QTemporaryDir dir;
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(QColor(250, 10, 10));
    QImage blue(4, 4, QImage::Format_RGB32);
    blue.fill(QColor(10, 10, 250));
    ASSERT_TRUE(red.save(dir.filePath("red.png")));
    ASSERT_TRUE(blue.save(dir.filePath("blue.bmp")));
    game.settings.background_image = dir.filePath("red.png").toStdString();
    game.settings.game_image = dir.filePath("blue.bmp").toStdString();
    const QImage& loaded = Paint(true);
    EXPECT_FALSE(painter.BackdropFromResource());
    EXPECT_EQ(Pixel(loaded, 575, 385), qRgb(250, 10, 10) & kWhite);
    EXPECT_EQ(Pixel(loaded, 12, 150), qRgb(10, 10, 250) & kWhite);

    // The background names a file that doesn't exist and the game image names none; both then come
    // from the resources.
    game.settings.background_image = dir.filePath("missing.png").toStdString();
    game.settings.game_image = "";
    game.boards[0].dirty = 1;
    const QImage& fallback = Paint(true);
    EXPECT_TRUE(painter.BackdropFromResource());
    const QImage well(Bitmaps::ResourcePath(kGameBackdropBitmap));
    // The well starts at (10, 48), so (12, 150) is pixel (2, 102) of its backdrop. That is column
    // 0, row 8, where no block lies.
    EXPECT_EQ(Pixel(fallback, 12, 150), well.pixel(2, 102) & kWhite);
}

TEST_F(PlayfieldTest, BackdropPathsThatAreNoRegularFilesFallBackWithoutBlocking) {
    QTemporaryDir dir;
    const QByteArray fifo = dir.filePath("pipe").toLocal8Bit();
    // Opening a FIFO to read waits until someone opens it to write, which nobody does here.
    // Reading /dev/zero would never come to an end.
    ASSERT_EQ(mkfifo(fifo.constData(), 0600), 0);
    for (const std::string& path :
         {fifo.toStdString(), dir.path().toStdString(), std::string("/dev/zero")}) {
        game.settings.background_image = path;
        game.settings.game_image = path;
        Paint(true);
        EXPECT_TRUE(painter.BackdropFromResource()) << path;
    }
}

TEST_F(PlayfieldTest, PiecesFromAPeerAtAnyPositionOrColourAreDrawnSafely) {
    game.net_connected = 1;
    game.settings.ghost = 1;
    // Holds both ends of the 32-bit range, where adding a cell offset or multiplying by the block
    // size would overflow, and values just outside the board.
    const int32_t extremes[] = {std::numeric_limits<int32_t>::min(), -100, -5, 9, 30,
                                std::numeric_limits<int32_t>::max()};
    for (int32_t column : extremes) {
        for (int32_t row : extremes) {
            for (int32_t slot = 0; slot < 3; ++slot) {
                // The arguments are slot, kind, rotation, block, column and row, so the same
                // extremes also serve as rotation and colour.
                game.ReceivePiece(slot, kKindI, row, column, column, row);
            }
            Paint();
        }
    }
    game.ReceivePiece(0, kKindO, 0, 999, 4, 0);  // an unknown colour shows as a known one
    const QImage& image = Paint();
    // Slot 0 appears as the falling piece in the second well. Block 999 is drawn in the face
    // colour of block 130. The sampled point lies in column 5, row 1, where the O has a cell.
    EXPECT_EQ(Pixel(image, 290 + 10 + 12 * 5 + 5, 48 + 12 + 5), qRgb(0, 128, 128) & kWhite);
}

struct BlockCase {
    int id;
    QRgb face;
    QRgb light;  // top and left edge
    QRgb dark;   // bottom and right edge
};

TEST(Bitmaps, BlocksAreBevelledSquaresOfTheirColours) {
    const BlockCase cases[] = {
        {130, qRgb(0, 128, 128), qRgb(0, 255, 255), qRgb(0, 0, 0)},
        {132, qRgb(128, 128, 0), qRgb(255, 255, 0), qRgb(0, 0, 0)},
        {133, qRgb(0, 128, 0), qRgb(0, 255, 0), qRgb(0, 0, 0)},
        {134, qRgb(128, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 0)},
        {136, qRgb(128, 0, 128), qRgb(255, 0, 255), qRgb(0, 0, 0)},
        {137, qRgb(128, 128, 128), qRgb(192, 192, 192), qRgb(0, 0, 0)},
        {160, qRgb(192, 192, 192), qRgb(255, 255, 255), qRgb(128, 128, 128)},
    };
    for (const BlockCase& c : cases) {
        const QImage image(Bitmaps::ResourcePath(c.id));
        ASSERT_EQ(image.size(), QSize(12, 12)) << c.id;
        // The edges are two pixels wide, 0 and 1 at the top and left, 10 and 11 at the bottom and
        // right, which leaves 2 to 9 for the face.
        for (const QPoint at : {QPoint(2, 2), QPoint(5, 5), QPoint(9, 9)}) {
            EXPECT_EQ(Pixel(image, at.x(), at.y()), c.face & kWhite) << c.id;
        }
        for (const QPoint at : {QPoint(5, 0), QPoint(5, 1), QPoint(0, 5), QPoint(1, 5)}) {
            EXPECT_EQ(Pixel(image, at.x(), at.y()), c.light & kWhite) << c.id;
        }
        for (const QPoint at : {QPoint(5, 10), QPoint(5, 11), QPoint(10, 5), QPoint(11, 5)}) {
            EXPECT_EQ(Pixel(image, at.x(), at.y()), c.dark & kWhite) << c.id;
        }
    }
}

TEST(Bitmaps, PicturesHaveTheSizesTheViewAndDialogsUse) {
    // The well's 120 by 240 pixels hold 10 columns and 20 rows of 12-pixel blocks.
    const std::pair<int, QSize> cases[] = {{kGameBackdropBitmap, QSize(120, 240)},
                                           {kLogoBitmap, QSize(176, 176)},
                                           {kBackdropBitmap, QSize(580, 390)},
                                           {181, QSize(320, 180)}};
    for (const auto& [id, size] : cases) {
        EXPECT_EQ(QImage(Bitmaps::ResourcePath(id)).size(), size) << id;
    }
    // The well's backdrop is nearly black; the view's backdrop a dark teal.
    const QImage well = QImage(Bitmaps::ResourcePath(kGameBackdropBitmap)).scaled(1, 1);
    EXPECT_LT(qGray(well.pixel(0, 0)), 64);
    // Smooth scaling down to one pixel blends the whole picture, so the checks concern its general
    // tone, not one spot.
    const QColor teal = QImage(Bitmaps::ResourcePath(kBackdropBitmap))
                            .scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .pixelColor(0, 0);
    EXPECT_GT(teal.green(), teal.red() + 20);
    EXPECT_GT(teal.blue(), teal.red() + 20);
    EXPECT_LT(teal.value(), 160);
}

// The real path: key events into the view, through the game, onto the screen.
class ViewTest : public ::testing::Test {
protected:
    // The shell is a double that notes paths instead of opening them. The view is shown and
    // updated as at a normal start, and paused is cleared so that keys act on the piece.
    ViewTest() : view(nullptr, &shell) {
        TestApp();
        view.resize(kClient);
        view.show();
        view.OnInitialUpdate();
        GetGame().settings.paused = 0;
    }
    Game& GetGame() { return view.GetGame(); }

    // Declared before the view, which holds its address, so the shell is built first and destroyed
    // last.
    RecordingShell shell;
    CStakkaView view;
};

TEST_F(ViewTest, InitialUpdateStartsTheTimerAndAGame) {
    EXPECT_TRUE(view.TimerRunning());
    EXPECT_EQ(GetGame().game_over, 0);
    // The help path is made by adding to this text, so it has to end in a separator.
    EXPECT_TRUE(view.WorkingDirectory().endsWith(QDir::separator()));
}

TEST_F(ViewTest, ArrowKeysMoveThePieceAndSpaceDropsItIntoTheWell) {
    const int column = GetGame().boards[0].current.column;
    QTest::keyClick(&view, Qt::Key_Left);
    EXPECT_EQ(GetGame().boards[0].current.column, column - 1);
    QTest::keyClick(&view, Qt::Key_Right);
    QTest::keyClick(&view, Qt::Key_Right);
    // One step left and two steps right leave the piece one column right of its start.
    EXPECT_EQ(GetGame().boards[0].current.column, column + 1);

    // Copied before the drop, because current is the next piece once this one has landed.
    const Piece dropped = GetGame().boards[0].current;
    QTest::keyClick(&view, Qt::Key_Space);
    EXPECT_EQ(GetGame().boards[0].pieces, 1);
    // The lowest filled cell of the dropped piece now shows its block in the bottom row.
    const Board& board = GetGame().boards[0];
    // Ends up as the rightmost column with a block in the bottom row. The board was empty before,
    // so that block comes from the dropped piece.
    int lowest_column = -1;
    for (int c = 0; c < kBoardColumns; ++c) {
        if (board.Cell(c, kBoardRows - 1) != 0) {
            lowest_column = c;
        }
    }
    ASSERT_GE(lowest_column, 0);
    const QImage& image = view.Render();
    const QImage block(Bitmaps::ResourcePath(dropped.block));
    // Both points are at (5, 5) within the block, so the face on the screen is compared with the
    // face in the bitmap.
    EXPECT_EQ(Pixel(image, 10 + 12 * lowest_column + 5, 48 + 12 * 19 + 5),
              block.pixel(5, 5) & kWhite);
}

TEST_F(ViewTest, TheWidgetShowsTheComposedPicture) {
    // grab() makes the widget paint itself, so this covers the copy from the composed picture to
    // the widget as well.
    const QImage shown = view.grab().toImage();
    const QImage& composed = view.Render();
    for (const QPoint at : {QPoint(7, 100), QPoint(215, 15), QPoint(400, 200), QPoint(60, 20)}) {
        EXPECT_EQ(Pixel(shown, at.x(), at.y()), Pixel(composed, at.x(), at.y())) << at.x();
    }
}

TEST_F(ViewTest, AShortGamePlayedWithKeysEndsInGameOver) {
    GetGame().settings.beep = 0;
    // Every piece dropped straight down from where it appears soon tops the well out.
    for (int press = 0; press < 60 && GetGame().game_over == 0; ++press) {
        QTest::keyClick(&view, press % 3 == 0 ? Qt::Key_Up : Qt::Key_Space);
    }
    ASSERT_EQ(GetGame().game_over, 1);
    EXPECT_GT(GetGame().boards[0].score, 0);
    const QImage& image = view.Render();
    int caption_ink = 0;
    for (int x = kCaption.x(); x < kCaption.x() + 80; ++x) {
        // A single row of pixels through the middle of the letters is enough to find the caption.
        caption_ink += qGray(image.pixel(x, kCaption.y() + 6)) > 230 ? 1 : 0;
    }
    EXPECT_GT(caption_ink, 0);  // "Game Over"
    const int32_t pieces = GetGame().boards[0].pieces;
    QTest::keyClick(&view, Qt::Key_Space);
    // Once the game is over a drop no longer lands a piece, so the count stands still.
    EXPECT_EQ(GetGame().boards[0].pieces, pieces);
}

TEST_F(ViewTest, PausePausesKeysAndPResumes) {
    QTest::keyClick(&view, Qt::Key_P);
    EXPECT_EQ(GetGame().settings.paused, 1);
    // The whole piece is compared, so a change of column, row or rotation would show.
    const Piece before = GetGame().boards[0].current;
    QTest::keyClick(&view, Qt::Key_Left);
    EXPECT_EQ(GetGame().boards[0].current, before);
    QTest::keyClick(&view, Qt::Key_P);
    EXPECT_EQ(GetGame().settings.paused, 0);

    // Set directly, as this part is about the key and not about how a game ends.
    GetGame().game_over = 1;
    QTest::keyClick(&view, Qt::Key_P);
    EXPECT_EQ(GetGame().settings.paused, 0);  // the key does nothing once the game is over
    view.OnCommand(kCmdPause);
    EXPECT_EQ(GetGame().settings.paused, 1);  // the command still does
}

// Both events carry Qt::Key_Left, so the view has to tell them apart by the keypad modifier or the
// native code. This is the difference between data 331 and 75 that FindAction relies on.
TEST_F(ViewTest, TheArrowBlockMovesThePieceAndTheKeypadArrowsDoNot) {
    // As the X server delivers them: native codes 113 (arrow Left) and 83 (keypad 4).
    const struct {
        Qt::KeyboardModifiers modifiers;
        quint32 native;
        int moves;
    } cases[] = {{Qt::NoModifier, 113, -1}, {Qt::KeypadModifier, 83, 0}};
    for (const auto& c : cases) {
        const int column = GetGame().boards[0].current.column;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Left, c.modifiers, c.native, 0, 0);
        // sendEvent calls the view's handler before it returns, so the column can be checked on
        // the next line.
        QCoreApplication::sendEvent(&view, &press);
        EXPECT_EQ(GetGame().boards[0].current.column, column + c.moves) << c.native;
    }
}

// A key taken in by the Keyboard Configuration dialog is the key the game then matches, and its
// twin with the same virtual-key code (the other Enter, the other Insert) stays another key.
TEST_F(ViewTest, AKeyCapturedInTheKeyboardDialogIsTheKeyThatPlays) {
    struct Press {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        quint32 native;  // the X keycode
    };
    const Press keypad_enter{Qt::Key_Enter, Qt::KeypadModifier, 104};
    const Press main_enter{Qt::Key_Return, Qt::NoModifier, 36};
    const Press block_insert{Qt::Key_Insert, Qt::NoModifier, 118};
    const Press keypad_insert{Qt::Key_Insert, Qt::KeypadModifier, 90};
    // The second case also shows that a new capture replaces the old one, as its twin is the key
    // bound in the first case.
    const std::pair<Press, Press> cases[] = {{keypad_enter, main_enter},
                                             {main_enter, keypad_enter},
                                             {block_insert, keypad_insert},
                                             {keypad_insert, block_insert}};
    const auto send = [](QWidget* target, const Press& press) {
        QKeyEvent event(QEvent::KeyPress, press.key, press.modifiers, press.native, 0, 0);
        QApplication::sendEvent(target, &event);
    };
    for (const auto& [captured, twin] : cases) {
        {
            // Starts from the game's current keys, so the bindings that are not touched here come
            // back unchanged from Keys().
            KeyboardDialog dialog(GetGame().keys);
            dialog.show();
            dialog.activateWindow();
            // A field can get the keyboard focus only in an active window, so the test waits for
            // that before setFocus.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            KeyCaptureEdit* drop = dialog.Field(kKeySetSingle, kActionDrop);
            drop->setFocus();
            send(drop, captured);
            // Takes the keys straight from the open dialog; the game uses them from the next press
            // on.
            GetGame().keys = dialog.Keys();
        }
        const int32_t pieces = GetGame().boards[0].pieces;
        // The twin goes first and must leave the count alone. The captured key then adds exactly
        // one piece, which shows that the drop itself works.
        send(&view, twin);
        EXPECT_EQ(GetGame().boards[0].pieces, pieces) << captured.native;
        send(&view, captured);
        EXPECT_EQ(GetGame().boards[0].pieces, pieces + 1) << captured.native;
    }
}

TEST_F(ViewTest, KeysHeldWithAltNeverReachTheGame) {
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int moves;
    } cases[] = {
        {Qt::Key_Left, Qt::AltModifier, 0},
        {Qt::Key_Left, Qt::AltModifier | Qt::ShiftModifier, 0},
        {Qt::Key_Left, Qt::AltModifier | Qt::ControlModifier, -1},  // AltGr is a plain key
        {Qt::Key_Left, Qt::ShiftModifier, -1},
        {Qt::Key_Right, Qt::ControlModifier, 1},
    };
    for (const auto& c : cases) {
        // Read again for each case, since the cases that move the piece leave it in a new column.
        const int column = GetGame().boards[0].current.column;
        QTest::keyClick(&view, c.key, c.modifiers);
        EXPECT_EQ(GetGame().boards[0].current.column, column + c.moves) << c.modifiers.toInt();
    }
}

TEST_F(ViewTest, ASharedKeyInATwoPlayerGameMovesOnlyTheLeftPiece) {
    view.OnCommand(kCmdTwoPlayer);
    ASSERT_EQ(GetGame().settings.num_players, 2);
    QTest::keyClick(&view, Qt::Key_Space);  // drop for both players by default
    EXPECT_EQ(GetGame().boards[0].pieces, 1);
    EXPECT_EQ(GetGame().boards[1].pieces, 0);
}

TEST_F(ViewTest, TheTickMessageDoesWhatATimerTickDoes) {
    const int32_t ticks = GetGame().boards[0].fall_ticks;
    PostUserMessage(&view, kMsgTick);
    // Delivers the queued message at once without running the event loop, so the view's own timer
    // can't add a second tick.
    QCoreApplication::sendPostedEvents(&view);
    // The counter goes back to 0 when it reaches the speed: at speed 19, a count of 18 is followed
    // by 0.
    EXPECT_EQ(GetGame().boards[0].fall_ticks, (ticks + 1) % GetGame().boards[0].speed);
    // A timer with another id is ignored, so the count stays where the message left it.
    view.OnTimer(kViewTimerId + 1);
    EXPECT_EQ(GetGame().boards[0].fall_ticks, (ticks + 1) % GetGame().boards[0].speed);
}

struct ToggleCase {
    int command;
    int32_t GameSettings::*flag;
};

TEST_F(ViewTest, ToggleCommandsFlipTheirSettingAndItsCheckMark) {
    const ToggleCase cases[] = {
        {kCmdPause, &GameSettings::paused},
        {kCmdPreview, &GameSettings::preview},
        {kCmdLineUp, &GameSettings::lineup},
        {kCmdGhost, &GameSettings::ghost},
        {kCmdAnimation, &GameSettings::animation},
        {kCmdSound, &GameSettings::beep},
        {kCmdHighlight, &GameSettings::highlight_mode},
    };
    for (const ToggleCase& c : cases) {
        const int32_t before = GetGame().settings.*c.flag;
        view.OnCommand(c.command);
        // The result must be exactly 0 or 1, and the check mark must follow the setting in both
        // directions.
        EXPECT_EQ(GetGame().settings.*c.flag, before != 0 ? 0 : 1) << c.command;
        EXPECT_EQ(view.StateOf(c.command).checked, GetGame().settings.*c.flag != 0) << c.command;
    }
}

TEST_F(ViewTest, GhostModeOnComputesTheGhostAtOnce) {
    GetGame().settings.ghost = 0;
    // Starts the ghost on the piece itself, so it can lie lower afterwards only if the command
    // worked it out without waiting for a move or a tick.
    GetGame().boards[0].ghost = GetGame().boards[0].current;
    view.OnCommand(kCmdGhost);
    EXPECT_GT(GetGame().boards[0].ghost.row, GetGame().boards[0].current.row);
}

TEST_F(ViewTest, TwoPlayerAndNetworkSettingsAreGreyedWhileConnected) {
    EXPECT_TRUE(view.StateOf(kCmdTwoPlayer).enabled);
    // Setting the flag is enough for the view to count as connected; no network is needed.
    GetGame().net_connected = 1;
    EXPECT_FALSE(view.StateOf(kCmdTwoPlayer).enabled);
    EXPECT_FALSE(view.StateOf(kCmdNetworkSettings).enabled);
    EXPECT_TRUE(view.StateOf(kCmdStart).enabled);
    // Calls the command directly, past the greyed menu item, to show that the command itself also
    // refuses.
    view.OnCommand(kCmdTwoPlayer);
    EXPECT_EQ(GetGame().settings.num_players, 1);
}

TEST_F(ViewTest, TwoPlayerCommandRebuildsThePictureWithASecondWell) {
    const QImage logo(Bitmaps::ResourcePath(kLogoBitmap));
    EXPECT_EQ(Pixel(view.Render(), 340 + 165, 80 + 170), logo.pixel(165, 170) & kWhite);
    view.OnCommand(kCmdTwoPlayer);
    const QImage& two = view.Render();
    EXPECT_EQ(Pixel(two, 297, 100), kWhite);
    EXPECT_NE(Pixel(two, 340 + 165, 80 + 170), logo.pixel(165, 170) & kWhite);
    // The same command switches back to one player, and the logo returns with the rebuilt
    // backdrop.
    view.OnCommand(kCmdTwoPlayer);
    EXPECT_EQ(Pixel(view.Render(), 340 + 165, 80 + 170), logo.pixel(165, 170) & kWhite);
}

TEST_F(ViewTest, ANewBackdropFileShowsAtOnceAndAnUnreadableOneFallsBack) {
    QTemporaryDir dir;
    QImage green(3, 3, QImage::Format_RGB32);
    green.fill(QColor(20, 240, 20));
    ASSERT_TRUE(green.save(dir.filePath("green.png")));
    view.SetBackdropFile(dir.filePath("green.png"));
    EXPECT_EQ(GetGame().settings.background_image, dir.filePath("green.png").toStdString());
    // (560, 20) lies outside both wells, so it shows the plain backdrop.
    EXPECT_EQ(Pixel(view.Render(), 560, 20), qRgb(20, 240, 20) & kWhite);
    EXPECT_EQ(Pixel(view.Render(), 7, 100), kWhite);  // the well was drawn again on it
    view.SetBackdropFile(dir.filePath("nothing-here.bmp"));
    const QImage backdrop(Bitmaps::ResourcePath(kBackdropBitmap));
    EXPECT_EQ(Pixel(view.Render(), 560, 20), backdrop.pixel(560, 20) & kWhite);
}

TEST_F(ViewTest, HelpOpensThePageBesideTheWorkingDirectory) {
    // Replaces the folder that the first update in the fixture has already read.
    view.SetWorkingDirectory(QDir::toNativeSeparators("/somewhere/else/"));
    view.OnCommand(kCmdHelp);
    ASSERT_EQ(shell.files.size(), 1u);
    EXPECT_EQ(shell.files[0], QDir::toNativeSeparators("/somewhere/else/help/help.html"));
}

TEST(ViewWorkingDirectory, AFolderGivenBeforeTheFirstUpdateIsKept) {
    RecordingShell shell;
    {
        CStakkaView view(nullptr, &shell);
        // The first update must not overwrite this with the current directory, so the call comes
        // before it.
        view.SetWorkingDirectory(QDir::toNativeSeparators("/opt/games/share/stakka/"));
        view.OnInitialUpdate();
        view.OnCommand(kCmdHelp);
    }
    ASSERT_EQ(shell.files.size(), 1u);
    EXPECT_EQ(shell.files[0], QDir::toNativeSeparators("/opt/games/share/stakka/help/help.html"));
}

TEST(ViewWorkingDirectory, HelpFollowsTheDirectoryTheProgramStartedIn) {
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    RecordingShell shell;
    {
        CStakkaView view(nullptr, &shell);
        view.OnInitialUpdate();
        // Goes back before the second update: if that update read the directory again, the help
        // path below would lie under the previous folder. It also leaves dir before it is deleted.
        ASSERT_TRUE(QDir::setCurrent(previous));
        view.OnInitialUpdate();  // a new document does not read it again
        view.OnCommand(kCmdHelp);
    }
    ASSERT_EQ(shell.files.size(), 1u);
    // The system reports the current directory with links resolved, so the expected path is made
    // canonical as well.
    EXPECT_EQ(QDir::cleanPath(QDir::fromNativeSeparators(shell.files[0])),
              QDir(dir.path()).canonicalPath() + "/help/help.html");
}

TEST(ViewWorkingDirectory, AnUnreadableDirectorySaysSoAndTheGameStillStarts) {
    const QString previous = QDir::currentPath();
    {
        // Leaving the scope deletes the folder while the process is still in it, so asking for the
        // current directory then fails.
        QTemporaryDir dir;
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
    }  // the current directory is gone now
    RecordingShell shell;
    CStakkaView view(nullptr, &shell);
    QString message;
    // The message box runs its own event loop inside OnInitialUpdate, so the answer has to be
    // queued beforehand. It fires in that loop, notes the text and closes the box; without it the
    // test would wait there for good.
    QTimer::singleShot(0, &view, [&message] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            message = box->text();
            box->accept();
        }
    });
    view.OnInitialUpdate();
    // Restored before the checks, so that the tests that follow start in a folder that exists.
    ASSERT_TRUE(QDir::setCurrent(previous));
    EXPECT_EQ(message, QStringLiteral("Could not get the current working directory"));
    EXPECT_TRUE(view.WorkingDirectory().isEmpty());
    EXPECT_EQ(view.GetGame().game_over, 0);
    view.OnCommand(kCmdHelp);
    ASSERT_EQ(shell.files.size(), 1u);
    // With no working directory the help path is just the relative part.
    EXPECT_EQ(shell.files[0], QDir::toNativeSeparators("help/help.html"));
}

}  // namespace

// The application is created in main before the tests run, which the fixtures need because they
// build widgets, fonts and pictures.
STAKKA_QT_TEST_MAIN()
