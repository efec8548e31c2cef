/*
 * Loads a named JSON layout file into views and connects them to their owner and to each other.
 * load reads the document; when it names a base, it reads that base and writes the overlay's
 * frames into it. A Builder then creates each object through the class registry, applies its
 * properties, records ids, outlets and actions, and recurses into subviews. Outlets and actions
 * are bound only after every object exists, so a reference may point at an object later in the
 * file. Malformed input ends in a LayoutError that names the layout.
 */
#include "platform/ui/Layout.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/Value.h"
#include "platform/ui/Control.h"
#include "platform/ui/LayoutConnections.h"
#include "platform/ui/LayoutProperties.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

namespace ui {

namespace {

using nlohmann::json;

// A screen mode taller than this many pixels makes tallVariant pick the "_i5" variant.
constexpr double tallScreenPixels = 1000;
// This is the target a reference with no dot gets; target() resolves it to the layout's owner
// instead of to an id.
constexpr std::string_view ownerName;

// "name" is on the owner, "id.name" on the object of the layout with that id.
struct Reference {
    std::string target;
    std::string name;

    // The text splits at the first dot: "header.title" targets id "header" with name "title", and
    // "a.b.c" gives target "a" and name "b.c".
    static Reference parse(const std::string& text) {
        auto dot = text.find('.');
        if (dot == std::string::npos)
            return {std::string(ownerName), text};
        return {text.substr(0, dot), text.substr(dot + 1)};
    }
    std::string description() const { return target.empty() ? name : target + "." + name; }
};

// An action waits here until every object is built, since its target may come later in the file.
struct PendingAction {
    std::shared_ptr<Control> control;
    unsigned events{0};
    Reference action;
};

// The map is built once. An unknown name gives 0, which connectActions rejects.
unsigned controlEvent(const std::string& name) {
    static const std::map<std::string, unsigned, std::less<>> events = {
        {"touchDown", TouchDown},
        {"touchDownRepeat", TouchDownRepeat},
        {"touchDragInside", TouchDragInside},
        {"touchDragOutside", TouchDragOutside},
        {"touchDragEnter", TouchDragEnter},
        {"touchDragExit", TouchDragExit},
        {"touchUpInside", TouchUpInside},
        {"touchUpOutside", TouchUpOutside},
        {"touchCancel", TouchCancel},
        {"valueChanged", ValueChanged},
        {"editingDidBegin", EditingDidBegin},
        {"editingChanged", EditingChanged},
        {"editingDidEnd", EditingDidEnd},
        {"editingDidEndOnExit", EditingDidEndOnExit},
    };
    auto found = events.find(name);
    return found == events.end() ? 0 : found->second;
}

// Builds one layout's views, then binds their outlets and actions.
class Builder {
public:
    Builder(std::string_view name, std::shared_ptr<core::Object> owner)
        : m_name(name), m_owner(std::move(owner)) {}

    // Every top-level object is built, with its subviews, before any binding, so references can
    // point forward.
    std::vector<std::shared_ptr<View>> build(const json& document) {
        const json* objects =
            document.is_object() && document.contains("objects") ? &document["objects"] : nullptr;
        if (!objects || !objects->is_array())
            fail("expects {\"objects\": [...]}");
        std::vector<std::shared_ptr<View>> topLevel;
        for (auto& object : *objects)
            topLevel.push_back(buildObject(object));
        bindOutlets();
        bindActions();
        return topLevel;
    }

    // Every error goes through here and is prefixed with the layout's name.
    [[noreturn]] void fail(const std::string& what) const {
        throw LayoutError("Layout '" + m_name + "': " + what);
    }

private:
    // The registry creates the class by name. A registered class that is not a View and an unknown
    // name fail with different messages.
    std::shared_ptr<View> buildObject(const json& object) {
        if (!object.is_object() || !object.contains("class") || !object["class"].is_string())
            fail("an object without a \"class\"");
        auto className = object["class"].get<std::string>();
        auto view = std::dynamic_pointer_cast<View>(core::ClassRegistry::shared().create(className));
        if (!view) {
            fail(core::ClassRegistry::shared().contains(className) ? "class '" + className + "' is not a view"
                                                                   : "unknown class '" + className + "'");
        }
        // Every key but the structural ones is applied as a property before the id, outlets and
        // actions are recorded.
        for (auto& [key, value] : object.items())
            readKey(*view, key, value);
        if (object.contains("id"))
            name(view, object["id"]);
        if (object.contains("outlet"))
            connectOutlets(view, object["outlet"]);
        if (object.contains("actions"))
            connectActions(view, object["actions"]);
        if (object.contains("subviews")) {
            if (!object["subviews"].is_array())
                fail(className + ": \"subviews\" expects a list");
            // Each subview recurses, and the nesting check in readDocument bounds the depth.
            for (auto& child : object["subviews"])
                view->addSubview(buildObject(child));
        }
        return view;
    }

