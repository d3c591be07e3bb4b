#include <algorithm>

#include "engine/game.h"
#include "engine/piece_templates.h"

namespace {

// Received piece positions are clamped far outside the well but far from the int limits, so
// frame arithmetic can never overflow; the cells drawn are the same.
constexpr int32_t kPeerCoordinateLimit = 64;
// Keeps the displayed (speed + 1) x 50 ms inside an int.
constexpr int32_t kPeerSpeedLimit = 1000000;
// The mirror becomes player 2's board when the peer leaves during a two-player setting, and
// its counts then go on rising one per landing: far below the int limit, never negative.
constexpr int32_t kPeerCountLimit = 1000000000;

int32_t Flag(int32_t value) {
    return value != 0 ? 1 : 0;
}

}  // namespace

void Game::SetNetworkState(int connected, int role) {
    net_connected = Flag(connected);
    net_role = role == kRoleClient ? kRoleClient : kRoleServer;
    active_link = &Link(net_role == kRoleClient ? kClientSendLink : kServerSendLink);
    if (net_connected != 0 && net_role == kRoleServer) {
        net_start_pending = 1;
        net_start_ticks = 0;
    }
    if (net_connected == 0 && net_role == kRoleClient) {
        client_on = 0;
    }
    for (Board& board : boards) {
        board.dirty = 1;
    }
    // A board that was the peer's mirror holds the peer's ghost until it is computed here.
    if (settings.ghost != 0) {
        for (int b = 0; b < LocalBoards(); ++b) {
            boards[b].ComputeGhost(boards[b].current);
        }
    }
    ports_->Repaint(true);
}

void Game::StartGame() {
    NewGame();
    SendSettings(true);
    SendProgress(true);
}

void Game::SendSettings(bool start) {
    if (!IsNetworkGame()) {
        return;
    }
    active_link->SendSettingsMessage(ShareSettings(settings, game_over, start ? 1 : 0));
}

void Game::SendProgress(bool with_current) {
    if (!IsNetworkGame()) {
        return;
    }
    const Board& local = boards[0];
    if (board_changed != 0) {
        active_link->SendBoardMessage();
    }
    active_link->SendStatsMessage(
        {local.score, local.pieces, local.rows, local.level, local.speed});
    SendPieces(with_current);
}

void Game::SendPieces(bool with_current) {
    if (!IsNetworkGame()) {
        return;
    }
    const Board& local = boards[0];
    if (with_current) {
        active_link->SendPieceMessage(local.current, kSlotCurrent);
    }
    if (settings.preview != 0) {
        active_link->SendPieceMessage(local.next, kSlotNext);
    }
    if (settings.ghost != 0) {
        active_link->SendPieceMessage(local.ghost, kSlotGhost);
    }
}

bool Game::PlaysBoardLocally(int board) const {
    return !IsNetworkGame() && board < LocalBoards();
}

void Game::ReceiveBoard(const std::array<int32_t, kBoardCells>& cells) {
    if (PlaysBoardLocally(1)) {
        return;
    }
    Board& remote = boards[1];
    std::transform(cells.begin(), cells.end(), remote.cells.begin(), SanitizeBlock);
    remote.dirty = 1;
}

void Game::ReceivePiece(int32_t slot, int32_t kind, int32_t rotation, int32_t block, int32_t column,
                        int32_t row) {
    if (PlaysBoardLocally(1)) {
        return;
    }
    Board& remote = boards[1];
    Piece* target = slot == kSlotCurrent ? &remote.current
                    : slot == kSlotNext  ? &remote.next
                    : slot == kSlotGhost ? &remote.ghost
                                         : nullptr;
    // An unknown kind has no template to copy: the message is refused like an unknown slot.
    if (target == nullptr || !IsValidKind(kind)) {
        return;
    }
    Piece piece = PieceTemplates()[kind];
    piece.rotation = NormalRotation(rotation);
    piece.block = SanitizeBlock(block);
    piece.column = std::clamp(column, -kPeerCoordinateLimit, kPeerCoordinateLimit);
    piece.row = std::clamp(row, -kPeerCoordinateLimit, kPeerCoordinateLimit);
    *target = piece;
}

void Game::ReceivePenalty(int32_t count) {
    if (PlaysBoardLocally(0)) {
        return;
    }
    Board& local = boards[0];
    // AddGeneratedRows caps the count at the well's height and takes nothing below 0.
    AddPenaltyRows(0, std::clamp(count, 0, kBoardRows));
    active_link->SendBoardMessage();
    local.dirty = 1;
    ports_->Repaint(false);
}

void Game::ReceiveStats(const BoardStats& stats) {
    if (PlaysBoardLocally(1)) {
        return;
    }
    Board& remote = boards[1];
    remote.score = stats.score;
    remote.pieces = std::clamp(stats.pieces, 0, kPeerCountLimit);
    remote.rows = std::clamp(stats.rows, 0, kPeerCountLimit);
    remote.level = stats.level;
    remote.speed = std::clamp(stats.speed, 0, kPeerSpeedLimit);
    // The figures are drawn with the well: a stats message alone must also reach the screen.
    remote.dirty = 1;
}

void Game::ReceiveSettings(const SharedSettings& shared) {
    const bool was_running = game_over == 0;
    const bool had_ghost = settings.ghost != 0;
    TakeSharedSettings(shared, settings);
    SanitizeSettings(settings);
    // A message sent before the peer learned of our top-out says game_over 0; it must not
    // bring an ended game back to life (only a start does that).
    if (shared.game_over != 0) {
        game_over = 1;
    }
    // The ghost is otherwise only brought up to date by the next move.
    if (!had_ghost && settings.ghost != 0) {
        for (int b = 0; b < LocalBoards(); ++b) {
            boards[b].ComputeGhost(boards[b].current);
        }
    }
    if (shared.start != 0) {
        NewGame();
        // The peer's mirror of this board still shows what the peer's own NewGame put there.
        SendProgress(true);
    } else if (game_over != 0 && was_running) {
        // Only the message that ends a running game is the peer's loss: later settings
        // messages repeat game_over = 1 and must not count another win.
        boards[0].winner = 1;
        boards[1].winner = 0;
        EndGame();
        ports_->Repaint(false);
    }
}
