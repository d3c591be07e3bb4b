/*
 * Feeds a PadKeyMapper presses, releases and times given as plain numbers, so no test waits for a
 * real clock, and compares the key events that reached a PadKeyLog. An event reads "+" for down or
 * "-" for up, then the key code in decimal, so 0x25 shows as 37. take() also empties the log, so
 * each check sees what came since the last one. StickAxis is checked apart, at the end.
 */
#include "platform/gamepad/pad_keys.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "doubles/pad_key_log.h"
#include "platform/gamepad/stick_axis.h"

namespace {

using Log = std::vector<std::string>;
constexpr int kLeft = 0x25;
constexpr int kUp = 0x26;
constexpr int kEnter = 0x0D;

// D-pad left and stick left share a key, which the test of shared holds relies on. Entries not set
// here stay 0, which the mapper takes as no key.
PadKeyTable tableWithA(int aKey) {
    PadKeyTable table{};
    table[static_cast<std::size_t>(PadControl::DpadLeft)] = kLeft;
    table[static_cast<std::size_t>(PadControl::StickLeft)] = kLeft;
    table[static_cast<std::size_t>(PadControl::DpadUp)] = kUp;
    table[static_cast<std::size_t>(PadControl::A)] = aKey;
    return table;
}

class PadKeyMapperTest : public ::testing::Test {
protected:
    PadKeyMapperTest() { mapper.setTable(tableWithA(kEnter)); }
    // keys must stand before mapper: members are built in order of declaration, and mapper is
    // given keys when it is built.
    PadKeyLog keys;
    PadKeyMapper mapper{keys};
};

TEST_F(PadKeyMapperTest, AHeldDirectionRepeatsAfterHalfASecondThenThirtyTimesASecond) {
    std::vector<std::int64_t> downs;
    mapper.setControl(0, PadControl::DpadLeft, true, 0);
    for (std::int64_t t = 0; t <= 600; ++t) {
        mapper.repeat(t);
        for (const std::string& event : keys.take()) {
            EXPECT_EQ(event, "+37");
            downs.push_back(t);
        }
    }
    // The first wait is 500 ms; after it the step is 33 ms, a thirtieth of a second with the
    // fraction dropped.
    EXPECT_EQ(downs, (std::vector<std::int64_t>{0, 500, 533, 566, 599}));
    // A late call repeats once, not once for every interval it missed.
    mapper.repeat(900);
    // At a step of 33 ms, nine repeats had fallen due by 900, from 632 to 896.
    EXPECT_EQ(keys.take(), (Log{"+37"}));
    mapper.setControl(0, PadControl::DpadLeft, false, 901);
    mapper.repeat(2000);
    EXPECT_EQ(keys.take(), (Log{"-37"}));
}

TEST_F(PadKeyMapperTest, AHeldButtonPressesOnce) {
    mapper.setControl(0, PadControl::A, true, 0);
    mapper.repeat(5000);
    mapper.setControl(0, PadControl::A, false, 5000);
    EXPECT_EQ(keys.take(), (Log{"+13", "-13"}));
}

TEST_F(PadKeyMapperTest, AKeyHeldByTwoControlsGoesUpWithTheLastOfThem) {
    mapper.setControl(0, PadControl::DpadLeft, true, 0);
    mapper.setControl(0, PadControl::StickLeft, true, 10);
    mapper.setControl(1, PadControl::DpadLeft, true, 20);
    EXPECT_EQ(keys.take(), (Log{"+37"}));
    // Two of the three holds end here, one by release and one by unplugging, and the key stays
    // down.
    mapper.setControl(0, PadControl::DpadLeft, false, 30);
    mapper.releasePad(1);
    EXPECT_EQ(keys.take(), Log{});
    mapper.setControl(0, PadControl::StickLeft, false, 40);
    EXPECT_EQ(keys.take(), (Log{"-37"}));
}

TEST_F(PadKeyMapperTest, UnpluggingAPadReleasesEveryKeyItHeld) {
    mapper.setControl(2, PadControl::DpadLeft, true, 0);
    mapper.setControl(2, PadControl::A, true, 0);
    mapper.releasePad(2);
    EXPECT_EQ(keys.take(), (Log{"+37", "+13", "-37", "-13"}));
    // This is past the 500 ms delay, so a repeat still running for the unplugged pad would show.
    mapper.repeat(1000);
    EXPECT_EQ(keys.take(), Log{});
}

TEST_F(PadKeyMapperTest, ANewTableLetsAChangedKeyGoAndTheButtonWaitsForItsRelease) {
    mapper.setControl(0, PadControl::A, true, 0);
    mapper.setControl(0, PadControl::DpadUp, true, 0);
    keys.take();
    // A chose in a menu; the game it started must not take the same press as a turn.
    mapper.setTable(tableWithA(kUp));
    EXPECT_EQ(keys.take(), (Log{"-13"}));
    mapper.setControl(0, PadControl::A, false, 10);
    mapper.setControl(0, PadControl::A, true, 20);
    EXPECT_EQ(keys.take(), Log{});  // Up is still held by the D-pad, whose key did not change
    // A now holds Up as well, so this release is silent and the next one sends the key up.
    mapper.setControl(0, PadControl::DpadUp, false, 30);
    mapper.setControl(0, PadControl::A, false, 40);
    EXPECT_EQ(keys.take(), (Log{"-38"}));
}

TEST_F(PadKeyMapperTest, WhileMutedNothingGoesDownAndHeldControlsWaitForTheirRelease) {
    mapper.setControl(0, PadControl::DpadLeft, true, 0);
    mapper.setMuted(true);
    mapper.setControl(0, PadControl::A, true, 10);
    mapper.repeat(1000);
    // Muting sends the key up at once, though the D-pad is still held.
    EXPECT_EQ(keys.take(), (Log{"+37", "-37"}));
    mapper.setMuted(false);
    mapper.repeat(2000);
    mapper.setControl(0, PadControl::A, true, 2000);  // still the same press
    EXPECT_EQ(keys.take(), Log{});
    mapper.setControl(0, PadControl::A, false, 2010);
    mapper.setControl(0, PadControl::A, true, 2020);
    EXPECT_EQ(keys.take(), (Log{"+13"}));
}

TEST_F(PadKeyMapperTest, ControlsOfPadsOutsideTheTableAndUnboundControlsPressNothing) {
    mapper.setControl(PadKeyMapper::kMaxPads, PadControl::A, true, 0);
    mapper.setControl(-1, PadControl::A, true, 0);
    mapper.setControl(0, PadControl::Start, true, 0);  // no key in this table
    mapper.repeat(1000);
    mapper.setControl(0, PadControl::Start, false, 1000);
    EXPECT_EQ(keys.take(), Log{});
}

// Positions one after another, and the direction after each.
struct AxisCase {
    std::vector<int> positions;
    std::vector<int> directions;
};

TEST(StickAxis, TurnsOnPastHalfWayAndOffOnlyBackInsideTheDeadZone) {
    // An axis at rest turns on from 16384 and, once on, stays on down to 9830; 9829 lets go. The
    // gap between the two keeps a wobbling stick from flickering. A jump past the opposite
    // threshold changes direction in one update, while -12000 after 20000 gives 0: it has left the
    // old side but is not far enough out to start the new one.
    const AxisCase cases[] = {
        {{0, 3000, -9000, 16383, -16383}, {0, 0, 0, 0, 0}},      // rest and drift
        {{16384, 12000, 9830, 9829}, {1, 1, 1, 0}},              // held near the edge
        {{-32768, -10000, -9829, -16000}, {-1, -1, 0, 0}},       // the other way
        {{32767, -32768, 0}, {1, -1, 0}},                        // flicked across
        {{20000, 15000, 17000, 14000, 16500}, {1, 1, 1, 1, 1}},  // wobbling at the edge
        {{20000, -12000, -20000}, {1, 0, -1}},                   // past the centre
    };
    for (const AxisCase& c : cases) {
        StickAxis axis;
        std::vector<int> got;
        for (int position : c.positions) {
            got.push_back(axis.update(position));
        }
        EXPECT_EQ(got, c.directions) << "first position " << c.positions.front();
    }
}

}  // namespace
