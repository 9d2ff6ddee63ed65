#pragma once

#include <QIcon>
#include <QMetaType>
#include <cstdint>
#include <memory>

// A picture as the notification-area icon takes one: a kind, an image and
// a handle that names the picture inside a request record, the way a
// 32-bit icon handle does.
class StdPicture {
public:
    enum Type { None = 0, Bitmap = 1, Metafile = 2, Icon = 3, EnhancedMetafile = 4 };

    StdPicture(Type type, QIcon image);
    ~StdPicture();
    StdPicture(const StdPicture&) = delete;
    StdPicture& operator=(const StdPicture&) = delete;

    Type type() const { return type_; }
    std::uint32_t handle() const { return handle_; }
    const QIcon& image() const { return image_; }

    // The image of the live picture with that handle; an empty icon for a
    // handle no picture has (0, or a picture already gone).
    static QIcon imageOf(std::uint32_t handle);

private:
    Type type_;
    QIcon image_;
    std::uint32_t handle_;
};

// Pictures are assigned by reference: the control and its host share one.
using Picture = std::shared_ptr<StdPicture>;
Q_DECLARE_METATYPE(Picture)
