#pragma once

// The whole-file iCalendar export and import (the format is described in
// Exchange.h), both made of the one-object code of ICalendarFormat.h.
#include <optional>
#include <string>
#include <string_view>

#include "core/SettingsStore.h"
#include "exchange/ImportBatch.h"

namespace brindlemark {

// Every task of the store, and its tree, as one VCALENDAR. Raises AppError
// when the store cannot be read.
std::string exportICalendar(const SettingsStore& store, const std::string& dateFormat);

// Hands the tasks and tree of an iCalendar file to `sink` as they are
// read, each component by libical; due dates come out in dateFormat. Stops
// where the sink refuses the file. The reason when the file holds no
// complete VCALENDAR, else nothing.
std::optional<std::string> readICalendar(std::string_view contents, const std::string& dateFormat, ImportSink& sink);

}  // namespace brindlemark
