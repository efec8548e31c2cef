/*
 * Tests GeoClueSource against a fake GeoClue2 service on a private D-Bus. FakeGeoClue connects to
 * the bus from its own thread and GLib main context, registers Manager, Client and Location
 * objects from the XML interfaces and claims the service name. It answers GetClient with the
 * single client path, and answers Start with a LocationUpdated signal or, when refusing, an
 * AccessDenied error. It records the DesktopId and accuracy level that the source writes, under a
 * mutex, for the test thread to read. The test runs the loop until a fix or an error arrives, and
 * a separate test checks the metres-to-level mapping.
 */
#include "platform/services/location/GeoClueSource.h"
#include "tests/support/LoopFixture.h"
#include "tests/support/PrivateBus.h"

#include <condition_variable>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <thread>

namespace {

using services::GeoClueSource;
using services::Location;
using services::LocationError;

// Registration pairs interfaces[i] with paths[i], so these interfaces must stay in the order
// Manager, Client, Location.
constexpr const char* fakeInterfaces = R"(<node>
  <interface name="org.freedesktop.GeoClue2.Manager">
    <method name="GetClient"><arg name="client" type="o" direction="out"/></method>
  </interface>
  <interface name="org.freedesktop.GeoClue2.Client">
    <method name="Start"/>
    <method name="Stop"/>
    <property name="DesktopId" type="s" access="readwrite"/>
    <property name="RequestedAccuracyLevel" type="u" access="readwrite"/>
    <signal name="LocationUpdated"><arg name="old" type="o"/><arg name="new" type="o"/></signal>
  </interface>
  <interface name="org.freedesktop.GeoClue2.Location">
    <property name="Latitude" type="d" access="read"/>
    <property name="Longitude" type="d" access="read"/>
    <property name="Accuracy" type="d" access="read"/>
  </interface>
</node>)";
constexpr const char* clientPath = "/org/freedesktop/GeoClue2/Client/1";
constexpr const char* locationPath = "/org/freedesktop/GeoClue2/Client/1/Location/1";

// The GeoClue2 service as far as the source uses it, on a thread of its own.
class FakeGeoClue {
public:
    // The constructor returns only after serve has stored whether the fake is serving.
    FakeGeoClue(const std::string& address, bool refuse) : m_refuse(refuse) {
        m_context = g_main_context_new();
        m_loop = g_main_loop_new(m_context, FALSE);
        m_thread = std::thread([this, address] {
            // Making this context the thread default makes the connection created in serve
            // dispatch its calls on this thread's loop.
            g_main_context_push_thread_default(m_context);
            serve(address);
            g_main_loop_run(m_loop);
            // The connection is closed and released on the service thread, after the loop has
            // quit.
            if (m_connection) {
                g_dbus_connection_close_sync(m_connection, nullptr, nullptr);
                g_object_unref(m_connection);
            }
            g_main_context_pop_thread_default(m_context);
        });
        std::unique_lock lock(m_mutex);
        m_ready.wait(lock, [this] { return m_serving.has_value(); });
    }
    ~FakeGeoClue() {
        // The quit runs inside the fake's context, so it stops the loop on the service thread, and
        // join then waits for that thread to close the connection.
        g_main_context_invoke(
            m_context,
            [](gpointer loop) {
                g_main_loop_quit(static_cast<GMainLoop*>(loop));
                return G_SOURCE_REMOVE;
            },
            m_loop);
        m_thread.join();
        if (m_info)
            g_dbus_node_info_unref(m_info);
        g_main_loop_unref(m_loop);
        g_main_context_unref(m_context);
    }
    bool serving() const { return m_serving.value_or(false); }
    std::string desktopId() {
        std::lock_guard lock(m_mutex);
        return m_desktopId;
    }
    unsigned accuracyLevel() {
        std::lock_guard lock(m_mutex);
        return m_accuracyLevel;
    }

private:
    void serve(const std::string& address) {
        // The connection authenticates as a client and registers with the bus as a message-bus
        // connection, which it needs in order to call RequestName.
        auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                       G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
        m_connection =
            g_dbus_connection_new_for_address_sync(address.c_str(), flags, nullptr, nullptr, nullptr);
        m_info = g_dbus_node_info_new_for_xml(fakeInterfaces, nullptr);
        bool ok = m_connection && m_info;
        // The three objects share this vtable and receive the fake as user data.
        static const GDBusInterfaceVTable vtable = {call, getProperty, setProperty, {}};
        const char* paths[] = {"/org/freedesktop/GeoClue2/Manager", clientPath, locationPath};
        // Registration stops at the first failure, which returns 0.
        for (int i = 0; ok && i < 3; ++i)
            ok = g_dbus_connection_register_object(m_connection, paths[i], m_info->interfaces[i], &vtable,
                                                   this, nullptr, nullptr) != 0;
        if (ok) {
            // The fake claims GeoClueSource's service name with flags 0, and success means the
            // call returned a reply.
            GVariant* reply = g_dbus_connection_call_sync(
                m_connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "RequestName", g_variant_new("(su)", GeoClueSource::serviceName, 0u), nullptr,
                G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
            ok = reply != nullptr;
            if (reply)
                g_variant_unref(reply);
        }
        std::lock_guard lock(m_mutex);
        m_serving = ok;
        m_ready.notify_all();
    }

    static void call(GDBusConnection* connection, const char*, const char*, const char*, const char* method,
                     GVariant*, GDBusMethodInvocation* invocation, gpointer self) {
        auto* fake = static_cast<FakeGeoClue*>(self);
        // Every GetClient gets the same client path.
        if (g_strcmp0(method, "GetClient") == 0)
            return g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", clientPath));
        // A refusing fake fails Start with AccessDenied, which the source reports as
        // LocationError::Denied.
        if (g_strcmp0(method, "Start") == 0 && fake->m_refuse)
            return g_dbus_method_invocation_return_dbus_error(
                invocation, "org.freedesktop.DBus.Error.AccessDenied", "not allowed");
        // Stop, and Start when not refusing, get an empty reply. Start then signals an update from
        // "/" to the location path, after the reply has been sent.
        g_dbus_method_invocation_return_value(invocation, nullptr);
        if (g_strcmp0(method, "Start") == 0)
            g_dbus_connection_emit_signal(connection, nullptr, clientPath, "org.freedesktop.GeoClue2.Client",
                                          "LocationUpdated", g_variant_new("(oo)", "/", locationPath),
                                          nullptr);
    }

    static GVariant* getProperty(GDBusConnection*, const char*, const char*, const char*, const char* name,
                                 GError**, gpointer) {
        // These fixed values are the fix the test expects: latitude 29.563, longitude 106.5516,
        // accuracy 80.
        if (g_strcmp0(name, "Latitude") == 0)
            return g_variant_new_double(29.563);
        if (g_strcmp0(name, "Longitude") == 0)
            return g_variant_new_double(106.5516);
        if (g_strcmp0(name, "Accuracy") == 0)
            return g_variant_new_double(80);
        // Any other property read yields null.
        return nullptr;
    }

    static gboolean setProperty(GDBusConnection*, const char*, const char*, const char*, const char* name,
                                GVariant* value, GError**, gpointer self) {
        auto* fake = static_cast<FakeGeoClue*>(self);
        std::lock_guard lock(fake->m_mutex);
        // Any name other than DesktopId is stored as the accuracy level, the only other writable
        // property.
        if (g_strcmp0(name, "DesktopId") == 0)
            fake->m_desktopId = g_variant_get_string(value, nullptr);
        else
            fake->m_accuracyLevel = g_variant_get_uint32(value);
        return TRUE;
    }

    bool m_refuse;
    GMainContext* m_context;
    GMainLoop* m_loop;
    GDBusConnection* m_connection{nullptr};
    GDBusNodeInfo* m_info{nullptr};
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    // Empty until serve finishes; after that it holds whether the setup succeeded.
    std::optional<bool> m_serving;
    std::string m_desktopId;
    unsigned m_accuracyLevel{0};
};

class GeoClueSourceTest : public testing_support::LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        // Without a dbus-daemon, PrivateBus gives no address and the test is skipped.
        if (m_bus.address().empty())
            GTEST_SKIP() << "no dbus-daemon to run a private bus";
    }

    testing_support::PrivateBus m_bus;
};

