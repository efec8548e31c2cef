#pragma once

#include "platform/core/Object.h"

#include <string>
#include <type_traits>
#include <utility>

namespace core {

namespace detail {

template <typename Method>
struct MemberTraits;

template <typename Class, typename Argument>
struct MemberTraits<void (Class::*)(Argument)> {
    using ClassType = Class;
};

} // namespace detail

// An operation that an object may answer, like a message selector: made from a member function
// `void Class::name(Argument)`, it answers only objects of that class or a subclass. Two selectors
// are equal when they name the same member of the same class.
template <typename Argument>
class Selector {
public:
    Selector() = default;

    template <auto Method>
    static Selector of(std::string name) {
        using Class = typename detail::MemberTraits<decltype(Method)>::ClassType;
        Selector selector;
        selector.m_name = std::move(name);
        selector.m_identity = &identity<Method>;
        selector.m_invoke = [](Object& target, Argument argument) {
            auto* receiver = dynamic_cast<Class*>(&target);
            if (!receiver)
                return false;
            (receiver->*Method)(std::forward<Argument>(argument));
            return true;
        };
        return selector;
    }

    const std::string& name() const { return m_name; }
    bool isEmpty() const { return m_invoke == nullptr; }

    // Calls the member on the target when the target answers it; returns whether it did.
    bool perform(Object& target, Argument argument) const {
        return m_invoke && m_invoke(target, std::forward<Argument>(argument));
    }

    bool operator==(const Selector& other) const { return m_identity == other.m_identity; }

private:
    template <auto Method>
    static constexpr char identity = 0;

    std::string m_name;
    const char* m_identity{nullptr};
    bool (*m_invoke)(Object&, Argument){nullptr};
};

} // namespace core
