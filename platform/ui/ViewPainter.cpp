/*
 * Paints the built-in kinds of views onto a canvas and tells the renderer how their drawn content
 * may be kept. contentState sorts a view by its dynamic type: kept content carries an identity,
 * such as a bitmap pointer or a packed bit pattern, that changes when the drawing would; live
 * content such as text inputs, spinning indicators and keyboards is not kept; an empty
 * ContentState comes back otherwise. contentPicture hands over an image's bitmap directly when it
 * maps pixel for pixel onto the view at the given scale. paintContent draws a view's own content,
 * and paintOverSubviews draws table separators and the picker wheel over the subviews. Each chain
 * tests types in a fixed order, so a class deriving from two listed types takes the first match.
 */
#include "platform/ui/ViewPainter.h"

#include "platform/core/MainLoop.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageCatalog.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyboardView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/OverlayPainter.h"
#include "platform/ui/PainterSupport.h"
#include "platform/ui/StarRatingControl.h"
#include "platform/ui/StarRatingView.h"
#include "platform/ui/StringPicker.h"
#include "platform/ui/TableIndexView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInput.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui {

namespace {

// The same blue serves the caret and, at a quarter alpha, the text selection.
const Color caretColor = Color::rgba(0.26, 0.45, 0.96);
const Color textSelectionColor = Color::rgba(0.26, 0.45, 0.96, 0.25);
const Color starFillColor = Color::rgba(1, 0.76, 0.28);
const Color starEmptyColor = Color::white(0.85);
const Color selectionColor = Color::white(0.85);
const Color accessoryColor = Color::white(0.7);
const Color indexTitleColor = Color::rgba(0, 0.48, 1);

// The bounds size at origin zero, so painting ignores any bounds origin offset.
Rect localBounds(const View& view) {
    return {0, 0, view.bounds().width(), view.bounds().height()};
}

void paintLabel(gfx::Canvas& canvas, const Label& label) {
    // Empty text draws nothing, matching contentState, which reports no drawing for it.
    if (label.text().empty())
        return;
    auto style =
        textStyle(label.font(), label.isHighlighted() ? label.highlightedTextColor() : label.textColor(),
                  label.textAlignment());
    style.lineBreak = toCanvas(label.lineBreakMode());
    style.maxLines = label.numberOfLines();
    canvas.drawText(label.text(), toCanvas(localBounds(label)), style);
}

void paintCaret(gfx::Canvas& canvas, gfx::Rect caret) {
    // The caret is a bar 2 points wide at the caret rectangle's origin and height.
    canvas.fill({caret.x, caret.y, 2, caret.height}, toCanvas(caretColor));
}

// A grey disc with a white cross.
void paintClearButton(gfx::Canvas& canvas, const TextField& field) {
    auto box = toCanvas(field.clearButtonRect());
    canvas.fillRounded(box, box.width / 2, toCanvas(Color::white(0.7)));
    // The arms reach 22% of the disc width from its centre: a 20-point disc gives 4.4-point arms
    // and a cross 8.8 points across.
    double arm = box.width * 0.22;
    gfx::Point centre{box.x + box.width / 2, box.y + box.height / 2};
    auto white = toCanvas(Color::whiteColor());
    canvas.strokeLine({centre.x - arm, centre.y - arm}, {centre.x + arm, centre.y + arm}, 1.5, white);
    canvas.strokeLine({centre.x - arm, centre.y + arm}, {centre.x + arm, centre.y - arm}, 1.5, white);
}

// The placeholder or the text with its selection and the composition underlined, and the blinking caret
// while editing.
void paintTextInput(gfx::Canvas& canvas, const TextInput& input, bool focused) {
    bool editing = focused && input.isEditing();
    // The caret blinks by the main loop's uptime; text inputs are reported live by contentState
    // rather than kept.
    bool caretLit = editing && input.isCaretLit(core::MainLoop::main().uptime());
    canvas.save();
    // Clipped to the text area so long text and selection boxes stay inside; every return path
    // restores the saved state.
    canvas.clip(toCanvas(input.textArea()));
    auto layout = input.textLayout();
    if (input.showsPlaceholder()) {
        canvas.drawText(input.placeholderLayout(), toCanvas(input.placeholderColor()));
        // With the placeholder shown, the caret sits at offset 0 of the text layout, not of the
        // placeholder layout.
        if (caretLit)
            paintCaret(canvas, layout.caretAt(0));
        canvas.restore();
        return;
    }
    auto shown = input.shownText();
    if (editing) {
        // Selection boxes are filled before the text so the glyphs lie on top, and only while
        // editing.
        for (auto& box : layout.rangeRects(shown.selection.location, shown.selection.end()))
            canvas.fill(box, toCanvas(textSelectionColor));
    }
    canvas.drawText(layout, toCanvas(input.textColor()));
    // The composition range gets a 1-point line from 1.5 to 0.5 points above the bottom of each of
    // its boxes, in the text colour, whether or not editing.
    for (auto& box : layout.rangeRects(shown.marked.location, shown.marked.end()))
        canvas.fill({box.x, box.maxY() - 1.5, box.width, 1}, toCanvas(input.textColor()));
    // The caret is left out while a range is selected.
    if (caretLit && shown.selection.length == 0)
        paintCaret(canvas, layout.caretAt(shown.caret));
    canvas.restore();
}

std::vector<gfx::Point> starPoints(Rect box) {
    // Ten corners starting at angle -pi/2, 36 degrees apart, alternate between the outer radius,
    // 95% of half the shorter side, and an inner one at 45% of that: a 40x30 box gives 14.25 and
    // about 6.41.
    double radius = std::min(box.width(), box.height()) / 2 * 0.95;
    std::vector<gfx::Point> points;
    for (int corner = 0; corner < 10; ++corner) {
        double angle = -std::numbers::pi / 2 + corner * std::numbers::pi / 5;
        double distance = corner % 2 == 0 ? radius : radius * 0.45;
        points.push_back({box.midX() + distance * std::cos(angle), box.midY() + distance * std::sin(angle)});
    }
    return points;
}

void paintStar(gfx::Canvas& canvas, Rect box, const std::string& imageName, Color fallback) {
    // An empty name skips the catalog; with no bitmap the star is a filled polygon in the given
    // colour.
    auto image = imageName.empty() ? Image{} : ImageCatalog::named(imageName);
    if (image.bitmap)
        drawImage(canvas, image, box, ContentMode::ScaleAspectFit);
    else
        canvas.fillPolygon(starPoints(box), toCanvas(fallback));
}

// Each star empty, then as much of it full as its fill says.
void paintStars(gfx::Canvas& canvas, int count, Rect area, const std::string& fullName,
                const std::string& emptyName, const std::function<double(int)>& fillOf) {
    if (count <= 0)
        return;
    // Stars share the width evenly: 100 points and 5 stars give 20-point boxes at x 0, 20, 40, 60
    // and 80.
    double width = area.width() / count;
    for (int star = 0; star < count; ++star) {
        Rect box{star * width, 0, width, area.height()};
        paintStar(canvas, box, emptyName, starEmptyColor);
        // The fill is clamped to 0..1 and the full star is clipped to that fraction from the left:
        // fill 0.5 on a 20-point box shows the left 10 points.
        double fill = std::clamp(fillOf(star), 0.0, 1.0);
        if (fill <= 0)
            continue;
        canvas.save();
        canvas.clip(toCanvas(Rect{box.x(), box.y(), box.width() * fill, box.height()}));
        paintStar(canvas, box, fullName, starFillColor);
        canvas.restore();
    }
}

void paintActivityIndicator(gfx::Canvas& canvas, const ActivityIndicatorView& indicator) {
    constexpr int spokes = 12;
    Rect area = localBounds(indicator);
    double radius = std::min(area.width(), area.height()) / 2;
    int turn = 0;
    if (indicator.isAnimating())
        turn = static_cast<int>((core::MainLoop::main().uptime() - indicator.animationStartTime()) * spokes);
    for (int spoke = 0; spoke < spokes; ++spoke) {
        double angle = 2 * std::numbers::pi * spoke / spokes;
        // fade is how far the spoke lies behind the turn, modulo 12, over 12; adding spokes keeps
        // the remainder from going negative. At turn 3, spoke 3 gets fade 0 and 25% of the
        // colour's alpha, while spoke 2 gets 11/12.
        double fade = static_cast<double>((spoke - turn % spokes + spokes) % spokes) / spokes;
        Point inner{area.midX() + std::cos(angle) * radius * 0.5,
                    area.midY() + std::sin(angle) * radius * 0.5};
        Point outer{area.midX() + std::cos(angle) * radius, area.midY() + std::sin(angle) * radius};
        canvas.strokeLine(
            toCanvas(inner), toCanvas(outer), radius * 0.18,
            toCanvas(indicator.color().withAlpha(indicator.color().alpha * (0.25 + 0.75 * fade))));
    }
}

void paintAccessory(gfx::Canvas& canvas, const TableViewCell& cell) {
    Rect area = localBounds(cell);
    // The accessory is centred in a slot of accessoryWidth that ends 15 points in from the right
    // edge.
    double x = area.maxX() - 15 - TableViewCell::accessoryWidth / 2;
    double y = area.midY();
    switch (cell.accessoryType()) {
    case TableViewCellAccessoryType::DisclosureIndicator:
    // Both disclosure kinds draw the same chevron, 6 points wide and 12 tall.
    case TableViewCellAccessoryType::DetailDisclosureButton:
        canvas.strokeLine({x - 3, y - 6}, {x + 3, y}, 2, toCanvas(accessoryColor));
        canvas.strokeLine({x + 3, y}, {x - 3, y + 6}, 2, toCanvas(accessoryColor));
        break;
    case TableViewCellAccessoryType::Checkmark:
        canvas.strokeLine({x - 6, y}, {x - 2, y + 5}, 2, toCanvas(indexTitleColor));
        canvas.strokeLine({x - 2, y + 5}, {x + 6, y - 6}, 2, toCanvas(indexTitleColor));
        break;
    case TableViewCellAccessoryType::None:
        break;
    }
}

void paintCell(gfx::Canvas& canvas, const TableViewCell& cell) {
    // The plain selection fill needs no selected background view, and the drawn accessory needs no
    // accessory view; cellState makes the same two tests.
    if (cell.showsSelection() && !cell.selectedBackgroundView())
        canvas.fill(toCanvas(localBounds(cell)), toCanvas(selectionColor));
    if (!cell.accessoryView())
        paintAccessory(canvas, cell);
}

void paintSectionIndex(gfx::Canvas& canvas, const TableIndexView& index) {
    Rect area = localBounds(index);
    auto background =
        index.isTracking() ? index.indexTrackingBackgroundColor() : index.indexBackgroundColor();
    if (background)
        canvas.fill(toCanvas(area), toCanvas(*background));
    auto& titles = index.titles();
    if (titles.empty())
        return;
    // Titles share the height evenly: 440 points over 22 titles gives 20-point rows.
    double pitch = area.height() / static_cast<double>(titles.size());
    auto style = textStyle(Font::boldSystemFont(11), index.indexColor().value_or(indexTitleColor),
                           TextAlignment::Center);
    style.lineBreak = gfx::LineBreak::Clip;
    for (size_t title = 0; title < titles.size(); ++title)
        canvas.drawText(titles[title], {0, static_cast<double>(title) * pitch, area.width(), pitch}, style);
}

void paintActionSheetTitle(gfx::Canvas& canvas, const ActionSheet& sheet) {
    auto first = sheet.buttonAtIndex(0);
    // No title or no first button draws nothing; the box sits right above the first button, one
    // button height tall less a 2-point gap.
    if (sheet.title().empty() || !first)
        return;
    Rect box{first->frame().x(), first->frame().y() - ActionSheet::buttonHeight, first->frame().width(),
             ActionSheet::buttonHeight - 2};
    canvas.fill(toCanvas(box), toCanvas(Color::whiteColor()));
    auto style = textStyle(Font::systemFont(13), Color::gray(), TextAlignment::Center);
    canvas.drawText(sheet.title(), toCanvas(box.insetBy(8, 0)), style);
}

// The wheel under the picker's toolbar: the selected row in the middle band, its neighbours fading away.
void paintPickerWheel(gfx::Canvas& canvas, const StringPicker& picker) {
    constexpr double rowHeight = StringPicker::rowHeight;
    Rect area = picker.bounds();
    Rect wheel{area.x(), area.maxY() - StringPicker::wheelHeight, area.width(), StringPicker::wheelHeight};
    // middle is the top of the selected row's band, half a row above the wheel's centre; the two
    // thin lines frame that band.
    double middle = wheel.midY() - rowHeight / 2;
    canvas.save();
    canvas.clip(toCanvas(wheel));
    canvas.strokeLine({wheel.x(), middle}, {wheel.maxX(), middle}, 0.5, toCanvas(Color::lightGray()));
    canvas.strokeLine({wheel.x(), middle + rowHeight}, {wheel.maxX(), middle + rowHeight}, 0.5,
                      toCanvas(Color::lightGray()));
    auto& rows = picker.rows();
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        int distance = row - picker.selectedIndex();
        // Only rows within 3 of the selected one are drawn.
        if (std::abs(distance) > 3)
            continue;
        // Alpha drops by 0.12 a row: 0.43, 0.31 and 0.19 for distances 1 to 3, while the selected
        // row is opaque and larger, 21 against 18.
        double alpha = distance == 0 ? 1 : 0.55 - 0.12 * std::abs(distance);
        auto style = textStyle(Font::systemFont(distance == 0 ? 21 : 18), Color::black().withAlpha(alpha),
                               TextAlignment::Center);
        // Each row is placed its distance in rows above or below the middle band.
        canvas.drawText(rows[row],
                        toCanvas(Rect{wheel.x(), middle + distance * rowHeight, wheel.width(), rowHeight}),
                        style);
    }
    canvas.restore();
}

