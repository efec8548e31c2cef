// The web engine process: WebKitGTK's side of the app's web pages, in a process of its own so that the app
// never loads the engine or GTK. The app starts it with its end of a socket pair as descriptor 3
// (WebEngineProtocol.h):
//   brv-web-engine --data FOLDER --cache FOLDER --scale N [--trust PEM]
// (the app's data and cache folders, its screen's scale, the authorities it added to the system's). It uses
// the display of its environment, or starts a virtual one when there is none, and ends with its socket.
#include "platform/core/Log.h"
#include "platform/net/TlsTrust.h"
#include "platform/services/web/engine/AppConnection.h"
#include "platform/services/web/engine/WebEngine.h"

#include <glib.h>
#include <map>
#include <string>

namespace {

// The options' values by name; false on anything else.
bool readOptions(int argc, char** argv, std::map<std::string, std::string>& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string name = argv[i];
        if (name != "--data" && name != "--cache" && name != "--scale" && name != "--trust")
            return false;
        options[name] = argv[i + 1];
    }
    return argc % 2 == 1 && options.contains("--data") && options.contains("--cache");
}

} // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> options;
    if (!readOptions(argc, argv, options)) {
        core::Log::line(
            "web engine process: usage: brv-web-engine --data FOLDER --cache FOLDER --scale N [--trust PEM]");
        return 2;
    }
    int scale = options["--scale"] == "3" ? 3 : options["--scale"] == "2" ? 2 : 1;
    if (!options["--trust"].empty())
        net::TlsTrust::addCertificates(options["--trust"]);
    services::WebEngine::configure(options["--data"], options["--cache"], scale);
    if (!services::WebEngine::shared())
        return 1;
    services::AppConnection host(services::webengine::engineSocketFd);
    services::webengine::Message ready;
    ready.kind = services::webengine::Kind::Ready;
    if (!host.send(ready))
        return 1;
    g_main_loop_run(g_main_loop_new(nullptr, FALSE));
    return 0;
}
