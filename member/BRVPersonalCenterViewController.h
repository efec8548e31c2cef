#pragma once

#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConnections.h"
#include "server/actions/BRVGetMemberDetailAction.h"
#include "shell/BRVBaseViewController.h"

#include <memory>
#include <string>

// The member's own centre: photo, nickname, the badge of new answers, the entries to points, questions and
// reservations, the personal information and the logout. An e-mail member replaces the photo with a
// picture from the camera or the library, which the member's photo uploader sends a second after the pick.
class BRVPersonalCenterViewController : public BRVBaseViewController,
                                        public ui::LayoutOwner,
                                        public ui::ImagePickerControllerDelegate,
                                        public BRVGetMemberDetailActionDelegate {
public:
    // The entries' tags.
    enum Entry { Points = 1, Questions, Reservations };
    // The picked photo's width in pixels; its height keeps the proportions.
    static constexpr int photoWidth = 180;
    static constexpr const char* photoFileName = "UserPhoto.jpg";

    static constexpr std::string_view name = "BRVPersonalCenterViewController";
    std::string className() const override { return std::string(name); }
    const ui::LayoutConnections& layoutConnections() const override;

    // The strip stays at the top on every screen.
    void createBackButton() override;
    // Opens the menu.
    void onButtonActionBack(std::shared_ptr<ui::Control> sender) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    // The stored member's photo behind the photo button: the network's address for an SNS member, a path
    // of the web host else; a picked photo still on its way to the web service in its place.
    void showMemberPhoto(const BRVMemberData& member);
    // The picked photo alone on the button: no earlier photo shows around it.
    void showPickedPhoto(const std::shared_ptr<const gfx::Image>& photo);

    void onButtonActionEdit(std::shared_ptr<ui::Control> sender);
    void onButtonActionItem(std::shared_ptr<ui::Control> sender);
    void onButtonActionChangePhoto(std::shared_ptr<ui::Control> sender);
    void onButtonActionLogout(std::shared_ptr<ui::Control> sender);
    void pickImage(ui::ImagePickerSourceType source);
    void pickImageFromCamera();
    void pickImageFromAlbum();

    void imagePickerControllerDidFinishPickingImage(ui::ImagePickerController& picker,
                                                    const ui::PickedImage& image) override;
    void imagePickerControllerDidFailToPickImage(ui::ImagePickerController& picker,
                                                 const std::filesystem::path& file) override;

    core::Dictionary onRequestGetMemberDetailAction() override { return {}; }
    void onResponseGetMemberDetailSuccess(const std::shared_ptr<BRVMemberData>& member) override;

    std::shared_ptr<BRVGetMemberDetailAction> memberDetailAction;
    std::shared_ptr<ui::Button> m_btn_photo;
    std::shared_ptr<ui::Label> m_label_name;
    std::shared_ptr<ui::ImageView> thumbnail;
    std::shared_ptr<ui::Button> m_btn_camera;
    std::shared_ptr<ui::Button> m_btn_notificationNumber;
};
