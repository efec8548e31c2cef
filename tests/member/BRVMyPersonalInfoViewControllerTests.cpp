/*
 * Tests the personal-info screen, reached from a plain "centre" screen through Go2PageUtility.
 * Rows of the first test sign in again and open a fresh screen, type into the nickname and mobile
 * fields, tap 保存, and compare the alert and the saves sent. Email members and SNS members (signed
 * in with an empty email) differ in the rows shown and the checks applied. Placeholders carry the
 * stored values, and replies decide whether the fields are emptied or kept.
 */
#include "member/BRVMyPersonalInfoViewController.h"
#include "shell/Go2PageUtility.h"
#include "tests/member/CentreScreenFixture.h"

#include <gtest/gtest.h>

namespace {

using member_testing::CentreScreenTest;
using testing_support::reply;

constexpr const char* savePath = "MobileMemberApi/UpdatePersonalInfo";

class PersonalInfoTest : public CentreScreenTest {
protected:
    // Pushes a plain screen first so the info screen opens on top of it; advancing the driver one
    // second lets the transition finish. EXPECT rather than ASSERT is used because the helper
    // returns a value, so callers assert on the result.
    std::shared_ptr<BRVMyPersonalInfoViewController> openInfo() {
        show(std::make_shared<testing_support::PlainScreen>("centre"));
        Go2PageUtility::go2MyPersonalInfoViewController(home);
        driver->advance(1);
        auto info = std::dynamic_pointer_cast<BRVMyPersonalInfoViewController>(topScreen());
        EXPECT_TRUE(info) << driver->dump();
        return info;
    }

    std::shared_ptr<ui::TextField> field(const core::Object& screen, std::string_view outlet) const {
        // Null when the outlet is not a text field.
        return std::dynamic_pointer_cast<ui::TextField>(driver->outlet(screen, outlet));
    }

    // Taps the field and leaves it as the finger leaves it: the focus goes to the save button's tap.
    void touch(const core::Object& screen, std::string_view outlet) {
        // The outlet name is streamed into the failure message so a failed tap names the field.
        ASSERT_TRUE(driver->tap(driver->outlet(screen, outlet))) << outlet;
    }

    // "nickName|phoneNumber" of each save sent.
    std::vector<std::string> saves() const {
        // A field missing from a save reads as an empty string, because the map's operator[]
        // inserts one; a save without a phone number gives "小雅爱|".
        std::vector<std::string> sent;
        for (const auto& order : requestsTo(savePath)) {
            auto fields = fieldsOf(order.body);
            sent.push_back(fields["nickName"] + "|" + fields["phoneNumber"]);
        }
        return sent;
    }
};

// Sign-in gives the nickname 琳琳学妆 and the mobile 13800000001, which an untouched save sends back.
// The rows also show that typed text is trimmed, the nickname is checked before the mobile, an SNS
// member sends an empty nickname, and an SNS member must give a mobile number.
TEST_F(PersonalInfoTest, TheSaveSendsWhatWasTypedOrTheCurrentValuesAndChecksThemInOrder) {
    struct Case {
        const char* what;
        const char* email;
        std::vector<std::pair<const char*, const char*>> typed;
        const char* alert;
        const char* sent;
    };
    const char* saved = "温馨提示/保存成功/确定";
    const std::vector<Case> cases = {
        {"untouched", "lin@example.com", {}, saved, "琳琳学妆|13800000001"},
        {"a new mobile number",
         "lin@example.com",
         {{"m_textField_mobile", " 13900000002 "}},
         saved,
         "琳琳学妆|13900000002"},
        {"both left empty",
         "lin@example.com",
         {{"m_textField_nickname", ""}, {"m_textField_mobile", ""}},
         "温馨提示/昵称必须填写/确认",
         ""},
        {"only a nickname",
         "lin@example.com",
         {{"m_textField_nickname", "小雅爱"}, {"m_textField_mobile", ""}},
         saved,
         "小雅爱|"},
        {"a nickname of signs",
         "lin@example.com",
         {{"m_textField_nickname", "<a>"}},
         "温馨提示/昵称不符合标准/确认",
         ""},
        {"a short mobile number",
         "lin@example.com",
         {{"m_textField_mobile", "1390000"}},
         "温馨提示/手机号码不符合标准/确认",
         ""},
        {"an SNS member, untouched", "", {}, saved, "|13800000001"},
        {"an SNS member without a mobile number",
         "",
         {{"m_textField_mobile", ""}},
         "温馨提示/手机号码必须填写/确认",
         ""},
        {"an SNS member's short number",
         "",
         {{"m_textField_mobile", "139"}},
         "温馨提示/手机号码不符合标准/确认",
         ""},
    };
    // One reply serves every row, and the count of saves taken before each row makes the
    // cumulative request list comparable.
    transport->respond(savePath, reply(200, memberReply("lin@example.com", "琳琳学妆")));
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        signIn(row.email);
        auto before = saves().size();
        auto info = openInfo();
        ASSERT_TRUE(info);
        for (auto [outlet, text] : row.typed)
            fill(*info, outlet, text);
        tap("保存");
        EXPECT_EQ(alert(), row.alert);
        auto sent = saves();
        // An empty expected save means the row must be refused without sending anything.
        if (*row.sent) {
            ASSERT_EQ(sent.size(), before + 1);
            EXPECT_EQ(sent.back(), row.sent);
        } else {
            EXPECT_EQ(sent.size(), before);
        }
        // Clears any alert left up, so the next row's alert() reads only its own.
        ui::AlertView::removeAllVisible();
    }
}

