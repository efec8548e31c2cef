#pragma once

#include "tools/stand-in/DemoContent.h"

#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace standin {

struct Reservation {
    int id{0};
    int memberId{0};
    int roadshowId{0};
    std::string timePeriod;
    std::string name;
    std::string phone;
    std::string preferredLook;
    int peopleCount{0};
    bool cancelled{false};
};

struct ReservationRequest {
    int roadshowId{0};
    std::string timePeriod;
    std::string name;
    std::string phone;
    std::string preferredLook;
    int peopleCount{0};
};

// A status word of a submission or cancellation, with the reservation it concerns.
struct ReservationOutcome {
    std::string status;
    std::optional<Reservation> reservation;
};

// The reservations of the demo road shows, the seats of their time slots and the rule of one
// reservation a month per member. Thread-safe.
class ReservationBook {
public:
    // `now` gives seconds since 1970 (tests set it).
    explicit ReservationBook(const DemoContent& demo, std::function<long long()> now);

    // The road show must exist (callers answer 404 otherwise).
    ReservationOutcome submit(int memberId, const ReservationRequest& request);
    ReservationOutcome cancel(int memberId, int reservationId);
    std::vector<Reservation> reservationsOf(int memberId);
    std::optional<Reservation> latestOf(int memberId);

    // The seats still free in a slot; nothing when the road show or slot is unknown.
    std::optional<int> seatsLeft(int roadshowId, const std::string& timePeriod);
    // A slot can be booked: the road show is open, not over, and the slot has a free seat.
    bool canReserve(int roadshowId, const std::string& timePeriod);

    // The reservation as the replies show it: "Time" is "yyyy/MM/dd HH:mm" of the slot's start.
    nlohmann::json toJson(const Reservation& reservation, bool withStatus);
    // Every slot of a road show with "CanReservate".
    nlohmann::json timePeriods(const nlohmann::json& roadshow);

private:
    std::optional<int> seatsLeftLocked(const nlohmann::json& roadshow, const std::string& timePeriod) const;
    bool isOver(const nlohmann::json& roadshow) const;
    std::string statusOf(const Reservation& reservation) const;

    const DemoContent& m_demo;
    std::function<long long()> m_now;
    std::mutex m_mutex;
    std::vector<Reservation> m_reservations;
    int m_nextId{1};
};

} // namespace standin
