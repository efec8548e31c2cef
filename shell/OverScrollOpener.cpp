/*
 * Watches each scroll for an offset past the last real item, snaps the carousel back to that item,
 * and while armed opens the next screen once, moving to Opened.
 */
#include "shell/OverScrollOpener.h"

#include "platform/core/Log.h"
#include "platform/core/Value.h"

void OverScrollOpener::carouselDidScroll(ui::Carousel& carousel, int realItems,
                                         const std::function<void()>& openNext) {
    int last = realItems - 1;
    if (realItems < 1 || carousel.currentItemIndex() < last)
        return;
    core::Log::line("-------" + core::formatNumber("%f", carousel.scrollOffsetInPoints()));
    // With 3 real items, last is 2: an offset of 2.3 goes on, while 2.0 or a Waiting state
    // returns.
    if (m_state == State::Waiting || carousel.scrollOffset() <= last)
        return;
    carousel.setCurrentItemIndex(last);
    if (m_state == State::Armed) {
        m_state = State::Opened;
        openNext();
    }
}
