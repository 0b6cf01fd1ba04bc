/*
 * Carries out button clicks on the form: each handler first reports the click by name, then acts,
 * and ButtonClick picks the handler for a button.
 */
#include "machine/machine.h"

namespace forest {

void StartClick(GameForm& f) {
    // Play starts once per run; the button stays disabled afterwards.
    if (!f.enabled(StartButton)) return;
    f.notifyClick("Start");
    // A firing of Timer8 opens a spin, so enabling it sets the reels' play going.
    f.Enable(TimerId::Timer8);
    f.setEnabled(StartButton, false);
}

void EndClick(GameForm& f) {
    f.notifyClick("End");
    f.requestClose();
}

void ButtonClick(GameForm& f, Group button, std::string_view homePage) {
    switch (button) {
        case Group::Start:
            StartClick(f);
            break;
        case Group::End:
            EndClick(f);
            break;
        case Group::Command1:
            Command1Click(f, homePage);
            break;
        // A group that is no button is ignored.
        default:
            break;
    }
}

void Command1Click(GameForm& f, std::string_view homePage) {
    f.notifyClick("HP");
    f.openHomePage(homePage);
}

}  // namespace forest
