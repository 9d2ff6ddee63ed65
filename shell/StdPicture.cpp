/*
 * Each picture takes a fresh handle from a counter and sits in a process-wide map until destroyed,
 * so imageOf can turn a handle back into its image.
 */
#include "shell/StdPicture.h"

#include <map>

namespace {

std::map<std::uint32_t, const StdPicture*>& livePictures()
{
    static std::map<std::uint32_t, const StdPicture*> pictures;
    return pictures;
}

std::uint32_t nextHandle()
{
    static std::uint32_t last = 0;
    // Pre-increment starts at 1, so 0 names no picture.
    return ++last;
}

}  // namespace

StdPicture::StdPicture(Type type, QIcon image) : type_(type), image_(std::move(image)), handle_(nextHandle())
{
    livePictures()[handle_] = this;
}

StdPicture::~StdPicture()
{
    livePictures().erase(handle_);
}

QIcon StdPicture::imageOf(std::uint32_t handle)
{
    const auto it = livePictures().find(handle);
    return it == livePictures().end() ? QIcon() : it->second->image();
}
