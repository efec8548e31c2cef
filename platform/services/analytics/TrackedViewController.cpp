/*
 * After the base class's appearance handling, sends the screen name as a view through the shared
 * Google Analytics default tracker; nothing is sent without a name or a tracker.
 */
#include "platform/services/analytics/TrackedViewController.h"

#include "platform/services/analytics/GoogleAnalytics.h"

namespace services {

void TrackedViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    if (m_screenName.empty())
        return;
    if (auto tracker = GoogleAnalytics::shared().defaultTracker())
        tracker->sendView(m_screenName);
}

} // namespace services
