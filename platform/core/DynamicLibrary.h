#pragma once

#include <memory>
#include <mutex>

namespace core {

// A library opened at run time, from which functions are taken by name. A library that is missing gives no
// functions. It stays open for the life of the process, like a linked one, unless it is made to close with
// the object (its functions are then gone with it). As for a linked one, the calls it and the libraries it
// pulls in make among themselves are bound when first made, not all at the open.
class DynamicLibrary {
public:
    enum class Closing { Never, WithObject };

    explicit DynamicLibrary(const char* soname, Closing closing = Closing::Never);
    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // Sets the function to the library's one of that name; false when the library or the function is missing.
    template <typename Function>
    bool bind(const char* name, Function& function) const {
        function = reinterpret_cast<Function>(symbol(name));
        return function != nullptr;
    }

    // The process's one Functions, a holder of functions made and filled by its open() on first use (a
    // second caller waits for the first), and kept to the process's very end, for the objects that call
    // them as it ends; nullptr when open() fails. Functions names DynamicLibrary its friend and keeps its
    // constructor and open() private.
    template <typename Functions>
    static const Functions* openOnce() {
        static const Functions* const functions = [] {
            std::unique_ptr<Functions> opened(new Functions);
            return opened->open() ? opened.release() : nullptr;
        }();
        return functions;
    }

    // The same for Functions that hold their libraries with Closing::WithObject: made when nothing holds
    // them (from any thread), and gone, their libraries closed, when the last holder lets them go.
    template <typename Functions>
    static std::shared_ptr<const Functions> openWhileHeld() {
        static std::mutex mutex;
        static std::weak_ptr<const Functions> held;
        std::lock_guard lock(mutex);
        if (auto functions = held.lock())
            return functions;
        std::shared_ptr<Functions> opened(new Functions);
        if (!opened->open())
            return nullptr;
        held = opened;
        return opened;
    }

private:
    void* symbol(const char* name) const;

    void* m_handle;
    Closing m_closing;
};

} // namespace core
