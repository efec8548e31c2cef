/*
 * Turns a BRVReservationData into a services::CalendarEvent and saves it through a CalendarStore.
 * BRVStatusUtility remembers which saved event identifier belongs to which reservation id.
 */
#include "events/ReservationEvent.h"

#include "platform/core/DateFormat.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "server/status/BRVStatusUtility.h"

std::string ReservationEvent::titleOf(const std::string& venue, const std::string& preferredLook) {
    return venue + preferredLook;
}

std::optional<services::CalendarEvent> ReservationEvent::make(const BRVReservationData& reservation) {
    // Any mtimeStart that does not parse with this pattern gives no event.
    auto start = core::DateFormat::parse(reservation.mtimeStart, "yyyy/MM/dd HH:mm");
    if (!start)
        return std::nullopt;
    services::CalendarEvent event;
    event.title = titleOf(reservation.mvenueTitle, reservation.mpreferredLook);
    event.location = reservation.maddress;
    event.start = *start;
    // With durationSeconds 3600, an event starting at 14:00 ends at 15:00. alarmOffsetSeconds
    // -86400 sets the alarm one day before the start.
    event.end = *start + durationSeconds;
    event.allDay = false;
    event.url = core::Settings::text("schoolWebsite");
    event.notes = "我用澜茜雅妆艺学院手机APP预约了#" + event.title + "#活动！";
    event.alarmOffset = alarmOffsetSeconds;
    return event;
}

bool ReservationEvent::save(services::CalendarStore& store, const BRVReservationData& reservation,
                            std::string* error) {
    auto event = make(reservation);
    if (!event) {
        if (error)
            *error = "The reservation's time is not understood: " + reservation.mtimeStart;
        return false;
    }
    // A kept identifier is reused only while the store still finds that event; otherwise the event
    // is saved without one.
    auto kept = BRVStatusUtility::getCalendarEventIdentifierByReservationID(reservation.mid);
    if (!kept.empty() && store.event(kept))
        event->identifier = kept;
    event->calendarIdentifier = store.defaultCalendarForNewEvents().identifier;
    if (!store.save(*event, error))
        return false;
    // The identifier is read after the save, so what is logged and remembered is what the event
    // holds once the store has saved it.
    core::Log::line(event->identifier);
    BRVStatusUtility::saveCalendarEventIdentifier(event->identifier, reservation.mid);
    return true;
}
