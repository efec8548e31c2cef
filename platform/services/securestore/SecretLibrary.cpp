/*
 * Loads libsecret at run time through core::DynamicLibrary::openOnce and fills the SecretLibrary's
 * function pointers by their C names, so the keyring store can call libsecret without linking it.
 */
#include "platform/services/securestore/SecretLibrary.h"

#include "platform/core/DynamicLibrary.h"

namespace services {

const SecretLibrary* SecretLibrary::shared() {
    return core::DynamicLibrary::openOnce<SecretLibrary>();
}

bool SecretLibrary::open() {
    core::DynamicLibrary secret("libsecret-1.so.0");
    // The && chain stops at the first name that does not bind, leaving the later pointers null and
    // making open report false.
    return secret.bind("secret_service_get_sync", serviceGet) &&
           secret.bind("secret_service_unlock_sync", serviceUnlock) &&
           secret.bind("secret_service_store_sync", serviceStore) &&
           secret.bind("secret_service_lookup_sync", serviceLookup) &&
           secret.bind("secret_service_clear_sync", serviceClear) &&
           secret.bind("secret_collection_for_alias_sync", collectionForAlias) &&
           secret.bind("secret_collection_get_locked", collectionLocked) &&
           secret.bind("secret_value_new", valueNew) && secret.bind("secret_value_get", valueGet) &&
           secret.bind("secret_value_unref", valueUnref);
}

} // namespace services
