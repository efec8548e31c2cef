#pragma once

#include "platform/ui/Image.h"

#include <string_view>
#include <vector>

namespace ui {

// The frames of an animated picture as an image view plays them.
struct AnimationFrames {
    std::vector<Image> images;
    double duration{0};
};

// Bundled pictures of the resources' images/ folder, by name, decoded once and shared while anything holds
// them (decoded again after that); animations are kept. A name may leave out
// the extension (".png", then ".jpg"); on a double-density screen the "@2x" file is preferred. A missing
// picture gives an empty image and one log line. Main thread only.
class ImageCatalog {
public:
    ImageCatalog() = delete;

    static Image named(std::string_view name);
    // Starts decoding the named picture on a thread of its own, for a later named() to take (waiting for it
    // if need be): a picture a screen will show, decoded while the launch waits for its first replies.
    static void decodeAhead(std::string_view name);
    // The frames and the length of one pass of a GIF ("loading.gif"); none when it is missing.
    static AnimationFrames animationNamed(std::string_view name);
    // Forgets every kept picture.
    static void clear();
};

} // namespace ui
