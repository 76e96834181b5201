// The 3D body and clearance page of the single-property dialog.
#include <QDialog>

#include "common/oxicon.h"
#include "objects/oxi.h"
#include "objects/oxidocmanager.h"
#include "objects/proplinks.h"
#include "symbols/oxsymvis.h"
#include "symbols/symproptabs.h"
#include "symbols/symvisform.h"

namespace tamo::symbols {

OXPROPGLOBALTAB3DVISWIN::OXPROPGLOBALTAB3DVISWIN(OXPROPGLOBALDIALOG& owner)
    : OXPROPGLOBALTAB(owner, "OXPROPGLOBALTAB3DVISWIN") {
    adopt<common::OXICON>("ICON1");
}

OXPROPGLOBALTAB3DVISDIALOG::OXPROPGLOBALTAB3DVISDIALOG(OXPROPGLOBALDIALOG& owner)
    : OXPROPGLOBALTAB3DVISWIN(owner), body_(std::make_unique<OXSYMVIS>(true, false)) {
    setClassName("OXPROPGLOBALTAB3DVISDIALOG");
    for (const char* label : {"FTX", "FTY", "FTZ"}) ADDNOTRANSLATECONTROL(*control(label));
    gui::Control& line = get<gui::FixedText>("ERRMSG");
    line.setColours(0xFFFF00, 0xFF0000);
    setErrorLine(&line);
    CLEARERRMSG();
    on("PBSYM", gui::Event::Clicked, [this] { PBSYM(); });
    on("CBTYPE", gui::Event::SelectionChanged, [this] { MODECONTROLS(); });
    on("CBBOUNDINGBOX", gui::Event::Clicked, [this] { MODECONTROLS(); });
    for (const char* box : {"CBCLEARLOCAL", "CBCLEAR1", "CBCLEAR2"})
        on(box, gui::Event::Clicked, [this] { MODECLEARANCE(); });
}

OXPROPGLOBALTAB3DVISDIALOG::~OXPROPGLOBALTAB3DVISDIALOG() = default;

// The page shows the values of the first object only, while SAVEALL writes them through the whole
// data set; with no object the controls stay as they are.
void OXPROPGLOBALTAB3DVISDIALOG::DISPLAYDATA() {
    OXIOBJECTPTR first = owner().ODATA().IHOWMANY() > 0 ? owner().ODATA().GETOBJECTBYINDEX(1) : nullptr;
    if (!first) return;
    get<gui::Button>("CB2DELEVATION").setChecked(first->GETPROPVALUE(OXI::KPROPELEVATION) == "3D");
    // The body has to be read first, as the clearance box and the form below show what body_
    // holds.
    body_->READFROMOBJECT(*first);
    get<gui::Button>("CBCLEARLOCAL").setChecked(body_->_XLCLEARLOCAL);
    form_.SHOW(*body_);
}

void OXPROPGLOBALTAB3DVISDIALOG::MODECONTROLS() { form_.MODECONTROLS(); }

bool OXPROPGLOBALTAB3DVISDIALOG::MODECLEARANCE() {
    form_.MODECLEARANCE();
    return true;
}

void OXPROPGLOBALTAB3DVISDIALOG::PBSYM() { form_.PBSYM(); }

bool OXPROPGLOBALTAB3DVISDIALOG::CHECKINPUT() { return form_.CHECKINPUT(); }

bool OXPROPGLOBALTAB3DVISDIALOG::SAVEALL() {
    // Neither body_ nor the data set is changed until the input has passed.
    if (!CHECKINPUT()) return false;
    // STORE brings the form into body_, from which the body and clearance strings below are built,
    // so it has to come before them.
    form_.STORE(*body_);
    OXIDATAIPC& data = owner().ODATA();
    data.SETPROPVALUE(OXI::KPROP3DSYMVIS, body_->BUILDDATASTRING());
    // Without local clearance both clearance properties are written as empty text, which replaces
    // values set earlier.
    data.SETPROPVALUE(OXI::KPROPCLEARANCE1, body_->_XLCLEARLOCAL ? body_->BUILDCLEARANCESTRING(1) : std::string());
    data.SETPROPVALUE(OXI::KPROPCLEARANCE2, body_->_XLCLEARLOCAL ? body_->BUILDCLEARANCESTRING(2) : std::string());
    data.SETPROPVALUE(OXI::KPROPELEVATION, get<gui::Button>("CB2DELEVATION").isChecked() ? "3D" : "");
    // The new properties are already in the data set when storing fails; the page then answers
    // false and OXVIS3DNEW is not called.
    if (!objects::storeObjectsForCad(data, app::handleOf(window()))) return false;
    std::vector<OXIOBJECTPTR> objects;
    // Objects are numbered from 1 in the data set, so the loop includes the count itself.
    for (int i = 1; i <= data.IHOWMANY(); ++i) objects.push_back(data.GETOBJECTBYINDEX(i));
    objects::OXVIS3DNEW(objects);
    return true;
}

}  // namespace tamo::symbols
