/*
 * Turns a business name into a directory name by splitting it into words at Unicode white space,
 * keeping only letters and digits within each word, joining the words with "_" and lower-casing
 * the result with root-locale rules.
 */
#include "adapters/business_registry/safe_name.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <vector>

namespace quorvel {
namespace {

bool is_letter_or_digit(UChar32 c) {
    return (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

}  // namespace

std::string safe_business_name(const std::string& name) {
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(name);
    std::vector<icu::UnicodeString> words;
    icu::UnicodeString word;
    // The loop steps by code point, not by UTF-16 unit, so a character outside the basic plane is
    // classified whole; punctuation such as "." is dropped without splitting a word, so "S.R.L."
    // becomes "srl".
    for (int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        i += U16_LENGTH(c);
        if (u_isUWhiteSpace(c)) {
            if (!word.isEmpty()) words.push_back(word);
            word.remove();
        } else if (is_letter_or_digit(c)) {
            word.append(c);
        }
    }
    if (!word.isEmpty()) words.push_back(word);

    icu::UnicodeString joined;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0) joined.append(static_cast<UChar>('_'));
        joined.append(words[i]);
    }
    joined.toLower(icu::Locale::getRoot());
    std::string out;
    joined.toUTF8String(out);
    return out;
}

}  // namespace quorvel
