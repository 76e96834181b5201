/*
 * Edits one 3D body description and hands the result back as text. The registered handler builds
 * the description from its arguments, shows the dialog on it and, after a confirmed end, turns it
 * into result texts again. The dialog keeps just a pointer to that object, so the object has to
 * outlive it. Input passes through CHECKINPUT() before PBOK() stores it, so a refused value leaves
 * the description as it was.
 */
#include "symbols/dialogs/oxsymvisdialog.h"

#include "app/ui/laterdialog.h"
#include "common/oxicon.h"
#include "platform/gui/controls.h"
#include "symbols/oxsymvis.h"

namespace tamo::symbols {

namespace {

// The library's CLEAR1 and CLEAR2 fields hold 40 characters.
constexpr std::size_t kSymVisClearanceWidth = 40;

}  // namespace

OXSYMVISWIN::OXSYMVISWIN(QWidget* owner, bool calledByCad) : app::_OXBASEDIALOG(owner, "OXSYMVISWIN", calledByCad) {
    adopt<common::OXICON>("ICON1");
}

OXSYMVISDIALOG::OXSYMVISDIALOG(QWidget* owner, bool calledByCad, OXSYMVIS& body, const std::string& elevation)
    : OXSYMVISWIN(owner, calledByCad), _XOSYMVIS(&body) {
    setClassName("OXSYMVISDIALOG");
    // Their captions change with the type and are translated there.
    for (const char* label : {"FTX", "FTY", "FTZ"}) ADDNOTRANSLATECONTROL(*control(label));
    // The first two characters decide: "3D" or "3Dx" sets the switch, while an empty text leaves
    // it off.
    get<gui::Button>("CB2DELEVATION").setChecked(elevation.substr(0, 2) == "3D");
    auto& local = get<gui::Button>("CBCLEARLOCAL");
    if (body.LLIBMODE()) {
        // A library symbol's boxes are its own.
        local.setChecked(true);
        local.hide();
    } else {
        local.setChecked(body._XLCLEARLOCAL);
    }
    form_.SHOW(body);
    gui::Control& line = get<gui::FixedText>("ERRMSG");
    line.setColours(0xFFFF00, 0xFF0000);
    setErrorLine(&line);
    CLEARERRMSG();
    on("PBSYM", gui::Event::Clicked, [this] { PBSYM(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { PBCANCEL(); });
    on("CBTYPE", gui::Event::SelectionChanged, [this] { MODECONTROLS(); });
    on("CBBOUNDINGBOX", gui::Event::Clicked, [this] { MODECONTROLS(); });
    for (const char* box : {"CBCLEARLOCAL", "CBCLEAR1", "CBCLEAR2"})
        on(box, gui::Event::Clicked, [this] { MODECLEARANCE(); });
}

bool OXSYMVISDIALOG::CHECKINPUT() {
    if (!form_.CHECKINPUT()) return false;
    if (!_XOSYMVIS->LLIBMODE()) return true;
    // A clearance text the library's field cannot hold is refused, never cut.
    OXSYMVIS probe(true, true);
    // Storing into the probe gives the text lengths without touching the caller's description,
    // which must stay unchanged if the check refuses.
    form_.STORE(probe);
    for (int box = 1; box <= 2; ++box) {
        // A text of exactly 40 characters passes; 41 is refused.
        if (probe.BUILDCLEARANCESTRING(box).size() <= kSymVisClearanceWidth) continue;
        ERRMSG("Reservierter Bereich zu groß für Symbol-Bibliothek (max. 40 Zeichen).");
        control(box == 1 ? "SLEC1SIZEX" : "SLEC1SIZEX1")->setFocus();
        return false;
    }
    return true;
}

void OXSYMVISDIALOG::PBOK() {
    if (!CHECKINPUT()) return;
    form_.STORE(*_XOSYMVIS);
    _XCELEVATION = get<gui::Button>("CB2DELEVATION").isChecked() ? "3D" : "";
    ENDDIALOG(0);
}

void installSymVisDialog() {
    app::registerLaterDialog("OXSYMVISDIALOG", [](app::WindowHandle owner, const std::vector<Value>& args) {
        // A missing argument reads as empty text, so a short argument list is never indexed past
        // its end.
        const auto text = [&](std::size_t i) { return i < args.size() ? args[i].textOr() : std::string(); };
        // The symbol page edits the library symbol's own description.
        OXSYMVIS body(true, true);
        // The description must be complete before the dialog is built, because the constructor
        // already shows it.
        body.READFROMDATASTRING(text(1), true);
        body.READFROMCLEARANCESTRING(text(2), 1);
        body.READFROMCLEARANCESTRING(text(3), 2);
        const bool calledByCad = !args.empty() && args[0].logicalOr(false);
        OXSYMVISDIALOG dlg(app::ownWidgetOf(owner), calledByCad, body, text(4));
        dlg.SHOW();
        app::DialogOutcome out;
        // Any end code other than 0 becomes status 2, and the results then stay empty.
        out.status = dlg.endCode() == 0 ? 0 : 2;
        if (out.status == 0) {
            out.results["VIS"] = Value(body.BUILDDATASTRING(true));
            out.results["CLEAR1"] = Value(body.BUILDCLEARANCESTRING(1));
            out.results["CLEAR2"] = Value(body.BUILDCLEARANCESTRING(2));
            out.results["_XCELEVATION"] = Value(dlg._XCELEVATION);
        }
        return out;
    });
}

}  // namespace tamo::symbols
