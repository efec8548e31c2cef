#include "platform/ui/Pasteboard.h"
#include "tests/member/MemberScreenFixture.h"

#include <gtest/gtest.h>

namespace {

using member_testing::MemberScreenTest;

TEST_F(MemberScreenTest, PasswordFieldsShowBulletsAndGiveNothingToThePasteboard) {
    const std::pair<const char*, std::vector<const char*>> screens[] = {
        {"BRVLoginViewController", {"m_textField_password"}},
        {"BRVRegisterViewController", {"m_textField_password"}},
        {"BRVModifyPasswordViewController", {"m_textField_newPassword"}},
    };
    ui::Pasteboard::setString("nothing copied");
    for (const auto& [name, outlets] : screens) {
        SCOPED_TRACE(name);
        auto screen = open({make<ui::ViewController>(name)});
        ASSERT_TRUE(screen);
        for (const char* outlet : outlets) {
            fill(*screen, outlet, "密码pw1");
            auto field = std::dynamic_pointer_cast<ui::TextField>(driver->outlet(*screen, outlet));
            EXPECT_EQ(field->text(), std::optional<std::string>("密码pw1"));
            EXPECT_EQ(field->displayedText(), "\u2022\u2022\u2022\u2022\u2022");
            driver->pressKey(ui::EditingKey::SelectAll);
            driver->pressKey(ui::EditingKey::Copy);
            driver->pressKey(ui::EditingKey::Cut);
            EXPECT_EQ(ui::Pasteboard::string(), "nothing copied");
            EXPECT_EQ(field->text(), std::optional<std::string>("密码pw1"));
        }
        navigation->popViewController(false);
        driver->advance(1);
    }
    auto modify = open({make<ui::ViewController>("BRVModifyPasswordViewController")});
    auto old = std::dynamic_pointer_cast<ui::TextField>(driver->outlet(*modify, "m_textField_oldPassword"));
    EXPECT_TRUE(old->isSecureTextEntry());
    ui::Pasteboard::setString("");
}

} // namespace
