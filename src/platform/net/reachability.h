#pragma once

#include <optional>

// Whether the network can be reached: some interface other than loopback is up and has an address.
namespace platform::net {

bool IsReachable();
// Tests force an answer; none restores the real check.
void OverrideReachable(std::optional<bool> reachable);

}  // namespace platform::net
