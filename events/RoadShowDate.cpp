/*
 * Writes a road show's start month and day into two labels. mdateBegin is read as a number and
 * passed to BRVStatusUtility's interval-since-1970 formatters, and a null label is skipped.
 */
#include "events/RoadShowDate.h"

#include "server/status/BRVStatusUtility.h"

namespace events {

void showRoadShowDate(const BRVRoadShowData& roadShow, const std::shared_ptr<ui::Label>& month,
                      const std::shared_ptr<ui::Label>& day) {
    double begin = core::Value(roadShow.mdateBegin).doubleValue();
    if (month)
        month->setText(BRVStatusUtility::getMonthByIntervalSince1970(begin));
    if (day)
        day->setText(BRVStatusUtility::getDayByIntervalSince1970(begin) + "/");
}

} // namespace events
