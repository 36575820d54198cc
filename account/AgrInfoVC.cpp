#include "account/AgrInfoVC.h"

std::shared_ptr<AgrInfoVC> AgrInfoVC::create() {
    return std::shared_ptr<AgrInfoVC>(new AgrInfoVC());
}
