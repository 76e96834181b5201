/*
 * Moves a 3D body and its two clearance boxes between an OXSYMVIS record and the controls of the
 * dialog that hosts them. SHOW fills the controls, MODECONTROLS then enables what the chosen type
 * uses, CHECKINPUT tests the enabled fields and STORE writes the record. The enabled state is thus
 * data as well as looks: a disabled field is not checked, and it is stored as zero or empty. The
 * symbol key has no edit field here and is kept in symbolOz_ between these calls.
 */
#include "symbols/symvisform.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "app/text/translator.h"
#include "app/ui/laterdialog.h"
#include "app/ui/oxbasedialog.h"
#include "app/values/inputcheck.h"
#include "app/values/usunits.h"

#include <fmt/format.h>
#include <QDialog>
#include "common/oxicon.h"
#include "common/strings.h"
#include "objects/subtypebody.h"
#include "platform/gui/controls.h"
#include "symbols/oxsymvis.h"

namespace tamo::symbols {

namespace {

// Index 0 to 2 is x, y, z here and also in the caption and size arrays of BODYENABLING, so the
// order must stay the same in all of them.
const char* const kSymVisSizeLabels[3] = {"FTX", "FTY", "FTZ"};
const char* const kSymVisSizeFields[3] = {"SLEX", "SLEY", "SLEZ"};
// Per box: delta x, y, z, size x, y, z, with their labels.
const char* const kSymVisBoxFields[2][6] = {
    {"SLEC1DELTAX", "SLEC1DELTAY", "SLEC1DELTAZ", "SLEC1SIZEX", "SLEC1SIZEY", "SLEC1SIZEZ"},
    {"SLEC1DELTAX1", "SLEC1DELTAY1", "SLEC1DELTAZ1", "SLEC1SIZEX1", "SLEC1SIZEY1", "SLEC1SIZEZ1"}};
const char* const kSymVisBoxLabels[2][6] = {
    {"FTC1DELTAX", "FTC1DELTAY", "FTC1DELTAZ", "FTC1SIZEX", "FTC1SIZEY", "FTC1SIZEZ"},
    {"FTC1DELTAX1", "FTC1DELTAY1", "FTC1DELTAZ1", "FTC1SIZEX1", "FTC1SIZEY1", "FTC1SIZEZ1"}};

// Three decimals in full: a size of 10 m or more is neither cut nor marked.
std::string symVisLength(double value) {
    // A value of 12.5 is passed on as "12.500"; the unit object then turns it into the text for
    // the field.
    return app::usUnits().STR2IMP(common::trimSpaces(fmt::format("{:.3f}", value)), std::nullopt, std::nullopt, true);
}

}  // namespace

// The type list and the bounding box button are set before MODECONTROLS runs, because it reads
// both to decide which fields are enabled.
void SymVisForm::SHOW(const OXSYMVIS& body) {
    body.TYPES2LB(d_.get<gui::ComboBox>("CBTYPE"));
    const double sizes[3] = {body._XFX, body._XFY, body._XFZ};
    for (int i = 0; i < 3; ++i) d_.get<gui::Edit>(kSymVisSizeFields[i]).setText(symVisLength(sizes[i]));
    d_.get<gui::Button>("CBBOUNDINGBOX").setChecked(body._XLBOUNDINGBOX);
    // Must be set before MODECONTROLS, which draws the slide from it.
    symbolOz_ = body._XCSYMOZ;
    for (int b = 0; b < 2; ++b) {
        const OXSYMVISCLEARANCE& c = body._XACLEARANCE[b];
        if (!c.on) continue;
        d_.get<gui::Button>(b == 0 ? "CBCLEAR1" : "CBCLEAR2").setChecked(true);
        const double values[6] = {c.dx, c.dy, c.dz, c.sx, c.sy, c.sz};
        for (int i = 0; i < 6; ++i) d_.get<gui::Edit>(kSymVisBoxFields[b][i]).setText(symVisLength(values[i]));
    }
    MODECONTROLS();
    // The list was refilled with the type's areas.
    auto& faces = d_.get<gui::ComboBox>("CBINSMODE");
    // Selecting the area any earlier would be lost on the refill. Types without insertion areas
    // leave the list disabled, and nothing is selected.
    if (faces.isEnabled()) faces.selectValue(std::to_string(body._XSIINSAREA));
}

// Derives every enabled state from the current type and check boxes, so it can be called again
// after any change to them. It refills the area list each time, which is why SHOW selects the area
// afterwards.
void SymVisForm::MODECONTROLS() {
    const std::string type = d_.get<gui::ComboBox>("CBTYPE").currentValue();
    OXSYMVIS::DISPLAYSLIDE(type, symbolOz_, d_.get<common::OXICON>("ICON1"));
    MODECLEARANCE();
    auto& box = d_.get<gui::Button>("CBBOUNDINGBOX");
    objects::BODYENABLING e = objects::BODYENABLINGFOR(type, box.isChecked());
    // Only the third caption changes for a tube; whether that field is enabled still comes from
    // BODYENABLINGFOR.
    if (tubeLength_ && type == OXSYMVIS::KTYPETUBE) e.caption[2] = "l [m]:";
    d_.control("PBSYM")->setEnabled(type == OXSYMVIS::KTYPESYM);
    for (int i = 0; i < 3; ++i) {
        // The sizes are shown in feet and inches where the edition works in them.
        d_.control(kSymVisSizeLabels[i])
            ->setCaption(e.caption[i].empty() ? std::string() : app::usUnits().UNITCAPTION(app::_T(e.caption[i])));
        d_.control(kSymVisSizeLabels[i])->setEnabled(e.size[i]);
        d_.control(kSymVisSizeFields[i])->setEnabled(e.size[i]);
    }
    box.setEnabled(e.boundingBox);
    auto& faces = d_.get<gui::ComboBox>("CBINSMODE");
    faces.setEnabled(e.insMode);
    OXSYMVIS::FILLINSMODELB(faces, type);
}

// The local switch rules the two box switches, and each of those rules its own six fields. Turning
// local off also unchecks both boxes, so STORE then writes them as default clearances; turning it
// on again does not check them again.
void SymVisForm::MODECLEARANCE() {
    const bool local = d_.get<gui::Button>("CBCLEARLOCAL").isChecked();
    for (int b = 0; b < 2; ++b) {
        auto& on = d_.get<gui::Button>(b == 0 ? "CBCLEAR1" : "CBCLEAR2");
        if (!local) on.setChecked(false);
        on.setEnabled(local);
        // Read after the uncheck above, so that the fields follow the new state.
        const bool boxOn = on.isChecked();
        for (int i = 0; i < 6; ++i) {
            d_.control(kSymVisBoxLabels[b][i])->setEnabled(boxOn);
            d_.control(kSymVisBoxFields[b][i])->setEnabled(boxOn);
        }
    }
}

void SymVisForm::PBSYM() {
    const auto outcome = app::showLaterDialog("OXSLPICKDIALOG", app::handleOf(d_.window()),
                                              {Value(false), Value(""), Value(symbolOz_), Value(true), Value(true)});
    // A cancelled or failed pick keeps the former symbol.
    if (!outcome || outcome->status != 0) return;
    auto it = outcome->results.find("_XCOZ");
    if (it == outcome->results.end() || !it->second.isText()) return;
    symbolOz_ = it->second.text();
    // Redraws the slide with the new symbol.
    MODECONTROLS();
}

// Stops at the first wrong field, puts the focus there and returns false. Call it before STORE,
// which converts the texts without any range test.
bool SymVisForm::CHECKINPUT() {
    const std::string type = d_.get<gui::ComboBox>("CBTYPE").currentValue();
    if (type == OXSYMVIS::KTYPESYM && symbolOz_.empty()) {
        d_.ERRMSG("Es wurde keine Symbol gewählt.");
        return false;
    }
    struct SymVisCheck {
        const char* field;
        bool delta;
    };
    // The order of this list decides which error is reported first: body sizes, then the offsets
    // of both boxes, then their sizes. An offset of -0.5 passes, while a size of 0 fails because
    // it is below 0.001.
    std::vector<SymVisCheck> checks = {{"SLEX", false}, {"SLEY", false}, {"SLEZ", false}};
    for (int b = 0; b < 2; ++b)
        for (int i = 0; i < 3; ++i) checks.push_back({kSymVisBoxFields[b][i], true});
    for (int b = 0; b < 2; ++b)
        for (int i = 3; i < 6; ++i) checks.push_back({kSymVisBoxFields[b][i], false});
    for (const auto& c : checks) {
        gui::Control* field = d_.control(c.field);
        if (!field->isEnabled()) continue;
        const std::string text = d_.get<gui::Edit>(c.field).text();
        const bool ok = c.delta ? app::CHECK_REAL_INPUT(text, -99.999, 99.999, true, true)
                                : app::CHECK_REAL_INPUT(text, 0.001, 99.999, false, true);
        if (!ok) {
            d_.ERRMSG(app::_T("Ungüliger Wert") + (c.delta ? " (-99.999 - 99.999)" : " (0.001 - 99.999)"), true);
            field->setFocus();
            return false;
        }
    }
    d_.CLEARERRMSG();
    return true;
}

void SymVisForm::STORE(OXSYMVIS& body) const {
    // Text left in a field the type does not use must not reach the record, so a disabled field
    // counts as 0.0.
    auto value = [this](const char* name) {
        return d_.control(name)->isEnabled() ? app::usUnits().VAL(d_.get<gui::Edit>(name).text()) : 0.0;
    };
    body._XCTYPE = d_.get<gui::ComboBox>("CBTYPE").currentValue();
    body._XFX = value("SLEX");
    body._XFY = value("SLEY");
    body._XFZ = value("SLEZ");
    auto& faces = d_.get<gui::ComboBox>("CBINSMODE");
    body._XSIINSAREA = faces.isEnabled() ? static_cast<std::int16_t>(std::atoi(faces.currentValue().c_str()))
                                         : std::int16_t(0);
    body._XCSYMOZ = d_.control("PBSYM")->isEnabled() ? symbolOz_ : std::string();
    auto& fromSymbol = d_.get<gui::Button>("CBBOUNDINGBOX");
    body._XLBOUNDINGBOX = fromSymbol.isEnabled() && fromSymbol.isChecked();
    body._XLCLEARLOCAL = d_.get<gui::Button>("CBCLEARLOCAL").isChecked();
    for (int b = 0; b < 2; ++b) {
        // An unchecked box overwrites the record's clearance with this default one, so no former
        // numbers remain.
        OXSYMVISCLEARANCE c;
        if (d_.get<gui::Button>(b == 0 ? "CBCLEAR1" : "CBCLEAR2").isChecked()) {
            auto read = [&](int i) { return app::usUnits().VAL(d_.get<gui::Edit>(kSymVisBoxFields[b][i]).text()); };
            c = {true, read(0), read(1), read(2), read(3), read(4), read(5)};
        }
        body._XACLEARANCE[b] = c;
    }
}

}  // namespace tamo::symbols
