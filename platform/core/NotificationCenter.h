#pragma once

#include "platform/core/Object.h"
#include "platform/core/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace core {

struct Notification {
    std::string name;
    ObjectPtr object;
    Value userInfo;
};

// Delivers named notifications to the observers of that name, synchronously on the posting thread,
// in the order the observers were added.
class NotificationCenter {
public:
    using Callback = std::function<void(const Notification&)>;
    // Identifies an observation added without an observer pointer.
    enum class Token : uint64_t {};

    static NotificationCenter& defaultCenter();

    // The observer pointer only identifies the observation for removeObserver(); it is never used.
    void addObserver(const void* observer, std::string name, Callback callback);
    Token addObserver(std::string name, Callback callback);

    // Removes the observations from every name. An observation removed while a post runs is not called
    // afterwards; one added while a post runs gets only later posts.
    void removeObserver(const void* observer);
    void removeObserver(const void* observer, std::string_view name);
    void removeObserver(Token token);
    // Removes every observation.
    void removeAll();

    void post(std::string name, ObjectPtr object = nullptr, Value userInfo = {});

private:
    struct Observation {
        const void* observer;
        uint64_t token;
        std::string name;
        Callback callback;
        bool removed{false};
    };
    using ObservationPtr = std::shared_ptr<Observation>;

    void add(ObservationPtr observation);
    void removeWhere(const std::function<bool(const Observation&)>& matches);

    std::mutex m_mutex;
    std::vector<ObservationPtr> m_observations;
    uint64_t m_nextToken{1};
};

} // namespace core
