#pragma once

#include <functional>
#include <string>
#include <vector>

#include "sim/CommandLine.h"

namespace sim {

class Simulator;

// One command of the simulator: its name, a usage line for help, and what it does (false when
// it failed; it has printed why).
struct CommandSpec {
    std::string name;
    std::vector<std::string> aliases;
    std::string usage;
    std::string description;
    std::function<bool(Simulator&, const CommandLine&)> run;
    bool showsScreen = true;  // the screen is printed and drawn afterwards
    bool quits = false;       // the session ends after it
};

const std::vector<CommandSpec>& commandTable();
// The command of that name or alias; none when unknown.
const CommandSpec* findCommand(const std::string& name);
// The help text: every command's usage and description.
std::string helpText();

}  // namespace sim
