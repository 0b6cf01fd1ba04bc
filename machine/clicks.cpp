#include "machine/machine.h"

namespace forest {

void StartClick(GameForm& f) {
    // Play starts once per run; the button stays disabled afterwards.
    if (!f.enabled(StartButton)) return;
    f.notifyClick("Start");
    f.Enable(TimerId::Timer8);
    f.setEnabled(StartButton, false);
}

void EndClick(GameForm& f) {
    f.notifyClick("End");
    f.requestClose();
}

void Command1Click(GameForm& f, std::string_view homePage) {
    f.notifyClick("HP");
    f.openHomePage(homePage);
}

}  // namespace forest
