/*
 * Keeps the signed-in member across launches, builds request URLs and parameters, reacts to failed
 * responses, and supplies the shared alert, the device hash and small display and file helpers.
 * The member record lives in the key-value store under "MemberData", and its token is kept apart
 * in the secure store, so saveUserData, userData and removeUserData each touch both stores.
 * recoverUserData copies that pair back into the common request parameters, and saveUserData reads
 * its token from those same parameters. Alerts go through one static slot, so a visible alert
 * causes later showAlert calls to be dropped until it is no longer visible.
 */
#include "server/status/BRVStatusUtility.h"

#include "platform/core/Application.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/MainLoop.h"
#include "platform/core/SecureStore.h"
#include "platform/core/Settings.h"
#include "platform/core/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "server/engine/BRVDataInterface.h"
#include "server/engine/BRVDataWorld.h"
#include "server/status/JRTStringUtility.h"
#include "server/status/ShellLinks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unicode/unistr.h>

namespace {

// Key of the member record in the standard key-value store; isUserLogin tests only whether this
// key holds a value.
constexpr std::string_view memberDataKey = "MemberData";
// The secure-store item that holds the token of the stored member record.
constexpr std::string_view memberTokenItem = "MemberData.token";
// Owner read and write only, for the cached member photo.
constexpr mode_t userImageMode = 0600;

// A function-local static, so the last shown alert outlives showAlert and the next call can check
// whether it is still visible.
std::shared_ptr<ui::AlertView>& sharedAlert() {
    static std::shared_ptr<ui::AlertView> alert;
    return alert;
}

std::string textOf(const core::Value& value) {
    return safeStringFromObject(value).description();
}

// Drops every occurrence of one byte; removing '-' from "ab-cd" gives "abcd".
std::string withoutCharacter(std::string_view text, char removed) {
    std::string result;
    std::ranges::copy_if(text, std::back_inserter(result), [removed](char c) { return c != removed; });
    return result;
}

// Each ';' becomes the replacement: "a;b" gives "a\nb" for titles and "a;\nb" for content.
std::string replacingSemicolons(std::string_view text, std::string_view replacement) {
    std::string result;
    for (char c : text) {
        if (c == ';')
            result += replacement;
        else
            result.push_back(c);
    }
    return result;
}

std::string webURL(std::string_view path) {
    return BRVDataWorld::shareData()->urlScheme() + "://" + core::Settings::text("webHost") +
           std::string(path);
}

// Refuses any name that could leave the caches folder: one holding '/' or "..", even inside as in
// "a..b", and the names "" and ".".
bool isPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name.find('/') == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

// Swaps the four bytes: 0x11223344 becomes 0x44332211.
uint32_t withBytesReversed(uint32_t value) {
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

} // namespace

bool BRVStatusUtility::isUserLogin() {
    return !core::UserDefaults::standard().object(memberDataKey).isNil();
}

void BRVStatusUtility::saveUserData(const std::shared_ptr<BRVMemberData>& data) {
    if (!data)
        return;
    // The token comes from the common request parameters, not from the caller's data, and
    // overwrites whatever data held.
    data->mtoken = textOf(BRVDataInterface::commonParam("token"));

    auto& defaults = core::UserDefaults::standard();
    const auto& stored = defaults.object(memberDataKey);
    // When a record is already stored and the new data has no email, the old nickname and image
    // URL are kept, while the email is still written as empty.
    bool keepStoredProfile = !stored.isNil() && data->memail.empty();

    core::Dictionary record;
    record.set("ID", data->mid);
    record.set("PhoneNumber", trimmedString(data->mmoblilePhone));
    record.set("MyPoint", data->mmyPoints);
    record.set("EmailAddress", data->memail);
    record.set("NickName", keepStoredProfile ? textOf(stored["NickName"]) : data->mnikename);
    record.set("ImageUrl", keepStoredProfile ? textOf(stored["ImageUrl"]) : data->mimageUrl);
    std::string nickname = textOf(record["NickName"]);

    // A failed secure-store write is only logged; the record is still saved after it.
    if (!core::SecureStore::current()->setItem(memberTokenItem, data->mtoken))
        core::Log::line("saveUserData: the member token could not be stored");
    defaults.set(memberDataKey, std::move(record));
    core::Log::line("saveUserData NickName: " + nickname);
}

std::shared_ptr<BRVMemberData> BRVStatusUtility::userData() {
    const auto& record = core::UserDefaults::standard().object(memberDataKey);
    if (record.isNil())
        return nullptr;
    auto member = std::make_shared<BRVMemberData>();
    member->mid = record["ID"].intValue();
    member->memail = textOf(record["EmailAddress"]);
    member->mimageUrl = textOf(record["ImageUrl"]);
    member->mnikename = textOf(record["NickName"]);
    member->mmoblilePhone = textOf(record["PhoneNumber"]);
    member->mmyPoints = record["MyPoint"].intValue();
    // A record written before the token moved to the secure store still carries it.
    if (!record["token"].isMissing())
        member->mtoken = textOf(record["token"]);
    else
        member->mtoken = core::SecureStore::current()->item(memberTokenItem).value_or("");
    return member;
}

void BRVStatusUtility::recoverUserData() {
    auto member = userData();
    if (!member)
        return;
    // Does nothing when no record is stored, leaving the common parameters as they were.
    BRVDataInterface::setCommonParam("MemberID", member->mid);
    BRVDataInterface::setCommonParam("token", member->mtoken);
}

void BRVStatusUtility::removeUserData() {
    core::UserDefaults::standard().remove(memberDataKey);
    core::SecureStore::current()->removeItem(memberTokenItem);
    cleanAppIconNotificationNumber();
    BRVDataInterface::setCommonParam("NotificationNumber", 0);
}

void BRVStatusUtility::cleanAppIconNotificationNumber() {
    core::Application::setBadgeNumber(0);
}

std::string BRVStatusUtility::createRequestURLByMethodURLStr(std::string_view path) {
    return webURL(path);
}

std::string BRVStatusUtility::createImgaeURLByStr(std::string_view path) {
    return webURL(withoutCharacter(path, '~'));
}

core::Dictionary BRVStatusUtility::createAllRequestDict(const core::Dictionary* params) {
    // The parameters are copied, so the caller's dictionary is untouched; a "token" already in it
    // is overwritten.
    core::Dictionary all = params ? *params : core::Dictionary{};
    const auto& token = BRVDataInterface::commonParam("token");
    // A nil token becomes "", so the key is always present.
    all.set("token", token.isNil() ? core::Value("") : token);
    return all;
}

bool BRVStatusUtility::isRequestJSONSuccess(const core::Value& object) {
    if (isRequestNoAlertJSONSuccess(object))
        return true;
    // Reachability only chooses the wording; the notice is dropped if another alert is visible.
    showNotice(isNetworkReachable() ? "网络连接失败，请稍后再试" : "网络连接失败，请确保设备已经连网");
    return false;
}

bool BRVStatusUtility::isRequestNoAlertJSONSuccess(const core::Value& object) {
    return !object.isNil();
}

bool BRVStatusUtility::isNetworkReachable() {
    return net::Reachability::isNetworkReachable();
}

void BRVStatusUtility::dealServerResponseERROR(const net::HttpRequestPtr& request) {
    // A null request counts as status 0, which is only logged.
    int status = request ? request->statusCode() : 0;
    core::Log::line("responseStatusCode---[" + std::to_string(status) + "]");
    auto& links = ShellLinks::current();
    if (status == 401) {
        links.renewToken();
    } else if (status == 403) {
        // The menu refresh is passed as the toggle's completion, while openLogin is called as soon
        // as toggleDrawer returns.
        links.toggleDrawer(false, [] { ShellLinks::current().refreshMenu(); });
        links.openLogin();
    }
}

void BRVStatusUtility::showAlert(std::string title, std::string message,
                                 std::weak_ptr<ui::AlertViewDelegate> delegate,
                                 std::optional<std::string> cancelButtonTitle,
                                 const std::vector<std::string>& otherButtonTitles) {
    auto& alert = sharedAlert();
    // An alert that exists but is no longer visible is replaced by the new one.
    if (alert && alert->isVisible())
        return;
    alert = std::make_shared<ui::AlertView>(std::move(title), std::move(message), std::move(delegate),
                                            std::move(cancelButtonTitle));
    for (const auto& buttonTitle : otherButtonTitles)
        alert->addButtonWithTitle(buttonTitle);
    alert->show();
}

void BRVStatusUtility::showNotice(std::string message) {
    showAlert("温馨提示", std::move(message), {}, "确定");
}

std::string BRVStatusUtility::OneAtATimeHashByGUID(std::string_view deviceGUID) {
    // The GUID loses its '-' and gains the configured constant before hashing, so one GUID gives
    // the same digits only under the same setting.
    auto text = withoutCharacter(deviceGUID, '-') + core::Settings::text("hashConstant");
    auto units = icu::UnicodeString::fromUTF8(text);
    uint32_t hash = 0;
    // Steps over UTF-16 code units, so a character outside the basic plane feeds two units into
    // the hash.
    for (int32_t i = 0; i < units.length(); ++i) {
        hash += units.charAt(i);
        hash += hash << 10;
        hash ^= hash >> 6;
    }
    // Final mixing after all units, applied once even for empty input, where the hash stays 0.
    hash += hash << 3;
    hash ^= hash >> 11;
    hash += hash << 15;
    char digits[9];
    // The bytes are reversed before printing, so the hash's lowest byte comes first; %08X pads to
    // eight upper-case digits, which with the terminator fill the nine-byte buffer.
    std::snprintf(digits, sizeof digits, "%08X", withBytesReversed(hash));
    return digits;
}

std::optional<std::string> BRVStatusUtility::macAddress() {
    auto address = core::Device::hardwareAddress();
    if (!address) {
        core::Log::line("Error: if_nametoindex error");
        return std::nullopt;
    }
    return address;
}

std::string BRVStatusUtility::getDeviceNowTime() {
    // Wall-clock seconds are truncated toward zero, then narrowed to 32 bits before printing.
    auto seconds = static_cast<int64_t>(core::MainLoop::main().wallTime());
    return std::to_string(static_cast<int32_t>(seconds));
}

std::string BRVStatusUtility::getAppVersionStr() {
    return core::Device::appVersion();
}

float BRVStatusUtility::getNavigationBarHeight() {
    return 33.0f;
}

float BRVStatusUtility::getShowViewHeight() {
    // 460 - 33 = 427.
    return 460 - getNavigationBarHeight();
}

ui::Color BRVStatusUtility::getTextColor_B8B8B8() {
    return ui::Color::rgba(184 / 255.0, 184 / 255.0, 184 / 255.0);
}

ui::Color BRVStatusUtility::getTextRGBColor_sameRed() {
    return ui::Color::rgba(251 / 255.0, 44 / 255.0, 126 / 255.0);
}

gfx::Image BRVStatusUtility::fixOrientation(const gfx::Image& image) {
    return image.upright();
}

float BRVStatusUtility::dealStarValueByServerValue(float serverValue) {
    float ceiling = std::ceil(serverValue);
    // Fractions up to one half round up to the half-star, larger ones to the whole star: 3.2 gives
    // 3.5, 3.7 gives 4, and a whole 3.0 stays 3 because 3.0 - 2.0 is above 0.5.
    float stars = serverValue - (ceiling - 1.0f) <= 0.5f ? ceiling - 0.5f : ceiling;
    // Low ratings are raised to one star: 0.2 first gives 0.5, then 1.
    stars = std::max(stars, 1.0f);
    core::Log::line(core::formatNumber("%f", serverValue) + "-------------" +
                    core::formatNumber("%f", stars));
    return stars;
}

std::string BRVStatusUtility::replaceTitleStrDelimiter(std::string_view text) {
    return replacingSemicolons(text, "\n");
}

std::string BRVStatusUtility::replaceContentStrDelimiter(std::string_view text) {
    return replacingSemicolons(text, ";\n");
}

void BRVStatusUtility::saveUserImageToCacheLib(const gfx::Image& image, std::string_view withName) {
    auto path = receiveUserImagePathFromCacheLibWithName(withName);
    // Quality 1.0 is the least compression; when encoding yields no bytes, the next check returns
    // and nothing is written.
    auto bytes = image.encodeJpeg(1.0);
    if (path.empty() || bytes.empty())
        return;
    std::error_code error;
    // Errors from creating the folder are caught in error and not checked.
    std::filesystem::create_directories(core::Device::cachesFolder(), error);
    core::writeFileAtomically(path, bytes, userImageMode);
}

void BRVStatusUtility::removeUserImageFromCacheLibWithName(std::string_view name) {
    auto path = receiveUserImagePathFromCacheLibWithName(name);
    if (path.empty())
        return;
    std::error_code error;
    // A missing file or a failed removal is caught in the error code and ignored.
    std::filesystem::remove(path, error);
}

std::string BRVStatusUtility::receiveUserImagePathFromCacheLibWithName(std::string_view name) {
    if (!isPlainFileName(name))
        return {};
    // The caches folder joined with the checked name, as a path string.
    return (core::Device::cachesFolder() / name).string();
}
