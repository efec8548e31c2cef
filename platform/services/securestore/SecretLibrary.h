#pragma once

#include <libsecret/secret.h>

namespace core {
class DynamicLibrary;
}

namespace services {

// libsecret, opened when the keyring is first asked for, so that a launch does not load it. Holds the
// functions the keyring store calls.
class SecretLibrary {
public:
    // The process's libsecret, opened on first use; nullptr when the library or one of its functions is
    // missing.
    static const SecretLibrary* shared();

    decltype(&::secret_service_get_sync) serviceGet{};
    decltype(&::secret_service_unlock_sync) serviceUnlock{};
    decltype(&::secret_service_store_sync) serviceStore{};
    decltype(&::secret_service_lookup_sync) serviceLookup{};
    decltype(&::secret_service_clear_sync) serviceClear{};
    decltype(&::secret_collection_for_alias_sync) collectionForAlias{};
    decltype(&::secret_collection_get_locked) collectionLocked{};
    decltype(&::secret_value_new) valueNew{};
    decltype(&::secret_value_get) valueGet{};
    decltype(&::secret_value_unref) valueUnref{};

private:
    friend class core::DynamicLibrary;

    SecretLibrary() = default;
    bool open();
};

} // namespace services
