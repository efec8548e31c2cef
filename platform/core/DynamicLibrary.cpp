#include "platform/core/DynamicLibrary.h"

#include <dlfcn.h>

namespace core {

DynamicLibrary::DynamicLibrary(const char* soname) : m_handle(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {}

void* DynamicLibrary::symbol(const char* name) const {
    return m_handle ? dlsym(m_handle, name) : nullptr;
}

} // namespace core
