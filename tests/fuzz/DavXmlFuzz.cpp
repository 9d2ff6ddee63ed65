// libFuzzer target for the DAV XML reader: the 207 Multi-Status answers of
// a server nobody here controls. Whatever it reads must neither crash nor
// trip a sanitizer, and so must decoding each member's href, which the
// engine does to every one.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "sync/DavXml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const std::optional<brindlemark::Multistatus> read = brindlemark::readMultistatus(body))
        for (const brindlemark::DavEntry& entry : read->entries)
            static_cast<void>(brindlemark::hrefPath(entry.href));
    return 0;
}
