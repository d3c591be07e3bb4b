#include <gtest/gtest.h>

#include "doubles/direct_link.h"
#include "doubles/recording_ports.h"
#include "engine/game.h"
#include "engine/piece_templates.h"

namespace {

// Virtual-key code and key data of the keys the script presses.
struct Key {
    int32_t code;
    int32_t data;
};
constexpr Key kW{87, 17}, kA{65, 30}, kS{83, 31}, kD{68, 32}, kSpace{32, 57};
constexpr Key kUp{38, 328}, kLeft{37, 331}, kRight{39, 333}, kDown{40, 336}, kEnter{13, 28};
constexpr Key kP{0x50, 25};

void Press(Game& game, Key key) {
    game.HandleKey(key.data, key.code);
}

bool AllBlocksKnown(const Board& board) {
    for (int32_t cell : board.cells) {
        if (!IsKnownBlock(cell)) {
            return false;
        }
    }
    return true;
}

struct PlayerKeys {
    Key rotate, down, left, right, drop;
};
constexpr PlayerKeys kPlayer1{kW, kS, kA, kD, kSpace};
constexpr PlayerKeys kPlayer2{kUp, kDown, kLeft, kRight, kEnter};

// A rushing player drops every piece in the middle at once; a steady one moves the piece
// around and lets it fall. The rusher tops out first.
void Rush(Game& game, const PlayerKeys& keys, PieceRandom& script) {
    Press(game, script.Next() % 4 == 0 ? keys.rotate : keys.drop);
}

void Steady(Game& game, const PlayerKeys& keys, PieceRandom& script) {
    const Key moves[] = {keys.rotate, keys.left, keys.right, keys.down, keys.left,
                         keys.right,  keys.left, keys.right, keys.down, keys.drop};
    Press(game, moves[script.Next() % 10]);
}

TEST(FullGame, TwoPlayersOnOneKeyboardPlayToATopOutWithAWinnerAndCounters) {
    RecordingPorts ports;
    Game game(nullptr, &ports);
    game.settings.num_players = 2;
    game.random.Seed(2024);
    PieceRandom script(7);
    for (int round = 0; round < 2; ++round) {
        const PlayerKeys& rusher = round == 0 ? kPlayer1 : kPlayer2;
        const PlayerKeys& steady = round == 0 ? kPlayer2 : kPlayer1;
        game.NewGame();
        int ticks = 0;
        while (game.game_over == 0 && ticks < 20000) {
            if (ticks % 12 == 0) {
                Rush(game, rusher, script);
            }
            if (ticks % 2 == 0) {
                Steady(game, steady, script);
            }
            game.Tick();
            ++ticks;
            ASSERT_TRUE(AllBlocksKnown(game.boards[0]) && AllBlocksKnown(game.boards[1]));
        }
        ASSERT_EQ(game.game_over, 1) << "round " << round;
        EXPECT_GT(game.boards[0].pieces, 3);
        EXPECT_GT(game.boards[1].pieces, 3);
        EXPECT_EQ(game.boards[round].winner, 0);
        EXPECT_EQ(game.boards[1 - round].winner, 1);
    }
    // Round 0: player 1 rushed and lost; round 1: player 2 rushed and lost.
    EXPECT_EQ(game.high_scores.dual_1, 1);
    EXPECT_EQ(game.high_scores.dual_2, 1);
    EXPECT_EQ(ports.prompts.size(), 4u);  // both results of both games qualified
    EXPECT_EQ(ports.high_score_views, 2);
    EXPECT_GT(game.high_scores.entries[3].score, 0);
    // After the game only the Pause command works; keys do nothing.
    const Board left = game.boards[0];
    Press(game, kA);
    Press(game, kP);
    EXPECT_EQ(game.boards[0].current, left.current);
    EXPECT_EQ(game.settings.paused, 0);
}

class NetworkPair : public ::testing::Test {
protected:
    NetworkPair()
        : server(nullptr, &server_ports),
          client(nullptr, &client_ports),
          to_client(server, client),
          to_server(client, server) {
        server.SetLink(kServerSendLink, &to_client);
        client.SetLink(kClientSendLink, &to_server);
        server.random.Seed(1);
        client.random.Seed(2);
    }

    void ConnectAndStart() {
        server.SetNetworkState(1, kRoleServer);
        client.SetNetworkState(1, kRoleClient);
        for (int tick = 0; tick < 11; ++tick) {
            server.Tick();
            client.Tick();
        }
    }

    // The mirror of a board; its falling and next pieces follow with the next move, because
    // a landing reports the queue before it advances.
    static bool Mirrored(const Game& from, const Game& to) {
        const Board& original = from.boards[0];
        const Board& copy = to.boards[1];
        EXPECT_EQ(copy.cells, original.cells);
        EXPECT_EQ(copy.score, original.score);
        EXPECT_EQ(copy.pieces, original.pieces);
        EXPECT_EQ(copy.rows, original.rows);
        return copy.cells == original.cells && copy.score == original.score &&
               copy.pieces == original.pieces && copy.rows == original.rows;
    }

