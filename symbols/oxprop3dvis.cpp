// The 3D body and clearance page of the single-property dialog.
#include <cstdio>

#include "app/inputcheck.h"
#include "app/laterdialog.h"

#include "app/translator.h"
#include "common/oxicon.h"
#include "common/strings.h"
#include "app/usunits.h"
#include "objects/oxi.h"
#include "objects/oxidocmanager.h"
#include "objects/proplinks.h"
#include "objects/subtypebody.h"
#include "objects/subtypeeditors.h"
#include "symbols/oxsl.h"
#include "symbols/oxslsym.h"
#include "symbols/oxslsyms.h"
#include "symbols/oxsymvis.h"
#include "symbols/symproptabs.h"

namespace tamo::symbols {


namespace {

const char* const kVis3dSizeLabels[3] = {"FTX", "FTY", "FTZ"};
const char* const kVis3dSizeFields[3] = {"SLEX", "SLEY", "SLEZ"};
// Per box: delta x, y, z, size x, y, z, with their labels.
const char* const kVis3dBoxFields[2][6] = {
    {"SLEC1DELTAX", "SLEC1DELTAY", "SLEC1DELTAZ", "SLEC1SIZEX", "SLEC1SIZEY", "SLEC1SIZEZ"},
    {"SLEC1DELTAX1", "SLEC1DELTAY1", "SLEC1DELTAZ1", "SLEC1SIZEX1", "SLEC1SIZEY1", "SLEC1SIZEZ1"}};
const char* const kVis3dBoxLabels[2][6] = {
    {"FTC1DELTAX", "FTC1DELTAY", "FTC1DELTAZ", "FTC1SIZEX", "FTC1SIZEY", "FTC1SIZEZ"},
    {"FTC1DELTAX1", "FTC1DELTAY1", "FTC1DELTAZ1", "FTC1SIZEX1", "FTC1SIZEY1", "FTC1SIZEZ1"}};

// Three decimals in full: a size of 10 m or more is neither cut nor marked.
std::string vis3dLength(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    return app::usUnits().STR2IMP(common::trimSpaces(buffer), std::nullopt, std::nullopt, true);
}

}  // namespace

OXPROPGLOBALTAB3DVISWIN::OXPROPGLOBALTAB3DVISWIN(OXPROPGLOBALDIALOG& owner)
    : OXPROPGLOBALTAB(owner, "OXPROPGLOBALTAB3DVISWIN") {
    adopt<common::OXICON>("ICON1");
}

OXPROPGLOBALTAB3DVISDIALOG::OXPROPGLOBALTAB3DVISDIALOG(OXPROPGLOBALDIALOG& owner)
    : OXPROPGLOBALTAB3DVISWIN(owner), body_(std::make_unique<OXSYMVIS>(true, false)) {
    setClassName("OXPROPGLOBALTAB3DVISDIALOG");
    for (const char* label : kVis3dSizeLabels) ADDNOTRANSLATECONTROL(*control(label));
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

void OXPROPGLOBALTAB3DVISDIALOG::DISPLAYDATA() {
    OXIOBJECTPTR first = owner().ODATA().IHOWMANY() > 0 ? owner().ODATA().GETOBJECTBYINDEX(1) : nullptr;
    if (!first) return;
    get<gui::Button>("CB2DELEVATION").setChecked(first->GETPROPVALUE(OXI::KPROPELEVATION) == "3D");
    body_->READFROMOBJECT(*first);
    get<gui::Button>("CBCLEARLOCAL").setChecked(body_->_XLCLEARLOCAL);
    body_->TYPES2LB(get<gui::ComboBox>("CBTYPE"));
    const double sizes[3] = {body_->_XFX, body_->_XFY, body_->_XFZ};
    for (int i = 0; i < 3; ++i) get<gui::Edit>(kVis3dSizeFields[i]).setText(vis3dLength(sizes[i]));
    get<gui::Button>("CBBOUNDINGBOX").setChecked(body_->_XLBOUNDINGBOX);
    symbolOz_ = body_->_XCSYMOZ;
    for (int b = 0; b < 2; ++b) {
        const OXSYMVISCLEARANCE& c = body_->_XACLEARANCE[b];
        if (!c.on) continue;
        get<gui::Button>(b == 0 ? "CBCLEAR1" : "CBCLEAR2").setChecked(true);
        const double values[6] = {c.dx, c.dy, c.dz, c.sx, c.sy, c.sz};
        for (int i = 0; i < 6; ++i) get<gui::Edit>(kVis3dBoxFields[b][i]).setText(vis3dLength(values[i]));
    }
    MODECONTROLS();
    auto& faces = get<gui::ComboBox>("CBINSMODE");
    if (faces.isEnabled()) faces.selectValue(std::to_string(body_->_XSIINSAREA));
}

void OXPROPGLOBALTAB3DVISDIALOG::MODECONTROLS() {
    const std::string type = get<gui::ComboBox>("CBTYPE").currentValue();
    OXSYMVIS::DISPLAYSLIDE(type, symbolOz_, get<common::OXICON>("ICON1"));
    MODECLEARANCE();
    auto& box = get<gui::Button>("CBBOUNDINGBOX");
    const objects::BODYENABLING e = objects::BODYENABLINGFOR(type, box.isChecked());
    control("PBSYM")->setEnabled(type == "SY");
    for (int i = 0; i < 3; ++i) {
        control(kVis3dSizeLabels[i])->setCaption(e.caption[i].empty() ? std::string() : app::_T(e.caption[i]));
        control(kVis3dSizeLabels[i])->setEnabled(e.size[i]);
        control(kVis3dSizeFields[i])->setEnabled(e.size[i]);
    }
    box.setEnabled(e.boundingBox);
    auto& faces = get<gui::ComboBox>("CBINSMODE");
    faces.setEnabled(e.insMode);
    OXSYMVIS::FILLINSMODELB(faces, type);
}

bool OXPROPGLOBALTAB3DVISDIALOG::MODECLEARANCE() {
    const bool local = get<gui::Button>("CBCLEARLOCAL").isChecked();
    for (int b = 0; b < 2; ++b) {
        auto& on = get<gui::Button>(b == 0 ? "CBCLEAR1" : "CBCLEAR2");
        if (!local) on.setChecked(false);
        on.setEnabled(local);
        const bool boxOn = on.isChecked();
        for (int i = 0; i < 6; ++i) {
            control(kVis3dBoxLabels[b][i])->setEnabled(boxOn);
            control(kVis3dBoxFields[b][i])->setEnabled(boxOn);
        }
    }
    return true;
}

void OXPROPGLOBALTAB3DVISDIALOG::PBSYM() {
    const auto outcome = app::showLaterDialog("OXSLPICKDIALOG", app::handleOf(window()),
                                              {Value(false), Value(""), Value(symbolOz_), Value(true), Value(true)});
    if (!outcome || outcome->status != 0) return;
    auto it = outcome->results.find("_XCOZ");
    if (it == outcome->results.end() || !it->second.isText()) return;
    symbolOz_ = it->second.text();
    MODECONTROLS();
}

bool OXPROPGLOBALTAB3DVISDIALOG::CHECKINPUT() {
    const std::string type = get<gui::ComboBox>("CBTYPE").currentValue();
    if (type == "SY" && symbolOz_.empty()) {
        ERRMSG("Es wurde keine Symbol gewählt.");
        return false;
    }
    struct Vis3dCheck {
        const char* field;
        bool delta;
    };
    std::vector<Vis3dCheck> checks = {{"SLEX", false}, {"SLEY", false}, {"SLEZ", false}};
    for (int b = 0; b < 2; ++b)
        for (int i = 0; i < 3; ++i) checks.push_back({kVis3dBoxFields[b][i], true});
    for (int b = 0; b < 2; ++b)
        for (int i = 3; i < 6; ++i) checks.push_back({kVis3dBoxFields[b][i], false});
    for (const auto& c : checks) {
        gui::Control* field = control(c.field);
        if (!field->isEnabled()) continue;
        const std::string text = get<gui::Edit>(c.field).text();
        const bool ok = c.delta ? app::CHECK_REAL_INPUT(text, -99.999, 99.999, true, true)
                                : app::CHECK_REAL_INPUT(text, 0.001, 99.999, false, true);
        if (!ok) {
            ERRMSG(app::_T("Ungüliger Wert") + (c.delta ? " (-99.999 - 99.999)" : " (0.001 - 99.999)"), true);
            field->setFocus();
            return false;
        }
    }
    CLEARERRMSG();
    return true;
}

bool OXPROPGLOBALTAB3DVISDIALOG::SAVEALL() {
    if (!CHECKINPUT()) return false;
    auto value = [this](const char* name) {
        return control(name)->isEnabled() ? app::usUnits().VAL(get<gui::Edit>(name).text()) : 0.0;
    };
    body_->_XCTYPE = get<gui::ComboBox>("CBTYPE").currentValue();
    body_->_XFX = value("SLEX");
    body_->_XFY = value("SLEY");
    body_->_XFZ = value("SLEZ");
    auto& faces = get<gui::ComboBox>("CBINSMODE");
    body_->_XSIINSAREA =
        faces.isEnabled() ? static_cast<std::int16_t>(std::atoi(faces.currentValue().c_str())) : std::int16_t(0);
    body_->_XCSYMOZ = control("PBSYM")->isEnabled() ? symbolOz_ : std::string();
    auto& fromSymbol = get<gui::Button>("CBBOUNDINGBOX");
    body_->_XLBOUNDINGBOX = fromSymbol.isEnabled() && fromSymbol.isChecked();
    body_->_XLCLEARLOCAL = get<gui::Button>("CBCLEARLOCAL").isChecked();
    for (int b = 0; b < 2; ++b) {
        OXSYMVISCLEARANCE c;
        if (get<gui::Button>(b == 0 ? "CBCLEAR1" : "CBCLEAR2").isChecked()) {
            auto read = [&](int i) { return app::usUnits().VAL(get<gui::Edit>(kVis3dBoxFields[b][i]).text()); };
            c = {true, read(0), read(1), read(2), read(3), read(4), read(5)};
        }
        body_->_XACLEARANCE[b] = c;
    }
    OXIDATAIPC& data = owner().ODATA();
    data.SETPROPVALUE(OXI::KPROP3DSYMVIS, body_->BUILDDATASTRING());
    data.SETPROPVALUE(OXI::KPROPCLEARANCE1, body_->_XLCLEARLOCAL ? body_->BUILDCLEARANCESTRING(1) : std::string());
    data.SETPROPVALUE(OXI::KPROPCLEARANCE2, body_->_XLCLEARLOCAL ? body_->BUILDCLEARANCESTRING(2) : std::string());
    data.SETPROPVALUE(OXI::KPROPELEVATION, get<gui::Button>("CB2DELEVATION").isChecked() ? "3D" : "");
    if (!objects::storeObjectsForCad(data, app::handleOf(window()))) return false;
    std::vector<OXIOBJECTPTR> objects;
    for (int i = 1; i <= data.IHOWMANY(); ++i) objects.push_back(data.GETOBJECTBYINDEX(i));
    objects::OXVIS3DNEW(objects);
    return true;
}

}  // namespace tamo::symbols
