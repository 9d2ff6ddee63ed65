#pragma once

// Stored text as the windows and the sync show it. Header-only and included
// by no file of core/ itself, so core links no Qt; it lives here so the
// layers above that do use Qt (ui/, sync/) share one conversion.
#include <QString>
#include <string_view>

namespace brindlemark {

// Stored text is UTF-8.
inline QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A stored word (ASCII) to compare a cell with, without making a QString of it.
inline QLatin1String latin1(std::string_view word)
{
    return QLatin1String(word.data(), static_cast<qsizetype>(word.size()));
}

}  // namespace brindlemark
