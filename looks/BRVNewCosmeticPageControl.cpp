/*
 * Gives the last page dot the search image; other dots keep their gray image.
 */
#include "looks/BRVNewCosmeticPageControl.h"

const ui::Image& BRVNewCosmeticPageControl::dotImage(int page) const {
    if (page == numberOfPages() - 1)
        return m_searchImage;
    return GrayPageControl::dotImage(page);
}
