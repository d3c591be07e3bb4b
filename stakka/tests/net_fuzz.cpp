// Feeds an arbitrary byte stream, cut into chunks at points the input chooses, into a network
// game's receiving codec, with game ticks and moves between the chunks.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/game.h"
#include "net/links.h"
#include "net/net_endpoint.h"

namespace {

class NoEvents : public NetEvents {
public:
    void PostData(int) override {}
    void PostNetworkState(int, int) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    NoEvents events;
    NetEndpoint endpoint{EndpointRole::kClient, events};  // never connected: sends go nowhere
    Game game;
    EndpointLink link{game, endpoint};
    game.SetLink(kClientSendLink, &link);
    game.SetLink(kClientReceiveLink, &link);
    game.SetNetworkState(1, static_cast<int>(EndpointRole::kClient));
    game.NewGame();

    std::size_t at = 0;
    while (at < size) {
        // Each chunk starts with a control byte: its length, and whether the game moves on.
        const std::uint8_t control = data[at++];
        const std::size_t length = std::min<std::size_t>(size - at, (control & 0x3F) * 16 + 1);
        link.Codec().Receive(data + at, static_cast<int>(length));
        at += length;
        if (control & 0x40) {
            game.Tick();
        }
        if ((control & 0x80) && game.game_over == 0 && game.settings.paused == 0) {
            game.PlayerAction(0, static_cast<KeyAction>(control % kKeyActions));
        }
    }
    game.SetLink(kClientSendLink, nullptr);
    game.SetLink(kClientReceiveLink, nullptr);
    return 0;
}
