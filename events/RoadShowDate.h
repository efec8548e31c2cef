#pragma once

#include "platform/ui/Label.h"
#include "server/data/BRVRoadShowData.h"

#include <memory>

namespace events {

// The road show's first day: its month ("DEC") in the month label and its day followed by a slash ("15/")
// in the day label. The date is read in double precision: a float would move a time late in the day to
// the next.
void showRoadShowDate(const BRVRoadShowData& roadShow, const std::shared_ptr<ui::Label>& month,
                      const std::shared_ptr<ui::Label>& day);

} // namespace events
