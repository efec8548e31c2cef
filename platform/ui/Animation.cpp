/*
 * Runs view animations by recording them. Animator::run pushes a block, runs the change function,
 * and each willChange inside records a view's presentation state and the property bits touched.
 * Afterwards each recorded view still alive animates from that state to its model state. A timer
 * ends this run's animations by id and calls the completion. Transition turns a view with
 * perspective.
 */
#include "platform/ui/Animation.h"

#include "platform/core/MainLoop.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace ui {

namespace {

// A cubic Bézier timing curve through (0, 0), (x1, y1), (x2, y2), (1, 1).
double bezier(double x1, double y1, double x2, double y2, double time) {
    auto sample = [](double a, double b, double t) {
        double u = 1 - t;
        return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
    };
    double low = 0;
    double high = 1;
    double t = time;
    // Bisects t until the curve's x meets the time within 1e-9 or 50 steps pass, then returns y at
    // that t. For EaseInOut at 0.5, the first guess t = 0.5 gives x = 0.1575 + 0.2175 + 0.125 =
    // 0.5, and y is also 0.5.
    for (int i = 0; i < 50; ++i) {
        t = (low + high) / 2;
        double x = sample(x1, x2, t);
        if (std::abs(x - time) < 1e-9)
            break;
        (x < time ? low : high) = t;
    }
    return sample(y1, y2, t);
}

double lerp(double from, double to, double progress) {
    return from + (to - from) * progress;
}

// One view's part in a block: address identifies the view while recording, from is its state at
// the first change, and properties ORs the bits of every later change.
struct Recorded {
    std::weak_ptr<View> view;
    View* address{nullptr};
    ViewState from;
    unsigned properties{0};
};

struct Block {
    bool animated{true};
    std::vector<Recorded> changes;
};

// Nested run and withoutAnimation calls push here; only the innermost block decides whether
// changes are recorded.
std::vector<Block>& blocks() {
    static std::vector<Block> stack;
    return stack;
}

unsigned nextAnimationId() {
    static unsigned id = 0;
    return ++id;
}

} // namespace

double applyCurve(AnimationCurve curve, double time) {
    time = std::clamp(time, 0.0, 1.0);
    switch (curve) {
    case AnimationCurve::Linear:
        return time;
    case AnimationCurve::EaseIn:
        return bezier(0.42, 0, 1, 1, time);
    case AnimationCurve::EaseOut:
        return bezier(0, 0, 0.58, 1, time);
    case AnimationCurve::EaseInOut:
        return bezier(0.42, 0, 0.58, 1, time);
    }
    return time;
}

double Transition::progress(double uptime) const {
    if (duration <= 0)
        return 1;
    return applyCurve(AnimationCurve::EaseInOut, (uptime - start) / duration);
}

Transform3D Transition::turn(double progress, double width) const {
    // The angle is progress·π while the former view shows and (progress − 1)·π after, negated for
    // FlipFromRight. Width is floored at 1 so the perspective term never divides by zero.
    double angle = (showsFormer(progress) ? progress : progress - 1) * std::numbers::pi;
    if (kind == TransitionKind::FlipFromRight)
        angle = -angle;
    Transform3D perspective;
    perspective.setM34(-1 / (eyeDistance * std::max(width, 1.0)));
    return Transform3D::rotation(angle, 0, 1, 0).concat(perspective);
}

double PropertyAnimation::progress(double uptime) const {
    if (duration <= 0)
        return uptime >= start ? 1 : 0;
    return applyCurve(curve, (uptime - start) / duration);
}

void PropertyAnimation::apply(ViewState& state, double uptime) const {
    // Only flagged properties are overwritten; the state keeps whatever else it already holds.
    double p = progress(uptime);
    if (properties & AnimatesGeometry) {
        state.frame = {lerp(from.frame.x(), to.frame.x(), p), lerp(from.frame.y(), to.frame.y(), p),
                       lerp(from.frame.width(), to.frame.width(), p),
                       lerp(from.frame.height(), to.frame.height(), p)};
        state.boundsOrigin = {lerp(from.boundsOrigin.x, to.boundsOrigin.x, p),
                              lerp(from.boundsOrigin.y, to.boundsOrigin.y, p)};
    }
    if (properties & AnimatesAlpha)
        state.alpha = lerp(from.alpha, to.alpha, p);
    if (properties & AnimatesTransform)
        state.transform = Transform3D::interpolate(from.transform, to.transform, p);
    if (properties & AnimatesBackgroundColor) {
        state.backgroundColor = {lerp(from.backgroundColor.red, to.backgroundColor.red, p),
                                 lerp(from.backgroundColor.green, to.backgroundColor.green, p),
                                 lerp(from.backgroundColor.blue, to.backgroundColor.blue, p),
                                 lerp(from.backgroundColor.alpha, to.backgroundColor.alpha, p)};
    }
}

bool Animator::isRecording() {
    return !blocks().empty() && blocks().back().animated;
}

void Animator::willChange(View& view, unsigned property) {
    // Stripping the bit from running animations, and dropping those left with none, keeps them
    // from overriding the new value.
    if (!isRecording()) {
        // A change made without animation shows at once.
        for (auto& animation : view.m_animations)
            animation.properties &= ~property;
        std::erase_if(view.m_animations,
                      [](const PropertyAnimation& animation) { return animation.properties == 0; });
        return;
    }
    auto& changes = blocks().back().changes;
    auto found =
        std::find_if(changes.begin(), changes.end(), [&](const Recorded& r) { return r.address == &view; });
    if (found == changes.end()) {
        // The first change in a block keeps what is on screen as the start; later ones only add
        // bits.
        changes.push_back({view.self(), &view, view.presentationState(), property});
        return;
    }
    found->properties |= property;
}

void Animator::run(double duration, double delay, AnimationCurve curve,
                   const std::function<void()>& animations, std::function<void(bool)> completion) {
    auto& loop = core::MainLoop::main();
    bool animated = duration > 0;
    blocks().push_back({animated, {}});
    if (animations)
        animations();
    Block block = std::move(blocks().back());
    blocks().pop_back();

    auto finishedCall = [completion = std::move(completion)] {
        if (completion)
            completion(true);
    };
    // Nothing was recorded, so the changes already show; the completion still runs later from the
    // loop, never inside run.
    if (!animated) {
        loop.post(std::move(finishedCall));
        return;
    }
    unsigned id = nextAnimationId();
    double start = loop.uptime() + std::max(delay, 0.0);
    std::vector<std::weak_ptr<View>> views;
    for (auto& change : block.changes) {
        auto view = change.view.lock();
        if (!view)
            continue;
        view->addAnimation({id, change.properties, change.from, view->modelState(), start, duration, curve});
        views.push_back(view);
    }
    // Views are held weakly, so a view gone by then is skipped. The completion always receives
    // true.
    loop.schedule(std::max(delay, 0.0) + duration, false, [id, views, finishedCall] {
        for (auto& weak : views) {
            if (auto view = weak.lock())
                view->endAnimation(id);
        }
        finishedCall();
    });
}

void Animator::withoutAnimation(const std::function<void()>& changes) {
    // An unanimated block makes the changes show at once, even inside an animated run.
    blocks().push_back({false, {}});
    changes();
    blocks().pop_back();
}

} // namespace ui
