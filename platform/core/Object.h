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

protected:
    Object() = default;
};

using ObjectPtr = std::shared_ptr<Object>;
using WeakObjectPtr = std::weak_ptr<Object>;

} // namespace core
