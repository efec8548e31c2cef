#pragma once

#include "platform/core/Object.h"
#include "platform/core/Value.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The properties a route sets on a new screen before its view loads, by name, from the values the router
// was given. A screen that takes entry values lists them once:
//
//     const EntryProperties& entryProperties() const override {
//         static const auto table = EntryProperties().property("m_int_lookID", &Screen::m_int_lookID);
//         return table;
//     }
//
// A property takes the value of its own kind: an integer, a flag, a text, a dictionary, a model (or
// nothing), a list of models, or a weak delegate made from an object that implements it.
class EntryProperties {
public:
    template <typename Owner, typename Property>
    EntryProperties& property(std::string name, Property Owner::*member) {
        m_setters[std::move(name)] = [member](core::Object& owner, const core::Value& value) {
            auto converted = convert(value, static_cast<Property*>(nullptr));
            if (!converted)
                return false;
            dynamic_cast<Owner&>(owner).*member = std::move(*converted);
            return true;
        };
        return *this;
    }

    bool has(std::string_view name) const { return m_setters.contains(name); }
    // Sets the named property; throws std::invalid_argument for a name the table does not hold or a value
    // of another kind, which are faults of the route that sets it.
    void set(core::Object& owner, std::string_view name, const core::Value& value) const;

private:
    using Setter = std::function<bool(core::Object&, const core::Value&)>;

    static std::optional<int32_t> convert(const core::Value& value, int32_t*) {
        return value.isNumber() && !value.isBool() ? std::optional(value.intValue()) : std::nullopt;
    }
    static std::optional<bool> convert(const core::Value& value, bool*) {
        return value.isBool() ? std::optional(value.boolValue()) : std::nullopt;
    }
    static std::optional<std::string> convert(const core::Value& value, std::string*) {
        return value.text() ? std::optional(*value.text()) : std::nullopt;
    }
    static std::optional<core::Dictionary> convert(const core::Value& value, core::Dictionary*) {
        return value.dictionary() ? std::optional(*value.dictionary()) : std::nullopt;
    }
    template <typename Model>
    static std::optional<std::shared_ptr<Model>> convert(const core::Value& value, std::shared_ptr<Model>*) {
        if (value.isMissing())
            return std::shared_ptr<Model>();
        auto model = std::dynamic_pointer_cast<Model>(value.object());
        return model ? std::optional(model) : std::nullopt;
    }
    template <typename Delegate>
    static std::optional<std::weak_ptr<Delegate>> convert(const core::Value& value,
                                                          std::weak_ptr<Delegate>*) {
        auto typed = convert(value, static_cast<std::shared_ptr<Delegate>*>(nullptr));
        return typed ? std::optional(std::weak_ptr<Delegate>(*typed)) : std::nullopt;
    }
    template <typename Model>
    static std::optional<std::vector<std::shared_ptr<Model>>> convert(const core::Value& value,
                                                                      std::vector<std::shared_ptr<Model>>*) {
        const core::Array* items = value.array();
        if (!items)
            return std::nullopt;
        std::vector<std::shared_ptr<Model>> models;
        for (const auto& item : *items) {
            auto model = std::dynamic_pointer_cast<Model>(item.object());
            if (!model)
                return std::nullopt;
            models.push_back(std::move(model));
        }
        return models;
    }

    std::map<std::string, Setter, std::less<>> m_setters;
};
