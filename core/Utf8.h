#pragma once

#include <string_view>

namespace brindlemark {

// True when the bytes are well-formed UTF-8 as Unicode defines it: no
// overlong forms, no UTF-16 surrogates, nothing past U+10FFFF and no
// sequence cut short. Text that fails would not survive the registry's
// UTF-16 or a strict reader of the database.
bool isValidUtf8(std::string_view text);

}  // namespace brindlemark
