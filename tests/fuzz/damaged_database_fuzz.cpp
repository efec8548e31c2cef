// A damaged database file found at start (first byte even: the liked looks, odd: the calendar), opened and
// used as the app uses it: read, written and read again.
#include "platform/services/calendar/CalendarStore.h"
#include "server/data/BRVLookData.h"
#include "server/data/BRVLookStore.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

namespace {

// Each input in a folder of its own, so that the store opens its file anew.
std::filesystem::path freshFolder() {
    static unsigned long count = 0;
    auto folder = fuzzing::scratchFolder() / std::to_string(count++ % 2);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder);
    return folder;
}

void useLikes(const std::filesystem::path& folder, std::string_view file) {
    auto& store = BRVLookStore::shared();
    fuzzing::writeFile(folder / BRVLookStore::fileNameForProcess("brivane"), file);
    store.setProcessName("brivane");
    store.setFolder(folder);
    store.loadAll();
    store.findByID("7");
    auto look = std::make_shared<BRVLookData>();
    look->mid = "7";
    look->mtitle = "裸妆";
    store.save(look);
    if (auto found = store.findByID("7"))
        store.remove(*found);
    store.setFolder({});
}

void useCalendar(const std::filesystem::path& folder, std::string_view file) {
    fuzzing::writeFile(folder / "Calendar.sqlite3", file);
    services::CalendarStore calendar(folder);
    calendar.defaultCalendarForNewEvents();
    calendar.events(0, 4e9);
    services::CalendarEvent event;
    event.title = "路演";
    event.start = 1.7e9;
    event.end = event.start + 3600;
    if (calendar.save(event)) {
        calendar.event(event.identifier);
        calendar.remove(event.identifier);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    auto file = fuzzing::textOf(data + 1, size - 1);
    auto folder = freshFolder();
    if (data[0] % 2 == 0)
        useLikes(folder, file);
    else
        useCalendar(folder, file);
    return 0;
}
