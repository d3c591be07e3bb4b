/*
 * Checks the path from pad controls to game actions: PadActionOf maps a control to its action,
 * PadActionMapper turns presses into calls on a sink, and StickAxis turns a stick position into
 * -1, 0 or 1. Times are passed in as plain numbers, so the tests need no clock. A press acts
 * inside SetControl, while its repeats come from later calls to Repeat.
 */
#include "platform/gamepad/pad_actions.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/gamepad/stick_axis.h"

namespace {

// Writes "P:A" for action A of pad P.
class ActionLog final : public PadActionSink {
public:
    void OnPadAction(int pad, PadAction action) override {
        events.push_back(std::to_string(pad) + ":" + std::to_string(action));
    }
    // Hands over the log and leaves it empty, so each check sees only what came since the last
    // one.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
    std::vector<std::string> events;
};

using Log = std::vector<std::string>;

std::string Act(int pad, PadAction action) {
    return std::to_string(pad) + ":" + std::to_string(action);
}

TEST(PadLayout, MovesWithTheDpadAndStickTurnsWithUpAndADropsWithBAndPausesWithStart) {
    const std::pair<PadControl, PadAction> cases[] = {
        {kPadDpadUp, kPadRotate},   {kPadDpadDown, kPadDown},     {kPadDpadLeft, kPadLeft},
        {kPadDpadRight, kPadRight}, {kPadStickUp, kPadRotate},    {kPadStickDown, kPadDown},
        {kPadStickLeft, kPadLeft},  {kPadStickRight, kPadRight},  {kPadButtonA, kPadRotate},
        {kPadButtonB, kPadDrop},    {kPadButtonStart, kPadPause},
    };
    // Stops the build when the number of controls grows without a row for the new one here.
    static_assert(std::size(cases) == kPadControls);
    for (const auto& [control, action] : cases) {
        EXPECT_EQ(PadActionOf(control), action) << "control " << control;
    }
    EXPECT_EQ(PadActionOf(static_cast<PadControl>(kPadControls)), kPadNoAction);
    EXPECT_EQ(PadActionOf(static_cast<PadControl>(-1)), kPadNoAction);
}

class PadActionMapperTest : public ::testing::Test {
protected:
    ActionLog actions;
    PadActionMapper mapper{actions};
};

TEST_F(PadActionMapperTest, AHeldDirectionMovesOnceThenRepeatsAsAHeldKeyDoes) {
    std::vector<int64_t> moves;
    mapper.SetControl(1, kPadStickLeft, true, 0);
    // The press acts at 0, the first repeat follows 500 later and the next ones 33 apart: 533,
    // 566, 599.
    for (int64_t t = 0; t <= 600; ++t) {
        mapper.Repeat(t);
        for (const std::string& event : actions.Take()) {
            EXPECT_EQ(event, Act(1, kPadLeft));
            moves.push_back(t);
        }
    }
    EXPECT_EQ(moves, (std::vector<int64_t>{0, 500, 533, 566, 599}));
    // The next repeat was due at 632, and those missed by 900 are not made up.
    mapper.Repeat(900);  // a late call repeats once
    EXPECT_EQ(actions.Take(), (Log{Act(1, kPadLeft)}));
    mapper.SetControl(1, kPadStickLeft, false, 901);
    mapper.Repeat(3000);
    EXPECT_EQ(actions.Take(), Log{});
}

TEST_F(PadActionMapperTest, ButtonsActOncePerPressAndThePadsAreApart) {
    mapper.SetControl(0, kPadButtonB, true, 0);
    mapper.SetControl(1, kPadButtonB, true, 0);
    // Both buttons are still down, yet this adds nothing to the log: a drop does not repeat.
    mapper.Repeat(5000);
    mapper.SetControl(0, kPadButtonB, false, 5000);
    mapper.SetControl(0, kPadButtonB, true, 5010);
    EXPECT_EQ(actions.Take(), (Log{Act(0, kPadDrop), Act(1, kPadDrop), Act(0, kPadDrop)}));
}

TEST_F(PadActionMapperTest, TheDpadAndTheStickPushedTheSameWayActAsOne) {
    mapper.SetControl(0, kPadDpadDown, true, 0);
    mapper.SetControl(0, kPadStickDown, true, 100);
    mapper.SetControl(0, kPadDpadDown, false, 200);
    // Letting go of the D-pad at 200 does not release the direction, since the stick has held it
    // from 100. Counted from the stick's own push, the repeat would be due at 600, not 500.
    mapper.Repeat(499);
    EXPECT_EQ(actions.Take(), (Log{Act(0, kPadDown)}));
    mapper.Repeat(500);  // the first push's timing goes on while the stick holds
    EXPECT_EQ(actions.Take(), (Log{Act(0, kPadDown)}));
}

TEST_F(PadActionMapperTest, AnUnpluggedPadStopsRepeating) {
    mapper.SetControl(0, kPadDpadRight, true, 0);
    mapper.ReleasePad(0);
    mapper.Repeat(2000);
    EXPECT_EQ(actions.Take(), (Log{Act(0, kPadRight)}));
    mapper.SetControl(0, kPadDpadRight, true, 2000);  // plugged in again, a new press
    EXPECT_EQ(actions.Take(), (Log{Act(0, kPadRight)}));
}

TEST_F(PadActionMapperTest, WhileMutedNothingActsAndAControlHeldThroughItWaitsForItsRelease) {
    mapper.SetControl(0, kPadDpadLeft, true, 0);
    actions.Take();
    mapper.SetMuted(true);
    mapper.SetControl(0, kPadButtonA, true, 10);
    mapper.Repeat(1000);
    mapper.SetMuted(false);
    // Neither the direction nor the button comes back on unmuting, though both are still down.
    mapper.Repeat(2000);
    EXPECT_EQ(actions.Take(), Log{});
    mapper.SetControl(0, kPadButtonA, false, 2000);
    mapper.SetControl(0, kPadButtonA, true, 2010);
    EXPECT_EQ(actions.Take(), (Log{Act(0, kPadRotate)}));
}

TEST_F(PadActionMapperTest, PadsAndControlsOutsideTheTablesAreIgnored) {
    mapper.SetControl(PadActionMapper::kPads, kPadButtonA, true, 0);
    mapper.SetControl(-1, kPadButtonA, true, 0);
    mapper.SetControl(0, static_cast<PadControl>(kPadControls), true, 0);
    mapper.ReleasePad(7);
    mapper.Repeat(1000);
    EXPECT_EQ(actions.Take(), Log{});
}

struct AxisCase {
    std::vector<int> positions;
    std::vector<int> directions;
};

TEST(StickAxis, GoesOnPastHalfWayAndOffOnlyBackInsideTheDeadZone) {
    // From rest the axis turns on at 16384 and stays on down to 9830; 9829 releases it. On a swing
    // across the centre, 20000 to -12000 gives 0 because -12000 is short of -16384, while 32767 to
    // -32768 goes straight from 1 to -1.
    const AxisCase cases[] = {
        {{0, 3000, -9000, 16383, -16383}, {0, 0, 0, 0, 0}},      // rest and drift
        {{16384, 12000, 9830, 9829}, {1, 1, 1, 0}},              // held near the edge
        {{-32768, -10000, -9829, -16000}, {-1, -1, 0, 0}},       // the other way
        {{32767, -32768, 0}, {1, -1, 0}},                        // flicked across
        {{20000, 15000, 17000, 14000, 16500}, {1, 1, 1, 1, 1}},  // wobbling at the edge
        {{20000, -12000, -20000}, {1, 0, -1}},                   // past the centre
    };
    for (const AxisCase& c : cases) {
        // Update depends on the direction it gave before, so each case needs a fresh axis.
        StickAxis axis;
        std::vector<int> got;
        for (int position : c.positions) {
            got.push_back(axis.Update(position));
        }
        EXPECT_EQ(got, c.directions) << "first position " << c.positions.front();
    }
}

}  // namespace
