#pragma once
// An image list for list views: images of one size addressed from 1, with
// the drag-image and overlay operations of such a list.
#include <cstdint>
#include <memory>

class QImage;
class QWidget;

namespace tamo::gui {
class ImageList;
}

namespace tamo::common {

class RESOURCEIMAGE;

class OYIMAGELIST {
public:
    using Handle = std::uintptr_t;
    struct Point {
        int x = 0;
        int y = 0;
    };

    // A new list of the image size with room for `initialCount` images; the
    // first image is added when given (bitmaps and icons only).
    OYIMAGELIST(int initialCount, int width, int height, const RESOURCEIMAGE* first = nullptr);
    // Wraps an existing list when `existing` is not null (the size is then
    // that list's); otherwise as above with an initial count of 0.
    OYIMAGELIST(Handle existing, int width, int height, const RESOURCEIMAGE* first, bool wrap);
    ~OYIMAGELIST();
    OYIMAGELIST(const OYIMAGELIST&) = delete;
    OYIMAGELIST& operator=(const OYIMAGELIST&) = delete;

    // A bitmap or icon, scaled to the list's size; its number, 0 when
    // refused (another kind, no list).
    int ADD(const RESOURCEIMAGE& image);
    // A bitmap whose black pixels become transparent.
    int ADDMASK(const RESOURCEIMAGE& bitmap);
    Handle HANDLE() const { return handle_; }
    OYIMAGELIST& DESTROY();

    bool BEGINDRAG(int image = 1);
    // The point's y is turned into the window's height minus y, in the
    // caller's point too.
    bool DRAGENTER(Point& point, QWidget* window);
    bool DRAGMOVE(Point& point);
    bool DRAGLEAVE();
    void ENDDRAG();
    bool CREATEOVERLAYIMAGE(int image, int overlay = 1);

    // What the list holds (tests and list views).
    int count() const;
    QImage image(int no) const;
    int width() const;
    int height() const;
    int dragImage() const { return dragImage_; }
    Point dragPosition() const { return dragPos_; }
    int dragHeight() const { return dragHeight_; }
    QWidget* dragWindow() const { return dragWindow_; }
    int overlayImage(int overlay) const;

    // The list behind a handle (nullptr when none); for list views.
    static const OYIMAGELIST* fromHandle(Handle h);
    // The same images for a list view or tree view (setSmallImageList,
    // setImageList); it follows later additions and lives as long as the
    // list. nullptr after DESTROY.
    gui::ImageList* viewList();

    struct List;

private:
    int append(const QImage& img);
    List* list() const;

    Handle handle_ = 0;
    QWidget* dragWindow_ = nullptr;
    int dragHeight_ = 0;
    int dragImage_ = 0;
    Point dragPos_;
};

}  // namespace tamo::common
