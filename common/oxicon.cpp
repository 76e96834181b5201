#include "common/oxicon.h"

#include "common/fileutil.h"
#include "common/findfile.h"
#include "common/strings.h"
#include "ox_c2.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "platform/image/imageops.h"
#include "platform/image/metafile.h"

#include <QDialog>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace tamo::common {

namespace {

bool contains(const std::string& upperName, const char* ext) { return upperName.find(ext) != std::string::npos; }

// The name as it lies on disk, for the readers that open files directly.
std::string onDisk(const std::string& name) { return fs::resolvePath(fs::normalizeSeparators(name)).string(); }

// Whole pixels: rounded to the nearest.
long whole(double v) { return std::lround(v); }

// The owner hears of a mouse press before the widget handles it.
class ClickHook : public QObject {
public:
    explicit ClickHook(OXICON& icon) : icon_(icon) {}

protected:
    bool eventFilter(QObject*, QEvent* ev) override {
        if (ev->type() == QEvent::MouseButtonPress) {
            if (auto* h = icon_.ownerOffers<OXICONCLICKHANDLER>()) h->OXICONCLICKED(icon_);
        }
        return false;
    }

private:
    OXICON& icon_;
};

void paintWhite(QImage& img) {
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255));
    p.drawRect(0, 0, img.width(), img.height());
}

}  // namespace

OXICON::OXICON(gui::Dialog* owner, const gui::ControlResource& res, QWidget* widget)
    : gui::CustomControl(owner, res, widget), surface_(std::make_unique<QImage>()) {
    // The control paints every pixel itself: nothing to erase first.
    widget->setAttribute(Qt::WA_OpaquePaintEvent);
    setPainter([this](QPainter& p, const gui::Rect&) {
        painting_ = true;
        DISPLAYIMAGE();
        painting_ = false;
        p.drawImage(0, 0, drawingSurface());
    });
    clickHook_ = std::make_unique<ClickHook>(*this);
    widget->installEventFilter(clickHook_.get());
    widgetAlive_ = widget;
}

OXICON::~OXICON() {
    // The window (and with it the widget) is usually gone first.
    if (widgetAlive_) {
        widget()->removeEventFilter(clickHook_.get());
        setPainter({});
    }
}

QImage& OXICON::drawingSurface() {
    const QSize size = (widgetAlive_ ? widgetAlive_->size() : surface_->size()).expandedTo(QSize(1, 1));
    if (surface_->size() != size) {
        QImage grown(size, QImage::Format_RGB32);
        paintWhite(grown);
        if (!surface_->isNull()) {
            QPainter p(&grown);
            p.drawImage(0, 0, *surface_);
        }
        *surface_ = grown;
    }
    return *surface_;
}

QImage OXICON::surface() const { return const_cast<OXICON*>(this)->drawingSurface(); }

void OXICON::surfaceChanged() {
    if (!painting_ && widgetAlive_) widgetAlive_->update();
}

bool OXICON::SETIMAGE(const std::string& fileName) {
    const std::string name = common::upperAscii(fileName);
    if (contains(name, ".WMF")) {
        SETWMF(fileName);
        return true;
    }
    if (contains(name, ".BMP")) {
        SETBMP(fileName);
        return true;
    }
    if (contains(name, ".SLD")) {
        if (common::FINDFILE(fileName))
            SETSLD(fileName);
        else
            bitmapFallback(fileName);
        return true;
    }
    return false;
}

void OXICON::SETWMF(const std::string& fileName) {
    if (!common::FINDFILE(fileName)) return;
    _XCWMFFILE = fileName;
    _XLWMFMODE = true;
    _XLBMPMODE = false;
}

bool OXICON::SETSLD(const std::string& fileName) {
    if (!common::FINDFILE(fileName)) {
        bitmapFallback(fileName);
        return false;
    }
    _XCSLDFILE = fileName;
    _XLWMFMODE = false;
    _XLBMPMODE = false;
    return true;
}

void OXICON::SETBMP(const std::string& fileName) {
    if (!common::FINDFILE(fileName)) return;
    _XCBMPFILE = fileName;
    _XLWMFMODE = false;
    _XLBMPMODE = true;
}

// A slide that is missing may have been turned into a bitmap already.
void OXICON::bitmapFallback(const std::string& slideName) {
    const std::string base = common::FILENAMEWITHOUTEXTENSION(slideName);
    std::string candidate = base + ".BMP";
    if (!common::FINDFILE(candidate)) candidate = base + "_40.BMP";
    SETBMP(candidate);
}

void OXICON::DISPLAYIMAGE() {
    if (_XLBMPMODE)
        DISPLAYBMP();
    else if (_XLWMFMODE)
        DISPLAYWMF();
    else
        DISPLAYSLD();
}

void OXICON::DISPLAYWMF() {
    if (_XCWMFFILE.empty()) return;
    BLANKNORESET();
    OXDISPLAYWMF(*this, _XCWMFFILE);
}

void OXICON::DISPLAYSLD() {
    if (_XLBMPMODE) DISPLAYBMP();
    if (_XCSLDFILE.empty()) return;
    BLANKNORESET();
    OXDISPLAYSLD(*this, _XCSLDFILE, _XFICONSCALE, _XFICONOFFSETY);
}

