#pragma once

#include "platform/core/MainLoop.h"
#include "platform/core/Object.h"
#include "platform/graphics/Image.h"
#include "server/actions/BRVUpdatePhotoAction.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The member's new photo on its way to the web service: it waits a second after the pick, then is sent, one
// upload at a time. It lives as long as the app, so the photo goes whatever screen shows meanwhile, and a
// logout can wait for it.
class MemberPhotoUploader final : public core::Object, public BRVUpdatePhotoActionDelegate {
public:
    static constexpr double delaySeconds = 1.0;

    static MemberPhotoUploader& shared();

    std::string className() const override { return "MemberPhotoUploader"; }

    // Sends the photo after the delay; a photo picked within the delay replaces the waiting one.
    void upload(std::shared_ptr<const gfx::Image> photo);
    // The photo waiting or being sent; null when none is.
    std::shared_ptr<const gfx::Image> photoOnItsWay() const;
    // Runs `then` at once when no photo is on its way, else once the photo has been sent and answered: a
    // waiting photo goes at once.
    void finishThen(std::function<void()> then);
    // At the app's end: a photo waiting or being sent goes now, and the main loop turns until it is answered
    // or the web service's time-out has passed.
    void finishBeforeTheEnd();

private:
    bool hasWaitingPhoto() const;
    bool isSending() const { return m_action != nullptr; }
    // The waiting photo is due: sent now, or after the upload under way.
    void sendWhenFree();
    void send();
    // The upload is over, taken or not: a due photo goes next, else whoever waits goes on.
    void finish();

    core::Dictionary onRequestUpdatePhotoAction() override;
    void onResponseUpdatePhotoSuccess(const std::shared_ptr<BRVMemberData>&) override { finish(); }
    void onResponseUpdatePhotoFail() override;
    void onResponseUpdatePhotoNoNetFail() override;

    std::shared_ptr<const gfx::Image> m_waitingPhoto;
    // Held by the main loop until it fires; a reset loop drops it, and with it the waiting photo.
    std::weak_ptr<core::Timer> m_timer;
    bool m_due{false};
    std::shared_ptr<const gfx::Image> m_sendingPhoto;
    std::shared_ptr<BRVUpdatePhotoAction> m_action;
    // The Base64 text of the JPEG being sent.
    std::string m_str_photo;
    std::vector<std::function<void()>> m_waiting;
    bool m_ending{false};
};