void paintSeparators(gfx::Canvas& canvas, const TableView& table) {
    if (table.separatorStyle() != TableViewSeparatorStyle::SingleLine)
        return;
    for (auto& cell : table.visibleCells()) {
        if (cell->isHidden())
            continue;
        // A line a quarter point above each shown cell's bottom, from 15 points in to the cell's
        // right edge.
        double y = cell->frame().maxY() - 0.25;
        canvas.strokeLine({cell->frame().x() + 15, y}, {cell->frame().maxX(), y}, 0.5,
                          toCanvas(table.separatorColor()));
    }
}

// Whether the picture stays inside the view's bounds, as a kept bitmap of the bounds holds it.
bool staysInside(const ImageView& view, const Image& image) {
    // Fill, fit and redraw modes scale the picture into the bounds; aspect fill overflows unless
    // the ratios match exactly, tested by cross-multiplying, as 200x100 in 100x50 gives 200*50 =
    // 100*100; the other modes keep the picture's size, so it must not exceed the bounds.
    if (view.clipsToBounds())
        return true;
    Size size = image.size();
    Size box = view.bounds().size;
    switch (view.contentMode()) {
    case ContentMode::ScaleToFill:
    case ContentMode::ScaleAspectFit:
    case ContentMode::Redraw:
        return true;
    case ContentMode::ScaleAspectFill:
        return size.width * box.height == size.height * box.width;
    default:
        return size.width <= box.width && size.height <= box.height;
    }
}

