/*
 * Reads positions from the GeoClue2 D-Bus service. start() runs a worker thread with a GLib main
 * context of its own, where run() opens a connection, gets a client from the manager, sets its
 * desktop id and accuracy level, subscribes to its LocationUpdated signal and starts it. The
 * context's loop then hands each signal to locationUpdated(), which fetches the location's
 * properties. Fixes and failures reach the listener through posts to the app's main loop. stop()
 * quits the worker loop, which tears the client and connection down on the worker before the join.
 */
#include "platform/services/location/GeoClueSource.h"

#include "platform/core/Log.h"
#include "platform/core/MainLoop.h"

#include <gio/gio.h>

namespace services {

namespace {

constexpr const char* managerPath = "/org/freedesktop/GeoClue2/Manager";
constexpr const char* managerInterface = "org.freedesktop.GeoClue2.Manager";
constexpr const char* clientInterface = "org.freedesktop.GeoClue2.Client";
constexpr const char* locationInterface = "org.freedesktop.GeoClue2.Location";
constexpr const char* propertiesInterface = "org.freedesktop.DBus.Properties";
// Each synchronous call gives up after three seconds, bounding how long the worker or
// isAvailable() can block on one call.
constexpr int callTimeoutMilliseconds = 3000;

struct ErrorHolder {
    GError* error{nullptr};
    ~ErrorHolder() {
        if (error)
            g_error_free(error);
    }
    GError** out() { return &error; }
    std::string message() const { return error ? error->message : ""; }
};

// A reply, unreferenced when it goes.
struct Reply {
    GVariant* value{nullptr};
    ~Reply() {
        if (value)
            g_variant_unref(value);
    }
    explicit operator bool() const { return value != nullptr; }
};

// A synchronous call to the GeoClue2 service name; a floating parameters variant is consumed by
// the call, and a null replyType leaves the reply's type unchecked. An empty Reply means failure,
// with the details in error.
Reply call(GDBusConnection* connection, const char* path, const char* interface, const char* method,
           GVariant* parameters, const char* replyType, ErrorHolder& error) {
    return {g_dbus_connection_call_sync(connection, GeoClueSource::serviceName, path, interface, method,
                                        parameters, replyType ? G_VARIANT_TYPE(replyType) : nullptr,
                                        G_DBUS_CALL_FLAGS_NONE, callTimeoutMilliseconds, nullptr,
                                        error.out())};
}

// Calls the bus daemon itself rather than the service; its error is dropped, so a failed call just
// reads as an empty Reply.
Reply callBus(GDBusConnection* connection, const char* method, GVariant* parameters, const char* replyType) {
    ErrorHolder error;
    return {g_dbus_connection_call_sync(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                        "org.freedesktop.DBus", method, parameters, G_VARIANT_TYPE(replyType),
                                        G_DBUS_CALL_FLAGS_NONE, callTimeoutMilliseconds, nullptr,
                                        error.out())};
}

bool setClientProperty(GDBusConnection* connection, const std::string& client, const char* name,
                       GVariant* value, ErrorHolder& error) {
    return bool(call(connection, client.c_str(), propertiesInterface, "Set",
                     g_variant_new("(ssv)", clientInterface, name, value), nullptr, error));
}

LocationError errorOf(const ErrorHolder& error) {
    return g_error_matches(error.error, G_DBUS_ERROR, G_DBUS_ERROR_ACCESS_DENIED)
               ? LocationError::Denied
               : LocationError::LocationUnknown;
}

gboolean quitLoop(gpointer loop) {
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
    return G_SOURCE_REMOVE;
}

} // namespace

std::shared_ptr<GeoClueSource> GeoClueSource::onSystemBus() {
    return std::shared_ptr<GeoClueSource>(new GeoClueSource(std::nullopt));
}

std::shared_ptr<GeoClueSource> GeoClueSource::onBus(std::string address) {
    return std::shared_ptr<GeoClueSource>(new GeoClueSource(std::move(address)));
}

GeoClueSource::GeoClueSource(std::optional<std::string> address) : m_address(std::move(address)) {}

GeoClueSource::~GeoClueSource() {
    stop();
}

// For example, 50 m gives 6, 5000 m gives 4, and anything above 10 km gives 1.
unsigned GeoClueSource::accuracyLevel(double metres) {
    // The service's levels: country 1, city 4, neighbourhood 5, street 6, exact 8.
    if (metres <= 10)
        return 8;
    if (metres <= 100)
        return 6;
    if (metres <= 1000)
        return 5;
    return metres <= 10000 ? 4 : 1;
}

GDBusConnection* GeoClueSource::connect() const {
    ErrorHolder error;
    std::string address;
    // Each call opens a new connection that the caller closes and releases; the system bus is
    // reached by resolving its address first.
    if (m_address) {
        address = *m_address;
    } else {
        gchar* system = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SYSTEM, nullptr, error.out());
        if (!system)
            return nullptr;
        address = system;
        g_free(system);
    }
    // MESSAGE_BUS_CONNECTION makes the connection register with the bus, which calls to named
    // services need.
    auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                   G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
    return g_dbus_connection_new_for_address_sync(address.c_str(), flags, nullptr, nullptr, error.out());
}

