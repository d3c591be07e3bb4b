#include "engine/game.h"

#include <algorithm>
#include <limits>

namespace {

// A counter read from a hand-edited store may already stand at the largest number.
void CountGame(int32_t& counter) {
    if (counter < std::numeric_limits<int32_t>::max()) {
        ++counter;
    }
}

// One step of rotate, down, left or right; false for any other action.
bool Move(Piece& piece, KeyAction action) {
    switch (action) {
        case kActionRotate:
            piece.Rotate();
            return true;
        case kActionDown:
            piece.MoveDown();
            return true;
        case kActionLeft:
            piece.MoveLeft();
            return true;
        case kActionRight:
            piece.MoveRight();
            return true;
        case kActionDrop:
            break;
    }
    return false;
}

}  // namespace

Game::Game(SettingsStore* store, GamePorts* ports) : store_(store) {
    links_.fill(&NetLink::Silent());
    SetPorts(ports);
    random.Seed(static_cast<uint32_t>(ports_->NowSeconds()));
    for (Board& board : boards) {
        board.current = RandomPiece(random);
        board.next = board.current;
        board.third = board.current;
        board.ghost = board.current;
    }
    LoadSettings();
}

Game::~Game() {
    SaveSettings();
}

void Game::SetPorts(GamePorts* ports) {
    ports_ = ports != nullptr ? ports : &GamePorts::Silent();
}

void Game::SetLink(LinkSlot slot, NetLink* link) {
    if (slot < 0 || slot >= kLinks) {
        return;
    }
    NetLink* previous = links_[slot];
    links_[slot] = link != nullptr ? link : &NetLink::Silent();
    if (active_link == previous) {
        active_link = links_[slot];
    }
}

NetLink& Game::Link(LinkSlot slot) const {
    return slot >= 0 && slot < kLinks ? *links_[slot] : NetLink::Silent();
}

void Game::LoadSettings() {
    if (store_ != nullptr) {
        ::LoadSettings(*store_, settings, keys, high_scores);
    }
}

void Game::SaveSettings() {
    if (store_ != nullptr) {
        ::SaveSettings(*store_, settings, keys, high_scores);
    }
}

int Game::ActiveBoards() const {
    return IsNetworkGame() ? kBoards : std::clamp(settings.num_players, 1, kBoards);
}

int Game::LocalBoards() const {
    return IsNetworkGame() ? 1 : std::clamp(settings.num_players, 1, kBoards);
}

void Game::StartBoard(Board& board) {
    board.Reset();
    board.dirty = 1;
    board.speed = std::max(settings.speed_initial, kSpeedMin);
    board.fall_ticks = 0;
    board.level = settings.level_start;
    board.pending_penalty = 0;
    board.winner = 0;
    board.marked_count = 0;
    board.rows_marked = 0;
    board.current = RandomPiece(random);
    board.next = RandomPiece(random);
    board.third = RandomPiece(random);
    if (settings.level_mode != 0) {
        board.AddGeneratedRows(settings.level_start, settings.level_free, random);
    }
    if (settings.ghost != 0) {
        board.ComputeGhost(board.current);
    }
}

void Game::NewGame() {
    for (int b = 0; b < ActiveBoards(); ++b) {
        StartBoard(boards[b]);
    }
    // A drop still animating belongs to the old game's piece.
    dropping.fill(0);
    game_over = 0;
}

bool Game::PlayerAction(int board, KeyAction action) {
    // The mirror of a network peer, or a board not in play, is never moved here.
    if (board < 0 || board >= LocalBoards()) {
        return false;
    }
    Board& target = boards[board];
    Piece before = target.current;
    if (action == kActionDrop) {
        target.current.MoveDown();
        if (settings.animation != 0) {
            dropping[board] = 1;
            TryMove(board, before, true, true);
            return picture_changed_;
        }
        // Each step lands or moves one row down, and a piece cannot pass row 20.
        while (!TryMove(board, before, true, false)) {
            before = target.current;
            target.current.MoveDown();
        }
        return picture_changed_;
    }
    if (!Move(target.current, action)) {
        return false;
    }
    TryMove(board, before, action == kActionDown, false);
    SendPieces(true);
    return picture_changed_;
}

