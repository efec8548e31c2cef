/*
 * Keeps one app-wide uploader that holds a picked photo for a delay, then encodes it and sends it
 * through an update-photo action, one upload at a time. A photo moves from waiting (timer valid)
 * to due (m_due) to sending (m_action set) and then to finish. Callbacks queued in m_waiting run
 * only once nothing is waiting or sending. finishThen and finishBeforeTheEnd let other code wait
 * on that state.
 */
#include "member/MemberPhotoUploader.h"

#include "platform/core/Base64.h"
#include "platform/core/Log.h"
#include "server/engine/BRVDataWorld.h"

namespace {

// The photo as the upload sends it: the Base64 text of its JPEG at full quality; empty when it cannot be
// encoded.
std::string photoUploadText(const gfx::Image& photo) {
    auto jpeg = photo.encodeJpeg(1.0);
    if (jpeg.empty())
        return {};
    return core::base64(jpeg);
}

} // namespace

MemberPhotoUploader& MemberPhotoUploader::shared() {
    // Created on the first call and kept until the program ends; the timer's callback reaches it
    // through shared() instead of capturing this.
    static const auto uploader = std::make_shared<MemberPhotoUploader>();
    return *uploader;
}

void MemberPhotoUploader::upload(std::shared_ptr<const gfx::Image> photo) {
    // Cancelling the earlier timer is what lets a second pick within the delay replace the first
    // instead of sending both.
    if (auto timer = m_timer.lock())
        timer->invalidate();
    m_waitingPhoto = std::move(photo);
    m_due = false;
    m_timer = core::MainLoop::main().schedule(delaySeconds, false, [] { shared().sendWhenFree(); });
}

bool MemberPhotoUploader::hasWaitingPhoto() const {
    auto timer = m_timer.lock();
    // A photo counts as waiting only while it is due or its timer is still valid; if the main loop
    // dropped the timer, the photo is held but not waiting.
    return m_waitingPhoto && (m_due || (timer && timer->isValid()));
}

std::shared_ptr<const gfx::Image> MemberPhotoUploader::photoOnItsWay() const {
    return hasWaitingPhoto() ? m_waitingPhoto : m_sendingPhoto;
}

void MemberPhotoUploader::finishThen(std::function<void()> then) {
    if (!hasWaitingPhoto() && !isSending()) {
        then();
        return;
    }
    // The callback is queued before sending so that finish finds it; a waiting photo skips the
    // rest of its delay.
    m_waiting.push_back(std::move(then));
    if (hasWaitingPhoto())
        sendWhenFree();
}

void MemberPhotoUploader::finishBeforeTheEnd() {
    // A window closed again while the photo goes waits with the first close.
    if (m_ending)
        return;
    // When nothing is on its way, finishThen runs the callback at once and answered is already
    // true.
    auto answered = std::make_shared<bool>(false);
    finishThen([answered] { *answered = true; });
    if (*answered)
        return;
    m_ending = true;
    auto engine = BRVDataWorld::shareData()->httpEngineBRV();
    // Waits as long as every try may take: a 30 s time-out with 2 retries gives 30 × 3 = 90 s.
    double limit = engine->m_timeInterval_timeout() * (engine->m_int_numberOfTimesToRetryOnTimeout() + 1);
    // runUntil turns the main loop, so the action's answer and finish run inside this call.
    if (!core::MainLoop::main().runUntil([answered] { return *answered; }, limit))
        core::Log::line("member photo: no answer before the app's end; the photo may not have arrived");
    m_ending = false;
}

void MemberPhotoUploader::sendWhenFree() {
    if (auto timer = m_timer.lock())
        timer->invalidate();
    m_timer.reset();
    // With an upload under way the photo only becomes due; finish sends it next.
    m_due = true;
    if (!isSending())
        send();
}

void MemberPhotoUploader::send() {
    m_due = false;
    // The waiting photo is moved out, so a photo picked during this upload starts its own wait.
    m_sendingPhoto = std::move(m_waitingPhoto);
    m_str_photo = m_sendingPhoto ? photoUploadText(*m_sendingPhoto) : std::string();
    if (m_str_photo.empty()) {
        core::Log::line("member photo: the picked photo cannot be encoded; nothing is uploaded");
        finish();
        return;
    }
    m_action = makeAction<BRVUpdatePhotoAction>(*this);
    m_action->requestUpdatePhoto();
}

core::Dictionary MemberPhotoUploader::onRequestUpdatePhotoAction() {
    return {{"newPhoto", m_str_photo}};
}

void MemberPhotoUploader::onResponseUpdatePhotoFail() {
    core::Log::line("member photo: the web service did not take the photo");
    finish();
}

void MemberPhotoUploader::onResponseUpdatePhotoNoNetFail() {
    core::Log::line("member photo: no network; the photo is not uploaded");
    finish();
}

void MemberPhotoUploader::finish() {
    // The action may be the one calling.
    core::MainLoop::main().releaseAtEndOfTurn(std::move(m_action));
    // Leaves m_action null whatever releaseAtEndOfTurn took, so isSending is false from here on.
    m_action.reset();
    m_sendingPhoto.reset();
    m_str_photo.clear();
    // A due photo, or a waiting one with callbacks queued, is sent before the callbacks run, so
    // they run only after the last photo.
    if (m_due || (hasWaitingPhoto() && !m_waiting.empty())) {
        sendWhenFree();
        return;
    }
    // The list is moved out and cleared before the calls, so a callback that calls finishThen
    // queues into a fresh list.
    auto waiting = std::move(m_waiting);
    m_waiting.clear();
    for (auto& then : waiting)
        then();
}
