#pragma once

#include "platform/core/Value.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace core {

// The persistent key-value store: one JSON file, written atomically. A damaged or unreadable
// file is reported in the log and treated as empty.
class UserDefaults {
public:
    static UserDefaults& standard();

    // Uses the file from now on, reading what it holds and removing what interrupted writes of it left;
    // an empty path keeps the store in memory.
    void open(std::filesystem::path file);
    // Forgets every value and registered default, and the file (tests).
    void reset();

    // The stored value, else the registered default, else nil.
    const Value& object(std::string_view key) const;
    std::string string(std::string_view key) const;
    int64_t integer(std::string_view key) const;
    // A missing value reads NO.
    bool boolean(std::string_view key) const;

    // Each change is written to the file at once; setting nil removes the key.
    void set(std::string_view key, Value value);
    void remove(std::string_view key);
    // Defaults answer reads of keys that hold no value; they are never written to the file.
    void registerDefaults(const Dictionary& defaults);

    // Writes the store to its file now, unless the file holds it already (each change writes it); returns
    // whether it succeeded (true in memory).
    bool synchronize();

private:
    void changed();

    std::filesystem::path m_file;
    Dictionary m_values;
    Dictionary m_defaults;
    // Changes the file does not hold yet: none since open() or the last write that succeeded.
    bool m_unwritten{false};
};

} // namespace core
