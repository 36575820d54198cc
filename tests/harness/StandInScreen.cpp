#include "tests/harness/StandInScreen.h"

namespace testsupport {

std::shared_ptr<StandInScreen> StandInScreen::create(std::string className) {
    std::shared_ptr<StandInScreen> screen(new StandInScreen());
    screen->className_ = std::move(className);
    return screen;
}

}  // namespace testsupport
