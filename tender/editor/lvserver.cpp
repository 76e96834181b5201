/*
 * Supplies the tables positions are copied from and blanks the values that are not to travel. The
 * raw pointers lead either to the caller's open tables or to objects the server owns, and the
 * accessors work alike for both. After the path constructor, _XSIRC must be checked first: on -1
 * the pointers are null. SAVECOPYOPTIONS reads three flags that start as false; the dialog
 * collects flags of the same names and stores them as defaults.
 */
#include "tender/editor/lvserver.h"

#include "classification/ozmaske.h"
#include "data/dbstruct.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "tender/editor/editordefaults.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lvtitel.h"

namespace tamo::tender {

LVSERVER::LVSERVER(LV& positions, LVTITEL& titles)
    : pa_(&positions.OPA()), mask_(&positions.OOZMASKE()), titles_(&titles), lv_(&positions) {}

LVSERVER::LVSERVER(const std::string& projectDir, int revision) {
    // The settings live in the edition's own table: in the English edition
    // "KXSET.DBF" beside it is an empty table without a mask.
    ownPa_ = std::make_unique<KXPROJEKTANGABEN>(fs::join(projectDir, GETKXSET()).string());
    if (ownPa_->_XSIRC == -1) {
        _XSIRC = -1;
        return;
    }
    ownMask_ = std::make_unique<classification::OZMASKE>(std::string_view(ownPa_->_XCOZMASKE));
    if (ownMask_->_XSIRC != 0) {
        _XSIRC = -1;
        return;
    }
    // Needs the settings and the mask loaded above. own_ is declared after both, so it is
    // destroyed before them.
    own_.emplace(projectDir, revision, *ownMask_, *ownPa_, RevisionPositionsMode{.shared = true});
    if (!own_->open({RevisionTable::Titles, RevisionTable::Positions})) {
        _XSIRC = -1;
        return;
    }
    pa_ = ownPa_.get();
    mask_ = ownMask_.get();
    titles_ = own_->titles().get();
    lv_ = own_->positions().get();
}

LVSERVER::~LVSERVER() { DESTROY(); }

// The destructor calls this too, so an explicit call is followed by a second one.
void LVSERVER::DESTROY() {
    // An object-mode server's tables belong to the caller.
    if (own_ && own_->positions()) own_->positions()->DESTROY();
}

// Changes the records in place. With only _XLCOPYMENGE set, a record with MENGE 12.5 and EP 80
// keeps 12.5 and gets EP 0.
LVSERVER& LVSERVER::SAVECOPYOPTIONS(std::vector<POSRECORD>& records) {
    for (POSRECORD& r : records) {
        // A field the record lacks is passed over.
        if (!_XLCOPYMENGE) data::SETARRAYFIELDVAL(r, "MENGE", Value(0.0));
        if (!_XLCOPYPREISE)
            for (const char* f : {"EP", "EP1", "EP2", "EP3", "EP4"}) data::SETARRAYFIELDVAL(r, f, Value(0.0));
        if (!_XLCOPYKOSTEN) {
            data::SETARRAYFIELDVAL(r, "KG", Value(""));
            for (const char* f :
                 {"KOSTEN", "KOSTEN1", "KOSTEN2", "KOSTEN3", "MONTAGEH", "MONTAGEM", "CUZAHL", "ALZAHL", "PBZAHL"})
                data::SETARRAYFIELDVAL(r, f, Value(0.0));
        }
    }
    return *this;
}

// ---- options dialog

namespace {
constexpr struct {
    const char* box;
    const char* key;
} kCopyOptions[] = {{"CBCOPYMENGE", "LV_COPYOPTION_MENGE"},
                    {"CBCOPYPREISE", "LV_COPYOPTION_PREISE"},
                    {"CBCOPYKOSTEN", "LV_COPYOPTION_KOSTEN"}};
}  // namespace

LVCOPYOPTIONSDIALOG::LVCOPYOPTIONSDIALOG(QWidget* owner) : LVCOPYOPTIONSWIN(owner) {
    setClassName("LVCOPYOPTIONSDIALOG");
    for (const auto& o : kCopyOptions) {
        auto& box = get<gui::Button>(o.box);
        box.setTooltip(box.caption());
        // Checked when nothing is stored, and also when the stored value is no number; a stored 0
        // clears the box.
        box.setChecked(editordefaults::get(o.key, Value(1)).numberOr(1) != 0);
    }
    for (const char* name : {"PBOK", "PBCANCEL"}) control(name)->setTooltip(control(name)->caption());
    // Brings the flags in line with the presets before the first click.
    takeBoxes();
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void LVCOPYOPTIONSDIALOG::takeBoxes() {
    _XLCOPYMENGE = get<gui::Button>("CBCOPYMENGE").isChecked();
    _XLCOPYPREISE = get<gui::Button>("CBCOPYPREISE").isChecked();
    _XLCOPYKOSTEN = get<gui::Button>("CBCOPYKOSTEN").isChecked();
}

void LVCOPYOPTIONSDIALOG::PBOK() {
    takeBoxes();
    for (const auto& o : kCopyOptions) editordefaults::set(o.key, Value(get<gui::Button>(o.box).isChecked() ? 1 : 0));
    ENDDIALOG(0);
}

}  // namespace tamo::tender
