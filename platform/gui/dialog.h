#pragma once
// A dialog window built from its dialog resource. The layout class (<NAME>WIN)
// derives from Dialog and passes its resource name; the logic class derives
// from the layout class. Controls are reached by resource name or number.
//
//   class CURINWIN : public tamo::gui::Dialog {
//   public: explicit CURINWIN(QWidget* owner) : Dialog(owner, "CURINWIN") {}
//   };
//   auto& cb = dlg.get<tamo::gui::ComboBox>("CBCURIN");
//   dlg.on("PBOK", Event::Clicked, [&]{ ... dlg.endDialog(0); });
//   int code = dlg.execModal();
//
// Modal dialogs run their own event loop in execModal(); under the test driver
// (testdriver.h) the handler registered for the dialog's class runs instead.
// A modal dialog may leave its modal state without ending (leaveModal: the
// running execModal returns) and enter it again later (enterModal).
// With TAMO_GUI_PNG_DIR set, pictures go there for reviewers: a modal
// dialog as <className>.png each time it enters its modal state, a modeless
// window each time it is shown, and the window with a tab page each time the
// page is shown while the window is on screen, as <className>-<page>.png.
#include "platform/gui/controls.h"
#include "platform/gui/resource.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QWidget;
class QDialog;
class QImage;

namespace tamo::gui {

// It is the owner of its controls and may be a tab control's page.
class Dialog : public ControlOwner, public TabPage {
public:
    // Builds the window and every control of the resource. `owner` may be null.
    // Throws ResourceError when the resource is missing or malformed.
    Dialog(QWidget* owner, const std::string& resourceName);
    Dialog(QWidget* owner, std::shared_ptr<const DialogResource> res);
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    const std::string& resourceName() const override;
    const DialogResource& resource() const { return *res_; }
    // The class name the test driver and position memory key on; defaults to
    // the resource name. Logic classes set their own (e.g. "CURINDIALOG").
    const std::string& className() const override { return className_; }
    void setClassName(const std::string& name) { className_ = name; }

    QDialog* window() const { return window_; }
    QWidget* ownerWindow() const;
    // The dialog whose window owns this one (null when the owner is no dialog).
    Dialog* ownerDialog() const { return fromWindow(ownerWindow()); }
    // The dialog of a window (or of the window a widget sits in); null when none.
    static Dialog* fromWindow(QWidget* w);
    BaseUnits baseUnits() const override { return bu_; }

    // Controls
    Control* control(const std::string& name) const;  // null when unknown
    Control* control(int id) const;
    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }
    // The control as T; throws ResourceError naming dialog and control when it
    // is missing or of another class.
    template <class T>
    T& get(const std::string& name) const {
        Control* c = control(name);
        if (auto* t = dynamic_cast<T*>(c)) return *t;
        controlMismatch(name, c);
    }
    // Replaces the wrapper of a control by a derived class T constructed on the
    // same widget (T(Dialog*, const ControlResource&, QWidget*)). Do it in the
    // layout class's constructor, before the control is filled: the old
    // wrapper's own data (list columns, handlers) does not carry over.
    template <class T>
    T& adopt(const std::string& name) {
        Control* old = control(name);
        if (!old) controlMismatch(name, nullptr);
        auto t = std::make_unique<T>(this, old->resource(), old->widget());
        T& ref = *t;
        replaceControl(name, std::move(t));
        return ref;
    }
    RadioGroup* radioGroup(const std::string& name) const;
    const std::vector<std::unique_ptr<RadioGroup>>& radioGroups() const { return groups_; }

    // Window
    std::string caption() const;
    void setCaption(const std::string& text);
    Rect geometry() const;  // frame-less window rectangle in pixels
    void moveWindow(int x, int y);
    void show();  // modeless
    void hide();
    bool isVisible() const;
    void setTopmost(bool on);

    // Modal state
    int execModal();  // returns endCode(); returns early after leaveModal()
    // Enters the modal state without a loop of its own and returns at once
    // (for a dialog opened inside a call that answers when it hands control
    // back); the modal-exit handler tells when that happens.
    void openModal();
    void leaveModal();  // the running execModal returns; the dialog lives on
    // Runs whenever the modal state ends: by endDialog or leaveModal.
    void setModalExitHandler(std::function<void()> handler) { modalExit_ = std::move(handler); }
    int enterModal() { return execModal(); }
    bool isInModalState() const { return inModal_; }
    int modalEntries() const { return modalEntries_; }  // how often execModal started
    // Ends the dialog with the code unless queryClose() refuses; true when ended.
    bool endDialog(int code);
    bool isEnded() const { return ended_; }
    int endCode() const { return endCode_; }
    void setEndCode(int code) { endCode_ = code; }

    // Events
    void on(const std::string& control, Event ev, std::function<void()> handler);
    // Every control event arrives here. Default: the handler given to on();
    // without one, a Clicked of a button named PBCANCEL runs cancelRequested().
    void controlEvent(Control& c, Event ev) override;
    // Escape, the close box and PBCANCEL without handler. Default: endDialog(2).
    virtual void cancelRequested();
    // Asked before the dialog ends; answer false to keep it open.
    virtual bool queryClose() { return true; }
    // Called each time before the dialog comes on screen (show, every
    // execModal entry, also under the test driver), before postShow().
    virtual void aboutToShow() {}
    // Called each time the dialog comes on screen (show, every execModal entry,
    // also under the test driver before its handler runs).
    virtual void postShow() {}
    // Called when the user or the program moved the window.
    virtual void moved() {}
    // Timers by id; ticks arrive in timer().
    void setTimer(int id, int intervalMs);
    void killTimer(int id);
    virtual void timer(int /*id*/) {}

    // Test helpers (also used by the test driver): press a button by name,
    // pick an item, press Escape.
    void press(const std::string& buttonName);
    void pressEscape();

    // Rendering
    QImage render() const;
    bool savePng(const std::string& path) const;
    // The picture of the window this dialog is in, to TAMO_GUI_PNG_DIR when
    // set: <className>.png, or <className>-<page>.png for a tab page shown.
    void savePicture(const std::string& page = {}) const;
    // In its modal state (also under the test driver) or visible.
    bool isOnScreen() const;

    // Internal
    void replaceControl(const std::string& name, std::unique_ptr<Control> c);
    bool isDying() const override { return dying_; }
    void tabPageShown(const TabControl& tabs) override;
    Dialog* asDialog() override { return this; }
    QWidget* pageWindow() const override;

private:
    [[noreturn]] void controlMismatch(const std::string& name, Control* c) const;
    bool beginModal();  // false when the test driver ran the dialog
    void modalStateEnded();
    void build(QWidget* owner);

    std::shared_ptr<const DialogResource> res_;
    std::string className_;
    QDialog* window_ = nullptr;
    BaseUnits bu_;
    std::vector<std::unique_ptr<Control>> controls_;
    std::vector<std::unique_ptr<RadioGroup>> groups_;
    std::map<std::string, std::function<void()>> handlers_;
    std::map<int, std::unique_ptr<Timer>> timers_;
    std::function<void()> modalExit_;
    struct Loop;
    std::unique_ptr<Loop> loop_;
    bool inModal_ = false, ended_ = false, dying_ = false;
    int endCode_ = 2;
    int modalEntries_ = 0;
};

}  // namespace tamo::gui
