/*
 * Installs a process-wide alpha rule that refuses to fade a scroll indicator while the text it
 * belongs to overflows. Indicators are recognised by shape and by their parent: a tagged scroll
 * view, a mask pinned to the far edge, a thickness under the limit, a length greater than that
 * thickness, and content larger than the frame along that axis.
 */
#include "member/UIImageViewScrollview.h"

#include "platform/ui/Autoresizing.h"
#include "platform/ui/ScrollView.h"

namespace UIImageViewScrollview {

namespace {

// A 7×120 image view counts as a vertical indicator; a 12×120 one does not.
constexpr double indicatorThicknessLimit = 10;

bool isVerticalIndicatorOfOverfullText(const ui::ImageView& view, const ui::ScrollView& parent) {
    auto size = view.frame().size;
    return parent.tag() == verticalTag && view.autoresizingMask() == ui::FlexibleLeftMargin &&
           size.width < indicatorThicknessLimit && size.height > size.width &&
           parent.frame().height() < parent.contentSize().height;
}

bool isHorizontalIndicatorOfOverfullText(const ui::ImageView& view, const ui::ScrollView& parent) {
    auto size = view.frame().size;
    return parent.tag() == horizontalTag && view.autoresizingMask() == ui::FlexibleTopMargin &&
           size.height < indicatorThicknessLimit && size.width > size.height &&
           parent.frame().width() < parent.contentSize().width;
}

} // namespace

bool keepsAlpha(const ui::ImageView& view, double alpha) {
    // Only fades to exactly 0 are intercepted; a partial alpha is always taken.
    if (alpha != 0)
        return false;
    // A superview that is not a scroll view yields a null cast, so the alpha is taken.
    auto parent = std::dynamic_pointer_cast<ui::ScrollView>(view.superview());
    return parent && (isVerticalIndicatorOfOverfullText(view, *parent) ||
                      isHorizontalIndicatorOfOverfullText(view, *parent));
}

void install() {
    ui::ImageView::installAlphaRule(keepsAlpha);
}

} // namespace UIImageViewScrollview
