/*
 * Converts a picture into zbar's grey format and runs a freshly created zbar image scanner over
 * it. The scanner is set to the scan density in both directions and to each symbology setting in
 * turn, and each decoded symbol's type name and data are collected in zbar's order.
 */
#include "platform/services/barcode/BarcodeScanner.h"

#include "platform/graphics/Image.h"
#include "platform/services/barcode/ZbarLibrary.h"

#include <algorithm>
#include <cstdint>

namespace services {

using namespace zbar;

namespace {

// Luma of each pixel over white, as zbar's grey "Y800" format holds it: the premultiplied colour's luma
// plus the white that shows through.
std::vector<std::uint8_t> greyOf(const gfx::Image& picture) {
    std::vector<std::uint8_t> grey(static_cast<size_t>(picture.width()) * picture.height());
    for (size_t i = 0; i < grey.size(); ++i) {
        auto word = picture.premultipliedPixel(i);
        // The integer weights sum to 256, so the shift divides by 256: white 255,255,255 gives
        // 256*255 >> 8 = 255.
        std::uint32_t luma = (77 * (word >> 16 & 0xFF) + 150 * (word >> 8 & 0xFF) + 29 * (word & 0xFF)) >> 8;
        // Adds back the white behind transparency: a fully transparent pixel has alpha 0 and
        // premultiplied colour 0, so it gives 0 + 255 = 255, and min caps any sum above 255.
        grey[i] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, luma + 255 - (word >> 24)));
    }
    return grey;
}

} // namespace

std::vector<BarcodeSymbol> BarcodeScanner::scan(const gfx::Image& picture) const {
    std::vector<BarcodeSymbol> symbols;
    const auto* zbar = ZbarLibrary::shared();
    // Without zbar nothing is read, just as for a picture holding no code.
    if (picture.isEmpty() || !zbar)
        return symbols;
    auto grey = greyOf(picture);
    zbar_image_t* image = zbar->imageCreate();
    zbar->imageSetFormat(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar->imageSetSize(image, static_cast<unsigned>(picture.width()),
                       static_cast<unsigned>(picture.height()));
    // zbar reads grey in place and, with no cleanup handler, never frees it, so grey must outlive
    // the scan below.
    zbar->imageSetData(image, grey.data(), grey.size(), nullptr);
    zbar_image_scanner_t* scanner = zbar->scannerCreate();
    zbar->scannerSetConfig(scanner, ZBAR_NONE, ZBAR_CFG_X_DENSITY, scanDensity);
    zbar->scannerSetConfig(scanner, ZBAR_NONE, ZBAR_CFG_Y_DENSITY, scanDensity);
    for (auto [symbology, enabled] : m_settings)
        zbar->scannerSetConfig(scanner, static_cast<zbar_symbol_type_t>(symbology), ZBAR_CFG_ENABLE,
                               enabled ? 1 : 0);
    // Only a positive count means symbols were found; zero or a negative error leaves the list
    // empty.
    if (zbar->scanImage(scanner, image) > 0) {
        for (auto* symbol = zbar->imageFirstSymbol(image); symbol; symbol = zbar->symbolNext(symbol))
            symbols.push_back({zbar->symbolName(zbar->symbolType(symbol)), zbar->symbolData(symbol)});
    }
    zbar->imageDestroy(image);
    zbar->scannerDestroy(scanner);
    return symbols;
}

} // namespace services
