#pragma once

#include "platform/services/location/PositionService.h"

#include <memory>
#include <optional>
#include <string>
#include <thread>

typedef struct _GMainContext GMainContext;
typedef struct _GMainLoop GMainLoop;
typedef struct _GDBusConnection GDBusConnection;
typedef struct _GVariant GVariant;

namespace services {

// Positions from the GeoClue2 service over D-Bus. While started, a worker thread of its own talks to the
// service and hands fixes and failures to the main loop.
class GeoClueSource final : public SystemPositionSource {
public:
    static constexpr const char* serviceName = "org.freedesktop.GeoClue2";
    // How the app names itself to the service (and to the desktop's agent that asks the user).
    static constexpr const char* desktopId = "brivane";

    static std::shared_ptr<GeoClueSource> onSystemBus();
    // On the bus at a D-Bus address (tests run a bus of their own).
    static std::shared_ptr<GeoClueSource> onBus(std::string address);
    ~GeoClueSource() override;

    // Whether the service runs or can be started on the bus; asked once, on the calling thread.
    bool isAvailable() override;
    void start(double desiredAccuracy, Listener listener) override;
    void stop() override;

    // The service's accuracy level for a desired accuracy in metres.
    static unsigned accuracyLevel(double metres);

private:
    explicit GeoClueSource(std::optional<std::string> address);
    GDBusConnection* connect() const;
    void run(double desiredAccuracy);
    void fail(LocationError error) const;
    void locationUpdated(const std::string& locationPath) const;
    static void onLocationUpdated(GDBusConnection*, const char*, const char*, const char*, const char*,
                                  GVariant* parameters, void* self);

    // Nothing: the system bus.
    std::optional<std::string> m_address;
    std::optional<bool> m_available;
    Listener m_listener;
    GMainContext* m_context{nullptr};
    GMainLoop* m_loop{nullptr};
    GDBusConnection* m_connection{nullptr};
    std::string m_clientPath;
    unsigned m_subscription{0};
    std::thread m_thread;
};

} // namespace services
