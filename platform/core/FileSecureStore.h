#pragma once

#include "platform/core/SecureStore.h"

#include <filesystem>
#include <string>
#include <vector>

namespace core {

// A secure store with one file per item, mode 0600, in a folder of mode 0700 (made on the first write).
// File names are the hexadecimal form of the item names, so a name can never reach outside the folder.
// Opening the store removes what interrupted writes left in the folder.
class FileSecureStore final : public SecureStore {
public:
    explicit FileSecureStore(std::filesystem::path folder);

    bool setItem(std::string_view name, std::string_view value) override;
    std::optional<std::string> item(std::string_view name) const override;
    void removeItem(std::string_view name) override;
    // The names of the items in the folder.
    std::vector<std::string> itemNames() const;

    std::filesystem::path const& folder() const { return m_folder; }

private:
    std::filesystem::path fileFor(std::string_view name) const;
    bool prepareFolder() const;

    std::filesystem::path m_folder;
};

} // namespace core
