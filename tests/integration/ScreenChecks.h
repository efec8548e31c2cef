#pragma once

#include "platform/graphics/Font.h"
#include "platform/graphics/TextMeasurer.h"
#include "platform/host/ViewLookup.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "shell/UIImageViewWebCache.h"
#include "tests/integration/TextContrast.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// What a user would find wrong on a window: pictures that are not there, characters no font can show,
// text cut by its label's frame, text too faint against what is drawn behind it. Each check gives one line
// per fault, naming the view; none when all is well. Only views that show count: hidden or transparent
// subtrees and views outside the window are left out.
class ScreenChecks {
public:
    explicit ScreenChecks(ui::Window& window) : m_window(window) {}

    // Every shown image view holds a decoded picture and has no loading picture over it: a remote picture
    // that is still on its way or failed, a bundled name that did not decode, and an image view left empty
    // all count.
    std::vector<std::string> picturesMissing() const {
        std::vector<std::string> faults;
        forEachShown([&](const ui::View& view) {
            auto* imageView = dynamic_cast<const ui::ImageView*>(&view);
            if (!imageView || isLoadingOverlay(view))
                return;
            if (UIImageViewWebCache::loadingOverlay(view))
                faults.push_back(describe(view) + ": still loading");
            else if (!imageView->image().bitmap && imageView->animationImages().empty())
                faults.push_back(describe(view) + ": no picture" + nameOf(imageView->image()));
        });
        return faults;
    }

    // Loads from the web service still running: the loading pictures over shown image views.
    bool picturesLoading() const {
        bool loading = false;
        forEachShown([&](const ui::View& view) { loading = loading || isLoadingOverlay(view); });
        return loading;
    }

    // Every character of every shown text (labels, button titles, text fields and text views) has a glyph
    // in an installed face, through pango as the painter lays the text out.
    std::vector<std::string> glyphsMissing() const {
        std::vector<std::string> faults;
        forEachShown([&](const ui::View& view) {
            auto [text, font] = textOf(view);
            if (text.empty())
                return;
            int unknown = gfx::TextMeasurer::unknownGlyphCount(text, gfx::Font(font.name, font.pointSize));
            if (unknown > 0)
                faults.push_back(describe(view) + ": " + std::to_string(unknown) + " missing glyphs in \"" +
                                 text + "\" (" + font.name + ")");
        });
        return faults;
    }

    // The painter clips a label's text to its bounds, so text that does not fit shows as glyphs cut at
    // an edge or lines left out, never as ink outside the frame. Each label's text is therefore laid out
    // as the painter lays it out (its font, its width for wrapped labels, its line limit) and must fit
    // the bounds: its lines in the height, and in the width unless the label ends an overlong line with
    // an ellipsis. Sizes are measured rounded up to whole points, hence the point of slack.
    std::vector<std::string> labelsOverflowing() const {
        std::vector<std::string> faults;
        forEachShown([&](const ui::View& view) {
            auto* label = dynamic_cast<const ui::Label*>(&view);
            if (!label || label->text().empty())
                return;
            auto bounds = label->bounds().size;
            auto needed = label->sizeThatFits({bounds.width, 0});
            bool tooTall = needed.height >= bounds.height + 1;
            bool tooWide = !truncates(*label) && needed.width >= bounds.width + 1;
            if (tooTall || tooWide)
                faults.push_back(describe(view) + ": \"" + label->text() + "\" needs " +
                                 number(needed.width) + " x " + number(needed.height));
        });
        return faults;
    }

    // A button's title shows in its title label, cut by the button and by every superview that clips. The
    // title, laid out as the label lays it out and placed by its alignment, must lie in what shows of the
    // label, within the same point of slack.
    std::vector<std::string> buttonTitlesOverflowing() const {
        std::vector<std::string> faults;
        forEachShown([&](const ui::View& view) {
            auto* button = dynamic_cast<const ui::Button*>(&view);
            auto label = button ? titleLabelOf(*button) : nullptr;
            if (!label || label->isHidden() || label->text().empty() || shownPart(*button).isEmpty())
                return;
            auto title = label->convertRectTo(placedText(*label), nullptr);
            auto shown = shownPart(*label).intersection(button->convertRectTo(button->bounds(), nullptr));
            if (!shown.insetBy(-1, -1).contains(title))
                faults.push_back(describe(*button) + ": \"" + label->text() + "\" needs (" +
                                 number(title.x()) + "," + number(title.y()) + "," + number(title.width()) +
                                 "," + number(title.height()) + ")");
        });
        return faults;
    }