    // LayoutProperties reports a bad value with std::invalid_argument, which becomes a LayoutError
    // naming the class and key.
    void readKey(View& view, const std::string& key, const json& value) {
        static constexpr std::string_view structural[] = {"class", "id", "outlet", "actions", "subviews"};
        if (std::find(std::begin(structural), std::end(structural), key) != std::end(structural))
            return;
        try {
            LayoutProperties::apply(view, key, value);
        } catch (const std::invalid_argument& error) {
            fail(view.className() + ": property '" + key + "' " + error.what());
        }
    }

    // An id must be a non-empty string without a dot, since a dot splits a reference into id and
    // name. A second object with the same id fails.
    void name(const std::shared_ptr<View>& view, const json& id) {
        if (!id.is_string() || id.get<std::string>().empty() ||
            id.get<std::string>().find('.') != std::string::npos)
            fail(view->className() + ": \"id\" expects a name without a dot");
        if (!m_objects.emplace(id.get<std::string>(), view).second)
            fail("two objects with the id '" + id.get<std::string>() + "'");
    }

    void connectOutlets(const std::shared_ptr<View>& view, const json& outlets) {
        auto connect = [&](const json& outlet) {
            if (!outlet.is_string())
                fail(view->className() + ": \"outlet\" expects a name or a list of names");
            auto reference = Reference::parse(outlet.get<std::string>());
            // Views naming the same target and outlet gather under one key, so bindOutlets hands
            // them over together.
            auto& views = m_outlets[{reference.target, reference.name}];
            views.push_back(view);
        };
        if (outlets.is_array()) {
            for (auto& outlet : outlets)
                connect(outlet);
        } else {
            connect(outlets);
        }
    }

    void connectActions(const std::shared_ptr<View>& view, const json& actions) {
        auto control = std::dynamic_pointer_cast<Control>(view);
        if (!control || !actions.is_object())
            fail(view->className() + ": \"actions\" expects {event: action} on a control");
        for (auto& [event, action] : actions.items()) {
            // Each event name must be known and each action a string. The control, its events and
            // the parsed reference are stored for bindActions.
            unsigned events = controlEvent(event);
            if (!events)
                fail(view->className() + ": unknown event '" + event + "'");
            if (!action.is_string())
                fail(view->className() + ": the action of '" + event + "' expects a name");
            m_actions.push_back({control, events, Reference::parse(action.get<std::string>())});
        }
    }

    // This resolves to the owner for ownerName, failing when the layout was loaded without one, or
    // else to the object with that id.
    std::shared_ptr<core::Object> target(const Reference& reference) const {
        if (reference.target == ownerName) {
            if (!m_owner)
                fail("'" + reference.name + "' is bound on the owner, and there is none");
            return m_owner;
        }
        auto found = m_objects.find(reference.target);
        if (found == m_objects.end())
            fail("no object with the id '" + reference.target + "' for '" + reference.description() + "'");
        return found->second;
    }

    // An object that is no LayoutOwner gets one shared, empty set of connections.
    static const LayoutConnections& connectionsOf(const core::Object& object) {
        static const LayoutConnections none;
        auto* owner = dynamic_cast<const LayoutOwner*>(&object);
        return owner ? owner->layoutConnections() : none;
    }

    void bindOutlets() {
        using Result = LayoutConnections::BindResult;
        for (auto& [key, views] : m_outlets) {
            Reference reference{key.first, key.second};
            auto object = target(reference);
            // fail never returns, so no case falls through.
            switch (connectionsOf(*object).bind(*object, reference.name, views)) {
            case Result::Bound:
                break;
            case Result::UnknownName:
                fail("unknown outlet '" + reference.description() + "' on " + object->className());
            case Result::WrongClass:
                // views holds at least one entry, since connectOutlets creates each group by
                // pushing a view.
                fail("outlet '" + reference.description() + "' cannot hold a " + views.front()->className());
            case Result::SingleOutletTakesOneView:
                fail("outlet '" + reference.description() + "' is connected to more than one view");
            }
        }
    }

    void bindActions() {
        for (auto& pending : m_actions) {
            auto object = target(pending.action);
            auto* action = connectionsOf(*object).action(pending.action.name);
            if (!action)
                fail("unknown action '" + pending.action.description() + "' on " + object->className());
            // The control keeps the target object and the looked-up action for those events.
            pending.control->addTarget(object, *action, pending.events);
        }
    }

