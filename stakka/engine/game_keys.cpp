/*
 * Routes a key press to at most one board's piece and carries out pausing, the special piece and
 * high-score entry. HandleKey ignores keys once game_over is set and looks up actions only while
 * unpaused, but tests for P afterwards in either state, so P can also end a pause. TogglePause
 * flips the setting, sends it to the peer and repaints.
 */
#include <algorithm>

#include "engine/game.h"
#include "engine/piece_templates.h"

bool Game::HandleKey(int32_t key_data, int32_t code) {
    if (game_over != 0) {
        return false;
    }
    bool changed = false;
    if (settings.paused == 0) {
        const int players = std::clamp(settings.num_players, 1, kBoards);
        for (int b = 0; b < players; ++b) {
            const int set = KeyTable::SetFor(IsNetworkGame(), players, b);
            const int action = keys.FindAction(set, code, key_data);
            if (action >= 0) {
                changed = PlayerAction(b, static_cast<KeyAction>(action));
                break;
            }
        }
    }
    if (code == kPauseKeyCode) {
        TogglePause();
    }
    // A pause toggle is not reported here, because TogglePause repaints by itself.
    return changed;
}

void Game::TogglePause() {
    settings.paused = settings.paused != 0 ? 0 : 1;
    SendSettings(false);
    for (int b = 0; b < LocalBoards(); ++b) {
        boards[b].dirty = 1;
    }
    ports_->Repaint(false);
}

void Game::SpecialPiece(int board) {
    if (board < 0 || board >= kBoards) {
        return;
    }
    Piece piece = PieceTemplates()[kKindI];
    piece.block = BLOCK_COLOURS[random.Next() % BLOCK_COLOURS.size()];
    boards[board].third = piece;
}

int Game::NewHighScore(int player, int32_t score, int32_t rows, int32_t pieces) {
    const int rank = high_scores.FindRank(score);
    if (rank < 0) {
        return 0;
    }
    std::string name;
    // FindRank counts from 0 and the dialog from 1, so rank 3 is shown as 4.
    if (ports_->PromptHighScoreName(player, rank + 1, score, rows, pieces, name)) {
        high_scores.Insert(rank, HighScoreEntry{score, rows, pieces, name});
    }
    return 1;
}