// The nickname row, its icon and the password button are shown only when the member has an email.
// The mobile placeholder always shows the stored number in the B8B8B8 text colour, while the
// field's text starts empty.
TEST_F(PersonalInfoTest, AnSNSMemberHasNoNicknameRowNorPasswordButtonAndPlaceholdersShowTheCurrentValues) {
    struct Case {
        const char* email;
        bool emailMemberRows;
        const char* nicknamePlaceholder;
    };
    const Case cases[] = {{"lin@example.com", true, "琳琳学妆"}, {"", false, ""}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.email);
        signIn(row.email);
        auto info = openInfo();
        ASSERT_TRUE(info);
        for (const char* outlet : {"m_textField_nickname", "m_btn_modifyPassword", "m_imgV_nickname"})
            EXPECT_EQ(!driver->outlet(*info, outlet)->isHidden(), row.emailMemberRows) << outlet;
        EXPECT_EQ(shownText(*info, "m_label_email"), row.email);
        EXPECT_EQ(field(*info, "m_textField_mobile")->placeholder(), "13800000001");
        EXPECT_EQ(field(*info, "m_textField_mobile")->placeholderColor(),
                  BRVStatusUtility::getTextColor_B8B8B8());
        // The nickname placeholder is only read for email members, since SNS members have no
        // visible nickname field.
        EXPECT_EQ(row.emailMemberRows ? field(*info, "m_textField_nickname")->placeholder() : "",
                  row.nicknamePlaceholder);
        EXPECT_TRUE(field(*info, "m_textField_mobile")->text().value_or("").empty());
    }
}

// After a successful save the typed text is cleared, the new nickname becomes both the placeholder
// and the stored member's nickname, and the password button still opens the change form.
TEST_F(PersonalInfoTest, ASavedChangeEmptiesTheFieldsAndShowsTheNewValuesAsPlaceholders) {
    signIn("lin@example.com");
    transport->respond(savePath, reply(200, memberReply("lin@example.com", "小雅爱化妆")));
    auto info = openInfo();
    ASSERT_TRUE(info);
    fill(*info, "m_textField_nickname", "小雅爱化妆");
    tap("保存");
    EXPECT_EQ(alert(), "温馨提示/保存成功/确定");
    dismissAlert();
    EXPECT_EQ(shownText(*info, "m_textField_nickname"), "");
    EXPECT_EQ(field(*info, "m_textField_nickname")->placeholder(), "小雅爱化妆");
    EXPECT_EQ(BRVStatusUtility::userData()->mnikename, "小雅爱化妆");
    tap("修改密码");
    EXPECT_EQ(topScreen()->className(), "BRVModifyPasswordViewController");
}

// A 409 reply shows the in-use alert, keeps the typed number and leaves the stored number as it
// was. Tapping 保存 again sends the same save a second time.
TEST_F(PersonalInfoTest, AMobileNumberInUseIsRefusedByTheWebServiceAndTheFieldsKeepTheirTexts) {
    signIn("lin@example.com");
    transport->respond(savePath, reply(409, ""));
    auto info = openInfo();
    ASSERT_TRUE(info);
    fill(*info, "m_textField_mobile", "13900000002");
    tap("保存");
    EXPECT_EQ(alert(), "温馨提示/您输入的手机号码已存在/确定");
    dismissAlert();
    EXPECT_EQ(shownText(*info, "m_textField_mobile"), "13900000002");
    EXPECT_EQ(BRVStatusUtility::userData()->mmoblilePhone, "13800000001");
    tap("保存");
    EXPECT_EQ(saves(), (std::vector<std::string>{"琳琳学妆|13900000002", "琳琳学妆|13900000002"}));
}

} // namespace
