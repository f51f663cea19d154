/*
 * Describes the operating system by what uname reports, unless the run was given a description,
 * which then takes precedence.
 */
#include "platform/media/operating_system.h"

#include <sys/utsname.h>

#include <optional>

#include "platform/frame/run_local.h"

namespace platform::media {
namespace {
struct GivenDescription : RunLocal<GivenDescription> {
    std::optional<std::string> text;
};
}  // namespace

std::string OperatingSystemDescription() {
    if (const auto& given = GivenDescription::Get().text) {
        return *given;
    }
    utsname names{};
    // When uname fails, names holds nothing usable, so a fixed name is returned.
    if (::uname(&names) != 0) {
        return "Linux";
    }
    return std::string(names.sysname) + " " + names.release;
}

void SetOperatingSystemDescription(std::string description) {
    GivenDescription::Get().text = std::move(description);
}

}  // namespace platform::media
