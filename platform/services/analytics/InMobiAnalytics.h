#pragma once

#include "platform/core/Value.h"

#include <optional>
#include <string>
#include <string_view>

namespace services {

// Local stand-in of the InMobi client and its analytics: records what it is sent (ServiceRecorder,
// client "InMobi"). The app identifier is recorded masked.
class InMobiAnalytics {
public:
    static constexpr std::string_view clientName = "InMobi";

    static InMobiAnalytics& shared();

    void setLogLevel(int level);
    void initialize(std::string_view appId);

    // The analytics visit, started and ended by hand.
    void startSession();
    void endSession();
    bool inSession() const { return m_inSession; }

    void beginSection(std::string_view name);
    void endSection(std::string_view name);
    // An event with no name is recorded without one.
    void tagEvent(std::optional<std::string_view> name, core::Dictionary parameters);

    // Forgets the visit (tests).
    void reset();

private:
    bool m_inSession{false};
};

} // namespace services
