#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace gfx {
class Image;
}

namespace services {

// A symbol zbar decoded: its symbology's name ("EAN-13", "ISBN-13", "I2/5", ...) and its data text.
struct BarcodeSymbol {
    std::string type;
    std::string data;

    bool operator==(const BarcodeSymbol&) const = default;
    // For test messages.
    friend std::ostream& operator<<(std::ostream& out, const BarcodeSymbol& symbol) {
        return out << symbol.type << " " << symbol.data;
    }
};

// zbar's symbologies by zbar's numbers, as far as the app names them.
enum class Symbology : int { Ean13 = 13, Isbn13 = 14, Interleaved2of5 = 25 };

// One symbology switched on or off on top of zbar's defaults.
struct SymbologySetting {
    Symbology symbology;
    bool enabled;
};

// zbar's image scanner, scanning every third line across and down; every symbology at zbar's default unless
// a setting says otherwise. Each picture gets a scanner of its own: zbar's decoders would otherwise carry a
// code over from one picture into the next.
class BarcodeScanner {
public:
    static constexpr int scanDensity = 3;

    explicit BarcodeScanner(std::vector<SymbologySetting> settings = {}) : m_settings(std::move(settings)) {}

    // The symbols found in the picture (upright, as the decoders give it), in zbar's order; transparent parts
    // read as white.
    std::vector<BarcodeSymbol> scan(const gfx::Image& picture) const;

private:
    std::vector<SymbologySetting> m_settings;
};

} // namespace services
