/*
 * Splits a text at a separator into views or owned strings, joins strings back with a separator,
 * and reads a leading signed decimal number. splitAll copies the views that splitViews finds, so
 * the two functions give the same pieces for empty text and for trailing separators.
 */
#include "core/StringSplit.h"

namespace brindlemark {

std::vector<std::string_view> splitViews(std::string_view text, std::string_view separator)
{
    std::vector<std::string_view> pieces;
    if (text.empty())
        return pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        // Each search starts just after the previous separator. With ";", "a;;b" gives "a", "",
        // "b". "a;" gives "a" and then a final empty piece, because substr at the end of the text
        // is empty.
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

std::vector<std::string> splitAll(std::string_view text, std::string_view separator)
{
    const std::vector<std::string_view> views = splitViews(text, separator);
    return {views.begin(), views.end()};
}

long long leadingNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Digits stop adding once the value reaches 10^12, so a long run of digits stays far
        // inside the long long range. "123abc" gives 123 and "  -7" gives -7.
        if (value < 1'000'000'000'000LL)
            value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

std::string joinAll(const std::vector<std::string>& pieces, std::string_view separator)
{
    std::string text;
    // Reserves the whole result once. Three pieces of 2 characters with a 1-character separator
    // need 2*1 + 6 = 8 bytes.
    std::size_t size = pieces.empty() ? 0 : separator.size() * (pieces.size() - 1);
    for (const std::string& piece : pieces)
        size += piece.size();
    text.reserve(size);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            text += separator;
        text += pieces[i];
    }
    return text;
}

}  // namespace brindlemark
