#pragma once

#include "platform/core/Object.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>

namespace core {

// Class names with their parent names and factories, for making objects by name and asking
// whether an object is of a class. "Object" is registered as the root.
//
// Register classes from an explicit function that the program calls at start-up (a subsystem's
// registerClasses()), not from static initialisers: the linker drops unreferenced objects of a
// static library, and with them their registrations.
class ClassRegistry {
public:
    using Factory = std::function<ObjectPtr()>;

    ClassRegistry();

    // The process-wide registry.
    static ClassRegistry& shared();

    // Registers or replaces a class. An empty factory makes a class that cannot be created by name.
    void registerClass(std::string name, std::string parentName, Factory factory);

    // Registers Class under name, made with its default constructor when it has one.
    template <typename Class>
    void add(std::string name, std::string parentName) {
        static_assert(std::is_base_of_v<Object, Class>);
        Factory factory;
        if constexpr (std::is_default_constructible_v<Class>)
            factory = [] { return std::make_shared<Class>(); };
        registerClass(std::move(name), std::move(parentName), std::move(factory));
    }

    bool contains(std::string_view name) const;
    // A new object of the class; null when the class is unknown or has no factory.
    ObjectPtr create(std::string_view name) const;
    // The registered parent name; empty for the root and for unknown classes.
    std::string parentName(std::string_view name) const;
    // Whether name is ancestor itself or registered as one of its descendants.
    bool isSubclass(std::string_view name, std::string_view ancestor) const;
    // Whether the object's class name is className or a registered descendant of it.
    bool isKindOf(const Object& object, std::string_view className) const;

private:
    struct Entry {
        std::string parentName;
        Factory factory;
    };

    mutable std::mutex m_mutex;
    std::map<std::string, Entry, std::less<>> m_classes;
};

} // namespace core
