/*
 * Reads a character's letter from the table at its offset from the range's first ideograph; any
 * other unit gives its low byte.
 */
#include "server/status/hanziInitialLetter.h"

namespace {

constexpr char16_t firstHanzi = 0x4E00;
constexpr char16_t lastHanzi = 0x9FA5;

} // namespace

char hanziInitialLetter(char16_t character) {
    if (character >= firstHanzi && character <= lastHanzi)
        return pinyinInitialTable()[character - firstHanzi];
    return static_cast<char>(character & 0xFF);
}
