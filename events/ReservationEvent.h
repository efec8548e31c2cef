#pragma once

#include "platform/services/calendar/CalendarStore.h"
#include "server/data/BRVReservationData.h"

#include <optional>
#include <string>

// The calendar event of a reservation: the venue and the look as its title, the reserved hour, an alarm one
// day before. Saved events are kept by the reservation's id, so that adding twice replaces and cancelling
// removes that one event only.
class ReservationEvent {
public:
    static constexpr double durationSeconds = 3600;
    static constexpr double alarmOffsetSeconds = -86400;

    ReservationEvent() = delete;

    // "venue" then "look", as a cancelled reservation's reply names it too.
    static std::string titleOf(const std::string& venue, const std::string& preferredLook);
    // None when the reserved time is no "yyyy/MM/dd HH:mm".
    static std::optional<services::CalendarEvent> make(const BRVReservationData& reservation);
    // Saves the event in the store's default calendar, over the reservation's earlier one when the store
    // still has it, and keeps its identifier. Fails for a time that is not understood.
    static bool save(services::CalendarStore& store, const BRVReservationData& reservation,
                     std::string* error = nullptr);
};
