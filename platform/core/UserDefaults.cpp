/*
 * Keeps the process-wide key-value store in memory and mirrors it to one JSON file. open() binds a
 * file and loads it through readStore, which falls back to an empty dictionary when the file is
 * missing, unreadable or not a JSON object. Reads look in the stored values first, then in the
 * registered defaults, then return a shared nil. Each set or remove that changes something marks
 * the store unwritten and writes the whole dictionary at once through synchronize. A failed write
 * leaves m_unwritten set, so a later synchronize tries again.
 */
#include "platform/core/UserDefaults.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"

#include <system_error>

namespace core {

namespace {

// Owner read and write only, used for every write of the store.
constexpr mode_t storeFileMode = 0600;

// A lasting nil that object() can return by reference when neither the values nor the defaults
// hold the key.
const Value& nilValue() {
    static const Value nil;
    return nil;
}

Dictionary readStore(const std::filesystem::path& file) {
    std::error_code error;
    // A missing file, or one whose existence cannot be checked, gives an empty store with no log
    // line, unlike a file that fails to read or parse.
    if (!std::filesystem::exists(file, error))
        return {};
    auto bytes = readWholeFile(file);
    if (!bytes) {
        Log::line("UserDefaults: cannot read " + file.string() + ", starting empty");
        return {};
    }
    // Preset so the log still gives a reason when the text is valid JSON but not an object;
    // fromJSON replaces it only when parsing fails.
    std::string reason = "not an object";
    auto parsed = Value::fromJSON(*bytes, &reason);
    if (!parsed || !parsed->isDictionary()) {
        Log::line("UserDefaults: damaged store " + file.string() + " (" + reason + "), starting empty");
        return {};
    }
    return *parsed->dictionary();
}

} // namespace

UserDefaults& UserDefaults::standard() {
    static UserDefaults defaults;
    return defaults;
}

void UserDefaults::open(std::filesystem::path file) {
    m_file = std::move(file);
    // Leftovers of interrupted atomic writes beside the file are cleared before the file is read.
    if (!m_file.empty())
        removeStaleTemporaries(m_file.parent_path(), m_file.filename().string());
    m_values = m_file.empty() ? Dictionary{} : readStore(m_file);
    // What was just read is the file's content, so no change is pending.
    m_unwritten = false;
}

void UserDefaults::reset() {
    m_file.clear();
    m_values = {};
    m_defaults = {};
    m_unwritten = false;
}

const Value& UserDefaults::object(std::string_view key) const {
    if (m_values.contains(key))
        return m_values.get(key);
    if (m_defaults.contains(key))
        return m_defaults.get(key);
    return nilValue();
}

std::string UserDefaults::string(std::string_view key) const {
    const auto& value = object(key);
    // Bools count as numbers here, so a stored true reads "1"; arrays, dictionaries and objects
    // read as "".
    if (value.isText() || value.isNumber())
        return value.description();
    return {};
}

int64_t UserDefaults::integer(std::string_view key) const {
    return object(key).longLongValue();
}

bool UserDefaults::boolean(std::string_view key) const {
    return object(key).boolValue();
}

void UserDefaults::set(std::string_view key, Value value) {
    // Nil is what a missing key reads as, so it is never stored; setting it deletes the key and
    // writes only if the key was there.
    if (value.isNil()) {
        remove(key);
        return;
    }
    m_values.set(std::string(key), std::move(value));
    changed();
}

void UserDefaults::remove(std::string_view key) {
    // Removing an absent key writes nothing.
    if (!m_values.remove(key))
        return;
    changed();
}

void UserDefaults::changed() {
    m_unwritten = true;
    synchronize();
}

void UserDefaults::registerDefaults(const Dictionary& defaults) {
    // A later registration of a key replaces an earlier one; stored values are untouched and still
    // take precedence on reads.
    for (const auto& [key, value] : defaults)
        m_defaults.set(key, value);
}

bool UserDefaults::synchronize() {
    // For an in-memory store, or when nothing changed since the last good write, there is nothing
    // to write and this counts as success.
    if (m_file.empty() || !m_unwritten)
        return true;
    std::error_code error;
    // The error is ignored: a directory that cannot be made shows up as the write below failing.
    std::filesystem::create_directories(m_file.parent_path(), error);
    if (writeFileAtomically(m_file, Value(m_values).toJSON(), storeFileMode)) {
        m_unwritten = false;
        return true;
    }
    Log::line("UserDefaults: cannot write " + m_file.string());
    return false;
}

} // namespace core
