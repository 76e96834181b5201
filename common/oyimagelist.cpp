/*
 * Keeps the image lists in one table shared by the whole process, keyed by handle, while an
 * OYIMAGELIST object carries a handle and the state of its own drag. Methods that need the list
 * look it up by handle at each use, so after DESTROY they find none and answer 0, false or null. A
 * drag starts with BEGINDRAG, then DRAGENTER stores the window height that DRAGMOVE needs, and
 * ENDDRAG clears both.
 */
#include "common/oyimagelist.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <map>
#include <vector>

#include "common/resources.h"
#include "platform/gui/controls.h"

namespace tamo::common {

struct OYIMAGELIST::List {
    int width = 16;
    int height = 16;
    std::vector<QImage> images;
    int overlays[4] = {0, 0, 0, 0};
    const OYIMAGELIST* owner = nullptr;
    std::unique_ptr<gui::ImageList> view;  // for list and tree views, made on demand
};

namespace {
std::map<OYIMAGELIST::Handle, std::unique_ptr<OYIMAGELIST::List>>& lists() {
    static std::map<OYIMAGELIST::Handle, std::unique_ptr<OYIMAGELIST::List>> m;
    return m;
}
// Handles count up from here and are not reused, so 0 can stand for "no list".
OYIMAGELIST::Handle g_next = 0x1000;
}  // namespace

OYIMAGELIST::OYIMAGELIST(int initialCount, int width, int height, const RESOURCEIMAGE* first) {
    if (width >= 0 && height >= 0 && initialCount >= 0) {
        auto l = std::make_unique<List>();
        l->width = width;
        l->height = height;
        l->images.reserve(static_cast<std::size_t>(initialCount));
        l->owner = this;
        handle_ = g_next++;
        lists()[handle_] = std::move(l);
    }
    if (first) ADD(*first);
}

// Wrapping passes -1 as the count, which makes the main constructor create no list. A handle
// missing from the table then leaves handle_ at 0, and adding the first image is refused.
OYIMAGELIST::OYIMAGELIST(Handle existing, int width, int height, const RESOURCEIMAGE* first, bool wrap)
    : OYIMAGELIST(wrap && existing ? -1 : 0, width, height, nullptr) {
    if (wrap && existing && lists().count(existing)) {
        handle_ = existing;
        list()->owner = this;
    }
    if (first) ADD(*first);
}

OYIMAGELIST::~OYIMAGELIST() = default;  // the list goes only with DESTROY

OYIMAGELIST::List* OYIMAGELIST::list() const {
    auto it = lists().find(handle_);
    return it == lists().end() ? nullptr : it->second.get();
}

const OYIMAGELIST* OYIMAGELIST::fromHandle(Handle h) {
    auto it = lists().find(h);
    return it == lists().end() ? nullptr : it->second->owner;
}

// The new size is also the number of the new image, as numbers start at 1. A view that exists
// already gets the same picture, so both keep the same order; one made later copies the whole
// list.
int OYIMAGELIST::append(const QImage& img) {
    List* l = list();
    if (!l || img.isNull()) return 0;
    l->images.push_back(
        img.scaled(std::max(1, l->width), std::max(1, l->height)).convertToFormat(QImage::Format_ARGB32));
    if (l->view) l->view->add(QPixmap::fromImage(l->images.back()));
    return static_cast<int>(l->images.size());
}

int OYIMAGELIST::ADD(const RESOURCEIMAGE& image) {
    if (image.kind() == RESOURCEIMAGE::Kind::Pointer) return 0;
    return append(image.image());
}

int OYIMAGELIST::ADDMASK(const RESOURCEIMAGE& bitmap) {
    if (bitmap.kind() != RESOURCEIMAGE::Kind::Bitmap) return 0;
    QImage img = bitmap.image().convertToFormat(QImage::Format_ARGB32);
    // The test masks out alpha, so black of any opacity counts. It runs before append scales the
    // picture, while the black is still exact.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == 0) img.setPixel(x, y, 0);
    return append(img);
}

gui::ImageList* OYIMAGELIST::viewList() {
    List* l = list();
    if (!l) return nullptr;
    if (!l->view) {
        l->view = std::make_unique<gui::ImageList>(std::max(1, l->width), std::max(1, l->height));
        for (const QImage& img : l->images) l->view->add(QPixmap::fromImage(img));
    }
    return l->view.get();
}

OYIMAGELIST& OYIMAGELIST::DESTROY() {
    lists().erase(handle_);
    handle_ = 0;
    return *this;
}

bool OYIMAGELIST::BEGINDRAG(int image) {
    if (!list() || image < 1 || image > count()) return false;
    dragImage_ = image;
    return true;
}

bool OYIMAGELIST::DRAGENTER(Point& point, QWidget* window) {
    dragWindow_ = window;
    dragHeight_ = window ? window->height() : 0;
    // Flips y with the height kept for later moves: in a window 200 high, y 30 becomes 170.
    // Without a window the height is 0, y turns negative and the result is false.
    point.y = dragHeight_ - point.y;
    dragPos_ = point;
    return dragImage_ != 0 && window;
}

bool OYIMAGELIST::DRAGMOVE(Point& point) {
    point.y = dragHeight_ - point.y;
    dragPos_ = point;
    return dragImage_ != 0;
}

bool OYIMAGELIST::DRAGLEAVE() { return dragWindow_ != nullptr; }

void OYIMAGELIST::ENDDRAG() {
    dragWindow_ = nullptr;
    dragHeight_ = 0;
    dragImage_ = 0;
}

bool OYIMAGELIST::CREATEOVERLAYIMAGE(int image, int overlay) {
    List* l = list();
    if (!l || overlay < 1 || overlay > 4 || image < 1 || image > count()) return false;
    // Stores the image's number, not a copy; overlays 1 to 4 use slots 0 to 3, and 0 means unset.
    l->overlays[overlay - 1] = image;
    return true;
}

int OYIMAGELIST::overlayImage(int overlay) const {
    const List* l = list();
    return l && overlay >= 1 && overlay <= 4 ? l->overlays[overlay - 1] : 0;
}

int OYIMAGELIST::count() const {
    const List* l = list();
    return l ? static_cast<int>(l->images.size()) : 0;
}

QImage OYIMAGELIST::image(int no) const {
    const List* l = list();
    if (!l || no < 1 || no > count()) return {};
    return l->images[static_cast<std::size_t>(no - 1)];
}

int OYIMAGELIST::width() const { return list() ? list()->width : 0; }
int OYIMAGELIST::height() const { return list() ? list()->height : 0; }

}  // namespace tamo::common
