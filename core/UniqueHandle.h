#pragma once

namespace brindlemark {

// Owns one handle of a C API, so that every return path and every exception
// gives it back through Close exactly once. A null handle is never closed.
template <class Handle, auto Close>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) : handle_(handle) {}
    ~UniqueHandle() { reset(); }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    // For an API that hands the handle back through a pointer; a handle held
    // before is closed first, so filling the holder twice leaks nothing.
    Handle* out()
    {
        reset();
        return &handle_;
    }
    Handle get() const { return handle_; }

private:
    void reset()
    {
        if (handle_)
            Close(handle_);
        handle_ = Handle{};
    }

    Handle handle_{};
};

}  // namespace brindlemark
