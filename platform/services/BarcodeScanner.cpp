/*
 * Finds barcodes in a picture with zbar. The picture is flattened over white into one grey byte
 * per pixel, and zbar reads that buffer in place. Scanning uses the set density and the enabled
 * symbologies, and each decoded symbol becomes a name and its data.
 */
#include "platform/services/BarcodeScanner.h"

#include "platform/graphics/Image.h"

#include <algorithm>
#include <cstdint>
#include <zbar.h>

namespace services {

using namespace zbar;

namespace {

// Luma of each pixel over white, as zbar's grey "Y800" format holds it: the premultiplied colour's luma
// plus the white that shows through.
std::vector<std::uint8_t> greyOf(const gfx::Image& picture) {
    std::vector<std::uint8_t> grey(static_cast<size_t>(picture.width()) * picture.height());
    for (size_t i = 0; i < grey.size(); ++i) {
        auto word = picture.premultipliedPixel(i);
        // The weights sum to 256, so the shift divides by 256; a premultiplied white (255,255,255)
        // gives 255.
        std::uint32_t luma = (77 * (word >> 16 & 0xFF) + 150 * (word >> 8 & 0xFF) + 29 * (word & 0xFF)) >> 8;
        // Adds 255 minus alpha for the white showing through; a transparent pixel (alpha 0, colour
        // 0) becomes 255.
        grey[i] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, luma + 255 - (word >> 24)));
    }
    return grey;
}

} // namespace

std::vector<BarcodeSymbol> BarcodeScanner::scan(const gfx::Image& picture) const {
    std::vector<BarcodeSymbol> symbols;
    if (picture.isEmpty())
        return symbols;
    auto grey = greyOf(picture);
    zbar_image_t* image = zbar_image_create();
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, static_cast<unsigned>(picture.width()),
                        static_cast<unsigned>(picture.height()));
    // A null cleanup handler leaves the buffer owned by grey, which lives until after the image is
    // destroyed.
    zbar_image_set_data(image, grey.data(), grey.size(), nullptr);
    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_X_DENSITY, scanDensity);
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_Y_DENSITY, scanDensity);
    for (auto [symbology, enabled] : m_settings)
        zbar_image_scanner_set_config(scanner, static_cast<zbar_symbol_type_t>(symbology), ZBAR_CFG_ENABLE,
                                      enabled ? 1 : 0);
    // A positive result counts the symbols found; zero or an error leaves the list empty.
    if (zbar_scan_image(scanner, image) > 0) {
        for (auto* symbol = zbar_image_first_symbol(image); symbol; symbol = zbar_symbol_next(symbol))
            symbols.push_back(
                {zbar_get_symbol_name(zbar_symbol_get_type(symbol)), zbar_symbol_get_data(symbol)});
    }
    zbar_image_destroy(image);
    zbar_image_scanner_destroy(scanner);
    return symbols;
}

} // namespace services
