#pragma once
// The image control of symbol and toolbox previews: shows one metafile
// (".WMF", enhanced, old-style or placeable), CAD slide (".SLD") or bitmap
// (".BMP"). It keeps file names only; every paint reads the file again.
//
//   auto& icon = dlg.adopt<tamo::common::OXICON>("OXICON1");
//   icon.SETIMAGE(base + ".SLD");
//   icon.DISPLAYIMAGE();
//
// Drawing goes to the control's screen surface at once, as drawing through a
// window's device context would; a paint of the widget runs DISPLAYIMAGE and
// shows the surface.
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

class QImage;

namespace tamo::common {

class OXICON;

// Offered by an owner dialog that wants to know which image control was
// clicked (the toolbox dialog).
struct OXICONCLICKHANDLER {
    virtual ~OXICONCLICKHANDLER() = default;
    virtual void OXICONCLICKED(OXICON& control) = 0;
};

class OXICON : public gui::CustomControl {
public:
    // Slide renderer limits: room for this many vectors, of which one fewer is read.
    static constexpr int KSLDARRAYSIZE = 8000;
    static constexpr int KSLDMAXVECTORS = KSLDARRAYSIZE - 1;

    OXICON(gui::Dialog* owner, const gui::ControlResource& res, QWidget* widget);
    ~OXICON() override;

    // Chooses the setter by the extension the name contains (".WMF", ".BMP",
    // ".SLD", in that order); false when it contains none.
    bool SETIMAGE(const std::string& fileName);
    void SETWMF(const std::string& fileName);
    // False when the slide is missing and the bitmap fallback ran instead.
    bool SETSLD(const std::string& fileName);
    void SETBMP(const std::string& fileName);

    void DISPLAYIMAGE();
    void DISPLAYWMF();
    void DISPLAYSLD();
    void DISPLAYBMP();
    void BLANKNORESET();
    void BLANK();

    void SCALE(double value) { _XFICONSCALE = static_cast<float>(value); }
    void OFFSETY(double value) { _XFICONOFFSETY = static_cast<float>(value); }

    // The owner hears of the click first, then the base control.
    void MOUSEBUTTONDOWN();

    // What the control shows now, one pixel per pixel of the control.
    QImage surface() const;
    // The surface for drawing, at the control's current size; tell the
    // control when done, so the window shows it.
    QImage& drawingSurface();
    void surfaceChanged();

    std::string _XCWMFFILE;
    std::string _XCSLDFILE;
    std::string _XCBMPFILE;
    bool _XLBMPMODE = false;
    bool _XLWMFMODE = false;
    float _XFICONSCALE = 0.8f;
    float _XFICONOFFSETY = 0.0f;

private:
    void bitmapFallback(const std::string& slideName);

    std::unique_ptr<QImage> surface_;
    std::unique_ptr<QObject> clickHook_;
    QPointer<QWidget> widgetAlive_;
    bool painting_ = false;
};

// Plays the metafile into the control, fitted and centred; false when the
// file cannot be read (the reader has told the user) or has empty bounds.
bool OXDISPLAYWMF(OXICON& control, const std::string& fileName);
// Draws the slide's vectors into the control; false when the file gave none.
bool OXDISPLAYSLD(OXICON& control, const std::string& fileName, double scale, double offsetY);

// A dialog for trying the control by hand; nothing in the program opens it.
class TESTWMFWIN : public gui::Dialog {
public:
    explicit TESTWMFWIN(QWidget* owner);
    OXICON& OXICON1;
};

class TESTWMFDIALOG : public TESTWMFWIN, public OXICONCLICKHANDLER {
public:
    explicit TESTWMFDIALOG(QWidget* owner);
    void OXICONCLICKED(OXICON& control) override;
};

}  // namespace tamo::common