bool GeoClueSource::isAvailable() {
    // The answer is cached, negative ones too: m_available is set false first, so a failed
    // connection is remembered as well.
    if (m_available)
        return *m_available;
    m_available = false;
    GDBusConnection* connection = connect();
    if (!connection)
        return false;
    if (Reply owner = callBus(connection, "NameHasOwner", g_variant_new("(s)", serviceName), "(b)")) {
        gboolean owned = FALSE;
        g_variant_get(owner.value, "(b)", &owned);
        m_available = owned != FALSE;
    }
    if (!*m_available) {
        // Not running now, but the bus can still start the service if it is among the activatable
        // names; a failed listing leaves the answer false.
        if (Reply names = callBus(connection, "ListActivatableNames", nullptr, "(as)")) {
            GVariantIter* iterator = nullptr;
            const gchar* name = nullptr;
            g_variant_get(names.value, "(as)", &iterator);
            while (g_variant_iter_loop(iterator, "&s", &name))
                m_available = *m_available || g_strcmp0(name, serviceName) == 0;
            g_variant_iter_free(iterator);
        }
    }
    g_dbus_connection_close_sync(connection, nullptr, nullptr);
    g_object_unref(connection);
    return *m_available;
}

void GeoClueSource::start(double desiredAccuracy, Listener listener) {
    stop();
    m_listener = std::move(listener);
    // Made before the thread starts, so stop() always has a context to invoke into even if the
    // thread has not run yet.
    m_context = g_main_context_new();
    m_loop = g_main_loop_new(m_context, FALSE);
    m_thread = std::thread([this, desiredAccuracy] {
        // As the thread default, this context is where the signal callback subscribed in run() is
        // dispatched.
        g_main_context_push_thread_default(m_context);
        run(desiredAccuracy);
        g_main_loop_run(m_loop);
        // Teardown stays on the worker, after the loop quits; a failed Stop is ignored.
        if (m_subscription)
            g_dbus_connection_signal_unsubscribe(m_connection, m_subscription);
        if (m_connection) {
            if (!m_clientPath.empty()) {
                ErrorHolder ignored;
                call(m_connection, m_clientPath.c_str(), clientInterface, "Stop", nullptr, nullptr, ignored);
            }
            g_dbus_connection_close_sync(m_connection, nullptr, nullptr);
            g_object_unref(m_connection);
        }
        while (g_main_context_iteration(m_context, FALSE)) {
        }
        g_main_context_pop_thread_default(m_context);
    });
}

