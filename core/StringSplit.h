#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brindlemark {

// Splits at every occurrence of the separator, keeping empty pieces; the
// empty text gives no piece at all and a text ending with the separator
// gives a final empty piece. The stored formats are read with exactly
// these rules.
std::vector<std::string> splitAll(std::string_view text, std::string_view separator);

// The same pieces as views into the text, for readers of large values that
// keep the text while they use them.
std::vector<std::string_view> splitViews(std::string_view text, std::string_view separator);

// The pieces joined with the separator between them: what splitAll takes
// apart, except that one empty piece and no piece both give the empty text.
std::string joinAll(const std::vector<std::string>& pieces, std::string_view separator);

// The numeric value of a text's leading decimal digits (after blanks and an
// optional sign); a text without digits is 0. Values past the int range
// are clamped, which is enough for the 16-bit checks that follow.
long long leadingNumber(std::string_view text);

}  // namespace brindlemark
