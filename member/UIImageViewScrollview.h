#pragma once

#include "platform/ui/ImageView.h"

// Keeps a scroll indicator visible while its text does not fit: a fade (alpha 0) of an indicator of a scroll
// view tagged verticalTag or horizontalTag is refused while that axis's content is larger than the view.
namespace UIImageViewScrollview {

// The share screens tag their text views so.
constexpr int verticalTag = 836913;
constexpr int horizontalTag = 836914;

// Whether the image view keeps its alpha instead of taking the new one.
bool keepsAlpha(const ui::ImageView& view, double alpha);
// Makes every image view follow keepsAlpha.
void install();

} // namespace UIImageViewScrollview
