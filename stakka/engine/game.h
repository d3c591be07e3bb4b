#pragma once

#include <array>
#include <cstdint>

#include "engine/board.h"
#include "engine/board_stats.h"
#include "engine/game_ports.h"
#include "engine/net_link.h"
#include "engine/piece.h"
#include "engine/piece_random.h"
#include "engine/shared_settings.h"
#include "records/high_scores.h"
#include "records/settings.h"

inline constexpr int kBoards = 2;
inline constexpr int kTickMs = 50;
inline constexpr int kNetStartTicks = 10;   // the server starts on the eleventh tick
inline constexpr int kPauseKeyCode = 0x50;  // P

enum NetRole : int {
    kRoleServer = 0,
    kRoleClient = 1,
};

// The four links: per role one that sends and one whose codec decodes what arrives.
enum LinkSlot : int {
    kServerSendLink = 0,
    kServerReceiveLink = 1,
    kClientSendLink = 2,
    kClientReceiveLink = 3,
};
inline constexpr int kLinks = 4;

// One stakka game: settings, keys, two boards, records and the run-time flags. All calls
// come from the user-interface thread. The Game owns no sockets and no window: links and
// ports are borrowed and must outlive it (or be reset to nullptr first).
class Game {
public:
    // Assigns the defaults, seeds the generator from ports->NowSeconds(), then loads every
    // setting and record from `store` (nullptr: defaults only). Null ports do nothing.
    explicit Game(SettingsStore* store = nullptr, GamePorts* ports = nullptr);
    // Writes every setting and record back to the store.
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    void SetPorts(GamePorts* ports);
    // nullptr restores the link that sends nothing.
    void SetLink(LinkSlot slot, NetLink* link);
    NetLink& Link(LinkSlot slot) const;
    void LoadSettings();
    void SaveSettings();

    // Boards in play: both in network play, else the first num_players.
    int ActiveBoards() const;
    // Boards simulated here: board 0 alone in network play, else the first num_players.
    int LocalBoards() const;
    bool IsNetworkGame() const { return net_connected != 0; }
    bool IsTwoPlayerGame() const { return !IsNetworkGame() && settings.num_players == 2; }
    // A game runs and is not paused: player actions take effect.
    bool IsRunning() const;

    // Rules.
    void NewGame();
    // The Start command and the server's start of a network game: NewGame; in network play
    // the peer is asked to start too and is sent this side's new board, stats and pieces.
    void StartGame();
    // Performs one action on board b's piece; returns whether the picture changed. Boards not
    // simulated here (see LocalBoards) are left alone. The caller checks that a game runs and
    // is not paused (HandleKey does).
    bool PlayerAction(int board, KeyAction action);
    // Validates board b's moved current piece: keeps it, refuses it or lands `before`.
    // Returns whether the piece landed.
    bool TryMove(int board, const Piece& before, bool landing, bool repaint_now);
    // Everything that follows a landing; returns false when it ended the game.
    bool LockPiece(int board, const Piece& piece);
    void NextLevel(int board);
    void GameOver();
    void EndGame();
    // One 50 ms tick: animated drops, removal of marked rows, gravity, network start. Gravity
    // and the animated drop act on their board directly, whatever keys are bound.
    void Tick();

    // Keys and commands.
    // A key press (key data, virtual-key code): moves at most one piece; P toggles the pause.
    // Returns whether the picture changed. Ignored entirely while no game runs.
    bool HandleKey(int32_t key_data, int32_t code);
    // The Pause command: toggles paused, tells the peer, redraws.
    void TogglePause();
    // Board b's third piece becomes an I with a random colour.
    void SpecialPiece(int board);
    // Offers a result to the table; returns 1 if it qualified (even when the name entry is
    // cancelled), else 0.
    int NewHighScore(int player, int32_t score, int32_t rows, int32_t pieces);

    // Network state, reported by the endpoints (on the user-interface thread): picks the
    // sending link, schedules the server's start, clears client_on when a client connection
    // ends (the caller stops the client endpoint), repaints with reload.
    void SetNetworkState(int connected, int role);
    void SendSettings(bool start);
    void SendProgress(bool with_current);
    void SendPieces(bool with_current);

    // Effects of the five received messages; every value is treated as untrusted. Outside
    // network play a message never changes a board played here (player 2's well in a local
    // two-player game, board 0 for a penalty): only bytes left over from a connection can
    // arrive then.
    void ReceiveBoard(const std::array<int32_t, kBoardCells>& cells);
    void ReceivePiece(int32_t slot, int32_t kind, int32_t rotation, int32_t block, int32_t column,
                      int32_t row);
    void ReceivePenalty(int32_t count);
    void ReceiveStats(const BoardStats& stats);
    void ReceiveSettings(const SharedSettings& shared);

    GameSettings settings;
    KeyTable keys;
    HighScoreTable high_scores;
    std::array<Board, kBoards> boards{};
    PieceRandom random;

    int32_t game_over = 1;
    std::array<int32_t, kBoards> dropping{};
    int32_t board_changed = 1;
    int32_t net_connected = 0;
    int32_t net_role = kRoleServer;
    int32_t net_start_pending = 0;
    int32_t net_start_ticks = 0;
    int32_t server_on = 0;
    int32_t client_on = 0;
    NetLink* active_link = &NetLink::Silent();

private:
    void StartBoard(Board& board);
    void FinishMarkedRows(int board);
    // Clears or marks the full rows of a landing per highlight_mode; returns how many.
    int RemoveFullRows(int board);
    // The board is simulated on this machine and no peer is connected.
    bool PlaysBoardLocally(int board) const;
    void ApplyPenalty(int board, int rows_completed);
    void AddPenaltyRows(int board, int count);
    void SpeedUp(Board& board);
    void Beep(BeepKind kind);

    SettingsStore* store_ = nullptr;
    GamePorts* ports_ = &GamePorts::Silent();
    std::array<NetLink*, kLinks> links_{};
    bool picture_changed_ = false;  // what the last TryMove reported
};
