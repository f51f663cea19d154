#pragma once

#include <string>

namespace platform::media {

// A description of the operating system, such as "Linux 6.1.0-18-amd64" on the desktop. A run may
// be given another (as an Android device would describe itself, "Android OS 4.4.2 / API-19
// (KOT49H)"); it is the run's.
std::string OperatingSystemDescription();
void SetOperatingSystemDescription(std::string description);

}  // namespace platform::media
