#pragma once

#include <zbar.h>

namespace core {
class DynamicLibrary;
}

namespace services {

// zbar, opened on first use, so that a launch loads neither it nor the video and bus libraries it pulls in;
// the bar-code scanner and the camera read through it. Holds the functions they call.
class ZbarLibrary {
public:
    // The process's zbar, opened on first use (from any thread); nullptr when the library or one of its
    // functions is missing.
    static const ZbarLibrary* shared();

    decltype(&zbar::zbar_image_create) imageCreate{};
    decltype(&zbar::zbar_image_destroy) imageDestroy{};
    decltype(&zbar::zbar_image_set_format) imageSetFormat{};
    decltype(&zbar::zbar_image_set_size) imageSetSize{};
    decltype(&zbar::zbar_image_set_data) imageSetData{};
    decltype(&zbar::zbar_image_get_width) imageWidth{};
    decltype(&zbar::zbar_image_get_height) imageHeight{};
    decltype(&zbar::zbar_image_get_data) imageData{};
    decltype(&zbar::zbar_image_get_data_length) imageDataLength{};
    decltype(&zbar::zbar_image_convert) imageConvert{};
    decltype(&zbar::zbar_image_first_symbol) imageFirstSymbol{};

    decltype(&zbar::zbar_image_scanner_create) scannerCreate{};
    decltype(&zbar::zbar_image_scanner_destroy) scannerDestroy{};
    decltype(&zbar::zbar_image_scanner_set_config) scannerSetConfig{};
    decltype(&zbar::zbar_scan_image) scanImage{};
    decltype(&zbar::zbar_symbol_next) symbolNext{};
    decltype(&zbar::zbar_symbol_get_type) symbolType{};
    decltype(&zbar::zbar_symbol_get_data) symbolData{};
    decltype(&zbar::zbar_get_symbol_name) symbolName{};

    decltype(&zbar::zbar_video_create) videoCreate{};
    decltype(&zbar::zbar_video_destroy) videoDestroy{};
    decltype(&zbar::zbar_video_open) videoOpen{};
    decltype(&zbar::zbar_negotiate_format) negotiateFormat{};
    decltype(&zbar::zbar_video_enable) videoEnable{};
    decltype(&zbar::zbar_video_get_fd) videoFd{};
    decltype(&zbar::zbar_video_next_image) videoNextImage{};

private:
    friend class core::DynamicLibrary;

    ZbarLibrary() = default;
    bool open();
};

} // namespace services