std::uintptr_t identityOf(const std::optional<Image>& image) {
    // The bitmap's address is the identity, 0 without an image, so switching bitmaps changes what
    // the renderer compares.
    return image ? reinterpret_cast<std::uintptr_t>(image->bitmap.get()) : 0;
}

// The second field set to true marks content the renderer may keep; live() sets it to false.
ContentState kept(bool draws, std::uintptr_t identity = 0) {
    return {draws, true, identity};
}

ContentState live() {
    return {true, false, 0};
}

ContentState cellState(const TableViewCell& cell) {
    bool selection = cell.showsSelection() && !cell.selectedBackgroundView();
    bool accessory = !cell.accessoryView() && cell.accessoryType() != TableViewCellAccessoryType::None;
    // Bit 0 holds the selection fill, bit 1 the drawn accessory and the higher bits the accessory
    // type, so a change in any of them gives a new identity.
    return kept(selection || accessory, static_cast<std::uintptr_t>(selection) |
                                            static_cast<std::uintptr_t>(accessory) << 1 |
                                            static_cast<std::uintptr_t>(cell.accessoryType()) << 2);
}

} // namespace

ContentState ViewPainter::contentState(const View& view) const {
    // Labels are kept with identity 0, so their changes must come through setNeedsDisplay.
    if (auto* label = dynamic_cast<const Label*>(&view))
        return kept(!label->text().empty());
    if (auto* imageView = dynamic_cast<const ImageView*>(&view)) {
        const Image& image = imageView->displayedImage();
        if (!image.bitmap)
            return {};
        // A picture that could overflow its unclipped bounds is drawn but not kept, since a kept
        // bitmap of the bounds would cut it off.
        return {true, staysInside(*imageView, image), reinterpret_cast<std::uintptr_t>(image.bitmap.get())};
    }
    if (dynamic_cast<const TextInput*>(&view))
        return live();
    if (auto* button = dynamic_cast<const Button*>(&view)) {
        auto background = button->currentBackgroundImage();
        return kept(background && background->bitmap, identityOf(background));
    }
    if (auto* cell = dynamic_cast<const TableViewCell*>(&view))
        return cellState(*cell);
    if (auto* rating = dynamic_cast<const StarRatingView*>(&view))
        return kept(rating->maximumRating() > 0);
    if (auto* control = dynamic_cast<const StarRatingControl*>(&view))
        return kept(control->maximumRating() > 0);
    // A spinning indicator changes with the clock and is live; a stopped one is kept.
    if (auto* indicator = dynamic_cast<const ActivityIndicatorView*>(&view))
        return indicator->isAnimating() ? live() : kept(true);
    if (dynamic_cast<const TableIndexView*>(&view))
        return kept(true);
    if (auto* bar = dynamic_cast<const NavigationBar*>(&view)) {
        auto background = bar->backgroundImage(BarMetrics::Default);
        return kept(background && background->bitmap, identityOf(background));
    }
    if (auto* sheet = dynamic_cast<const ActionSheet*>(&view))
        return sheet->title().empty() ? ContentState{} : live();
    if (dynamic_cast<const KeyboardView*>(&view))
        return live();
    return {};
}