bool Game::TryMove(int board, const Piece& before, bool landing, bool repaint_now) {
    if (board < 0 || board >= kBoards) {
        return false;
    }
    Board& target = boards[board];
    picture_changed_ = true;
    bool landed = false;
    // Straight down the landing place stays the same, and a refused move restores the piece:
    // only a sideways move, a turn or a new piece moves the ghost.
    bool ghost_moves = true;
    if (target.Accepts(target.current)) {
        ghost_moves =
            target.current.column != before.column || target.current.rotation != before.rotation;
    } else if (landing) {
        dropping[board] = 0;
        if (!LockPiece(board, before)) {
            target.current = before;
        }
        landed = true;
    } else {
        target.current = before;
        picture_changed_ = false;
        ghost_moves = false;
    }
    // The ghost is brought up to date before painting, so the picture never shows it stale.
    if (settings.ghost != 0 && ghost_moves) {
        target.ComputeGhost(target.current);
    }
    if (repaint_now) {
        ports_->Repaint(false);
    }
    return landed;
}

bool Game::LockPiece(int board, const Piece& piece) {
    if (board < 0 || board >= kBoards) {
        return true;
    }
    Board& target = boards[board];
    target.Place(piece);
    // A landing inside the tick of an earlier marking: finish that marking first (removal,
    // sends, beep), so its rows are not found again and its penalty is not overwritten.
    if (target.rows_marked != 0) {
        FinishMarkedRows(board);
    }
    const int found = RemoveFullRows(board);
    ApplyPenalty(board, found);
    SpeedUp(target);
    if (IsNetworkGame()) {
        SendProgress(false);
    }
    // Also outside network play: a marking in a local game must not keep the board out of
    // the first progress of a later network game.
    board_changed = 1;
    if (target.IsToppedOut()) {
        target.winner = 0;
        boards[1 - board].winner = 1;
        GameOver();
        return false;
    }
    target.current = target.next;
    target.next = target.third;
    target.third = RandomPiece(random);
    return true;
}

int Game::RemoveFullRows(int board) {
    Board& target = boards[board];
    if (settings.highlight_mode == 0) {
        const int found = target.ClearFullRows();
        if (found > 0) {
            Beep(BeepKind::kAsterisk);
        }
        return found;
    }
    const MarkResult marked = target.MarkFullRows(settings.level_mode != 0, settings.level_rows);
    if (marked.found > 0) {
        board_changed = 0;  // the cells go out when the marked rows are removed
    }
    if (marked.level_boundary) {
        // The marked rows belong to the old level: the new well starts without them.
        target.rows = marked.boundary_rows;
        target.marked_count = 0;
        NextLevel(board);
    }
    return marked.found;
}

void Game::ApplyPenalty(int board, int rows_completed) {
    if (settings.penalty == 0 || rows_completed <= 1) {
        return;
    }
    const int penalty_rows = rows_completed - 1;
    if (IsNetworkGame()) {
        if (settings.highlight_mode != 0) {
            boards[board].pending_penalty = penalty_rows;
        } else {
            active_link->SendPenaltyMessage(penalty_rows);
        }
    } else if (IsTwoPlayerGame()) {
        AddPenaltyRows(1 - board, penalty_rows);
        boards[1 - board].dirty = 1;
    }
}

void Game::AddPenaltyRows(int board_index, int count) {
    Board& board = boards[board_index];
    // Rows marked on this board are named by their current positions: they go before the
    // stack moves, or the removal tick would take other rows and leave the highlight behind.
    if (board.rows_marked != 0 && count > 0) {
        FinishMarkedRows(board_index);
    }
    board.AddGeneratedRows(count, settings.penalty_free, random);
    // The falling piece rises with the stack rather than sinking into the new blocks.
    for (int lifted = 0; lifted < count && !board.IsFree(board.current); ++lifted) {
        board.current.MoveUp();
    }
    if (settings.ghost != 0) {
        board.ComputeGhost(board.current);
    }
}