    RecordingPorts server_ports;
    RecordingPorts client_ports;
    Game server;
    Game client;
    DirectLink to_client;
    DirectLink to_server;
};

TEST_F(NetworkPair, ServerStartsBothGamesAndEachMirrorsTheOther) {
    server.settings.speed_initial = 7;  // the server's settings win at the start
    ConnectAndStart();
    EXPECT_EQ(server.game_over, 0);
    EXPECT_EQ(client.game_over, 0);
    EXPECT_EQ(client.settings.speed_initial, 7);
    EXPECT_EQ(client.boards[0].speed, 7);
    EXPECT_TRUE(Mirrored(server, client));
    Press(server, kLeft);
    Press(client, kRight);
    EXPECT_EQ(client.boards[1].current, server.boards[0].current);
    EXPECT_EQ(client.boards[1].next, server.boards[0].next);
    EXPECT_EQ(server.boards[1].current, client.boards[0].current);
    Press(server, kSpace);
    server.Tick();  // the highlight tick, if the landing completed rows
    EXPECT_TRUE(Mirrored(server, client));
    Press(server, kDown);
    EXPECT_EQ(client.boards[1].current, server.boards[0].current);
    EXPECT_EQ(client.boards[1].next, server.boards[0].next);
}

TEST_F(NetworkPair, PauseOnEitherSidePausesBoth) {
    ConnectAndStart();
    Press(client, kP);
    EXPECT_EQ(server.settings.paused, 1);
    const Piece before = server.boards[0].current;
    Press(server, kLeft);
    EXPECT_EQ(server.boards[0].current, before);
    Press(server, kP);
    EXPECT_EQ(client.settings.paused, 0);
}

TEST_F(NetworkPair, FourRowsSendThreePenaltyRowsAtOnceOrAfterTheHighlight) {
    for (int highlight : {0, 1}) {
        server.settings.highlight_mode = highlight;
        client.settings.highlight_mode = highlight;
        ConnectAndStart();
        Board& board = server.boards[0];
        for (int row = 16; row < kBoardRows; ++row) {
            for (int column = 1; column < kBoardColumns; ++column) {
                board.Cell(column, row) = BLOCK_COLOURS[0];
            }
        }
        Piece bar = PieceTemplates()[kKindI];
        bar.rotation = 1;
        bar.column = -1;
        bar.row = -4;
        bar.block = BLOCK_COLOURS[3];
        board.current = bar;
        Press(server, kSpace);
        EXPECT_EQ(client.boards[0].cells[19] != 0 ? 1 : 0, highlight == 0 ? 1 : 0);
        server.Tick();
        int generated = 0;
        for (int row = 0; row < kBoardRows; ++row) {
            generated +=
                client.boards[0].Cell(0, row) != 0 || client.boards[0].Cell(1, row) != 0 ? 1 : 0;
        }
        EXPECT_GE(generated, 3) << "highlight " << highlight;
        EXPECT_TRUE(Mirrored(client, server));  // the board came back after the penalty
        server.SetNetworkState(0, kRoleServer);
        client.SetNetworkState(0, kRoleClient);
    }
}

// Each side plays a local game in which a landing marks a row (so that landing sent no
// board), then both take up levels with generated rows.
void PlayALocalGameThatMarksARow(Game& game) {
    game.settings.highlight_mode = 1;
    game.NewGame();
    for (int column = 1; column < kBoardColumns; ++column) {
        game.boards[0].Cell(column, kBoardRows - 1) = BLOCK_COLOURS[2];
    }
    Piece bar = PieceTemplates()[kKindI];
    bar.rotation = 1;  // upright in frame column 1: the well's column 0
    bar.column = -1;
    bar.row = kBoardRows - 4;
    bar.block = BLOCK_COLOURS[3];
    ASSERT_TRUE(game.LockPiece(0, bar));
    ASSERT_EQ(game.boards[0].rows_marked, 1);
    game.settings.level_mode = 1;
    game.settings.level_start = 3;
}

TEST_F(NetworkPair, BothMirrorsShowTheGeneratedRowsFromTheStartOn) {
    PlayALocalGameThatMarksARow(server);
    PlayALocalGameThatMarksARow(client);
    ConnectAndStart();
    EXPECT_TRUE(Mirrored(server, client));
    EXPECT_TRUE(Mirrored(client, server));
    EXPECT_EQ(client.boards[1].current, server.boards[0].current);
    EXPECT_EQ(server.boards[1].current, client.boards[0].current);
    // A new game started with the Start command on either side.
    for (Game* starter : {&client, &server}) {
        starter->StartGame();
        EXPECT_TRUE(Mirrored(server, client));
        EXPECT_TRUE(Mirrored(client, server));
        EXPECT_EQ(client.boards[1].current, server.boards[0].current);
        EXPECT_EQ(server.boards[1].current, client.boards[0].current);
    }
}

TEST_F(NetworkPair, ATopOutCountsALossForTheLoserAndAWinForTheWinner) {
    ConnectAndStart();
    int presses = 0;
    while (server.game_over == 0 && presses < 400) {
        Press(client, kSpace);  // the client rushes to the top
        server.Tick();
        client.Tick();
        ++presses;
    }
    EXPECT_EQ(client.game_over, 1);
    EXPECT_EQ(server.game_over, 1);
    EXPECT_EQ(client.high_scores.network_loses, 1);
    EXPECT_EQ(client.high_scores.network_wins, 0);
    EXPECT_EQ(server.high_scores.network_wins, 1);
    EXPECT_EQ(server.high_scores.network_loses, 0);
    EXPECT_EQ(server.boards[0].winner, 1);
    // The loser unpauses and pauses again: the winner counts nothing more.
    Press(client, kP);
    client.TogglePause();
    EXPECT_EQ(server.high_scores.network_wins, 1);
}

}  // namespace
