#include "platform/core/DynamicLibrary.h"

#include <dlfcn.h>

namespace core {

DynamicLibrary::DynamicLibrary(const char* soname, Closing closing)
    : m_handle(dlopen(soname, RTLD_NOW | RTLD_LOCAL)), m_closing(closing) {}

DynamicLibrary::~DynamicLibrary() {
    if (m_handle && m_closing == Closing::WithObject)
        dlclose(m_handle);
}

void* DynamicLibrary::symbol(const char* name) const {
    return m_handle ? dlsym(m_handle, name) : nullptr;
}

} // namespace core
