#pragma once

#include <functional>
#include <string>

namespace net {

// Whether the network, or the web host, can be reached. Tests replace either check with a double.
class Reachability {
public:
    using Check = std::function<bool()>;

    // An interface that is up, and a default route.
    static bool isNetworkReachable();
    // The network check, then the host's name resolved.
    static bool isHostReachable(const std::string& host);

    // Empty restores the real check.
    static void setNetworkCheck(Check check);
    static void setHostCheck(std::function<bool(const std::string& host)> check);
};

} // namespace net