std::shared_ptr<const gfx::Image> ViewPainter::contentPicture(const View& view, double scale) const {
    std::optional<Image> picture;
    bool fitsTheBounds = true;
    if (auto* imageView = dynamic_cast<const ImageView*>(&view)) {
        picture = imageView->displayedImage();
        auto mode = view.contentMode();
        fitsTheBounds = mode == ContentMode::ScaleToFill || mode == ContentMode::ScaleAspectFit ||
                        mode == ContentMode::ScaleAspectFill || mode == ContentMode::Redraw;
    } else if (auto* button = dynamic_cast<const Button*>(&view)) {
        picture = button->currentBackgroundImage();
    }
    // Only upright bitmaps are handed over; a missing image or a turned one gets null.
    if (!picture || !picture->bitmap || picture->bitmap->orientation() != gfx::ImageOrientation::Up)
        return nullptr;
    const auto& bitmap = *picture->bitmap;
    Size size = view.bounds().size;
    // The pixel size must equal the bounds times the scale: bounds of 100x50 at scale 2 need a
    // 200x100 bitmap. Modes that do not scale also need the bitmap's own scale to give the same
    // point size; buttons leave fitsTheBounds true.
    bool onePixelForOne = bitmap.width() == size.width * scale && bitmap.height() == size.height * scale;
    bool pointsMatch =
        bitmap.width() == size.width * bitmap.scale() && bitmap.height() == size.height * bitmap.scale();
    return onePixelForOne && (fitsTheBounds || pointsMatch) ? picture->bitmap : nullptr;
}

