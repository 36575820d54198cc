/*
 * Builds a telprompt address byte by byte and asks the shared Application to open it.
 */
#include "common/ComPhone.h"

#include <fmt/format.h>

#include "platform/ui/Application.h"

namespace {

bool keptInNumber(unsigned char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '*' || c == '-';
}

}  // namespace

std::string phoneURLString(const std::string& number) {
    std::string escaped;
    for (unsigned char c : number) {
        if (keptInNumber(c))
            escaped += static_cast<char>(c);
        else
            escaped += fmt::format("%{:02X}", c);
    }
    return fmt::format("telprompt://{}", escaped);
}

void callPhone(const std::string& number) {
    ui::Application::shared().openURL(phoneURLString(number));
}
