/*
 * Keeps secure items as secrets in the desktop keyring's default collection, calling libsecret
 * only through the shared SecretLibrary. open connects to the Secret Service, checks that the
 * default collection is unlocked or can be unlocked, and gives the store its one reference to the
 * service, which the destructor drops. Each item is found by two schema attributes, the normalized
 * data folder and the item name, which attributesOf builds fresh for every call. openSecureStore
 * prefers the keyring and moves whatever the file store still holds into it.
 */
#include "platform/services/securestore/SecretServiceStore.h"

#include "platform/core/FileSecureStore.h"
#include "platform/core/Log.h"
#include "platform/services/securestore/SecretLibrary.h"

namespace services {

namespace {

constexpr const char* contentType = "text/plain";

const SecretSchema* schema() {
    // Built once on first call and kept for the process. Store, lookup and clear all pass this
    // same schema, so items written by setItem match the attributes that item and removeItem
    // search with.
    static const SecretSchema itemSchema = {
        "org.brivane.SecureItem",
        SECRET_SCHEMA_NONE,
        {{"folder", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"item", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, {}}},
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr};
    return &itemSchema;
}

// Owns the GError that a libsecret call may set and frees it when the scope ends, so every early
// return releases it.
struct ErrorHolder {
    GError* error{nullptr};
    ~ErrorHolder() { g_clear_error(&error); }
};

// Logs a failure by its code alone: the message may name the item.
void logFailure(const char* what, const GError* error) {
    core::Log::line(std::string("Secret Service: ") + what + " failed" +
                    (error ? " (code " + std::to_string(error->code) + ")" : std::string()));
}

// The attributes of an item; null when the name cannot be an attribute (not UTF-8, or with a NUL).
GHashTable* attributesOf(const std::string& folder, std::string_view name) {
    // Attribute values are strings, so a name that is not valid UTF-8 is refused;
    // g_utf8_validate_len also fails on an embedded NUL.
    if (!g_utf8_validate_len(name.data(), name.size(), nullptr))
        return nullptr;
    // The keys are string literals, so the table frees only the values, which are g_strdup and
    // g_strndup copies.
    GHashTable* attributes = g_hash_table_new_full(g_str_hash, g_str_equal, nullptr, g_free);
    g_hash_table_insert(attributes, const_cast<char*>("folder"), g_strdup(folder.c_str()));
    g_hash_table_insert(attributes, const_cast<char*>("item"), g_strndup(name.data(), name.size()));
    return attributes;
}

// Whether the service has a default collection that is unlocked, asking it to unlock a locked one.
bool hasOpenDefaultCollection(const SecretLibrary& secret, SecretService* service) {
    ErrorHolder failure;
    SecretCollection* collection = secret.collectionForAlias(service, SECRET_COLLECTION_DEFAULT,
                                                             SECRET_COLLECTION_NONE, nullptr, &failure.error);
    if (!collection)
        return false;
    bool open = !secret.collectionLocked(collection);
    if (!open) {
        GList objects{collection, nullptr, nullptr};
        // The unlock call returns how many objects it unlocked, so exactly 1 means this one
        // collection is now open.
        open = secret.serviceUnlock(service, &objects, nullptr, nullptr, &failure.error) == 1;
    }
    g_object_unref(collection);
    return open;
}

} // namespace

std::shared_ptr<SecretServiceStore> SecretServiceStore::open(const std::filesystem::path& dataFolder) {
    const auto* secret = SecretLibrary::shared();
    if (!secret)
        return nullptr;
    ErrorHolder failure;
    SecretService* service = secret->serviceGet(
        static_cast<SecretServiceFlags>(SECRET_SERVICE_OPEN_SESSION | SECRET_SERVICE_LOAD_COLLECTIONS),
        nullptr, &failure.error);
    if (!service)
        return nullptr;
    // A session bus that goes away makes the store fail, not the app end.
    g_dbus_connection_set_exit_on_close(g_dbus_proxy_get_connection(G_DBUS_PROXY(service)), FALSE);
    if (!hasOpenDefaultCollection(*secret, service)) {
        g_object_unref(service);
        return nullptr;
    }
    // Normalizing makes different spellings of one data folder, such as "data/../data" and "data",
    // give the same folder attribute.
    auto folder = std::filesystem::absolute(dataFolder).lexically_normal().string();
    return std::shared_ptr<SecretServiceStore>(new SecretServiceStore(*secret, service, std::move(folder)));
}

SecretServiceStore::SecretServiceStore(const SecretLibrary& library, SecretService* service,
                                       std::string folder)
    : m_library(library), m_service(service), m_folder(std::move(folder)) {}

SecretServiceStore::~SecretServiceStore() {
    g_object_unref(m_service);
}

bool SecretServiceStore::setItem(std::string_view name, std::string_view value) {
    GHashTable* attributes = attributesOf(m_folder, name);
    if (!attributes)
        return false;
    SecretValue* secret = m_library.valueNew(value.data(), static_cast<gssize>(value.size()), contentType);
    auto label = "brivane: " + std::string(name);
    ErrorHolder failure;
    bool stored = m_library.serviceStore(m_service, schema(), attributes, SECRET_COLLECTION_DEFAULT,
                                         label.c_str(), secret, nullptr, &failure.error);
    m_library.valueUnref(secret);
    g_hash_table_unref(attributes);
    if (!stored)
        logFailure("storing an item", failure.error);
    return stored;
}

std::optional<std::string> SecretServiceStore::item(std::string_view name) const {
    GHashTable* attributes = attributesOf(m_folder, name);
    if (!attributes)
        return std::nullopt;
    ErrorHolder failure;
    SecretValue* secret = m_library.serviceLookup(m_service, schema(), attributes, nullptr, &failure.error);
    g_hash_table_unref(attributes);
    // A lookup that finds nothing sets no error and returns null, so only real failures are
    // logged, and both cases end in nullopt.
    if (failure.error)
        logFailure("reading an item", failure.error);
    if (!secret)
        return std::nullopt;
    gsize length = 0;
    // The bytes belong to the value, so they are copied into the string with their length before
    // the value is released.
    const gchar* bytes = m_library.valueGet(secret, &length);
    std::string value(bytes, length);
    m_library.valueUnref(secret);
    return value;
}

void SecretServiceStore::removeItem(std::string_view name) {
    GHashTable* attributes = attributesOf(m_folder, name);
    if (!attributes)
        return;
    ErrorHolder failure;
    m_library.serviceClear(m_service, schema(), attributes, nullptr, &failure.error);
    g_hash_table_unref(attributes);
    if (failure.error)
        logFailure("removing an item", failure.error);
}

std::shared_ptr<core::SecureStore> openSecureStore(const std::filesystem::path& dataFolder) {
    auto files = std::make_shared<core::FileSecureStore>(dataFolder / "secure");
    auto keyring = SecretServiceStore::open(dataFolder);
    if (!keyring)
        return files;
    // A file item is removed only after the keyring has stored it. An unreadable item, or one the
    // keyring refused, stays in the files for a later openSecureStore to try again.
    for (auto& name : files->itemNames()) {
        auto value = files->item(name);
        if (value && keyring->setItem(name, *value))
            files->removeItem(name);
    }
    // Once the keyring opens, the files are no longer read, even for items whose move failed.
    return keyring;
}

} // namespace services