void OXICON::DISPLAYBMP() {
    if (_XCBMPFILE.empty()) return;
    const QImage bmp = image::loadImage(onDisk(_XCBMPFILE));
    if (bmp.isNull()) return;
    QImage& s = drawingSurface();
    {
        QPainter p(&s);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(0, 0, s.width(), s.height()), bmp);
    }
    surfaceChanged();
}

void OXICON::BLANKNORESET() {
    paintWhite(drawingSurface());
    surfaceChanged();
}

void OXICON::BLANK() {
    BLANKNORESET();
    _XCWMFFILE.clear();
    _XCSLDFILE.clear();
}

void OXICON::MOUSEBUTTONDOWN() {
    if (auto* h = ownerOffers<OXICONCLICKHANDLER>()) h->OXICONCLICKED(*this);
    notify(gui::Event::Clicked);
}

bool OXDISPLAYWMF(OXICON& control, const std::string& fileName) {
    QWidget* ownerWindow = control.owner() ? control.owner()->window() : nullptr;
    OXHENHMETAFILE handle = ReadEnhMetaFile(onDisk(fileName).c_str(), ownerWindow);
    if (!handle) return false;
    const auto* mf = reinterpret_cast<const image::Metafile*>(handle);

    // The header's device bounds: an enhanced metafile keeps them inclusive.
    const QRectF src = mf->source();
    const double inclusive = mf->kind() == image::Metafile::Kind::Enhanced ? 1.0 : 0.0;
    const double w = std::abs(src.width()) - inclusive;
    const double h = std::abs(src.height()) - inclusive;
    QImage& surface = control.drawingSurface();
    const int W = surface.width(), H = surface.height();
    // Empty bounds would divide by zero: nothing to draw.
    if (w <= 0 || h <= 0) {
        oxDeleteEnhMetaFile(handle);
        return false;
    }
    const double s = std::min(W / w, H / h);
    int left = 0, top = 0;
    int right = static_cast<int>(whole(w * s)), bottom = static_cast<int>(whole(h * s));
    const int dx = W - right, dy = H - bottom;
    // halved towards minus infinity, as an arithmetic shift does
    if (dy < dx) {
        left += dx >> 1;
        right += dx >> 1;
    } else if (dx < dy) {
        top += dy >> 1;
        bottom += dy >> 1;
    }
    {
        QPainter p(&surface);
        mf->play(p, QRectF(left, top, right - left, bottom - top));
    }
    oxDeleteEnhMetaFile(handle);
    control.surfaceChanged();
    return true;
}

bool OXDISPLAYSLD(OXICON& control, const std::string& fileName, double scale, double offsetY) {
    // Local arrays, as the renderer has always had them: no heap per paint.
    std::array<std::int32_t, OXICON::KSLDARRAYSIZE> x1, y1, x2, y2;
    int n = ReadSLD(x1.data(), y1.data(), x2.data(), y2.data(), OXICON::KSLDMAXVECTORS, onDisk(fileName).c_str());
    // limit + 1 only says that there were more; those were not read
    n = std::min(n, OXICON::KSLDMAXVECTORS);
    if (n < 1) return false;

    std::int32_t minX = 65555, minY = 65555, maxX = 0, maxY = 0;
    auto take = [&](std::int32_t x, std::int32_t y) {
        maxX = std::max(maxX, x);
        minX = std::min(minX, x);
        maxY = std::max(maxY, y);
        minY = std::min(minY, y);
    };
    for (int i = 0; i < n; ++i) {
        take(x1[i], y1[i]);
        take(x2[i], y2[i]);
    }
    const double rangeX = maxX - minX, rangeY = maxY - minY;

    QImage& surface = control.drawingSurface();
    const int W = surface.width(), H = surface.height();
    const double sx = rangeX == 0 ? 1.0 : W * scale / rangeX;
    const double sy = rangeY == 0 ? 1.0 : H * scale / rangeY;
    const double s = std::min(sx, sy);
    const double offX = (W - rangeX * s) / 2 - 1;
    const double offY = (H - rangeY * s) / 2;

    auto place = [&](std::int32_t& x, std::int32_t& y) {
        long px = whole((x - minX) * s);
        long py = whole((y - minY) * s) + 3;
        py = whole(py + (offY + offsetY));
        px = whole(px + offX);
        x = static_cast<std::int32_t>(px);
        y = static_cast<std::int32_t>(py);
    };
    for (int i = 0; i < n; ++i) {
        place(x1[i], y1[i]);
        place(x2[i], y2[i]);
    }

    control.BLANKNORESET();
    {
        // y points up from the bottom edge
        QPainter p(&surface);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(QColor(0, 0, 0), 1, Qt::SolidLine));
        for (int i = 0; i < n; ++i) p.drawLine(x1[i], H - y1[i], x2[i], H - y2[i]);
    }
    control.surfaceChanged();
    return true;
}

TESTWMFWIN::TESTWMFWIN(QWidget* owner) : gui::Dialog(owner, "testWmfWIN"), OXICON1(adopt<OXICON>("OXICON1")) {
    setClassName("TESTWMFWIN");
}

TESTWMFDIALOG::TESTWMFDIALOG(QWidget* owner) : TESTWMFWIN(owner) {
    setClassName("TESTWMFDIALOG");
    OXICON1.SETIMAGE("G:\\ACAD\\IN_SLD\\I001.SLD");
    OXICON1.DISPLAYIMAGE();
}

void TESTWMFDIALOG::OXICONCLICKED(OXICON& control) { gui::messageBox(nullptr, control.name(), "Clicked", gui::MB_OK); }

}  // namespace tamo::common
