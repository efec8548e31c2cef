/*
 * Turns a layout object's JSON values into calls on views. Each property key has one setter in a
 * static table. The setter checks the view's class, reads the value through small readers, and
 * calls the view's own setter. The readers throw std::invalid_argument with a short message about
 * the expected form. isKnown and apply both go through that table, so a key works only if it has a
 * row there. Enumerated values are read by name from small per-type maps. Per-state button values
 * go through perState.
 */
#include "platform/ui/LayoutProperties.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageCatalog.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInput.h"

#include <array>
#include <functional>
#include <map>
#include <stdexcept>

namespace ui {

namespace {

using nlohmann::json;
using Setter = std::function<void(View&, const json&)>;

// The form readers below fail through here, so their messages all read "expects ...".
[[noreturn]] void wrongForm(const char* expected) {
    throw std::invalid_argument(std::string("expects ") + expected);
}

// Integers and floats both pass; any JSON number converts to double.
double number(const json& value) {
    if (!value.is_number())
        wrongForm("a number");
    return value.get<double>();
}

// Only integer JSON numbers pass, so 2 is accepted and 2.0 is refused.
int integer(const json& value) {
    if (!value.is_number_integer())
        wrongForm("an integer");
    return value.get<int>();
}

// Only JSON true and false pass; 0 and 1 are refused.
bool boolean(const json& value) {
    if (!value.is_boolean())
        wrongForm("true or false");
    return value.get<bool>();
}

std::string text(const json& value) {
    if (!value.is_string())
        wrongForm("a text");
    return value.get<std::string>();
}

// Exactly four entries, each checked by number, so both [1, 2, 3] and [1, 2, 3, "4"] throw.
std::array<double, 4> fourNumbers(const json& value) {
    if (!value.is_array() || value.size() != 4)
        wrongForm("four numbers");
    return {number(value[0]), number(value[1]), number(value[2]), number(value[3])};
}

// Order in the file is x, y, width, height: [10, 20, 100, 44] gives a 100 by 44 rect at (10, 20).
Rect rect(const json& value) {
    auto [x, y, width, height] = fourNumbers(value);
    return {x, y, width, height};
}

// Order is top, left, bottom, right, which is not the order rect uses.
EdgeInsets insets(const json& value) {
    auto [top, left, bottom, right] = fourNumbers(value);
    return {top, left, bottom, right};
}

// "#RRGGBB" or "#RRGGBBAA".
Color color(const json& value) {
    // A value that is not a string throws in text before any length check.
    auto hex = text(value);
    bool wellFormed = hex.size() == 7 || hex.size() == 9;
    // hex[0] is read only when the size check passed, so an empty string is refused without
    // indexing it; the character search starts at 1 to skip the '#'.
    wellFormed = wellFormed && hex[0] == '#' &&
                 hex.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!wellFormed)
        wrongForm("a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    // Each pair of hex digits becomes a fraction of 255: "#FF8000" gives 1, 128/255 ≈ 0.50 and 0,
    // with alpha 1; "#FF800080" also gives alpha ≈ 0.50.
    auto component = [&](size_t index) {
        return std::stoi(hex.substr(1 + 2 * index, 2), nullptr, 16) / 255.0;
    };
    return Color::rgba(component(0), component(1), component(2), hex.size() == 9 ? component(3) : 1);
}

// Both keys must be present and extra keys are ignored; text and number still check each value's
// form.
Font font(const json& value) {
    if (!value.is_object() || !value.contains("name") || !value.contains("size"))
        wrongForm("a font {\"name\", \"size\"}");
    return {text(value["name"]), number(value["size"])};
}

// The lookup is exact and case-sensitive, and a miss puts the offending text in the message.
template <typename Enum>
Enum named(const json& value, const std::map<std::string, Enum, std::less<>>& names) {
    auto name = text(value);
    auto found = names.find(name);
    if (found == names.end())
        throw std::invalid_argument("has no value \"" + name + "\"");
    return found->second;
}

unsigned autoresizing(const json& value) {
    // Built once on the first call, like the other name tables below.
    static const std::map<std::string, unsigned, std::less<>> names = {
        {"flexibleLeftMargin", FlexibleLeftMargin},   {"flexibleWidth", FlexibleWidth},
        {"flexibleRightMargin", FlexibleRightMargin}, {"flexibleTopMargin", FlexibleTopMargin},
        {"flexibleHeight", FlexibleHeight},           {"flexibleBottomMargin", FlexibleBottomMargin},
    };
    if (!value.is_array())
        wrongForm("a list of flexible edges");
    // Each listed edge is ORed in, so [] gives AutoresizingNone, ["flexibleWidth",
    // "flexibleHeight"] gives FlexibleWidth | FlexibleHeight, and a repeated name changes nothing.
    unsigned mask = AutoresizingNone;
    for (auto& name : value)
        mask |= named(name, names);
    return mask;
}

ContentMode contentMode(const json& value) {
    static const std::map<std::string, ContentMode, std::less<>> names = {
        {"scaleToFill", ContentMode::ScaleToFill},
        {"scaleAspectFit", ContentMode::ScaleAspectFit},
        {"scaleAspectFill", ContentMode::ScaleAspectFill},
        {"redraw", ContentMode::Redraw},
        {"center", ContentMode::Center},
        {"top", ContentMode::Top},
        {"bottom", ContentMode::Bottom},
        {"left", ContentMode::Left},
        {"right", ContentMode::Right},
        {"topLeft", ContentMode::TopLeft},
        {"topRight", ContentMode::TopRight},
        {"bottomLeft", ContentMode::BottomLeft},
        {"bottomRight", ContentMode::BottomRight},
    };
    return named(value, names);
}

TextAlignment alignment(const json& value) {
    static const std::map<std::string, TextAlignment, std::less<>> names = {
        {"left", TextAlignment::Left}, {"center", TextAlignment::Center}, {"right", TextAlignment::Right}};
    return named(value, names);
}

LineBreakMode lineBreak(const json& value) {
    static const std::map<std::string, LineBreakMode, std::less<>> names = {
        {"wordWrap", LineBreakMode::WordWrap},
        {"charWrap", LineBreakMode::CharWrap},
        {"clip", LineBreakMode::Clip},
        {"truncateHead", LineBreakMode::TruncateHead},
        {"truncateTail", LineBreakMode::TruncateTail},
        {"truncateMiddle", LineBreakMode::TruncateMiddle},
    };
    return named(value, names);
}

KeyboardType keyboardType(const json& value) {
    static const std::map<std::string, KeyboardType, std::less<>> names = {
        {"default", KeyboardType::Default},
        {"asciiCapable", KeyboardType::ASCIICapable},
        {"numbersAndPunctuation", KeyboardType::NumbersAndPunctuation},
        {"url", KeyboardType::URL},
        {"numberPad", KeyboardType::NumberPad},
        {"phonePad", KeyboardType::PhonePad},
        {"namePhonePad", KeyboardType::NamePhonePad},
        {"emailAddress", KeyboardType::EmailAddress},
        {"decimalPad", KeyboardType::DecimalPad},
    };
    return named(value, names);
}

ClearButtonMode clearButtonMode(const json& value) {
    static const std::map<std::string, ClearButtonMode, std::less<>> names = {
        {"never", ClearButtonMode::Never},
        {"whileEditing", ClearButtonMode::WhileEditing},
        {"unlessEditing", ClearButtonMode::UnlessEditing},
        {"always", ClearButtonMode::Always},
    };
    return named(value, names);
}

ReturnKeyType returnKeyType(const json& value) {
    static const std::map<std::string, ReturnKeyType, std::less<>> names = {
        {"default", ReturnKeyType::Default},
        {"go", ReturnKeyType::Go},
        {"google", ReturnKeyType::Google},
        {"join", ReturnKeyType::Join},
        {"next", ReturnKeyType::Next},
        {"route", ReturnKeyType::Route},
        {"search", ReturnKeyType::Search},
        {"send", ReturnKeyType::Send},
        {"yahoo", ReturnKeyType::Yahoo},
        {"done", ReturnKeyType::Done},
        {"emergencyCall", ReturnKeyType::EmergencyCall},
    };
    return named(value, names);
}

// {"normal": ..., "highlighted": ..., "disabled": ..., "selected": ...}, each through read.
template <typename Read>
void perState(const json& value, Read read) {
    // Maps state names to the control's state flags; any other key throws through named.
    static const std::map<std::string, unsigned, std::less<>> states = {{"normal", StateNormal},
                                                                        {"highlighted", StateHighlighted},
                                                                        {"disabled", StateDisabled},
                                                                        {"selected", StateSelected}};
    if (!value.is_object())
        wrongForm("values by state");
    // Each key is wrapped in json so named can read it as text. A state left out of the object is
    // not set. items() follows the json object's own key order, which for nlohmann::json is sorted
    // by key rather than kept as written.
    for (auto& [name, stateValue] : value.items())
        read(named(json(name), states), stateValue);
}

// The class check uses dynamic_cast, so a subclass passes and an unrelated class throws before the
// value is read. A wrong class is therefore reported ahead of a value of the wrong form.
template <typename Class, typename Apply>
Setter on(Apply apply) {
    return [apply](View& view, const json& value) {
        auto* typed = dynamic_cast<Class*>(&view);
        if (!typed)
            throw std::invalid_argument("does not apply to this class");
        apply(*typed, value);
    };
}

// A label's text settings, or those of a button's title label.
template <typename Apply>
Setter onText(Apply apply) {
    // A button is tried first, so "font" on a button sets its title label's font; any other view
    // must be a Label, or the on<Label> check throws.
    return [apply](View& view, const json& value) {
        if (auto* button = dynamic_cast<Button*>(&view))
            return apply(*button->titleLabel(), value);
        on<Label>(apply)(view, value);
    };
}

// Built once on first use. A key works on a view only if its row's setter accepts that view's
// class.
const std::map<std::string, Setter, std::less<>>& setters() {
    static const std::map<std::string, Setter, std::less<>> table = {
        {"frame", on<View>([](View& v, const json& j) { v.setFrame(rect(j)); })},
        {"tag", on<View>([](View& v, const json& j) { v.setTag(integer(j)); })},
        {"autoresizing", on<View>([](View& v, const json& j) { v.setAutoresizingMask(autoresizing(j)); })},
        {"hidden", on<View>([](View& v, const json& j) { v.setHidden(boolean(j)); })},
        {"alpha", on<View>([](View& v, const json& j) { v.setAlpha(number(j)); })},
        {"backgroundColor", on<View>([](View& v, const json& j) { v.setBackgroundColor(color(j)); })},
        {"clipsToBounds", on<View>([](View& v, const json& j) { v.setClipsToBounds(boolean(j)); })},
        {"userInteraction",
         on<View>([](View& v, const json& j) { v.setUserInteractionEnabled(boolean(j)); })},
        {"contentMode", on<View>([](View& v, const json& j) { v.setContentMode(contentMode(j)); })},
        {"enabled", on<Control>([](Control& c, const json& j) { c.setEnabled(boolean(j)); })},
        {"selected", on<Control>([](Control& c, const json& j) { c.setSelected(boolean(j)); })},
        {"text", on<Label>([](Label& l, const json& j) { l.setText(text(j)); })},
        {"textColor",
         [](View& v, const json& j) {
             // Text inputs are tried first; any other view must be a Label, or the on<Label> check
             // throws.
             if (auto* input = dynamic_cast<TextInput*>(&v))
                 return input->setTextColor(color(j));
             on<Label>([](Label& l, const json& c) { l.setTextColor(color(c)); })(v, j);
         }},
        {"font", onText([](Label& l, const json& j) { l.setFont(font(j)); })},
        {"alignment", onText([](Label& l, const json& j) { l.setTextAlignment(alignment(j)); })},
        {"lines", onText([](Label& l, const json& j) { l.setNumberOfLines(integer(j)); })},
        {"lineBreak", onText([](Label& l, const json& j) { l.setLineBreakMode(lineBreak(j)); })},
        {"titles", on<Button>([](Button& b, const json& j) {
             // Each state present gets its own title, e.g. {"normal": "Share", "disabled":
             // "Share"} sets two titles and leaves the others alone.
             perState(j, [&](unsigned state, const json& t) { b.setTitle(text(t), state); });
         })},
        {"titleColors", on<Button>([](Button& b, const json& j) {
             perState(j, [&](unsigned state, const json& c) { b.setTitleColor(color(c), state); });
         })},
        {"images", on<Button>([](Button& b, const json& j) {
             perState(j, [&](unsigned state, const json& n) { b.setImage(Image::named(text(n)), state); });
         })},
        {"backgroundImages", on<Button>([](Button& b, const json& j) {
             perState(j, [&](unsigned state, const json& n) {
                 b.setBackgroundImage(Image::named(text(n)), state);
             });
         })},
        {"titleInsets", on<Button>([](Button& b, const json& j) { b.setTitleEdgeInsets(insets(j)); })},
        {"imageInsets", on<Button>([](Button& b, const json& j) { b.setImageEdgeInsets(insets(j)); })},
        {"image", on<ImageView>([](ImageView& i, const json& j) { i.setImage(Image::named(text(j))); })},
        {"highlightedImage",
         on<ImageView>([](ImageView& i, const json& j) { i.setHighlightedImage(Image::named(text(j))); })},
        {"placeholder", on<TextInput>([](TextInput& t, const json& j) { t.setPlaceholder(text(j)); })},
        {"placeholderColor", on<TextInput>([](TextInput& t, const json& j) {
             // Only a colour is given, so the placeholder text already on the input is reused; the
             // colour applies to whatever placeholder has been set by then.
             t.setAttributedPlaceholder(t.placeholder(), color(j));
         })},
        {"secureTextEntry",
         on<TextInput>([](TextInput& t, const json& j) { t.setSecureTextEntry(boolean(j)); })},
        {"keyboardType",
         on<TextInput>([](TextInput& t, const json& j) { t.setKeyboardType(keyboardType(j)); })},
        {"returnKeyType",
         on<TextInput>([](TextInput& t, const json& j) { t.setReturnKeyType(returnKeyType(j)); })},
        {"clearButtonMode",
         on<TextField>([](TextField& t, const json& j) { t.setClearButtonMode(clearButtonMode(j)); })},
        {"editable", on<TextInput>([](TextInput& t, const json& j) { t.setEditable(boolean(j)); })},
        {"animation", on<ImageView>([](ImageView& i, const json& j) {
             // Frames and duration come from the catalog entry, and the animation is started at
             // once, so no other key is needed to play it.
             auto frames = ImageCatalog::animationNamed(text(j));
             i.setAnimationImages(std::move(frames.images));
             i.setAnimationDuration(frames.duration);
             i.startAnimating();
         })},
    };
    return table;
}

} // namespace

// True exactly when the key has a row in the table; no value is checked.
bool LayoutProperties::isKnown(std::string_view key) {
    return setters().contains(key);
}

// An unknown key throws before any setter runs; otherwise the setter's own class and form checks
// may still throw.
void LayoutProperties::apply(View& view, std::string_view key, const json& value) {
    auto found = setters().find(key);
    if (found == setters().end())
        throw std::invalid_argument("is no known property");
    found->second(view, value);
}

} // namespace ui
