#pragma once

#include <string_view>

// The initial letters of the Mandarin pinyin readings of U+4E00 to U+9FA5, one lower-case letter per
// code point in order (20,902 letters; generated at build time).
std::string_view pinyinInitialTable();

// For a character of that range, its table letter; for any other UTF-16 code unit, its low 8 bits
// (so an ASCII letter or digit gives itself).
char hanziInitialLetter(char16_t character);
