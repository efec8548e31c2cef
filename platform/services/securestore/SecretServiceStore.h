#pragma once

#include "platform/core/SecureStore.h"

#include <filesystem>
#include <memory>
#include <string>

using SecretService = struct _SecretService;

namespace services {

class SecretLibrary;

// The desktop's keyring (a Secret Service on the session bus, through libsecret) as the secure store.
// Items are secrets of the default collection, told apart by the app's data folder and the item's name,
// so that two data folders never share an item. Neither names nor values reach the log. Main thread only.
class SecretServiceStore final : public core::SecureStore {
public:
    // The store when libsecret is there and a Secret Service answers on the session bus with a default
    // collection that is unlocked or that it unlocks; null otherwise.
    static std::shared_ptr<SecretServiceStore> open(const std::filesystem::path& dataFolder);
    ~SecretServiceStore() override;
    SecretServiceStore(const SecretServiceStore&) = delete;
    SecretServiceStore& operator=(const SecretServiceStore&) = delete;

    bool setItem(std::string_view name, std::string_view value) override;
    std::optional<std::string> item(std::string_view name) const override;
    void removeItem(std::string_view name) override;

private:
    SecretServiceStore(const SecretLibrary& library, SecretService* service, std::string folder);

    const SecretLibrary& m_library;
    SecretService* m_service;
    std::string m_folder;
};

// The secure store of the data folder: the keyring where one runs, the items of the folder's files moved
// into it (each file removed once its item is in the keyring); otherwise one 0600 file per item in the
// folder's "secure" folder.
std::shared_ptr<core::SecureStore> openSecureStore(const std::filesystem::path& dataFolder);

} // namespace services
