// libFuzzer target for the stored category tree. The program writes back the
// tree it built from what it read, so reading that again must give the same
// categories, or a restart would change them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/TreeNodesFormat.h"

using namespace brindlemark;

namespace {

[[noreturn]] void mismatch(const char* what)
{
    std::fprintf(stderr, "TreeNodesFuzz: %s\n", what);
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view value(reinterpret_cast<const char*>(data), size);
    const TreeLoad first = readTreeNodes(value);
    const std::string written = writeTreeNodes(first.nodes);
    const TreeLoad second = readTreeNodes(written);

    if (second.nodes != first.nodes)
        mismatch("the written tree reads back as other nodes");
    if (second.nextNodeId != first.nextNodeId)
        mismatch("the written tree gives another next id");
    // Writing keeps only what could be built, so it may lose problems but
    // never adds one.
    if (second.problems.size() > first.problems.size())
        mismatch("the written tree reads with more problems than the original");
    if (writeTreeNodes(second.nodes) != written)
        mismatch("writing the same nodes twice gives different values");
    return 0;
}
