/*
 * Shows the member's centre: the photo, the nickname, the count of new answers, and buttons to the
 * points, questions and reservations screens, to editing the information and to logging out. The
 * stored member fills the screen each time it appears, and a member-detail request started at load
 * refreshes the photo and name for non-SNS members. A photo change goes from an action sheet to an
 * image picker. The picked picture is scaled, shown at once, cached under photoFileName and handed
 * to MemberPhotoUploader. showMemberPhoto shows it instead of the member's photo for as long as
 * photoOnItsWay returns it.
 */
#include "member/BRVPersonalCenterViewController.h"

#include "member/MemberPhotoUploader.h"
#include "member/SNSMember.h"
#include "platform/graphics/Image.h"
#include "platform/services/images/ImageViewLoader.h"
#include "platform/ui/ActionSheet.h"
#include "server/engine/BRVDataInterface.h"
#include "server/status/BRVStatusUtility.h"
#include "server/status/ShellLinks.h"
#include "shell/BRVGAIHelper.h"
#include "shell/BRVInMobiHelper.h"
#include "shell/Go2PageUtility.h"
#include "shell/UIActionSheetCategory.h"

#include <cmath>

namespace {

constexpr const char* screenTitle = "我的妆艺中心";
constexpr double backStripTitleTopInset = 4;
constexpr double photoBorderWidth = 0.5;
// Indices of the action sheet's buttons, in the order they are given.
enum PhotoChoice { TakePhoto = 0, PhotoLibrary = 1 };

// The picture made upright and scaled to the photo's width, its height in proportion.
gfx::Image memberPhotoOf(const gfx::Image& picked) {
    auto upright = picked.upright();
    int width = BRVPersonalCenterViewController::photoWidth;
    // Example: a 1200×1600 picture at a width of 160 gives 1600 × 160 / 1200 ≈ 213.3, rounded to
    // 213; the height is kept at 1 or more for very wide pictures.
    auto height =
        static_cast<int>(std::lround(static_cast<double>(upright.height()) * width / upright.width()));
    return upright.resized(width, std::max(height, 1));
}

} // namespace

const ui::LayoutConnections& BRVPersonalCenterViewController::layoutConnections() const {
    using Screen = BRVPersonalCenterViewController;
    static const auto table = ui::LayoutConnections()
                                  .outlet("m_btn_photo", &Screen::m_btn_photo)
                                  .outlet("m_label_name", &Screen::m_label_name)
                                  .outlet("thumbnail", &Screen::thumbnail)
                                  .outlet("m_btn_camera", &Screen::m_btn_camera)
                                  .outlet("m_btn_notificationNumber", &Screen::m_btn_notificationNumber)
                                  .action<&Screen::onButtonActionEdit>("onButtonActionEdit:")
                                  .action<&Screen::onButtonActionItem>("onButtonActionItem:")
                                  .action<&Screen::onButtonActionChangePhoto>("onButtonActionChangePhoto:")
                                  .action<&Screen::onButtonActionLogout>("onButtonActionLogout:");
    return table;
}

void BRVPersonalCenterViewController::viewDidLoad() {
    BRVBaseViewController::viewDidLoad();
    setCustomTitle(screenTitle);
    setScreenName(screenTitle);
    createBackButton();
    // The cached photo under photoFileName is removed each time the screen loads.
    BRVStatusUtility::removeUserImageFromCacheLibWithName(photoFileName);
    memberDetailAction = makeAction<BRVGetMemberDetailAction>(*this);
    memberDetailAction->requestGetMemberDetail();
    if (m_btn_photo) {
        m_btn_photo->layer().borderWidth = photoBorderWidth;
        m_btn_photo->layer().borderColor = BRVStatusUtility::getTextRGBColor_sameRed();
    }
}

void BRVPersonalCenterViewController::createBackButton() {
    createBackButtonAt(0, backStripTitleTopInset);
}

void BRVPersonalCenterViewController::viewWillAppear(bool animated) {
    BRVBaseViewController::viewWillAppear(animated);
    auto member = BRVStatusUtility::userData();
    if (!member)
        return;
    // SNS members cannot change the photo: both photo buttons stop taking touches.
    bool isSNSMember = SNSMember::is(*member);
    showMemberPhoto(*member);
    for (const auto& button : {m_btn_photo, m_btn_camera}) {
        if (button)
            button->setUserInteractionEnabled(!isSNSMember);
    }
    if (m_label_name)
        m_label_name->setText(member->mnikename);
    if (m_btn_notificationNumber) {
        // The count the questions screen resets to 0; zero or less hides the badge.
        int count = BRVDataInterface::commonParam("NotificationNumber").intValue();
        m_btn_notificationNumber->setHidden(count <= 0);
        if (count > 0)
            m_btn_notificationNumber->setTitle(std::to_string(count), ui::StateNormal);
    }
}

void BRVPersonalCenterViewController::showMemberPhoto(const BRVMemberData& member) {
    // A picture still on its way to the server is shown instead of the member's photo.
    if (auto picked = MemberPhotoUploader::shared().photoOnItsWay()) {
        showPickedPhoto(picked);
        return;
    }
    if (!m_btn_photo)
        return;
    // The member's photo, once it arrives, takes the place of a picked one shown over it.
    services::ImageViewLoader::setBackgroundImage(m_btn_photo, SNSMember::photoURL(member), ui::StateNormal,
                                                  {},
                                                  [button = std::weak_ptr(m_btn_photo)](bool loaded, bool) {
                                                      // Clearing the foreground image once the background
                                                      // loads lets the member's photo show; the weak
                                                      // pointer does nothing if the button is gone.
                                                      if (auto shown = button.lock(); shown && loaded)
                                                          shown->setImage(std::nullopt, ui::StateNormal);
                                                  });
}

