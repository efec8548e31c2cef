#include "platform/core/DynamicLibrary.h"

#include <dlfcn.h>

namespace core {

namespace {

// Under LeakSanitizer what a closed library still held at its end looks leaked: sanitizer builds keep every
// library open.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool closesLibraries = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool closesLibraries = false;
#else
constexpr bool closesLibraries = true;
#endif
#else
constexpr bool closesLibraries = true;
#endif

} // namespace

DynamicLibrary::DynamicLibrary(const char* soname, Closing closing)
    : m_handle(dlopen(soname, RTLD_LAZY | RTLD_LOCAL)), m_closing(closing) {}

DynamicLibrary::~DynamicLibrary() {
    if (closesLibraries && m_handle && m_closing == Closing::WithObject)
        dlclose(m_handle);
}

void* DynamicLibrary::symbol(const char* name) const {
    return m_handle ? dlsym(m_handle, name) : nullptr;
}

} // namespace core