void GeoClueSource::stop() {
    if (!m_thread.joinable())
        return;
    // Quitting from here could come before the loop runs; a task of the loop cannot.
    g_main_context_invoke(m_context, quitLoop, m_loop);
    // The join waits for that teardown, so the members reset below are no longer in use.
    m_thread.join();
    g_main_loop_unref(m_loop);
    g_main_context_unref(m_context);
    m_loop = nullptr;
    m_context = nullptr;
    m_connection = nullptr;
    m_subscription = 0;
    m_clientPath.clear();
    // Callbacks already posted keep their own copies of update and failure, so they still run
    // after this.
    m_listener = {};
}

// On the worker: a client of the service, told who asks and how exactly, then started.
void GeoClueSource::run(double desiredAccuracy) {
    m_connection = connect();
    if (!m_connection)
        return fail(LocationError::LocationUnknown);
    ErrorHolder error;
    Reply client = call(m_connection, managerPath, managerInterface, "GetClient", nullptr, "(o)", error);
    if (!client) {
        core::Log::line("GeoClue2: no client: " + error.message());
        return fail(errorOf(error));
    }
    const gchar* path = nullptr;
    // "&o" borrows the path from the reply, so it is copied before client is released.
    g_variant_get(client.value, "(&o)", &path);
    m_clientPath = path;
    // The || skips the accuracy once DesktopId is refused, leaving that refusal in error.
    if (!setClientProperty(m_connection, m_clientPath, "DesktopId", g_variant_new_string(desktopId), error) ||
        !setClientProperty(m_connection, m_clientPath, "RequestedAccuracyLevel",
                           g_variant_new_uint32(accuracyLevel(desiredAccuracy)), error)) {
        core::Log::line("GeoClue2: the client refused its settings: " + error.message());
        return fail(errorOf(error));
    }
    // Subscribed before Start, so an update sent right after starting is not missed; the object
    // path limits it to this client.
    m_subscription = g_dbus_connection_signal_subscribe(
        m_connection, serviceName, clientInterface, "LocationUpdated", m_clientPath.c_str(), nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE, onLocationUpdated, this, nullptr);
    if (!call(m_connection, m_clientPath.c_str(), clientInterface, "Start", nullptr, nullptr, error)) {
        core::Log::line("GeoClue2: the client did not start: " + error.message());
        fail(errorOf(error));
    }
}

void GeoClueSource::onLocationUpdated(GDBusConnection*, const char*, const char*, const char*, const char*,
                                      GVariant* parameters, void* self) {
    const gchar* oldPath = nullptr;
    const gchar* newPath = nullptr;
    g_variant_get(parameters, "(&o&o)", &oldPath, &newPath);
    static_cast<GeoClueSource*>(self)->locationUpdated(newPath);
}

void GeoClueSource::locationUpdated(const std::string& locationPath) const {
    ErrorHolder error;
    Reply properties = call(m_connection, locationPath.c_str(), propertiesInterface, "GetAll",
                            g_variant_new("(s)", locationInterface), "(a{sv})", error);
    if (!properties)
        return fail(LocationError::LocationUnknown);
    GVariant* values = g_variant_get_child_value(properties.value, 0);
    Location location;
    guint64 seconds = 0;
    guint64 microseconds = 0;
    // Latitude and longitude are required; accuracy and timestamp keep Location's defaults when
    // missing.
    bool complete = g_variant_lookup(values, "Latitude", "d", &location.coordinate.latitude) &&
                    g_variant_lookup(values, "Longitude", "d", &location.coordinate.longitude);
    g_variant_lookup(values, "Accuracy", "d", &location.horizontalAccuracy);
    if (g_variant_lookup(values, "Timestamp", "(tt)", &seconds, &microseconds))
        location.timestamp = static_cast<double>(seconds) + static_cast<double>(microseconds) / 1e6;
    g_variant_unref(values);
    if (!complete || !location.coordinate.isValid())
        return fail(LocationError::LocationUnknown);
    // Runs on the worker, so the update goes to the main loop with a copy of the callback.
    core::MainLoop::main().post([update = m_listener.update, location] { update(location); });
}

void GeoClueSource::fail(LocationError error) const {
    core::MainLoop::main().post([failure = m_listener.failure, error] { failure(error); });
}

} // namespace services
