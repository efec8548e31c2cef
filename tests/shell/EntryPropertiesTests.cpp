/*
 * Tests EntryProperties, a table that maps a field name to a member pointer and sets that member
 * from a core::Value. EntryScreen declares one member of each kind its table accepts: int, bool,
 * string, dictionary, shared model, array of models and weak delegate. Its table is built once in
 * a function-local static. One test sets each kind and reads it back. The other expects
 * std::invalid_argument for an unknown name or a value of the wrong kind, and expects the fields
 * to stay untouched.
 */
#include "server/data/BRVLookData.h"
#include "server/data/BRVStoreData.h"
#include "shell/EntryProperties.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class PickDelegate {
public:
    virtual ~PickDelegate() = default;
};

// Both bases are needed: the test stores it in a Value and expects it back as the PickDelegate.
class Picker : public core::Object, public PickDelegate {};

// A screen's entry properties of every kind a route hands over.
struct EntryScreen : core::Object {
    int32_t m_int_id{0};
    bool m_bool_flag{false};
    std::string m_str_name;
    core::Dictionary contentDict;
    std::shared_ptr<BRVLookData> m_data_look;
    std::vector<std::shared_ptr<BRVStoreData>> m_arr_store;
    std::weak_ptr<PickDelegate> m_delegate_pick;

    static const EntryProperties& table() {
        // A function-local static builds the table once, on first use, and every later call
        // returns that same table.
        static const auto properties = EntryProperties()
                                           .property("m_int_id", &EntryScreen::m_int_id)
                                           .property("m_bool_flag", &EntryScreen::m_bool_flag)
                                           .property("m_str_name", &EntryScreen::m_str_name)
                                           .property("contentDict", &EntryScreen::contentDict)
                                           .property("m_data_look", &EntryScreen::m_data_look)
                                           .property("m_arr_store", &EntryScreen::m_arr_store)
                                           .property("m_delegate_pick", &EntryScreen::m_delegate_pick);
        return properties;
    }
};

TEST(EntryPropertiesTest, EachKindTakesItsOwnValue) {
    EntryScreen screen;
    auto look = std::make_shared<BRVLookData>();
    auto store = std::make_shared<BRVStoreData>();
    auto picker = std::make_shared<Picker>();
    const auto& table = EntryScreen::table();
    table.set(screen, "m_int_id", 42);
    table.set(screen, "m_bool_flag", true);
    table.set(screen, "m_str_name", "上海");
    table.set(screen, "contentDict", core::Dictionary{{"shareType", 2}});
    table.set(screen, "m_data_look", core::Value(look));
    table.set(screen, "m_arr_store", core::Array{core::Value(store)});
    table.set(screen, "m_delegate_pick", core::Value(picker));

    EXPECT_EQ(screen.m_int_id, 42);
    EXPECT_TRUE(screen.m_bool_flag);
    EXPECT_EQ(screen.m_str_name, "上海");
    EXPECT_EQ(screen.contentDict["shareType"], core::Value(2));
    EXPECT_EQ(screen.m_data_look, look);
    EXPECT_EQ(screen.m_arr_store, (std::vector<std::shared_ptr<BRVStoreData>>{store}));
    // Compares against the PickDelegate subobject's address, which under multiple inheritance can
    // differ from the Picker's own address.
    EXPECT_EQ(screen.m_delegate_pick.lock().get(), static_cast<PickDelegate*>(picker.get()));
    // Dropping the only strong reference must expire the stored delegate.
    picker.reset();
    EXPECT_TRUE(screen.m_delegate_pick.expired()) << "the delegate is held weakly";

    // An empty Value sets a model member to null instead of being refused, unlike the string
    // member in the next test.
    table.set(screen, "m_data_look", core::Value());
    EXPECT_EQ(screen.m_data_look, nullptr) << "a model may be nothing";
}

TEST(EntryPropertiesTest, AnUnknownNameOrAValueOfAnotherKindIsRefused) {
    EntryScreen screen;
    struct Case {
        const char* name;
        core::Value value;
    };
    // Each row departs from an accepted value in one way. The rows cover an unknown name, a string
    // or bool for an int, an int for a bool, and an empty value for a string. They also cover the
    // wrong model class alone, inside an array, or as the delegate.
    const Case cases[] = {
        {"m_int_missing", 1},
        {"m_int_id", "42"},
        {"m_int_id", true},
        {"m_bool_flag", 1},
        {"m_str_name", core::Value()},
        {"m_data_look", core::Value(std::make_shared<BRVStoreData>())},
        {"m_arr_store", core::Array{core::Value(std::make_shared<BRVLookData>())}},
        {"m_delegate_pick", core::Value(std::make_shared<BRVLookData>())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(EntryScreen::table().set(screen, c.name, c.value), std::invalid_argument);
    }
    // A refused set must change nothing, so the fields keep their initial values.
    EXPECT_EQ(screen.m_int_id, 0);
    EXPECT_FALSE(screen.m_bool_flag);
}

} // namespace
