/*
 * Loads zbar at run time and binds every zbar function the scanner and the camera use into the
 * ZbarLibrary's function pointers. shared opens it once per process through
 * core::DynamicLibrary::openOnce and keeps the result, null included, for every later call. open
 * binds the pointers and reports whether all of them were found.
 */
#include "platform/services/barcode/ZbarLibrary.h"

#include "platform/core/DynamicLibrary.h"
#include "platform/core/Log.h"

namespace services {

const ZbarLibrary* ZbarLibrary::shared() {
    // A function-local static is initialized once even when several threads reach it first, so the
    // library is opened and any failure is logged at most once.
    static const ZbarLibrary* library = [] {
        auto* opened = core::DynamicLibrary::openOnce<ZbarLibrary>();
        if (!opened)
            core::Log::line("zbar: libzbar.so.0 or one of its functions is missing: no bar codes are read");
        return opened;
    }();
    return library;
}

bool ZbarLibrary::open() {
    // zbar's headers state no version; its interface has been library version 0 throughout.
    core::DynamicLibrary zbar("libzbar.so.0");
    // The && chain stops at the first function that does not bind, so open succeeds only when
    // every pointer is set; one missing function makes the whole library count as missing.
    return zbar.bind("zbar_image_create", imageCreate) && zbar.bind("zbar_image_destroy", imageDestroy) &&
           zbar.bind("zbar_image_set_format", imageSetFormat) &&
           zbar.bind("zbar_image_set_size", imageSetSize) && zbar.bind("zbar_image_set_data", imageSetData) &&
           zbar.bind("zbar_image_get_width", imageWidth) && zbar.bind("zbar_image_get_height", imageHeight) &&
           zbar.bind("zbar_image_get_data", imageData) &&
           zbar.bind("zbar_image_get_data_length", imageDataLength) &&
           zbar.bind("zbar_image_convert", imageConvert) &&
           zbar.bind("zbar_image_first_symbol", imageFirstSymbol) &&
           zbar.bind("zbar_image_scanner_create", scannerCreate) &&
           zbar.bind("zbar_image_scanner_destroy", scannerDestroy) &&
           zbar.bind("zbar_image_scanner_set_config", scannerSetConfig) &&
           zbar.bind("zbar_scan_image", scanImage) && zbar.bind("zbar_symbol_next", symbolNext) &&
           zbar.bind("zbar_symbol_get_type", symbolType) && zbar.bind("zbar_symbol_get_data", symbolData) &&
           zbar.bind("zbar_get_symbol_name", symbolName) && zbar.bind("zbar_video_create", videoCreate) &&
           zbar.bind("zbar_video_destroy", videoDestroy) && zbar.bind("zbar_video_open", videoOpen) &&
           zbar.bind("zbar_negotiate_format", negotiateFormat) &&
           zbar.bind("zbar_video_enable", videoEnable) && zbar.bind("zbar_video_get_fd", videoFd) &&
           zbar.bind("zbar_video_next_image", videoNextImage);
}

} // namespace services
