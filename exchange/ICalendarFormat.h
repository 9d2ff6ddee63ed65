#pragma once

#include <string>

#include "exchange/ImportBatch.h"

namespace brindlemark {

// The tasks and tree of an iCalendar file, read with libical; due dates
// come out in dateFormat. Nothing when the file holds no VCALENDAR libical
// can read, with the reason in failure.
std::optional<ImportBatch> readICalendar(const std::string& contents, const std::string& dateFormat,
    std::string& failure);

// Percent-encoding of one piece of an X-BRINDLEMARK- value.
std::string encodePiece(std::string_view text);
std::optional<std::string> decodePiece(std::string_view text);

}  // namespace brindlemark