TEST_F(GeoClueSourceTest, ReadsFixesFromTheServiceAndItsRefusal) {
    auto absent = GeoClueSource::onBus(m_bus.address());
    EXPECT_FALSE(absent->isAvailable()) << "nobody owns the service's name yet";

    for (bool refuse : {false, true}) {
        SCOPED_TRACE(refuse);
        FakeGeoClue fake(m_bus.address(), refuse);
        ASSERT_TRUE(fake.serving());
        auto source = GeoClueSource::onBus(m_bus.address());
        EXPECT_TRUE(source->isAvailable());
        std::optional<Location> fix;
        std::optional<LocationError> error;
        // The first argument, 100, is the same value the check below converts with accuracyLevel.
        // The callbacks store a fix or an error for waitUntil to see.
        source->start(100, {[&](const Location& location) { fix = location; },
                            [&](LocationError failure) { error = failure; }});
        ASSERT_TRUE(waitUntil("a position or an error", [&] { return fix || error; }));
        source->stop();
        if (refuse) {
            EXPECT_EQ(error, LocationError::Denied);
            continue;
        }
        ASSERT_TRUE(fix);
        EXPECT_EQ(fix->coordinate, (services::Coordinate{29.563, 106.5516}));
        EXPECT_EQ(fix->horizontalAccuracy, 80);
        EXPECT_EQ(fake.desktopId(), GeoClueSource::desktopId);
        // The level the source wrote must equal the mapping of the 100 passed to start.
        EXPECT_EQ(fake.accuracyLevel(), GeoClueSource::accuracyLevel(100));
    }
}

TEST(GeoClueAccuracy, MetresBecomeTheServicesLevels) {
    // Finer accuracy gives a higher level: 5 gives 8, 100 gives 6, 500 gives 5, 3000 gives 4, and
    // 50000 gives 1.
    for (auto [metres, level] : {std::pair{5.0, 8u}, {100.0, 6u}, {500.0, 5u}, {3000.0, 4u}, {50000.0, 1u}})
        EXPECT_EQ(GeoClueSource::accuracyLevel(metres), level) << metres;
}

} // namespace
