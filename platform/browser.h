#pragma once
#include <string_view>

#include "board/services.h"

namespace forest {

// Opens a web address in the user's default browser with xdg-open. Returns at once; whether a
// browser came up is not our concern.
class BrowserShell final : public Shell {
  public:
    void open(std::string_view address) override;
};

}  // namespace forest
