#pragma once

#include "platform/graphics/Canvas.h"

#include <span>
#include <string_view>

namespace pictures {

// The soft rose-and-cream palette every bundled picture is drawn from. The grounds of the app's grey titles
// (B8B8B8) are dark ones: aubergine or night.
namespace palette {
inline constexpr gfx::Color rose{0.957, 0.651, 0.722};
inline constexpr gfx::Color blush{0.984, 0.851, 0.882};
inline constexpr gfx::Color cream{1.0, 0.965, 0.941};
inline constexpr gfx::Color mauve{0.722, 0.478, 0.604};
inline constexpr gfx::Color plum{0.557, 0.353, 0.463};
inline constexpr gfx::Color grey{0.722, 0.722, 0.722};
inline constexpr gfx::Color mist{0.925, 0.914, 0.910};
inline constexpr gfx::Color sage{0.659, 0.784, 0.690};
inline constexpr gfx::Color honey{0.910, 0.753, 0.478};
// Deep shades for white letters on the social networks' badges.
inline constexpr gfx::Color orchid{0.490, 0.302, 0.404};
inline constexpr gfx::Color amber{0.620, 0.380, 0.050};
inline constexpr gfx::Color jade{0.180, 0.420, 0.300};
// A deep rose, dark enough under white titles.
inline constexpr gfx::Color berry{0.659, 0.078, 0.306};
inline constexpr gfx::Color white{1, 1, 1};
// The drawer menu's ground, dark under its grey titles.
inline constexpr gfx::Color aubergine{0.235, 0.145, 0.196};
inline constexpr gfx::Color night{0.133, 0.082, 0.114};
} // namespace palette

enum class PictureKind {
    // Full-screen: a vertical gradient from `fill` to `ink` with soft circles, and the label large.
    Background,
    // The drawer menu's full-screen ground: a vertical gradient from `fill` to `ink` with faint circles,
    // dark enough for the menu's grey titles.
    MenuBackground,
    // A menu row over that ground: `fill`, half as opaque at its foot, with a hairline in `ink` there.
    MenuRow,
    // A navigation bar: `fill`, lighter at its top, with a hairline in `ink` under it.
    Bar,
    // The back strip: a band of `fill`, nearly opaque, with a back chevron in `ink` at its left.
    BackStrip,
    // A rounded button in `fill` with the label in `ink`.
    Button,
    // A glyph in `ink` on a clear ground.
    Icon,
    // A filled circle.
    Dot,
    // A five-pointed star, filled with `fill` or outlined in `ink` when `fill` is clear.
    Star,
    // A table row background in `fill`, lighter at its top, with a hairline in `ink` at its foot.
    Cell,
    // A speech bubble whose right and top edges hold the detail (it stretches left and down).
    Bubble,
    // A circle in `fill` with the label in white: badges, avatars and the social networks.
    Badge,
    // A map pin.
    Pin,
    // A panel with a coloured band at its top.
    Panel,
    // Corner brackets of a scanner window.
    ScanFrame,
    // A glowing horizontal line.
    ScanLine,
    // The background of a strip of three tabs.
    TabStrip,
    // The marker under the selected tab.
    TabMarker,
    // A picture that stands for one that is missing.
    Placeholder,
    // A tall page of terms: the label as its heading, then numbered clauses of placeholder text.
    Terms,
    // A letterhead on a clear ground: the label in `ink`, centred between two hairlines in `fill` that end
    // in a dot.
    Heading,
};

enum class Glyph { None, BackChevron, Menu, Search, Share, Map, Heart, Close, Check, Camera };

struct PictureRecipe {
    // The name the app asks for, with or without extension (".jpg" names are written as JPEG).
    std::string_view name;
    // In points; the pictures are drawn at scale 2 (and at 1 as well for names without extension).
    double width{0};
    double height{0};
    PictureKind kind{PictureKind::Icon};
    gfx::Color fill{palette::rose};
    gfx::Color ink{palette::white};
    Glyph glyph{Glyph::None};
    std::string_view label{};
};

namespace detail {
using enum PictureKind;
using enum Glyph;
namespace p = palette;
inline constexpr gfx::Color clear{0, 0, 0, 0};

inline constexpr PictureRecipe recipes[] = {
    // Screen backgrounds: the plain screens, the tall variant, the menu, and the introduction pages
    // (the names without "_i5" are the tall ones there).
    {"view_bg", 320, 480, Background, p::cream, p::blush},
    {"view_bg_i5.jpg", 320, 568, Background, p::cream, p::blush},
    {"common_bg", 320, 480, MenuBackground, p::aubergine, p::night},
    {"menu_bg_i5.jpg", 320, 568, MenuBackground, p::aubergine, p::night},
    {"Intro_1", 320, 568, Background, p::cream, p::rose, None, "每日新妆"},
    {"Intro_2", 320, 568, Background, p::cream, p::blush, None, "一步一步学化妆"},
    {"Intro_3", 320, 568, Background, p::blush, p::rose, None, "扫一扫 看产品"},
    {"Intro_4", 320, 568, Background, p::cream, p::mauve, None, "预约彩妆课堂"},
    {"Intro_1_i5", 320, 480, Background, p::cream, p::rose, None, "每日新妆"},
    {"Intro_2_i5", 320, 480, Background, p::cream, p::blush, None, "一步一步学化妆"},
    {"Intro_3_i5", 320, 480, Background, p::blush, p::rose, None, "扫一扫 看产品"},
    {"Intro_4_i5", 320, 480, Background, p::cream, p::mauve, None, "预约彩妆课堂"},

    // Navigation bar, back strip and bar buttons.
    {"navBar_bg", 320, 33, Bar, p::aubergine, p::rose},
    {"common_btn_back_1", 319, 33, BackStrip, p::night, p::rose, BackChevron},
    // Over the back strip where a tall screen sets it lower.
    {"common_heading_i5", 320, 30, Heading, p::mauve, p::plum, None, "澜茜雅妆艺学院"},
    {"navBar_btn_menu", 40, 33, Icon, clear, p::rose, Menu},
    {"navBar_btn_search", 40, 33, Icon, clear, p::rose, Search},
    {"common_btn_share", 40, 33, Icon, clear, p::rose, Share},
    {"shopSearch_map", 40, 33, Icon, clear, p::rose, Map},
    {"menu_heart", 21, 19, Icon, clear, p::rose, Heart},
    {"common_notification_tag", 46, 42, Badge, p::aubergine},
    {"menu_cell_bg", 280, 44, MenuRow, {0.557, 0.353, 0.463, 0.3}, {0.722, 0.478, 0.604, 0.6}},
    {"menu_btn_bg", 110, 36, Button, p::berry, p::white},

    // Page dots and stars.
    {"pageControl_dot_active", 10, 10, Dot, p::berry},
    {"pageControl_dot_inactive", 10, 10, Dot, p::grey},
    {"pageControl_dot_search", 10, 10, Icon, clear, p::mauve, Search},
    {"star", 20, 20, Star, clear, p::grey},
    {"star_highlighted.png", 20, 20, Star, p::rose, p::rose},
    {"star_small.png", 13, 13, Star, clear, p::grey},
    {"star_small_highlighted.png", 13, 13, Star, p::rose, p::rose},

    // The home carousel's look item: bottom strip, side and foot shadows, like button.
    {"home_cell_bottom", 244, 62, Cell, p::white, p::blush},
    {"home_cell_shadow", 12, 260, Cell, p::mist, clear},
    {"home_cell_shadow_bottom", 244, 8, Cell, p::mist, clear},
    {"home_btn_like", 40, 33, Icon, clear, p::rose, Heart},

    // Table rows and bubbles.
    {"cityListCell_bg", 320, 40, Cell, p::night, p::plum},
    {"shopSearch_cell_bg", 320, 70, Cell, p::white, p::blush},
    {"shopSearch_notLocation_cell_bg", 320, 70, Cell, p::cream, p::blush},
    {"roadshow_cellBg_active", 320, 100, Cell, p::blush, p::rose},
    {"roadshow_cellBg_noActive", 320, 100, Cell, p::mist, p::grey},
    {"roadshow_btn_reserve", 76, 30, Button, p::white, p::rose},
    {"roadshow_btn_reserve_disabled", 76, 30, Button, p::mist, p::grey},
    {"roadshow_btn_help", 28, 28, Dot, p::plum},
    {"roadshow_tip_close", 24, 24, Icon, clear, p::plum, Close},
    {"roadshow_panel_bg", 300, 100, Panel, p::white, p::rose},
    {"personal_QA_cell_bg", 40, 40, Bubble, p::white, p::blush},
    {"common_school_photo", 40, 40, Badge, p::orchid, p::white, None, "校"},

    // Personal centre: the frame around the photo, its camera button and the rows of the entries.
    {"personal_photo_frame", 96, 96, Button, p::white, p::blush},
    {"personal_btn_camera", 30, 30, Button, p::rose, p::white, Camera},
    {"personal_item_bg", 280, 44, Cell, p::white, p::blush},

    // Reservation slots and the terms check box.
    {"reservation_btn_time_normal.png", 54, 54, Button, p::blush, p::mauve},
    {"reservation_btn_time_forbidden.png", 54, 54, Button, p::mist, p::grey},
    {"reservation_btn_time_selected.png", 54, 54, Button, p::plum, p::rose},
    {"reservation_btn_action", 110, 36, Button, p::plum, p::white},
    {"common_checkbox", 22, 22, Button, p::white, p::grey},
    {"common_checkbox_selected", 22, 22, Button, p::rose, p::white, Check},

    // The two terms pages.
    {"policy_privacy.png", 300, 1180, Terms, p::white, p::plum, None, "隐私条款"},
    {"policy_service.png", 300, 980, Terms, p::white, p::plum, None, "服务条款"},

    // Store map.
    {"map_annotation", 26, 36, Pin, p::rose},
    {"map_store_bg", 320, 120, Panel, p::white, p::rose},
    {"map_store_bg_noPromotion", 320, 120, Panel, p::white, p::grey},

    // Product scanner and the product's tab strip (the strip shows both pictures at half size).
    {"product_scanBack", 230, 230, ScanFrame, clear, p::rose},
    {"product_scanLine", 207, 8, ScanLine, p::rose},
    {"product_slideBg", 640, 90, TabStrip, p::mauve, p::blush},
    {"product_slide", 261, 90, TabMarker, p::cream},
    // The product's panel buttons (normal and selected) and the buttons inside its panels.
    {"product_btn_item", 56, 48, Button, p::white, p::mauve},
    {"product_btn_item_selected", 56, 48, Button, p::berry, p::white},
    {"product_btn_small", 76, 28, Button, p::berry, p::white},

    // Look detail: the like button, the product panel with its toggle, and the share-target menu.
    {"detail_btn_like", 30, 30, Button, p::blush, p::rose, Heart},
    {"detail_btn_toggle", 22, 90, Button, p::rose, p::white, BackChevron},
    {"detail_product_bg", 278, 110, Panel, p::white, p::rose},
    {"detail_shareMenu_bg", 116, 163, Panel, p::white, p::mauve},

    // Sharing: the card that stands in for a missing picture, the reservation card's picture, the share
    // button, the web sign-in's close button, and the social networks.
    {"wl_default.jpg", 300, 300, Placeholder, p::cream, p::rose, None, "妆艺分享"},
    {"share_reservation_pic.jpg", 150, 150, Placeholder, p::blush, p::mauve, None, "明星彩妆师"},
    {"share_btn_bg", 290, 40, Button, p::plum, p::white},
    {"SinaWeibo.bundle/images/close.png", 29, 29, Icon, clear, p::grey, Close},
    {"sns_sina", 44, 44, Badge, p::berry, p::white, None, "微"},
    {"sns_tencent", 44, 44, Badge, p::orchid, p::white, None, "T"},
    {"sns_renren", 44, 44, Badge, p::amber, p::white, None, "人"},
    {"sns_wechatFriend", 44, 44, Badge, p::jade, p::white, None, "友"},
    {"sns_wechatMoment", 44, 44, Badge, p::plum, p::white, None, "圈"},

    // Look search: the keyword field's frame, its search button and the school web-site button.
    {"search_input_bg", 240, 34, Button, p::aubergine, p::rose},
    {"search_btn_go", 44, 34, Icon, clear, p::mauve, Search},
    {"search_btn_webPage", 115, 24, Button, p::berry, p::white},

    // Member forms: the frame of a field, and the button that sends the form, dark under its white title.
    {"member_input_bg", 240, 34, Button, p::aubergine, p::rose},
    {"member_btn_submit", 240, 38, Button, p::plum, p::white},
};
// Portraits that stand in for the pictures of a phone's photo library, drawn at double density.
inline constexpr PictureRecipe libraryPhotos[] = {
    {"photo-1.jpg", 180, 240, Background, p::blush, p::rose, None, "小雅"},
    {"photo-2.jpg", 180, 240, Background, p::cream, p::mauve, None, "琳琳"},
    {"photo-3.jpg", 240, 180, Background, p::cream, p::honey, None, "周末"},
};
} // namespace detail

// Every bundled picture but the animations.
inline std::span<const PictureRecipe> pictureRecipes() {
    return detail::recipes;
}

// The demo photo library of `make run`.
inline std::span<const PictureRecipe> libraryPhotoRecipes() {
    return detail::libraryPhotos;
}

// The loading animation over pictures that are still on their way.
inline constexpr std::string_view loadingAnimationName = "loading.gif";
inline constexpr int loadingAnimationWidth = 64;
inline constexpr int loadingAnimationHeight = 44;
inline constexpr int loadingAnimationFrames = 10;

} // namespace pictures
