/*
 * Checks web addresses and hands them to a launcher, by default openOnDesktop. On a desktop it
 * spawns the opener directly, with the address as an argument of its own; otherwise it records the
 * open with the ServiceRecorder. The launcher lives in a function-local static that setLauncher
 * replaces, and an empty launcher restores openOnDesktop.
 */
#include "platform/services/browser/Browser.h"

#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/services/recorder/ServiceRecorder.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace services {

namespace {

bool isControlOrSpace(char character) {
    auto byte = static_cast<unsigned char>(character);
    // Bytes 0 to 32 cover the control characters and the space, and 0x7f is DEL.
    return byte <= 0x20 || byte == 0x7f;
}

bool isSchemeCharacter(char character) {
    return std::isalnum(static_cast<unsigned char>(character)) || character == '+' || character == '-' ||
           character == '.';
}

std::string lowercase(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char character) { return static_cast<char>(std::tolower(character)); });
    return result;
}

bool spawnDetached(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (auto const& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    // posix_spawnp searches PATH for argv[0] and returns an error number instead of setting errno,
    // hence strerror of the result.
    int failure = posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ);
    if (failure != 0) {
        core::Log::line(std::string("Browser: cannot start ") + argv[0] + ": " + std::strerror(failure));
        return false;
    }
    // A detached thread reaps the child so that it does not linger as a zombie after it exits.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return true;
}

bool openOnDesktop(const std::vector<std::string>& arguments) {
    if (core::Device::hasDesktop())
        return spawnDetached(arguments);
    // arguments.back() is the address, since open passes {opener, url}.
    ServiceRecorder::shared().record(Browser::clientName, "open", {{"url", arguments.back()}});
    return true;
}

Browser::Launcher& currentLauncher() {
    static Browser::Launcher launcher = openOnDesktop;
    return launcher;
}

} // namespace

bool Browser::open(std::string_view url) {
    if (!isOpenable(url)) {
        core::Log::line("Browser: refused to open " + withoutQuery(url));
        return false;
    }
    core::Log::line("Browser: opening " + withoutQuery(url));
    return currentLauncher()({opener, std::string(url)});
}

bool Browser::isOpenable(std::string_view url) {
    if (std::any_of(url.begin(), url.end(), isControlOrSpace))
        return false;
    auto colon = url.find(':');
    // The scheme must be non-empty and start with a letter, so ":x" and "1http:x" fail here.
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0])))
        return false;
    std::string_view scheme = url.substr(0, colon);
    if (!std::all_of(scheme.begin(), scheme.end(), isSchemeCharacter))
        return false;
    std::string name = lowercase(scheme);
    if (name != "http" && name != "https")
        return false;
    std::string_view rest = url.substr(colon + 1);
    if (!rest.starts_with("//"))
        return false;
    std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    return !authority.empty();
}

std::string Browser::withoutQuery(std::string_view url) {
    auto end = std::find_if(url.begin(), url.end(), [](char character) {
        return character == '?' || character == '#' || isControlOrSpace(character);
    });
    return std::string(url.begin(), end);
}

void Browser::setLauncher(Launcher launcher) {
    currentLauncher() = launcher ? std::move(launcher) : Launcher(openOnDesktop);
}

} // namespace services
