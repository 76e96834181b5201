#pragma once
// One class per bitmap, icon and mouse-pointer resource of the program,
// named like the resource; constructed without arguments, each loads its
// image. The images are compiled in under resources/bitmaps/.
#include <string>
#include <vector>

class QPixmap;
class QImage;

namespace tamo::common {

class RESOURCEIMAGE {
public:
    enum class Kind { Bitmap, Icon, Pointer };
    virtual ~RESOURCEIMAGE();
    RESOURCEIMAGE(const RESOURCEIMAGE&) = delete;
    RESOURCEIMAGE& operator=(const RESOURCEIMAGE&) = delete;

    Kind kind() const { return kind_; }
    const std::string& name() const { return name_; }
    bool loaded() const;
    int width() const;
    int height() const;
    QPixmap pixmap() const;
    QImage image() const;

protected:
    RESOURCEIMAGE(Kind kind, std::string name);

private:
    Kind kind_;
    std::string name_;
    struct Impl;
    Impl* d_;
};

// The bitmap, icon and mouse-pointer classes the resource classes derive from.
class BITMAP : public RESOURCEIMAGE {
public:
    explicit BITMAP(std::string name) : RESOURCEIMAGE(Kind::Bitmap, std::move(name)) {}
};
class ICON : public RESOURCEIMAGE {
public:
    explicit ICON(std::string name) : RESOURCEIMAGE(Kind::Icon, std::move(name)) {}
};
class POINTER : public RESOURCEIMAGE {
public:
    explicit POINTER(std::string name) : RESOURCEIMAGE(Kind::Pointer, std::move(name)) {}
    // The hot spot (top-left pixel for every pointer of the program).
    int hotSpotX() const { return 0; }
    int hotSpotY() const { return 0; }
};

// NAME and BASE name classes: no parentheses can stand around them.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define TAMO_RESOURCE_CLASS(NAME, BASE) \
    class NAME : public BASE {          \
    public:                             \
        NAME() : BASE(#NAME) {}         \
    };
// NOLINTEND(bugprone-macro-parentheses)
#define TAMO_BITMAP(NAME) TAMO_RESOURCE_CLASS(NAME, BITMAP)
#define TAMO_ICON(NAME) TAMO_RESOURCE_CLASS(NAME, ICON)
#define TAMO_POINTER(NAME) TAMO_RESOURCE_CLASS(NAME, POINTER)
#include "common/resourcelist.inc"
#undef TAMO_BITMAP
#undef TAMO_ICON
#undef TAMO_POINTER
#undef TAMO_RESOURCE_CLASS

// Every resource class: name and kind (the four without a resource
// included, flagged).
struct ResourceEntry {
    const char* name;
    RESOURCEIMAGE::Kind kind;
    bool hasResource;
};
const std::vector<ResourceEntry>& resourceClasses();

// Draws the image of a resource (our own simple drawings); a null image for
// a name without a resource. The compiled-in files are made from these.
QImage drawResourceImage(const std::string& name);

}  // namespace tamo::common
