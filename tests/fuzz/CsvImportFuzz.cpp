// libFuzzer target for the CSV import: spreadsheets saved by any program.
// Input without the header row is given one, so every run reaches the
// reader.
#include "tests/fuzz/ImportFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string contents(reinterpret_cast<const char*>(data), size);
    if (brindlemark::detectFormat(contents) != brindlemark::ExchangeFormat::Csv)
        contents = "Category,Task,Priority,Type,Due Date,Notes,Done\r\n" + contents;
    brindlemark::fuzz::importTwice(contents);
    return 0;
}
