#pragma once

#include <filesystem>

namespace devserver {

class SampleDays;
class ServerState;

// Reads orders.json of the data folder into the order book: sample orders of every status and
// the coupons, with payment times counted from now and their days moved to the server's.
// Throws std::runtime_error naming the file when it is malformed; a missing file adds nothing.
void loadOrderSamples(const std::filesystem::path& dataDir, ServerState& state,
                      const SampleDays& days);

}  // namespace devserver
