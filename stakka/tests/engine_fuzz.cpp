// Drives one Game with an arbitrary mix of key presses, ticks, menu toggles, network state
// changes and received messages, checking after every step that the boards stay well formed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/game.h"
#include "engine/piece_templates.h"

namespace {

// Hands out the fuzzer's bytes in order. It keeps only a pointer, so the data must outlive it.
// Once the bytes run out, Byte() gives 0, which lets a step that began near the end finish with
// zeros.
class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return used_ >= size_; }
    uint8_t Byte() { return used_ < size_ ? data_[used_++] : 0; }
    // Puts the first byte lowest whatever the host's byte order: 01 02 00 00 gives 0x201, or 513,
    // and four FF bytes give -1. The work is done unsigned so that the shift by 24 cannot overflow
    // a signed value.
    int32_t Word() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            value |= uint32_t{Byte()} << (8 * i);
        }
        return static_cast<int32_t>(value);
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t used_ = 0;
};

// Aborts rather than using assert, so the checks also hold in builds with NDEBUG, and the fuzzer
// records the input as a crash.
void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void CheckBoards(const Game& game) {
    for (const Board& board : game.boards) {
        Check(board.marked_count >= 0 && board.marked_count <= kMaxMarkedRows);
        for (int32_t cell : board.cells) {
            Check(IsKnownBlock(cell));
        }
        for (const Piece* piece : {&board.current, &board.next, &board.ghost}) {
            Check(IsValidKind(piece->kind) && piece->rotation >= 0 && piece->rotation < 4);
        }
    }
    Check(game.settings.speed_initial >= 1 && game.settings.speed_pieces >= 1);
    if (game.settings.ghost != 0) {
        // The stored ghost must equal one computed afresh from the current piece. The work is done
        // on a copy, so checking leaves the game as it was.
        for (int b = 0; b < game.LocalBoards(); ++b) {
            Board fresh = game.boards[b];
            fresh.ComputeGhost(fresh.current);
            Check(fresh.ghost == game.boards[b].ghost);
        }
    }
}

// Values 0 to 6 flip the flag at that index; a larger one, which from Step can only be 7, switches
// between one and two players.
void ToggleMenu(Game& game, uint8_t which) {
    GameSettings& s = game.settings;
    int32_t* flags[] = {&s.animation, &s.highlight_mode, &s.ghost,  &s.preview,
                        &s.penalty,   &s.level_mode,     &s.speedup};
    if (which < std::size(flags)) {
        *flags[which] = *flags[which] != 0 ? 0 : 1;
        // Switching the flag on moves no piece, so the ghosts are computed here; CheckBoards
        // compares them right after the step.
        if (flags[which] == &s.ghost && s.ghost != 0) {
            for (int b = 0; b < s.num_players; ++b) {  // as the Ghost Mode command does
                game.boards[b].ComputeGhost(game.boards[b].current);
            }
        }
    } else {
        s.num_players = s.num_players == 1 ? 2 : 1;  // the Two Player command
        game.NewGame();
    }
}

// One byte picks the step, and the step then reads the bytes it needs. Remainders 0 to 10 have
// their own case and 11 reaches the default.
void Step(Game& game, Input& in) {
    switch (in.Byte() % 12) {
        case 0: {
            // Gives -1, 0 or 1, so a board number below the first index is tried too.
            const int board = in.Byte() % 3 - 1;  // reads are sequenced: replays match anywhere
            const int action = in.Byte() % 6;
            game.PlayerAction(board, static_cast<KeyAction>(action));
            break;
        }
        case 1:
            game.Tick();
            break;
        case 2: {
            const int32_t data = in.Word() & 0x1FF;
            game.HandleKey(data, in.Byte());
            break;
        }
        case 3:
            game.NewGame();
            break;
        case 4: {
            // Each declarator is finished before the next begins, which fixes the order of the
            // reads; as function arguments they could be read in a different order by each
            // compiler.
            const int32_t slot = in.Byte() % 4, kind = in.Word(), rotation = in.Word();
            const int32_t block = in.Word(), column = in.Word(), row = in.Word();
            game.ReceivePiece(slot, kind, rotation, block, column, row);
            break;
        }
        case 5:
            game.ReceivePenalty(in.Word());
            break;
        case 6: {
            const int32_t score = in.Word(), pieces = in.Word(), rows = in.Word();
            const int32_t level = in.Word(), speed = in.Word();
            game.ReceiveStats({score, pieces, rows, level, speed});
            break;
        }
        case 7: {
            SharedSettings shared;
            int32_t* fields = &shared.paused;
            for (int i = 0; i < 17; ++i) {
                // A selector byte divisible by 4 takes a full word, the others a small value from
                // 0 to 2, so plausible settings and extreme ones turn up in the same message.
                fields[i] = in.Byte() % 4 == 0 ? in.Word() : in.Byte() % 3;
            }
            game.ReceiveSettings(shared);
            break;
        }
        case 8:
            ToggleMenu(game, in.Byte() % 8);
            break;
        case 9: {
            const uint8_t state = in.Byte();
            game.SetNetworkState(state & 1, (state >> 1) & 1);
            break;
        }
        case 10: {
            std::array<int32_t, kBoardCells> cells{};
            for (int32_t& cell : cells) {
                // An even byte leaves the cell 0 and an odd one fills it with an arbitrary word,
                // which need not be a known block.
                cell = in.Byte() % 2 == 0 ? 0 : in.Word();
            }
            game.ReceiveBoard(cells);
            break;
        }
        default:
            game.SpecialPiece(in.Byte() % 4 - 1);
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Game game;
    Input in(data, size);
    game.NewGame();
    // Step reads at least one byte, so the loop ends with the input.
    while (!in.Empty()) {
        Step(game, in);
        CheckBoards(game);
    }
    // Play on for a while with whatever settings the input left.
    for (int tick = 0; tick < 64; ++tick) {
        game.PlayerAction(0, kActionDrop);
        game.Tick();
        CheckBoards(game);
    }
    return 0;
}
