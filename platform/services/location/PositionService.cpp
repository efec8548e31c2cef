/*
 * Chooses one position source for all location managers and feeds them. The mode is read afresh
 * from the "position" setting each time: a simulated position, a refused one, or else the system
 * source. That source is created lazily and runs only while some manager updates. startUpdating
 * serves one manager, and settingChanged serves every updating manager again. The system source's
 * callbacks fan out to all of them. Managers are held weakly, so a released one drops out of every
 * fan-out.
 */
#include "platform/services/location/PositionService.h"

#include "platform/core/Log.h"
#include "platform/core/MainLoop.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Settings.h"
#include "platform/services/location/GeoClueSource.h"
#include "platform/services/location/LocationManager.h"

#include <algorithm>

namespace services {

namespace {

// How sure a simulated fix claims to be, in metres.
constexpr double simulatedAccuracy = 10;

} // namespace

PositionService& PositionService::shared() {
    static PositionService service;
    return service;
}

// The setting is stored before the notification is posted, so settingChanged reads the new value.
void PositionService::setSimulatedPosition(std::string value) {
    core::Settings::set(settingKey, core::Value(std::move(value)));
    core::NotificationCenter::defaultCenter().post(settingDidChangeNotification);
}

PositionService::PositionService() {
    observeSetting();
}

void PositionService::observeSetting() {
    auto& center = core::NotificationCenter::defaultCenter();
    // Removing first keeps a second call, from reset, from registering the observer twice.
    center.removeObserver(this);
    center.addObserver(this, settingDidChangeNotification,
                       [this](const core::Notification&) { settingChanged(); });
}

// Choosing a source, null included, ends lazy creation of the default; the updating managers are
// then served from whatever mode now applies.
void PositionService::setSystemSource(std::shared_ptr<SystemPositionSource> source) {
    stopSystem();
    m_system = std::move(source);
    m_systemChosen = true;
    settingChanged();
}

void PositionService::reset() {
    stopSystem();
    m_updating.clear();
    m_system.reset();
    // Clearing this lets the next systemSource call create the default source again.
    m_systemChosen = false;
    m_lastSystemLocation.reset();
    observeSetting();
}

SystemPositionSource* PositionService::systemSource() {
    // The default source is made on first need, not when the service is built.
    if (!m_systemChosen) {
        m_system = GeoClueSource::onSystemBus();
        m_systemChosen = true;
    }
    return m_system.get();
}

PositionService::Mode PositionService::mode() {
    auto setting = core::Settings::text(settingKey);
    // Checked in order: "denied", then any other non-empty text (a coordinate, else Unknown); only
    // an empty setting consults the system source.
    if (setting == deniedValue)
        return Mode::Denied;
    if (!setting.empty())
        return parseCoordinate(setting) ? Mode::Simulated : Mode::Unknown;
    auto* system = systemSource();
    return system && system->isAvailable() ? Mode::System : Mode::Off;
}

bool PositionService::servicesEnabled() {
    return mode() != Mode::Off;
}

std::optional<Location> PositionService::simulatedLocation() const {
    auto coordinate = parseCoordinate(core::Settings::text(settingKey));
    if (!coordinate)
        return std::nullopt;
    // Stamped with the main loop's wall time when served, so each serve gives a fresh fix.
    return Location{*coordinate, simulatedAccuracy, core::MainLoop::main().wallTime()};
}

void PositionService::startUpdating(const std::shared_ptr<LocationManager>& manager) {
    // Compares by locking each weak entry, so a manager started twice is listed once.
    auto known = std::ranges::any_of(m_updating, [&](auto& weak) { return weak.lock() == manager; });
    if (!known)
        m_updating.push_back(manager);
    serve(manager, mode());
}

void PositionService::stopUpdating(const LocationManager* manager) {
    // Also prunes entries that no longer lock. A manager calling from its destructor already fails
    // to lock, so it leaves through that branch.
    std::erase_if(m_updating, [&](auto& weak) {
        auto held = weak.lock();
        return !held || held.get() == manager;
    });
    // The system source stops only once no manager is left.
    if (m_updating.empty())
        stopSystem();
}

void PositionService::settingChanged() {
    auto current = mode();
    // Leaving System mode stops the source; staying in it keeps the source running, and serve
    // hands out its last fix.
    if (current != Mode::System)
        stopSystem();
    for (auto& manager : updatingManagers())
        serve(manager, current);
}

// Hands the manager, in a later turn, what the current source has for it.
void PositionService::serve(const std::weak_ptr<LocationManager>& manager, Mode mode) {
    // Every answer goes through the main loop, so a manager never hears back inside startUpdating,
    // and one released before that turn is skipped.
    auto post = [&](std::function<void(LocationManager&)> call) {
        core::MainLoop::main().post([manager, call = std::move(call)] {
            if (auto held = manager.lock())
                call(*held);
        });
    };
    switch (mode) {
    case Mode::Simulated:
        // mode() returns Simulated only when the setting parsed, so the optional holds a value
        // here.
        return post([location = *simulatedLocation()](LocationManager& held) { held.deliver(location); });
    case Mode::Denied:
    case Mode::Off:
        return post([](LocationManager& held) { held.deliverFailure(LocationError::Denied); });
    case Mode::Unknown:
        core::Log::line("position: the setting is neither \"LAT,LNG\" nor \"denied\"");
        return post([](LocationManager& held) { held.deliverFailure(LocationError::LocationUnknown); });
    case Mode::System:
        // Starting the source delivers nothing now; fixes arrive later through systemUpdate. A
        // source already running gives the manager its last fix, if any.
        if (!m_systemRunning)
            return startSystem();
        if (m_lastSystemLocation)
            post([location = *m_lastSystemLocation](LocationManager& held) { held.deliver(location); });
        return;
    }
}

void PositionService::startSystem() {
    auto* system = systemSource();
    if (!system || m_systemRunning)
        return;
    // The source runs at the finest accuracy any updating manager asks for, capped at a kilometre:
    // managers asking 100 and 1000 give 100. Managers joining later do not change it.
    double accuracy = LocationManager::accuracyKilometer;
    for (auto& manager : updatingManagers())
        accuracy = std::min(accuracy, manager->desiredAccuracy());
    m_systemRunning = true;
    // The previous run's fix is forgotten so no manager gets it from this run.
    m_lastSystemLocation.reset();
    // A source that was stopped may still have calls queued: they carry the run they belong to.
    auto run = std::make_shared<bool>(true);
    m_systemRun = run;
    system->start(accuracy, {[this, run](const Location& location) {
                                 if (*run)
                                     systemUpdate(location);
                             },
                             [this, run](LocationError error) {
                                 if (*run)
                                     systemFailure(error);
                             }});
}

void PositionService::stopSystem() {
    if (!m_systemRunning)
        return;
    m_systemRunning = false;
    // Clearing the shared flag silences callbacks of this run still queued on the main loop.
    if (m_systemRun)
        *m_systemRun = false;
    m_systemRun.reset();
    if (m_system)
        m_system->stop();
}

void PositionService::systemUpdate(const Location& location) {
    // Kept for managers that start while the source already runs.
    m_lastSystemLocation = location;
    // Iterates a locked copy, so it stays valid when a delegate stops or releases a manager and so
    // changes m_updating.
    for (auto& manager : updatingManagers())
        manager->deliver(location);
}

void PositionService::systemFailure(LocationError error) {
    for (auto& manager : updatingManagers())
        manager->deliverFailure(error);
}

std::vector<std::shared_ptr<LocationManager>> PositionService::updatingManagers() {
    std::vector<std::shared_ptr<LocationManager>> managers;
    for (auto& weak : m_updating) {
        if (auto manager = weak.lock())
            managers.push_back(std::move(manager));
    }
    return managers;
}

} // namespace services
