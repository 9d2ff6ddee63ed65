#pragma once

// The whole-file iCalendar import; the export is exportICalendar
// (Exchange.h). Both are made of the one-object code of ICalendarFormat.h.
#include <optional>
#include <string>
#include <string_view>

#include "exchange/ImportBatch.h"

namespace brindlemark {

// Hands the tasks and tree of an iCalendar file to `sink` as they are
// read, each component by libical; due dates come out in dateFormat. Stops
// where the sink refuses the file. The reason when the file holds no
// complete VCALENDAR, else nothing.
std::optional<std::string> readICalendar(std::string_view contents, const std::string& dateFormat, ImportSink& sink);

}  // namespace brindlemark
