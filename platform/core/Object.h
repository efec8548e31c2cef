#pragma once

#include <memory>
#include <string>

namespace core {

// Root of every object that the class registry, targets and delegates deal with.
class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;

    // The registered class name; "Object" for classes that register none.
    virtual std::string className() const { return "Object"; }

    // This object as its own class or as one of the protocols it implements, for handing itself out as a
    // delegate or target; null when no shared_ptr owns it or it is not of that class.
    template <typename Class>
    std::shared_ptr<Class> selfAs() {
        return std::dynamic_pointer_cast<Class>(weak_from_this().lock());
    }

protected:
    Object() = default;
};

using ObjectPtr = std::shared_ptr<Object>;
using WeakObjectPtr = std::weak_ptr<Object>;

} // namespace core