void BRVPersonalCenterViewController::showPickedPhoto(const std::shared_ptr<const gfx::Image>& photo) {
    if (!m_btn_photo)
        return;
    services::ImageViewLoader::setBackgroundImage(m_btn_photo, "", ui::StateNormal);
    m_btn_photo->setImage(ui::Image{photo, {}, {}}, ui::StateNormal);
}

void BRVPersonalCenterViewController::onResponseGetMemberDetailSuccess(
    const std::shared_ptr<BRVMemberData>& member) {
    // SNS members keep what viewWillAppear showed from the stored member.
    if (!member || SNSMember::is(*member))
        return;
    showMemberPhoto(*member);
    if (m_label_name)
        m_label_name->setText(member->mnikename);
}

// Back opens the drawer.
void BRVPersonalCenterViewController::onButtonActionBack(std::shared_ptr<ui::Control>) {
    ShellLinks::current().toggleDrawer(true, {});
}

void BRVPersonalCenterViewController::onButtonActionEdit(std::shared_ptr<ui::Control>) {
    Go2PageUtility::go2MyPersonalInfoViewController(self());
}

void BRVPersonalCenterViewController::onButtonActionItem(std::shared_ptr<ui::Control> sender) {
    // The sender's tag picks the screen; a null sender gives tag 0, and a tag matching no case
    // does nothing.
    switch (sender ? sender->tag() : 0) {
    case Points:
        BRVGAIHelper::trackClick_myPoints();
        BRVInMobiHelper::trackClick_myPoints();
        Go2PageUtility::go2MyPointsViewController(self());
        break;
    case Questions:
        BRVGAIHelper::trackClick_myQA();
        BRVInMobiHelper::trackClick_myQA();
        Go2PageUtility::go2MyQAViewController(self());
        break;
    case Reservations:
        BRVGAIHelper::trackClick_myReservation();
        BRVInMobiHelper::trackClick_myReservation();
        Go2PageUtility::go2MyReservationViewController(self(), nullptr);
        break;
    default:
        break;
    }
}

void BRVPersonalCenterViewController::onButtonActionLogout(std::shared_ptr<ui::Control>) {
    ShellLinks::current().logOutFromMenu();
}

void BRVPersonalCenterViewController::onButtonActionChangePhoto(std::shared_ptr<ui::Control>) {
    auto sheet = std::make_shared<ui::ActionSheet>("请选择你需要的操作", nullptr, "取消", std::nullopt,
                                                   std::vector<std::string>{"拍照", "手机相册"});
    // Weak, so the sheet's callback does not keep the screen alive; a tap after the screen is gone
    // is ignored.
    std::weak_ptr<BRVPersonalCenterViewController> weakSelf = selfAs<BRVPersonalCenterViewController>();
    UIActionSheetCategory::showInView(sheet, view(), [weakSelf](int buttonIndex) {
        auto screen = weakSelf.lock();
        if (!screen)
            return;
        // The cancel button, or any other index, picks nothing.
        if (buttonIndex == TakePhoto)
            screen->pickImageFromCamera();
        else if (buttonIndex == PhotoLibrary)
            screen->pickImageFromAlbum();
    });
}

void BRVPersonalCenterViewController::pickImageFromCamera() {
    pickImage(ui::ImagePickerSourceType::Camera);
}

void BRVPersonalCenterViewController::pickImageFromAlbum() {
    pickImage(ui::ImagePickerSourceType::PhotoLibrary);
}

// A source that is not there leaves the picker on the photo library.
void BRVPersonalCenterViewController::pickImage(ui::ImagePickerSourceType source) {
    auto picker = std::make_shared<ui::ImagePickerController>();
    picker->setDelegate(selfAs<ui::ImagePickerControllerDelegate>());
    // Editing is on because only the edited image is used when picking ends.
    picker->setAllowsEditing(true);
    if (ui::ImagePickerController::isSourceTypeAvailable(source))
        picker->setSourceType(source);
    presentViewController(picker, true);
}

void BRVPersonalCenterViewController::imagePickerControllerDidFinishPickingImage(
    ui::ImagePickerController& picker, const ui::PickedImage& image) {
    // The picker is dismissed in every case, before a missing or empty edited image ends the
    // handling.
    picker.dismissViewController(true);
    if (!image.editedImage || image.editedImage->isEmpty())
        return;
    // Held by a shared pointer, so the button and the uploader get the same picture.
    auto photo = std::make_shared<const gfx::Image>(memberPhotoOf(*image.editedImage));
    showPickedPhoto(photo);
    BRVStatusUtility::saveUserImageToCacheLib(*photo, photoFileName);
    MemberPhotoUploader::shared().upload(photo);
}

void BRVPersonalCenterViewController::imagePickerControllerDidFailToPickImage(ui::ImagePickerController&,
                                                                              const std::filesystem::path&) {
    // Only a notice; the photo shown stays as it was.
    BRVStatusUtility::showNotice("无法读取这张图片，请选择其他图片");
}
