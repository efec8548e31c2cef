/*
 * Keeps the reservations for the demo road shows in one vector guarded by a mutex. It counts seats
 * per time slot and allows one live reservation per member in each calendar month. Cancelling only
 * marks a reservation, so it stays in the member's history but no longer takes seats. Time comes
 * from the injected clock, and a road show is over once its whole day in ChinaTime has passed.
 * Methods that already hold the lock call seatsLeftLocked, because seatsLeft locks again and
 * std::mutex is not recursive.
 */
#include "tools/stand-in/ReservationBook.h"

#include "tools/stand-in/ChinaTime.h"

namespace standin {

namespace {

long long dateOf(const nlohmann::json& roadshow) {
    return roadshow.at("Date").get<long long>();
}

// Matches the slot by its exact Time string; nullptr when none does.
const nlohmann::json* slotOf(const nlohmann::json& roadshow, const std::string& timePeriod) {
    for (auto& slot : roadshow.at("TimePeriods")) {
        if (slot.at("Time").get<std::string>() == timePeriod)
            return &slot;
    }
    return nullptr;
}

} // namespace

ReservationBook::ReservationBook(const DemoContent& demo, std::function<long long()> now)
    : m_demo(demo), m_now(std::move(now)) {}

bool ReservationBook::isOver(const nlohmann::json& roadshow) const {
    // Over once the clock reaches 24 hours past the start of the road show's day, so the road show
    // stays bookable for the whole of that day.
    return ChinaTime::startOfDay(dateOf(roadshow)) + 24 * 60 * 60 <= m_now();
}

std::optional<int> ReservationBook::seatsLeftLocked(const nlohmann::json& roadshow,
                                                    const std::string& timePeriod) const {
    auto* slot = slotOf(roadshow, timePeriod);
    if (!slot)
        return std::nullopt;
    // Starts from the slot's capacity and subtracts the people of every live reservation for the
    // same road show and slot: Seats 10 with live bookings of 2 and 3 leaves 5.
    int left = slot->at("Seats").get<int>();
    int roadshowId = roadshow.at("Id").get<int>();
    for (auto& reservation : m_reservations) {
        if (!reservation.cancelled && reservation.roadshowId == roadshowId &&
            reservation.timePeriod == timePeriod)
            left -= reservation.peopleCount;
    }
    return left;
}

std::optional<int> ReservationBook::seatsLeft(int roadshowId, const std::string& timePeriod) {
    auto* roadshow = m_demo.roadshow(roadshowId);
    if (!roadshow)
        return std::nullopt;
    std::lock_guard lock(m_mutex);
    return seatsLeftLocked(*roadshow, timePeriod);
}

bool ReservationBook::canReserve(int roadshowId, const std::string& timePeriod) {
    auto* roadshow = m_demo.roadshow(roadshowId);
    // Only the status Active counts as open; the seat check that follows takes the lock itself.
    if (!roadshow || roadshow->at("Status").get<std::string>() != "Active" || isOver(*roadshow))
        return false;
    auto left = seatsLeft(roadshowId, timePeriod);
    return left && *left > 0;
}

nlohmann::json ReservationBook::timePeriods(const nlohmann::json& roadshow) {
    auto result = nlohmann::json::array();
    int id = roadshow.at("Id").get<int>();
    for (auto& slot : roadshow.at("TimePeriods")) {
        auto time = slot.at("Time").get<std::string>();
        result.push_back({{"Time", time}, {"CanReservate", canReserve(id, time)}});
    }
    return result;
}

ReservationOutcome ReservationBook::submit(int memberId, const ReservationRequest& request) {
    auto& roadshow = *m_demo.roadshow(request.roadshowId);
    auto status = roadshow.at("Status").get<std::string>();
    // Order matters: a road show that is over reports Finished whatever its status, before Closed,
    // Pending or Full are looked at.
    if (isOver(roadshow))
        return {"Finished", std::nullopt};
    if (status == "Closed" || status == "Pending")
        return {status, std::nullopt};
    if (status == "Full")
        return {"NoSeat", std::nullopt};

    // The monthly check and the seat count run under one lock, so two submissions cannot both take
    // the last seats or both pass the one-a-month rule.
    std::lock_guard lock(m_mutex);
    auto month = ChinaTime::parts(dateOf(roadshow));
    for (auto& other : m_reservations) {
        if (other.memberId != memberId || other.cancelled)
            continue;
        auto otherMonth = ChinaTime::parts(dateOf(*m_demo.roadshow(other.roadshowId)));
        // Cancelled reservations are skipped; the year and month of the two road show days decide,
        // not when the booking was made.
        if (otherMonth.tm_year == month.tm_year && otherMonth.tm_mon == month.tm_mon)
            return {"UserAlreadyHaveReservation", std::nullopt};
    }
    auto left = seatsLeftLocked(roadshow, request.timePeriod);
    if (!left)
        return {"Unknown", std::nullopt};
    if (*left < request.peopleCount)
        return {"NoSeat", std::nullopt};
    // m_nextId only grows, so an id is never given twice, even after a cancellation.
    Reservation reservation{m_nextId++,   memberId,      request.roadshowId,    request.timePeriod,
                            request.name, request.phone, request.preferredLook, request.peopleCount,
                            false};
    m_reservations.push_back(reservation);
    return {"Success", reservation};
}

ReservationOutcome ReservationBook::cancel(int memberId, int reservationId) {
    std::lock_guard lock(m_mutex);
    for (auto& reservation : m_reservations) {
        // A reservation of another member is passed over, so asking for it ends in NotFound.
        if (reservation.id != reservationId || reservation.memberId != memberId)
            continue;
        auto* roadshow = m_demo.roadshow(reservation.roadshowId);
        if (!roadshow)
            return {"RoadshowNotFound", reservation};
        if (reservation.cancelled)
            return {"Cancelled", reservation};
        if (isOver(*roadshow))
            return {"Finished", reservation};
        reservation.cancelled = true;
        return {"Success", reservation};
    }
    return {"NotFound", std::nullopt};
}

std::vector<Reservation> ReservationBook::reservationsOf(int memberId) {
    std::lock_guard lock(m_mutex);
    std::vector<Reservation> result;
    // Walks backwards so the newest reservation comes first; latestOf relies on this order.
    for (auto it = m_reservations.rbegin(); it != m_reservations.rend(); ++it) {
        if (it->memberId == memberId)
            result.push_back(*it);
    }
    return result;
}

std::optional<Reservation> ReservationBook::latestOf(int memberId) {
    auto all = reservationsOf(memberId);
    return all.empty() ? std::nullopt : std::optional<Reservation>(all.front());
}

std::string ReservationBook::statusOf(const Reservation& reservation) const {
    if (reservation.cancelled)
        return "Cancelled";
    auto* roadshow = m_demo.roadshow(reservation.roadshowId);
    // A reservation whose road show cannot be found counts as Active.
    return roadshow && isOver(*roadshow) ? "Finished" : "Active";
}

nlohmann::json ReservationBook::toJson(const Reservation& reservation, bool withStatus) {
    auto* roadshow = m_demo.roadshow(reservation.roadshowId);
    std::string time;
    nlohmann::json result = {{"Id", reservation.id},
                             {"PreferredLook", reservation.preferredLook},
                             {"PeopleCount", reservation.peopleCount}};
    if (roadshow) {
        // Joins the road show's day with the start of the slot, so a slot "10:00-12:00" adds "
        // 10:00". Without the road show, Time stays empty and Venue and Address are left out.
        time = ChinaTime::day(dateOf(*roadshow)) + " " +
               reservation.timePeriod.substr(0, reservation.timePeriod.find('-'));
        result["Venue"] = roadshow->at("Venue");
        result["Address"] = roadshow->at("Address");
    }
    result["Time"] = time;
    if (withStatus)
        result["Status"] = statusOf(reservation);
    return result;
}

} // namespace standin
