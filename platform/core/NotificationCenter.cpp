/*
 * Keeps one mutex-guarded list of observations and calls the matching ones for each post outside
 * that lock. A post first copies the matching entries, then checks each one's removed flag just
 * before calling it. A callback may therefore add or remove observations, or post again, without
 * deadlocking. Removal marks the shared entry, so a copy already taken skips it.
 */
#include "platform/core/NotificationCenter.h"

namespace core {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::add(ObservationPtr observation) {
    std::lock_guard lock(m_mutex);
    m_observations.push_back(std::move(observation));
}

void NotificationCenter::addObserver(const void* observer, std::string name, Callback callback) {
    add(std::make_shared<Observation>(Observation{observer, 0, std::move(name), std::move(callback)}));
}

NotificationCenter::Token NotificationCenter::addObserver(std::string name, Callback callback) {
    uint64_t token;
    {
        std::lock_guard lock(m_mutex);
        // Tokens start at 1; token 0 marks the observations added with an observer pointer.
        token = m_nextToken++;
    }
    add(std::make_shared<Observation>(Observation{nullptr, token, std::move(name), std::move(callback)}));
    return Token{token};
}

void NotificationCenter::removeWhere(const std::function<bool(const Observation&)>& matches) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_observations, [&](const ObservationPtr& observation) {
        if (!matches(*observation))
            return false;
        // Flagged as well as erased, because a post already under way holds its own pointer to
        // this entry and must skip it.
        observation->removed = true;
        return true;
    });
}

void NotificationCenter::removeObserver(const void* observer) {
    // A null pointer would match every token-based observation, whose observer field is null, so
    // it is ignored.
    if (!observer)
        return;
    removeWhere([&](const Observation& observation) { return observation.observer == observer; });
}

void NotificationCenter::removeObserver(const void* observer, std::string_view name) {
    if (!observer)
        return;
    removeWhere([&](const Observation& observation) {
        return observation.observer == observer && observation.name == name;
    });
}

void NotificationCenter::removeObserver(Token token) {
    auto value = static_cast<uint64_t>(token);
    // Every pointer-based observation carries token 0, so matching it would drop them all.
    if (value == 0)
        return;
    removeWhere([&](const Observation& observation) { return observation.token == value; });
}

void NotificationCenter::removeAll() {
    removeWhere([](const Observation&) { return true; });
}

void NotificationCenter::post(std::string name, ObjectPtr object, Value userInfo) {
    std::vector<ObservationPtr> receivers;
    {
        std::lock_guard lock(m_mutex);
        for (auto& observation : m_observations) {
            if (observation->name == name)
                receivers.push_back(observation);
        }
    }
    Notification notification{std::move(name), std::move(object), std::move(userInfo)};
    for (auto& observation : receivers) {
        bool removed;
        {
            std::lock_guard lock(m_mutex);
            removed = observation->removed;
        }
        if (!removed)
            observation->callback(notification);
    }
}

} // namespace core
