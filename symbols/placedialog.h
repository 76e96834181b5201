#pragma once
// The frame shared by the symbol placement dialogs the CAD side opens: the
// library symbol and its picture, the layer it goes on, the height from the
// standard heights list or picked in the drawing, the preview and final
// hand-overs, the input check, the settings memory and the enabling. Each
// dialog gives its own fields through the virtual members and picks the
// frame's variants through PlacementForm.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"

namespace tamo::objects {
class OXIOBJECTSETTINGS;
}

namespace tamo::symbols {

class OXSL;
class OXSLSYM;

// The variants of the frame's members that show outside.
struct PlacementForm {
    // The rows dialogs take over the chooser's layer and let five received
    // parameters name the insertion layer (GETLAYER's rows form).
    bool rowsLayer = false;
    // The rows and groups dialogs need the drawing's settings record.
    bool needsSettings = false;
    // The symbol button of the path and two-point dialogs: the chooser with
    // no application code and no start symbol without one, with or without
    // the layer question and the group filter.
    bool plainChooser = false;
    bool chooserNoLayerQuestion = false;
    bool chooserUnfiltered = false;
};

class OXPLACEDIALOG : public app::_OXBASEDIALOG {
public:
    static constexpr const char* KPREVIEWLAYER = "E__VORANSICHT";

    OXPLACEDIALOG(QWidget* owner, const std::string& resourceName, bool calledByCad, PlacementForm form);
    ~OXPLACEDIALOG() override;

    // Received parameter n (from 1); a parameter the CAD side did not send
    // reads as empty.
    std::string PAR(std::size_t n) const;
    bool recalled() const { return receivedStatus() == "CALL_AGAIN"; }

    void PBSYM();
    virtual void DISPLAYSYM();
    // Fills the preview or the insertion layer; false when there is none.
    virtual bool GETLAYER(bool preview);
    // The standard heights list into the height field; false when cancelled.
    bool PBLEVEL();
    // Stores the inputs and asks the CAD side to pick a height.
    virtual void PBHEIGHT();
    // Builds the hand-over; false (dialog stays open) on a failed check, a
    // missing layer or an empty result list.
    bool CONSTRUCT(bool preview);
    void PBPREVIEW();
    void PBOK();
    // The hand-over of the dialogs whose list CAD builds: the dialog's own
    // values (CADVALUES), then the symbol's data. False, with nothing set,
    // when there is no layer.
    bool CAD(bool preview);
    // Check, CAD, settings, end: also when CAD failed (the status to send
    // then stays "CANCEL").
    virtual void PBCAD();
    void PBCADPREVIEW();

    virtual bool CHECKINPUT() { return true; }
    // Stores the inputs; with results also builds the result list.
    virtual void SAVESETTINGS(bool results = false, bool preview = false) {}
    // The values CAD sends before the symbol's data.
    virtual std::vector<std::string> CADVALUES() { return {}; }
    virtual void MODECONTROLS();

    // The pressed button of a radio group counted from 1: GETSYMMODE answers
    // -1 when none is pressed, GETROOMMODE the last number when none of the
    // others is.
    int GETSYMMODE(const std::vector<std::string>& buttons) const;
    int GETROOMMODE(const std::vector<std::string>& buttons) const;
    // The height of the room the CAD side names; empty without one, or when
    // it is not a number other than 0.
    std::string GETROOMHEIGHT(bool radiusForm = false) const;

    OXSL* library() const { return library_; }
    const std::shared_ptr<OXSLSYM>& symbol() const { return symbol_; }
    const std::string& insertionLayer() const { return insLayer_; }
    const std::string& insertionColour() const { return insColour_; }
    const std::string& previewLayer() const { return previewLayer_; }

    void controlEvent(gui::Control& c, gui::Event ev) override;

protected:
    // While CAD builds its list: whether it is the preview.
    bool cadPreview() const { return cadPreview_; }
    // Construction steps 1-2: the library and, where needed, the settings
    // record; false with result code -1 (not shown).
    bool OPENFRAME();
    // The start symbol (none when the library lacks it) with its type.
    void SETSTARTSYMBOL(const std::string& oz, bool rememberedType);
    // The last construction step: picture, error line, enabling.
    void FINISHINIT();

    // The insertion angle radio buttons: "0", "90", "180", any other 270°.
    void setAngle(const std::string& angle);
    std::string angleText() const;
    // Edit text, check box state, and a stored length shown in display units.
    std::string fieldText(const std::string& name) const;
    bool checked(const std::string& name) const;
    static std::string lengthShown(const std::string& stored);
    static std::string lengthStored(const std::string& shown);
    // The symbol's entries of the hand-over list: insertion, 3D and attribute data on
    // the preview or the insertion layer; false when the insertion data came
    // out empty.
    bool appendSymbolData(std::vector<std::string>& list, bool preview);

    PlacementForm form_;
    OXSL* library_ = nullptr;
    std::shared_ptr<objects::OXIOBJECTSETTINGS> settings_;
    std::shared_ptr<OXSLSYM> symbol_;
    std::string previewLayer_, previewColour_;
    std::string insLayer_, insColour_;
    bool cadPreview_ = false;
};

// Registers the placement dialogs of this folder with the CAD link's dispatch
// table and the heights list with the main window's later dialogs.
void installPlacementDialogs();

}  // namespace tamo::symbols
