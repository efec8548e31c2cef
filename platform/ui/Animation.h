#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Transform3D.h"

#include <functional>
#include <memory>

namespace gfx {
class Image;
}

namespace ui {

class View;

enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

// The animatable part of a view.
struct ViewState {
    Rect frame;
    Point boundsOrigin;
    double alpha{1};
    Transform3D transform;
    Color backgroundColor{Color::clear()};
};

enum AnimatedProperty : unsigned {
    AnimatesGeometry = 1,
    AnimatesAlpha = 2,
    AnimatesTransform = 4,
    AnimatesBackgroundColor = 8,
};

// One running change of some properties of one view, from the presented state to the model state.
struct PropertyAnimation {
    unsigned id{0};
    unsigned properties{0};
    ViewState from;
    ViewState to;
    double start{0};
    double duration{0};
    AnimationCurve curve{AnimationCurve::EaseInOut};

    // Progress from 0 to 1 at the given uptime, after the curve.
    double progress(double uptime) const;
    void apply(ViewState& state, double uptime) const;
};

enum class TransitionKind { FlipFromLeft, FlipFromRight };

// A view turning over about its vertical axis to show its new content: the picture of its former content
// on the front, its current content on the back, seen in perspective. The renderer draws it.
struct Transition {
    // The eye's distance from the view, in view widths.
    static constexpr double eyeDistance = 2;

    unsigned id{0};
    TransitionKind kind{TransitionKind::FlipFromLeft};
    std::shared_ptr<const gfx::Image> former;
    double start{0};
    double duration{0};

    // From 0 to 1 at the given uptime, eased in and out.
    double progress(double uptime) const;
    // The first half shows the former content, the second the current one.
    static bool showsFormer(double progress) { return progress < 0.5; }
    // The turn of a face of that width at the progress, about the view's centre: flipping from the left
    // brings the left edge towards the eye, from the right the right edge.
    Transform3D turn(double progress, double width) const;
};

double applyCurve(AnimationCurve curve, double time);

// Collects the changes made inside an animation block and starts them on the main loop's clock.
class Animator {
public:
    static bool isRecording();
    // Called by a view before an animatable property changes.
    static void willChange(View& view, unsigned property);

    static void run(double duration, double delay, AnimationCurve curve,
                    const std::function<void()>& animations, std::function<void(bool)> completion);
    static void withoutAnimation(const std::function<void()>& changes);
};

} // namespace ui
