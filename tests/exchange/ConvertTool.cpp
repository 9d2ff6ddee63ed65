// Reads an iCalendar or CSV file into an empty store and writes that store
// out again in the format the output file's name ends with, so checks
// outside C++ can compare a file with what Brindlemark makes of it.
//
//   exchange_convert IN OUT.ics|OUT.csv DATE_FORMAT

#include <fstream>
#include <iostream>
#include <iterator>

#include "core/MemorySettingsStore.h"
#include "exchange/Exchange.h"

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::cerr << "usage: exchange_convert IN OUT.ics|OUT.csv DATE_FORMAT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    brindlemark::MemorySettingsStore store;
    const brindlemark::ImportResult result = brindlemark::importFile(store, contents, argv[3], false);
    if (result.failure || !result.applied) {
        std::cerr << argv[1] << ": " << result.failure.value_or("") << "\n";
        for (const std::string& line : result.problemLines())
            std::cerr << argv[1] << ": " << line << "\n";
        return 1;
    }
    const std::string out = argv[2];
    std::ofstream(out, std::ios::binary) << (out.ends_with(".csv") ? brindlemark::exportCsv(store, argv[3])
                                                                    : brindlemark::exportICalendar(store, argv[3]));
    return 0;
}
