/*
 * Maps class names to a parent name and a factory under one mutex, so registration and queries may
 * come from any thread. Subclass queries walk the parent chain by name, one map lookup per step.
 */
#include "platform/core/ClassRegistry.h"

namespace core {

ClassRegistry::ClassRegistry() {
    // The root has an empty parent and no factory: create("Object") gives null, and the empty
    // parent ends isSubclass's walk.
    m_classes.emplace("Object", Entry{});
}

ClassRegistry& ClassRegistry::shared() {
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::registerClass(std::string name, std::string parentName, Factory factory) {
    std::lock_guard lock(m_mutex);
    // insert_or_assign lets a later registration replace an earlier one of the same name.
    m_classes.insert_or_assign(std::move(name), Entry{std::move(parentName), std::move(factory)});
}

bool ClassRegistry::contains(std::string_view name) const {
    std::lock_guard lock(m_mutex);
    return m_classes.find(name) != m_classes.end();
}

ObjectPtr ClassRegistry::create(std::string_view name) const {
    Factory factory;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_classes.find(name);
        if (it == m_classes.end() || !it->second.factory)
            return nullptr;
        // The factory is copied and called after the lock is released, so a factory that uses the
        // registry itself does not block on the mutex.
        factory = it->second.factory;
    }
    return factory();
}

std::string ClassRegistry::parentName(std::string_view name) const {
    std::lock_guard lock(m_mutex);
    auto it = m_classes.find(name);
    return it == m_classes.end() ? std::string() : it->second.parentName;
}

bool ClassRegistry::isSubclass(std::string_view name, std::string_view ancestor) const {
    std::lock_guard lock(m_mutex);
    // At most one step per registered class, so that a cycle in the parent names ends.
    std::string current(name);
    // Example: with A under Object and B under A, isSubclass("B", "Object") visits B, A, then
    // Object, and returns true on the third step. A parent name equal to ancestor matches even
    // when it is not registered itself.
    for (size_t steps = 0; steps <= m_classes.size(); ++steps) {
        if (current == ancestor)
            return true;
        auto it = m_classes.find(current);
        if (it == m_classes.end() || it->second.parentName.empty())
            return false;
        current = it->second.parentName;
    }
    return false;
}

bool ClassRegistry::isKindOf(const Object& object, std::string_view className) const {
    return isSubclass(object.className(), className);
}

} // namespace core
