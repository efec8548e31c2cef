#pragma once

#include <memory>

namespace core {

// A library opened at run time and kept open for the life of the process, like a linked one, from which
// functions are taken by name. A library that is missing gives no functions.
class DynamicLibrary {
public:
    explicit DynamicLibrary(const char* soname);

    // Sets the function to the library's one of that name; false when the library or the function is missing.
    template <typename Function>
    bool bind(const char* name, Function& function) const {
        function = reinterpret_cast<Function>(symbol(name));
        return function != nullptr;
    }

    // The process's one Functions, a holder of functions made and filled by its open() on first use (on the
    // main thread); nullptr when open() fails. Functions names DynamicLibrary its friend and keeps its
    // constructor and open() private.
    template <typename Functions>
    static const Functions* openOnce() {
        static const std::unique_ptr<Functions> functions = [] {
            std::unique_ptr<Functions> opened(new Functions);
            if (!opened->open())
                opened.reset();
            return opened;
        }();
        return functions.get();
    }

private:
    void* symbol(const char* name) const;

    void* m_handle;
};

} // namespace core
