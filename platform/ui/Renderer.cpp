/*
 * Paints a window's view tree depth-first onto a gfx::Canvas, then the keyboard, the status bar
 * and modal views over it. paintView places each view by its centre and transform and skips it
 * when hidden, transparent or clipped out; paintLayer draws shadow, background, content, subviews
 * and border; a view in a flip goes through paintTurning instead. With a LayerCache (paintFrame),
 * shadows, content and the status bar are drawn through its bitmaps and endFrame follows each
 * frame. Subviews covered whole by a later opaque sibling are not painted.
 */
#include "platform/ui/Renderer.h"

#include "platform/core/MainLoop.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/KeyboardView.h"
#include "platform/ui/LayerCache.h"
#include "platform/ui/OverlayPainter.h"
#include "platform/ui/PainterSupport.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewPainter.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <sstream>

namespace ui {

namespace {

// How far a view's drawing may reach past its bounds: its shadow.
double overhang(const Layer& layer) {
    // Example: shadowRadius 4 and offset (0, 3) reach 2·4 + 3 = 11 points past the bounds; without
    // shadow opacity nothing reaches past.
    if (layer.shadowOpacity <= 0)
        return 0;
    return 2 * layer.shadowRadius +
           std::max(std::abs(layer.shadowOffset.width), std::abs(layer.shadowOffset.height));
}

// The local time of day, as the status bar shows it.
std::string clockTime() {
    auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // "HH:MM" takes five characters and the terminator, so eight bytes leave room.
    char text[8];
    std::strftime(text, sizeof text, "%H:%M", &local);
    return text;
}

void paintShadow(gfx::Canvas& canvas, const Layer& layer, Size size) {
    if (layer.shadowOpacity <= 0)
        return;
    Rect shape = layer.shadowPath.value_or(Rect{0, 0, size.width, size.height});
    // Opacity above 1 is capped, then multiplies the colour's own alpha: alpha 0.5 with opacity
    // 0.4 gives 0.2.
    Color color = layer.shadowColor.withAlpha(layer.shadowColor.alpha * std::min(layer.shadowOpacity, 1.0));
    // A shadow path is drawn unrounded; without one the shadow follows the layer's rounded bounds.
    canvas.drawShadow(toCanvas(shape), layer.shadowPath ? 0 : layer.cornerRadius, toCanvas(color),
                      {layer.shadowOffset.width, layer.shadowOffset.height}, layer.shadowRadius);
}

void paintStatusBar(gfx::Canvas& canvas, Rect strip, LayerCache* layers) {
    auto time = clockTime();
    if (!layers)
        return OverlayPainter::paintStatusBar(canvas, strip, time);
    auto below = OverlayPainter::statusBarColor(canvas, strip);
    std::ostringstream key;
    // The key joins the shown time with the red, green and blue of the colour below; alpha is left
    // out as statusBarColor returns it opaque.
    key << time << ' ' << below.red << ' ' << below.green << ' ' << below.blue;
    layers->drawStrip(canvas, strip, key.str(), [&](gfx::Canvas& bitmap) {
        OverlayPainter::paintStatusBar(bitmap, strip, time, below);
    });
}

// What an opaque background covers whole, in the view's own points: the bounds within the mask, clear of
// the rounded corners and of a point along the edges, where the background's edge pixels let some through.
std::optional<Rect> coveredByBackground(const Layer& layer, const ViewState& state) {
    if (state.backgroundColor.alpha < 1)
        return std::nullopt;
    Rect area{0, 0, state.frame.width(), state.frame.height()};
    if (layer.mask)
        area = area.intersection(layer.mask->offsetBy(-state.boundsOrigin.x, -state.boundsOrigin.y));
    // Example: a 100×40 view with corner radius 8 gets an inset of 9 and a covered area of 82×22;
    // at height 18 or less nothing is returned.
    double inset = std::max(layer.cornerRadius, 0.0) + 1;
    if (area.width() <= 2 * inset || area.height() <= 2 * inset)
        return std::nullopt;
    return area.insetBy(inset, inset);
}

// What the view shows now: its animation's present state while one runs.
ViewState shownState(const View& view) {
    return view.hasAnimations() ? view.presentationState() : view.modelState();
}

// Whether the view, placed in its superview's bounds, paints the area (in the same coordinates) over whole
// and opaquely: its opaque background does, or one of its subviews does.
bool hidesWhole(const View& view, Rect area) {
    if (view.isHidden() || view.currentTransition())
        return false;
    ViewState state = shownState(view);
    // Translucency or any transform leaves the covered area uncertain, so such a view counts as
    // not hiding it.
    if (state.alpha < 1 || !state.transform.isIdentity() || !state.frame.contains(area))
        return false;
    const Layer& layer = view.layer();
    // Rounded corners or a mask leave gaps at the edges, so such a view can hide the area only
    // through a subview.
    if (state.backgroundColor.alpha >= 1 && layer.cornerRadius <= 0 && !layer.mask)
        return true;
    // The area moves into the view's bounds coordinates, where its subviews are placed: minus the
    // frame origin, plus the bounds origin.
    Rect inside =
        area.offsetBy(state.boundsOrigin.x - state.frame.x(), state.boundsOrigin.y - state.frame.y());
    const auto& subviews = view.subviews();
    // The topmost subviews are tried first; any single one covering the area is enough.
    return std::any_of(subviews.rbegin(), subviews.rend(),
                       [&](const auto& subview) { return hidesWhole(*subview, inside); });
}

// The first of the subviews that can show: painting starts at the last one that hides all the clip lets
// through (an opening video over the screens, a screen over a drawer's menu).
size_t firstShownSubview(const gfx::Canvas& canvas, const View& view) {
    const auto& subviews = view.subviews();
    // Walks from the topmost subview down and stops above index 0, which starts painting anyway.
    // Example: with five subviews where the fourth covers the whole clip, 3 is returned and
    // subviews 0 to 2 are skipped.
    for (size_t index = subviews.size(); index > 1; --index) {
        Rect frame = shownState(*subviews[index - 1]).frame;
        if (canvas.clipLiesWithin(toCanvas(frame)) && hidesWhole(*subviews[index - 1], frame))
            return index - 1;
    }
    return 0;
}

} // namespace

// A scale of zero or below falls back to 1.
Renderer::Renderer(double scale) : m_scale(scale > 0 ? scale : 1), m_layers(std::make_unique<LayerCache>()) {}

Renderer::~Renderer() = default;

gfx::Image Renderer::render(Window& window) {
    return renderInPlace(window).image();
}

const gfx::Canvas& Renderer::renderInPlace(Window& window) {
    Size size = window.bounds().size;
    // The kept canvas is reused while the window's size stays; a new size makes a new canvas.
    if (!m_canvas || m_canvas->width() != size.width || m_canvas->height() != size.height)
        m_canvas = std::make_unique<gfx::Canvas>(size.width, size.height, m_scale);
    paint(window, *m_canvas);
    return *m_canvas;
}

gfx::Image Renderer::renderView(View& view) const {
    view.layoutIfNeeded();
    Size size = view.bounds().size;
    gfx::Canvas canvas(size.width, size.height, m_scale);
    // Cleared to transparent rather than black, and shifted back by the frame origin so that
    // paintView's placement by frame puts the view at the canvas origin.
    canvas.reset({0, 0, 0, 0});
    // Unlike paintWindow, no first responder is handed to the painter.
    ViewPainter painter(nullptr);
    canvas.translate(-view.frame().x(), -view.frame().y());
    paintView(canvas, view, painter, nullptr);
    return canvas.image();
}

void Renderer::paint(Window& window, gfx::Canvas& canvas) const {
    paintWindow(window, canvas, nullptr);
}

void Renderer::paintFrame(Window& window, gfx::Canvas& canvas) {
    paintWindow(window, canvas, m_layers.get());
    // endFrame runs only after the whole tree has been painted through the cache.
    m_layers->endFrame();
}

void Renderer::paintWindow(Window& window, gfx::Canvas& canvas, LayerCache* layers) const {
    // Overlays and layout are brought up to date before anything is drawn, so the painting matches
    // the current tree.
    window.updateOverlays();
    window.layoutIfNeeded();
    canvas.reset({0, 0, 0, 1});
    ViewPainter painter(window.firstResponder().get());
    canvas.save();
    // Undoes the window's frame origin, which paintView adds back, so views land in window bounds
    // coordinates.
    canvas.translate(-window.frame().x(), -window.frame().y());
    paintView(canvas, window, painter, layers);
    if (auto keys = window.keyboardOverlay())
        paintView(canvas, *keys, painter, layers);
    // The status bar follows the keyboard and comes before modal views, so sheets and alerts cover
    // it.
    if (m_showsStatusBar)
        paintStatusBar(canvas, {0, 0, window.bounds().width(), Screen::statusBarHeight}, layers);
    for (auto& modal : window.modalViews()) {
        // Each modal view is laid out just before it is painted.
        modal->layoutIfNeeded();
        paintView(canvas, *modal, painter, layers);
    }
    canvas.restore();
}

// Places the view in its superview's bounds coordinates: its centre, then its transform about the centre.
void Renderer::paintView(gfx::Canvas& canvas, View& view, const ViewPainter& painter,
                         LayerCache* layers) const {
    if (view.isHidden())
        return;
    ViewState state = shownState(view);
    if (state.alpha <= 0)
        return;
    Size size = state.frame.size;
    // A view in a flip is drawn whole as one projected image, so the placement and culling below
    // do not apply.
    if (const auto& transition = view.currentTransition()) {
        paintTurning(canvas, view, state, painter, *transition);
        return;
    }
    canvas.save();
    canvas.translate(state.frame.midX(), state.frame.midY());
    // When concatProjected reports failure for this rect, the view is not drawn at all.
    bool placed = state.transform.isIdentity() ||
                  canvas.concatProjected(state.transform.m,
                                         {-size.width / 2, -size.height / 2, size.width, size.height});
    canvas.translate(-size.width / 2, -size.height / 2);
    double reach = overhang(view.layer());
    // A view with subviews that does not clip may draw anywhere, so it is never culled; otherwise
    // its bounds widened by the shadow's reach are tested against the clip.
    bool mayOverflow = !view.clipsToBounds() && !view.subviews().empty();
    if (!placed || (!mayOverflow &&
                    canvas.isClippedOut({-reach, -reach, size.width + 2 * reach, size.height + 2 * reach}))) {
        canvas.restore();
        return;
    }
    // Below full alpha the view and its subviews are painted into one group and faded together.
    bool grouped = state.alpha < 1;
    if (grouped)
        canvas.beginGroup();
    paintLayer(canvas, view, state, painter, layers);
    if (grouped)
        canvas.endGroup(state.alpha);
    canvas.restore();
}

void Renderer::paintTurning(gfx::Canvas& canvas, View& view, const ViewState& state,
                            const ViewPainter& painter, const Transition& transition) const {
    Size size = state.frame.size;
    // Progress comes from the main loop's uptime, so each frame shows the flip further along.
    double progress = transition.progress(core::MainLoop::main().uptime());
    std::shared_ptr<const gfx::Image> face = transition.former;
    // While the former face shows, its stored image is used; after that the view's present state
    // is painted, without the cache, onto a fresh transparent canvas.
    if (!Transition::showsFormer(progress)) {
        gfx::Canvas current(size.width, size.height, m_scale);
        current.reset({0, 0, 0, 0});
        paintLayer(current, view, state, painter, nullptr);
        face = std::make_shared<const gfx::Image>(current.image());
    }
    // The flip's turn for this progress and width is combined with the view's own transform.
    Transform3D turn = transition.turn(progress, size.width).concat(state.transform);
    canvas.save();
    canvas.translate(state.frame.midX(), state.frame.midY());
    bool grouped = state.alpha < 1;
    if (grouped)
        canvas.beginGroup();
    canvas.drawImageProjected(face, {-size.width / 2, -size.height / 2, size.width, size.height}, turn.m);
    if (grouped)
        canvas.endGroup(state.alpha);
    canvas.restore();
}

// Shadow, background, content, subviews and border, in the view's own coordinates.
void Renderer::paintLayer(gfx::Canvas& canvas, View& view, const ViewState& state, const ViewPainter& painter,
                          LayerCache* layers) const {
    const Layer& layer = view.layer();
    Size size = state.frame.size;
    gfx::Rect area{0, 0, size.width, size.height};
    // With a cache the shadow goes through its bitmaps, told the area the opaque background will
    // cover.
    if (layer.shadowOpacity > 0 && layers)
        layers->drawShadow(canvas, view, size, overhang(layer), coveredByBackground(layer, state),
                           [&](gfx::Canvas& bitmap) { paintShadow(bitmap, layer, size); });
    else
        paintShadow(canvas, layer, size);
    // This clip has no save of its own, so it lasts until the caller's restore and clips the
    // border as well.
    if (layer.mask)
        canvas.clip(toCanvas(layer.mask->offsetBy(-state.boundsOrigin.x, -state.boundsOrigin.y)));
    if (state.backgroundColor.alpha > 0)
        canvas.fillRounded(area, layer.cornerRadius, toCanvas(state.backgroundColor));
    // This save scopes the bounds clip and the bounds-origin shift, so the border at the end is
    // drawn in the unshifted frame.
    canvas.save();
    if (view.clipsToBounds())
        canvas.clipRounded(area, layer.cornerRadius);
    // When the cache does not draw the content, the painter draws it directly.
    if (!layers || !layers->drawContent(canvas, view, painter))
        painter.paintContent(canvas, view);
    // Custom drawing and subviews work in bounds coordinates, so scrolled content moves by the
    // bounds origin.
    canvas.translate(-state.boundsOrigin.x, -state.boundsOrigin.y);
    view.draw(canvas, {state.boundsOrigin, size});
    view.markDisplayed();
    const auto& subviews = view.subviews();
    // Subviews covered whole by a later sibling are skipped.
    for (size_t index = firstShownSubview(canvas, view); index < subviews.size(); ++index)
        paintView(canvas, *subviews[index], painter, layers);
    painter.paintOverSubviews(canvas, view);
    canvas.restore();
    canvas.strokeRounded(area, layer.cornerRadius, layer.borderWidth, toCanvas(layer.borderColor));
}

} // namespace ui