void ViewPainter::paintContent(gfx::Canvas& canvas, View& view) const {
    // Only the stored first responder shows a caret and selection.
    bool focused = &view == m_firstResponder;
    if (auto* label = dynamic_cast<Label*>(&view))
        paintLabel(canvas, *label);
    else if (auto* imageView = dynamic_cast<ImageView*>(&view))
        drawImage(canvas, imageView->displayedImage(), localBounds(view), view.contentMode());
    else if (auto* input = dynamic_cast<TextInput*>(&view)) {
        paintTextInput(canvas, *input, focused);
        // The clear button is drawn after the text, over it.
        if (auto* field = dynamic_cast<TextField*>(input); field && field->showsClearButton())
            paintClearButton(canvas, *field);
    } else if (auto* button = dynamic_cast<Button*>(&view)) {
        if (auto background = button->currentBackgroundImage())
            drawImage(canvas, *background, localBounds(view), view.contentMode());
    } else if (auto* cell = dynamic_cast<TableViewCell*>(&view))
        paintCell(canvas, *cell);
    else if (auto* rating = dynamic_cast<StarRatingView*>(&view))
        paintStars(canvas, rating->maximumRating(), localBounds(view), rating->fullStarImageName(),
                   rating->emptyStarImageName(), [rating](int star) { return rating->fillOfStar(star); });
    else if (auto* control = dynamic_cast<StarRatingControl*>(&view))
        paintStars(canvas, control->maximumRating(), localBounds(view), control->highlightedStarImageName(),
                   control->starImageName(), [control](int star) { return control->fillOfStar(star); });
    else if (auto* indicator = dynamic_cast<ActivityIndicatorView*>(&view))
        paintActivityIndicator(canvas, *indicator);
    else if (auto* index = dynamic_cast<TableIndexView*>(&view))
        paintSectionIndex(canvas, *index);
    else if (auto* bar = dynamic_cast<NavigationBar*>(&view)) {
        if (auto background = bar->backgroundImage(BarMetrics::Default))
            drawImage(canvas, *background, localBounds(view));
    } else if (auto* sheet = dynamic_cast<ActionSheet*>(&view))
        paintActionSheetTitle(canvas, *sheet);
    else if (auto* keyboard = dynamic_cast<KeyboardView*>(&view))
        OverlayPainter::paintKeys(canvas, *keyboard);
}

void ViewPainter::paintOverSubviews(gfx::Canvas& canvas, View& view) const {
    // Runs over the subviews, so the separators lie on top of the cells.
    if (auto* table = dynamic_cast<TableView*>(&view))
        paintSeparators(canvas, *table);
    else if (auto* picker = dynamic_cast<StringPicker*>(&view))
        paintPickerWheel(canvas, *picker);
}

} // namespace ui
