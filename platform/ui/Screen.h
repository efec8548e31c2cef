#pragma once

#include "platform/core/Device.h"
#include "platform/ui/Geometry.h"

#include <optional>

namespace ui {

enum class UserInterfaceIdiom { Phone, Pad };

enum class InterfaceOrientation {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 4,
    LandscapeRight = 3
};

enum InterfaceOrientationMask : unsigned {
    OrientationMaskPortrait = 1 << 1,
    OrientationMaskPortraitUpsideDown = 1 << 2,
    OrientationMaskLandscapeLeft = 1 << 4,
    OrientationMaskLandscapeRight = 1 << 3,
    OrientationMaskAllButUpsideDown = (1 << 1) | (1 << 3) | (1 << 4),
};

// Facts about the main screen, in points unless said otherwise.
class Screen {
public:
    static constexpr double statusBarHeight = 20;
    static constexpr double statusBarOrientationAnimationDuration = 0.3;

    // 320 x 568 unless set (320 x 480 for the shorter phone).
    static Rect bounds();
    static void setBounds(Rect bounds);
    static double scale() { return 2; }
    // The current mode in pixels, when the device reports one.
    static std::optional<core::PixelSize> currentMode() { return core::Device::screenMode(); }
    // The bounds below the status bar.
    static Rect applicationFrame();
    static UserInterfaceIdiom idiom() { return UserInterfaceIdiom::Phone; }
    static InterfaceOrientation statusBarOrientation() { return InterfaceOrientation::Portrait; }
};

} // namespace ui
