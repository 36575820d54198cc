/*
 * Builds the about page, owned by a shared pointer from the start.
 */
#include "account/AboutMeVC.h"

std::shared_ptr<AboutMeVC> AboutMeVC::create() {
    return std::shared_ptr<AboutMeVC>(new AboutMeVC());
}
