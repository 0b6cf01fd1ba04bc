// The buttons' focus as the page's tab stops move it: no going round, so the browser can
// take the focus on past the board's last button and bring it back.
#include "machine/buttons.h"

#include <gtest/gtest.h>

#include "board/random.h"
#include "machine/machine.h"

namespace forest {
namespace {

struct Step {
    Group from;
    int step;
    bool startEnabled;
    bool moved;
    Group to;
};

TEST(TabStops, AStepStaysOnTheBoardOrSaysItIsAtTheEdge) {
    const Step steps[] = {
        {Group::Start, 1, true, true, Group::End},
        {Group::End, 1, true, true, Group::Command1},
        {Group::Command1, 1, true, false, Group::Command1},  // out to the page's controls
        {Group::Start, -1, true, false, Group::Start},       // out before the board
        {Group::Command1, -1, true, true, Group::End},
        {Group::End, -1, true, true, Group::Start},
        // In play Start is disabled: the board begins at End.
        {Group::End, -1, false, false, Group::End},
        {Group::Command1, -1, false, true, Group::End},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message()
                     << groupName(s.from) << " " << s.step << " start " << s.startEnabled);
        ScriptedRandom random;
        GameForm form(Machine(), Services{&random, nullptr, nullptr, nullptr});
        Buttons buttons;
        buttons.focusOn(form, s.from);
        form.setEnabled(StartButton, s.startEnabled);
        EXPECT_EQ(buttons.stepFocus(form, s.step), s.moved);
        EXPECT_EQ(buttons.focused(), s.to);
    }
}

TEST(TabStops, TheFocusPutOnAButtonIsDrawnOnlyWhileThePageHasIt) {
    ScriptedRandom random;
    GameForm form(Machine(), Services{&random, nullptr, nullptr, nullptr});
    Buttons buttons;
    buttons.focusOn(form, Group::Command1);
    EXPECT_TRUE(buttons.look(Group::Command1).focused);
    buttons.showFocus(false);
    EXPECT_FALSE(buttons.look(Group::Command1).focused);
    EXPECT_EQ(buttons.focused(), Group::Command1);  // kept for its return
    buttons.showFocus(true);
    // A disabled button cannot take it.
    form.setEnabled(StartButton, false);
    buttons.focusOn(form, Group::Start);
    EXPECT_EQ(buttons.focused(), Group::Command1);
    EXPECT_FALSE(buttons.look(Group::Start).focused);
}

}  // namespace
}  // namespace forest