    // Every shown label (button titles among them) and every shown placeholder, in its colour, against the
    // pixels drawn around its glyphs in the window (TextContrast): a ratio of 4.5:1, or 3:1 for large text
    // (18 pt, or bold from 14 pt) and for placeholders.
    std::vector<std::string> textsHardToRead() const {
        constexpr double scale = 2;
        auto frame = ui::Renderer(scale).render(m_window);
        std::vector<std::string> faults;
        forEachShown([&](const ui::View& view) {
            auto [text, color, needed] = readableText(view);
            if (text.empty())
                return;
            // What a sheet, an alert or the keyboard covers, or a clipping superview cuts off, does not show.
            auto window = std::static_pointer_cast<ui::Window>(m_window.self());
            auto shown = shownPart(view);
            if (shown.isEmpty() || host::ViewLookup::coveringView(window, view))
                return;
            // The painter draws the view's text again, alone, to find its glyphs.
            auto reached = TextContrast::ofView(const_cast<ui::View&>(view), color, frame, scale, shown);
            if (reached && *reached < needed)
                faults.push_back(describe(view) + ": \"" + text + "\" in " + hex(color) + " at " +
                                 number(std::round(*reached * 10) / 10) + ":1, needs " + number(needed) +
                                 ":1");
        });
        return faults;
    }

private:
    struct ReadableText {
        std::string text;
        ui::Color color;
        double needed{0};
    };
    static ReadableText readableText(const ui::View& view) {
        if (auto* label = dynamic_cast<const ui::Label*>(&view)) {
            auto font = label->font();
            auto name = font.name;
            std::ranges::transform(name, name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            bool large =
                font.pointSize >= 18 || (name.find("bold") != std::string::npos && font.pointSize >= 14);
            return {label->text(),
                    label->isHighlighted() ? label->highlightedTextColor() : label->textColor(),
                    large ? 3.0 : 4.5};
        }
        if (auto* field = dynamic_cast<const ui::TextField*>(&view); field && field->showsPlaceholder())
            return {field->placeholder(), field->placeholderColor(), 3.0};
        return {};
    }

    static std::string hex(ui::Color color) {
        char text[16];
        auto byte = [](double value) { return int(std::lround(std::clamp(value, 0.0, 1.0) * 255)); };
        std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(color.red), byte(color.green),
                      byte(color.blue));
        return text;
    }

    static std::shared_ptr<ui::Label> titleLabelOf(const ui::Button& button) {
        for (const auto& subview : button.subviews()) {
            if (auto label = std::dynamic_pointer_cast<ui::Label>(subview))
                return label;
        }
        return nullptr;
    }

    // Where the label's text goes in its bounds: its laid-out size, placed by the alignment and centred
    // upright; an overlong line that ends with an ellipsis takes the width.
    static ui::Rect placedText(const ui::Label& label) {
        auto bounds = label.bounds();
        auto needed = label.sizeThatFits({bounds.width(), 0});
        double width = truncates(label) ? std::min(needed.width, bounds.width()) : needed.width;
        double x = label.textAlignment() == ui::TextAlignment::Left    ? 0
                   : label.textAlignment() == ui::TextAlignment::Right ? bounds.width() - width
                                                                       : (bounds.width() - width) / 2;
        return {x, (bounds.height() - needed.height) / 2, width, needed.height};
    }

    // The view's bounds in the window, cut by the window and by every superview that clips.
    ui::Rect shownPart(const ui::View& view) const {
        auto shown = view.convertRectTo(view.bounds(), nullptr).intersection(m_window.bounds());
        for (auto parent = view.superview(); parent; parent = parent->superview()) {
            if (parent->clipsToBounds())
                shown = shown.intersection(parent->convertRectTo(parent->bounds(), nullptr));
        }
        return shown;
    }

    void forEachShown(const std::function<void(const ui::View&)>& visit) const {
        visitShown(m_window, visit);
    }

    void visitShown(const ui::View& view, const std::function<void(const ui::View&)>& visit) const {
        if (view.isHidden() || view.alpha() <= 0)
            return;
        auto onWindow = view.convertRectTo(view.bounds(), nullptr);
        if (onWindow.isEmpty() || !onWindow.intersects(m_window.bounds()))
            return;
        visit(view);
        for (const auto& subview : view.subviews())
            visitShown(*subview, visit);
    }

    static bool isLoadingOverlay(const ui::View& view) {
        return view.tag() == UIImageViewWebCache::loadingOverlayTag;
    }

    static bool truncates(const ui::Label& label) {
        using Mode = ui::LineBreakMode;
        auto mode = label.lineBreakMode();
        return mode == Mode::TruncateHead || mode == Mode::TruncateTail || mode == Mode::TruncateMiddle;
    }

    struct ShownText {
        std::string text;
        ui::Font font;
    };
    static ShownText textOf(const ui::View& view) {
        if (auto* label = dynamic_cast<const ui::Label*>(&view))
            return {label->text(), label->font()};
        if (auto* field = dynamic_cast<const ui::TextField*>(&view))
            return {field->showsPlaceholder() ? field->placeholder() : field->text().value_or(""),
                    field->font()};
        if (auto* textView = dynamic_cast<const ui::TextView*>(&view))
            return {textView->text(), textView->font()};
        return {};
    }

    static std::string nameOf(const ui::Image& image) {
        return image.name.empty() ? std::string() : " (\"" + image.name + "\")";
    }

    // The view's class, its frame in the window and the class path from the window down.
    static std::string describe(const ui::View& view) {
        std::string path = view.className();
        for (auto parent = view.superview(); parent; parent = parent->superview())
            path = parent->className() + "/" + path;
        auto frame = view.convertRectTo(view.bounds(), nullptr);
        return path + " at (" + number(frame.x()) + "," + number(frame.y()) + "," + number(frame.width()) +
               "," + number(frame.height()) + ")";
    }

    static std::string number(double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }

    ui::Window& m_window;
};

} // namespace testing_support
