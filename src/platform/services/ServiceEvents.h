#pragma once
// The service simulators' entries in the event journal: kind "service", a name ("ad shown",
// "consent applied") and the arguments as texts, so that tests and the driver's `events` see
// what the services did without reading the log.
#include <string>
#include <vector>

namespace ov {

class ServiceEvents {
public:
    /// Records one service event when an engine runs; nothing otherwise.
    static void Record(const std::string& name, std::vector<std::string> args = {});
};

}  // namespace ov
