/*
 * Looks up the named setter that property() stored and runs it. An unknown name, or a value the
 * setter's conversion turns down, becomes std::invalid_argument.
 */
#include "shell/EntryProperties.h"

#include <stdexcept>

void EntryProperties::set(core::Object& owner, std::string_view name, const core::Value& value) const {
    auto setter = m_setters.find(name);
    if (setter == m_setters.end())
        throw std::invalid_argument(owner.className() + " has no entry property " + std::string(name));
    if (!setter->second(owner, value))
        throw std::invalid_argument(owner.className() + "." + std::string(name) + " cannot take " +
                                    value.toJSON());
}
