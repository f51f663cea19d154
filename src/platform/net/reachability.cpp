/*
 * Answers from the machine's interface list alone, sending nothing, unless a forced answer is set.
 */
#include "platform/net/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "platform/frame/process_wide.h"

namespace platform::net {
namespace {
// The machine's network is the process's, and so is the answer a test forces.
struct ForcedAnswer : ProcessWide<ForcedAnswer> {
    std::optional<bool> reachable;
};
}  // namespace

bool IsReachable() {
    // Tests whether an answer is set, not which one: a forced false returns false here.
    if (const std::optional<bool>& forced = ForcedAnswer::Get().reachable) {
        return *forced;
    }
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        return false;
    }
    bool reachable = false;
    for (const ifaddrs* i = interfaces; i != nullptr && !reachable; i = i->ifa_next) {
        const bool up = (i->ifa_flags & IFF_UP) != 0 && (i->ifa_flags & IFF_RUNNING) != 0;
        const bool loopback = (i->ifa_flags & IFF_LOOPBACK) != 0;
        // An interface is listed once per address, and ifa_addr may be null, so that is checked
        // before the family. A link-level entry does not count, but an AF_INET entry of the same
        // interface does.
        const bool hasAddress = i->ifa_addr != nullptr &&
                                (i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6);
        reachable = up && !loopback && hasAddress;
    }
    freeifaddrs(interfaces);
    return reachable;
}

void OverrideReachable(std::optional<bool> reachable) {
    ForcedAnswer::Get().reachable = reachable;
}

}  // namespace platform::net
