/*
 * Feeds encoded network messages into a link's decoder and checks what they do to the game. The
 * endpoint never connects: sending through the link has no effect, while Receive hands bytes to
 * the codec as if they had arrived. The remote player's state lands in board 1, the mirror.
 */
#include "net/links.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "engine/piece_templates.h"

namespace {

// The endpoint needs a listener, and these tests have no use for what it reports.
class NoEvents : public NetEvents {
public:
    void PostData(int) override {}
    void PostNetworkState(int, int) override {}
};

// A link whose endpoint never connects: what it decodes still acts on the game.
struct LinkTest : testing::Test {
    template <std::size_t N>
    void Receive(const std::array<std::uint8_t, N>& bytes) {
        link.Codec().Receive(bytes.data(), static_cast<int>(bytes.size()));
    }
    // The order matters: the endpoint takes the events object, and the link takes both the game
    // and the endpoint, so each must be built before its user and destroyed after it.
    NoEvents events;
    NetEndpoint endpoint{EndpointRole::kServer, events};
    Game game;
    EndpointLink link{game, endpoint};
};

TEST_F(LinkTest, SendsWithoutAConnectionGoNowhere) {
    link.SendBoardMessage();
    link.SendPenaltyMessage(3);
    link.SendPieceMessage(game.boards[0].current, 0);
    EXPECT_FALSE(endpoint.Connected());
}

TEST_F(LinkTest, StatsMessageUpdatesAndMarksTheMirrorForRedraw) {
    // Cleared first, so that the 1 checked below can only come from the message.
    game.boards[1].dirty = 0;
    Receive(wire::Encode(wire::StatsMessage{1520, 12, 4, 1, 18}));
    const Board& mirror = game.boards[1];
    EXPECT_EQ(mirror.score, 1520);
    EXPECT_EQ(mirror.pieces, 12);
    EXPECT_EQ(mirror.rows, 4);
    EXPECT_EQ(mirror.level, 1);
    EXPECT_EQ(mirror.speed, 18);
    EXPECT_EQ(mirror.dirty, 1);
}

TEST_F(LinkTest, PieceMessageRebuildsTheCellsFromTheTemplate) {
    // The message carries the kind and not the cells. Rotation 2 is stored as a number while the
    // cells stay those of the template, and the negative row arrives as sent.
    Receive(wire::Encode(wire::PieceMessage{1, kKindL, 2, 137, 3, -2}));
    const Piece& next = game.boards[1].next;
    EXPECT_EQ(next.cells, PieceTemplates()[kKindL].cells);
    EXPECT_EQ(next.rotation, 2);
    EXPECT_EQ(next.block, 137);
    EXPECT_EQ(next.column, 3);
    EXPECT_EQ(next.row, -2);
}

struct HostileCase {
    const char* what;
    std::vector<std::uint8_t> bytes;
};

template <std::size_t N>
std::vector<std::uint8_t> V(const std::array<std::uint8_t, N>& a) {
    // Messages differ in length, and so in array type; as vectors they fit in one table.
    return {a.begin(), a.end()};
}

// Values no honest peer sends reach the game without any crash, hang or stray index (the
// sanitizer builds check the indexing).
TEST_F(LinkTest, HostileValuesAreSurvived) {
    const HostileCase cases[] = {
        {"kind out of range", V(wire::Encode(wire::PieceMessage{0, 99, 0, 130, 4, 0}))},
        {"negative kind", V(wire::Encode(wire::PieceMessage{2, -1, 0, 130, 4, 0}))},
        {"far coordinates",
         V(wire::Encode(wire::PieceMessage{0, 1, INT_MIN, 5, INT_MAX, INT_MIN}))},
        {"penalty below zero", V(wire::Encode(wire::PenaltyMessage{INT_MIN}))},
        {"penalty above the well", V(wire::Encode(wire::PenaltyMessage{INT_MAX}))},
        {"stats extremes", V(wire::Encode(wire::StatsMessage{INT_MIN, -1, -1, INT_MAX, INT_MIN}))},
        {"settings out of range, then start",
         V(wire::Encode(wire::SettingsMessage{.paused = 5,
                                              .level_mode = 1,
                                              .level_free = -3,
                                              .level_rows = 0,
                                              .level_start = 1000,
                                              .penalty_free = 50,
                                              .speed_initial = 0,
                                              .speed_final = -9,
                                              .speed_pieces = 0}))},
    };
    // A network game must be running before the first case, so that the messages meet live boards.
    game.SetNetworkState(1, 1);
    game.NewGame();
    // The same game runs through all the cases, so whatever one leaves behind is still there for
    // the next.
    for (const auto& c : cases) {
        link.Codec().Receive(c.bytes.data(), static_cast<int>(c.bytes.size()));
        // Starts the game after each case, again with an initial speed of 0, so that the ticks
        // below play on with the values just received.
        auto start = wire::Encode(wire::SettingsMessage{.start = 1, .speed_initial = 0});
        Receive(start);
        for (int tick = 0; tick < 50; ++tick) {
            game.Tick();
        }
        // No bytes may be left waiting in the codec, or the next message would be read from the
        // wrong place.
        EXPECT_EQ(link.Codec().Fill(), 0) << c.what;
    }
    // Each start message sent 0 here, yet the game must hold at least 1.
    EXPECT_GE(game.settings.speed_initial, 1);
}

}  // namespace