void Game::SpeedUp(Board& board) {
    if (settings.speedup == 0 || board.pieces % std::max(settings.speed_pieces, 1) != 0) {
        return;
    }
    if (board.speed > settings.speed_final) {
        board.speed = std::max(board.speed - 1, kSpeedMin);
    }
}

void Game::NextLevel(int board) {
    if (board < 0 || board >= kBoards) {
        return;
    }
    Board& target = boards[board];
    target.dirty = 1;
    if (settings.level_reset != 0) {
        target.speed = std::max(settings.speed_initial, kSpeedMin);
    }
    if (target.level < kBoardRows) {
        ++target.level;
    }
    target.cells.fill(0);
    // From level 20 on the well is full; the landing's top-out test then ends the game.
    target.AddGeneratedRows(target.level, settings.level_free, random);
    target.dirty = 1;
}

void Game::GameOver() {
    game_over = 1;
    SendSettings(false);
    EndGame();
}

void Game::EndGame() {
    game_over = 1;
    dropping.fill(0);
    Beep(BeepKind::kExclamation);
    if (IsNetworkGame()) {
        CountGame(boards[0].winner != 0 ? high_scores.network_wins : high_scores.network_loses);
    } else if (IsTwoPlayerGame()) {
        CountGame(boards[0].winner != 0 ? high_scores.dual_1 : high_scores.dual_2);
    }
    const Board& left = boards[0];
    int offered = NewHighScore(1, left.score, left.rows, left.pieces);
    if (IsTwoPlayerGame()) {
        const Board& right = boards[1];
        offered |= NewHighScore(2, right.score, right.rows, right.pieces);
    }
    if (offered != 0) {
        ports_->ShowHighScores();
    }
}

void Game::FinishMarkedRows(int board) {
    Board& target = boards[board];
    target.RemoveMarkedRows();
    ports_->Repaint(false);
    if (IsNetworkGame()) {
        active_link->SendBoardMessage();
        if (target.pending_penalty > 0) {
            active_link->SendPenaltyMessage(target.pending_penalty);
        }
    }
    target.pending_penalty = 0;
    Beep(BeepKind::kAsterisk);
    target.rows_marked = 0;
    if (settings.ghost != 0) {
        target.ComputeGhost(target.current);  // the stack has dropped under the piece
    }
}

void Game::Beep(BeepKind kind) {
    if (settings.beep != 0) {
        ports_->Beep(kind);
    }
}

bool Game::IsRunning() const {
    return game_over == 0 && settings.paused == 0;
}

void Game::Tick() {
    if (settings.animation != 0) {
        for (int b = 0; b < LocalBoards(); ++b) {
            if (dropping[b] != 0 && IsRunning()) {
                PlayerAction(b, kActionDrop);
            }
        }
    }
    for (int b = 0; b < LocalBoards(); ++b) {
        if (boards[b].rows_marked != 0) {
            FinishMarkedRows(b);
        }
    }
    for (int b = 0; b < LocalBoards(); ++b) {
        Board& target = boards[b];
        target.fall_ticks = (target.fall_ticks + 1) % std::max(target.speed, 1);
        // Gravity acts on this board's piece directly: a Down key shared with the other player
        // or bound to P must not move the wrong piece or toggle the pause.
        if (target.fall_ticks == 0 && IsRunning() && PlayerAction(b, kActionDown)) {
            ports_->Repaint(false);
        }
    }
    if (net_start_pending != 0) {
        const int32_t waited = net_start_ticks++;
        if (waited == kNetStartTicks) {
            // Cleared even when the peer has gone, so the count cannot run on for ever.
            net_start_pending = 0;
            if (IsNetworkGame()) {
                StartGame();
            }
        }
    }
}
