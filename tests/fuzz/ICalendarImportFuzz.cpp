// libFuzzer target for the iCalendar import: calendars from other programs
// and servers. Input that does not begin as a calendar is made to, so every
// run reaches the reader.
#include "tests/fuzz/ImportFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string contents(reinterpret_cast<const char*>(data), size);
    if (brindlemark::detectFormat(contents) != brindlemark::ExchangeFormat::ICalendar)
        contents = "BEGIN:VCALENDAR\r\n" + contents;
    brindlemark::fuzz::importTwice(contents);
    return 0;
}
