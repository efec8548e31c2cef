/*
 * Fills the generic item share card from the share content dictionary with the title and the
 * product picture, and plugs it into BRVBaseShareViewController's share flow. It also lowers the
 * back strip on tall screens, and pictureWithoutCard gives the base a default picture.
 */
#include "member/BRVShareViewController.h"

#include "member/ShareContent.h"
#include "platform/ui/Image.h"
#include "server/status/BRVStatusUtility.h"
#include "shell/BRVGAIHelper.h"
#include "shell/BRVInMobiHelper.h"
#include "shell/UIImageViewWebCache.h"

namespace {

const char* const screenTitle = "分享";
// The back strip's distance from the top on a tall screen; other screens keep it at 0.
constexpr double tallBackStripY = 30;
const char* const defaultPicture = "wl_default.jpg";
constexpr double defaultPictureQuality = 0.3;

} // namespace

const ui::LayoutConnections& BRVShareViewController::layoutConnections() const {
    using Self = BRVShareViewController;
    static const auto table = ui::LayoutConnections(BRVBaseShareViewController::layoutConnections())
                                  .outlet("m_label_title", &Self::m_label_title)
                                  .outlet("m_view_content", &Self::m_view_content)
                                  .outlet("m_imgV_product", &Self::m_imgV_product)
                                  .action<&Self::shareButtonClick>("shareButtonClick:");
    return table;
}

void BRVShareViewController::viewDidLoad() {
    BRVBaseShareViewController::viewDidLoad();
    setScreenName(screenTitle);
    setCustomTitle(screenTitle);
    if (m_view_content)
        castShadow(*m_view_content);
}

void BRVShareViewController::createBackButton() {
    createBackButtonAt(isTallScreen() ? tallBackStripY : 0, 0);
}

void BRVShareViewController::fillCard() {
    if (m_label_title)
        m_label_title->setText(
            BRVStatusUtility::replaceTitleStrDelimiter(ShareContent::itemTitle(contentDict)));
    UIImageViewWebCache::setImageWithURL(m_imgV_product, ShareContent::imageUrl(contentDict));
}

std::string BRVShareViewController::pictureWithoutCard() const {
    // The bundled default picture, encoded as JPEG at quality 0.3; if the image can't be loaded,
    // an empty string is returned.
    auto picture = ui::Image::named(defaultPicture).bitmap;
    return picture ? picture->encodeJpeg(defaultPictureQuality) : std::string();
}

void BRVShareViewController::shareButtonClick(std::shared_ptr<ui::Control>) {
    share();
}

const BRVBaseShareViewController::ShareEvents& BRVShareViewController::shareEvents() const {
    // Each pair holds the BRVGAIHelper and the BRVInMobiHelper tracker for one share click; here
    // the Friends pair comes before the Moments pair.
    static const ShareEvents events{
        {&BRVGAIHelper::trackClick_shareSina, &BRVInMobiHelper::trackClick_shareSina},
        {&BRVGAIHelper::trackClick_shareTX, &BRVInMobiHelper::trackClick_shareTX},
        {&BRVGAIHelper::trackClick_shareWX_Friends, &BRVInMobiHelper::trackClick_shareWX_Friends},
        {&BRVGAIHelper::trackClick_shareWX_Moments, &BRVInMobiHelper::trackClick_shareWX_Moments},
    };
    return events;
}