    std::string m_name;
    std::shared_ptr<core::Object> m_owner;
    std::map<std::string, std::shared_ptr<View>, std::less<>> m_objects;
    // In the order of the file, so that a collection keeps it.
    std::map<std::pair<std::string, std::string>, std::vector<std::shared_ptr<View>>> m_outlets;
    std::vector<PendingAction> m_actions;
};

// The whole file is read, and nullopt comes back only when it cannot be opened.
std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream file(path);
    if (!file)
        return std::nullopt;
    std::stringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

// Nesting is checked on the raw text before parsing, so an over-deep document is refused before
// any recursion.
json readDocument(std::string_view name, const Builder& builder) {
    auto contents = readFile(Layout::pathFor(name));
    if (!contents)
        builder.fail("cannot read " + Layout::pathFor(name).string());
    // Building and overlaying recurse once per level of subviews.
    if (core::jsonNestsDeeperThan(*contents, core::Value::maxJSONNesting))
        builder.fail(Layout::pathFor(name).filename().string() + " is nested deeper than " +
                     std::to_string(core::Value::maxJSONNesting) + " levels");
    // Parsing with exceptions off turns invalid JSON into a discarded value rather than a throw.
    auto document = json::parse(*contents, nullptr, false);
    if (document.is_discarded())
        builder.fail(Layout::pathFor(name).filename().string() + " is not valid JSON");
    return document;
}

// Any object with a "base" key is an overlay.
bool isOverlay(const json& document) {
    return document.is_object() && document.contains("base");
}

// This matches an object whose id equals the key, or whose outlet is the key or contains it.
// Outlet strings are compared whole, so an outlet written "id.name" must be named that way in
// frames.
bool isNamed(const json& object, const std::string& key) {
    if (object.contains("id") && object["id"] == key)
        return true;
    if (!object.contains("outlet"))
        return false;
    auto& outlet = object["outlet"];
    return outlet == key ||
           (outlet.is_array() && std::find(outlet.begin(), outlet.end(), key) != outlet.end());
}

// The objects of a layout document, depth first, that carry the id or outlet.
void findNamed(json& objects, const std::string& key, std::vector<json*>& found) {
    // Entries that are not JSON objects are skipped, and subviews are searched after their parent,
    // so a parent comes before its children in found.
    if (!objects.is_array())
        return;
    for (auto& object : objects) {
        if (!object.is_object())
            continue;
        if (isNamed(object, key))
            found.push_back(&object);
        if (object.contains("subviews"))
            findNamed(object["subviews"], key, found);
    }
}

// The base's document with the overlay's frames in place of the base's.
json applyOverlay(const json& overlay, const Builder& builder) {
    // An overlay may hold only "base" and "frames".
    for (auto& [key, value] : overlay.items()) {
        if (key != "base" && key != "frames")
            builder.fail("an overlay has no key '" + key + "'");
    }
    if (!overlay["base"].is_string())
        builder.fail("\"base\" expects a layout name");
    auto baseName = overlay["base"].get<std::string>();
    auto document = readDocument(baseName, builder);
    // The base must be a plain layout, so overlays do not chain: an overlay whose base is itself
    // an overlay fails.
    if (isOverlay(document) || !document.is_object() || !document.contains("objects"))
        builder.fail("the base '" + baseName + "' is no layout of objects");
    // A missing "frames" gives an empty object, and the base is then built unchanged.
    auto frames = overlay.value("frames", json::object());
    if (!frames.is_object())
        builder.fail("\"frames\" expects {\"id or outlet\": [x, y, width, height]}");
    for (auto& [key, frame] : frames.items()) {
        std::vector<json*> found;
        findNamed(document["objects"], key, found);
        // Each key must name exactly one object. Its "frame" is set to the overlay's value as it
        // stands, which is checked later when readKey applies it as a property.
        if (found.empty())
            builder.fail("no object with the id or outlet '" + key + "' in '" + baseName + "'");
        if (found.size() > 1)
            builder.fail("'" + key + "' names more than one object in '" + baseName + "'; give one an id");
        (*found.front())["frame"] = frame;
    }
    return document;
}

} // namespace

std::filesystem::path Layout::pathFor(std::string_view name) {
    // For example, "Home" resolves to Home.json in the layouts folder.
    return Resources::layoutsFolder() / (std::string(name) + ".json");
}

bool Layout::exists(std::string_view name) {
    std::error_code error;
    // The error_code overload reports a missing file or folder as false instead of throwing.
    return std::filesystem::is_regular_file(pathFor(name), error);
}

std::vector<std::shared_ptr<View>> Layout::load(std::string_view name,
                                                const std::shared_ptr<core::Object>& owner) {
    Builder builder(name, owner);
    // The builder is made first, so every failure, even in the base, is reported under this
    // layout's name.
    auto document = readDocument(name, builder);
    if (isOverlay(document))
        document = applyOverlay(document, builder);
    return builder.build(document);
}

std::string Layout::tallVariant(std::string_view name) {
    auto mode = Screen::currentMode();
    std::string tall = std::string(name) + "_i5";
    // For example, "Home" becomes "Home_i5" only when the mode is over 1000 pixels tall and
    // Home_i5.json exists. With no current mode, the name comes back as given.
    if (mode && mode->height > tallScreenPixels && exists(tall))
        return tall;
    return std::string(name);
}

std::shared_ptr<View> Layout::loadView(const std::string& className) {
    // The layout is loaded with no owner, so any outlet or action bound on the owner fails. The
    // first top-level view the registry reports as a kind of className is returned.
    for (auto& view : load(className, nullptr)) {
        if (core::ClassRegistry::shared().isKindOf(*view, className))
            return view;
    }
    // If no top-level view matches, the call throws.
    throw LayoutError("Layout '" + className + "' must contain one view, and its class must be '" +
                      className + "'");
}

} // namespace ui
