// The cable type and dimension dialogs of the master-data page and the
// AMTECH cable-code picker.
#include "app/values/countedread.h"
#include "cables/dialogs/kmsettings.h"

#include <cctype>

#include <QDialog>

#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "cables/cmtable.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "data/tablechecks.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"

namespace tamo::cables {

namespace {

// The texts are stored padded with blanks to these widths, so the dialogs trim them before showing
// or comparing them.
constexpr std::size_t kdKabelArtWidth = 50;
constexpr std::size_t kdKabelDimWidth = 25;

bool kdEnglishEdition() {
    const app::OYSETUP* s = app::appObject();
    return s && s->_XLUK;
}

// Padded with blanks to the width, a longer text cut to it.
std::string kdFit(const std::string& text, std::size_t width) {
    return cmtable::cmPad(cp::utf8Left(text, width), width);
}

// A whole number with an optional sign in the range; the sign counts, so
// "-5" is below 1 and refused.
bool kdWholeNumber(const std::string& input, long long lo, long long hi, bool emptyAllowed) {
    // An empty text is settled by emptyAllowed alone and skips the range. The sign is taken off
    // for the digit test and put back before the comparison, so "+07" is 7.
    const std::string t = common::trimSpaces(input);
    if (t.empty()) return emptyAllowed;
    std::size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    // A lone sign is no number, and the limit of 12 digits keeps stoll from overflowing.
    if (i == t.size() || t.size() - i > 12) return false;
    for (std::size_t j = i; j < t.size(); ++j)
        if (!std::isdigit(static_cast<unsigned char>(t[j]))) return false;
    long long v = std::stoll(t.substr(i));
    if (t[0] == '-') v = -v;
    return v >= lo && v <= hi;
}

// A cleared field is stored as 0.
double kdNumber(const std::string& text) {
    const std::string t = common::trimSpaces(text);
    return t.empty() ? 0.0 : app::textToNumber(t);
}

std::string kdShown(double v, int width, int decimals) { return common::trimSpaces(num::toText(v, width, decimals)); }

}  // namespace

// Reads pairs from the CABLE section: Item2 is the text of the second entry and Item2ID its code.
// The file is read on each call; when it is missing the answer is empty, which leaves the picker
// with OK switched off.
std::vector<std::pair<std::string, std::string>> amtechCableEntries() {
    std::vector<std::pair<std::string, std::string>> out;
    const std::string file = fs::join(data::currentTableCheckDirs().master, "AMTECH.INI").string();
    if (!fs::fileExists(file)) return out;
    app::OYINIFILE ini(file);
    const int count = app::COUNTEDENTRIES(ini, "CABLE", "HowMany", [](int n) {
        return app::COUNTEDENTRY{"CABLE", "Item" + std::to_string(n)};
    });
    for (int n = 1; n <= count; ++n) {
        const std::string key = "Item" + std::to_string(n);
        out.emplace_back(ini.GETSTRINGVALUE("CABLE", key, ""), ini.GETSTRINGVALUE("CABLE", key + "ID", ""));
    }
    return out;
}

// ------------------------------------------------------------ cable type

OXKABELPROPWIN::OXKABELPROPWIN(QWidget* owner, bool calledByCad)
    : _OXBASEDIALOG(owner, "oxKabelPropWIN", calledByCad) {}

// The type is shared with the caller, and PBOK writes into that same object; the page uses this to
// get its new or changed type back. Without one a blank type is made, which only this dialog
// holds.
OXKABELPROPDIALOG::OXKABELPROPDIALOG(QWidget* owner, const KABELSTAMMOWNER& page, bool calledByCad, OXKABELARTPTR type)
    : OXKABELPROPWIN(owner, calledByCad), page_(page), type_(std::move(type)) {
    setClassName("OXKABELPROPDIALOG");
    setErrorLine(&get<gui::FixedText>("ERRMSG"));
    CLEARERRMSG();
    if (!type_) type_ = OXKABELART::INIT();
    // Code -1 marks a type that has no code yet; its field stays empty so that the user must enter
    // one.
    isNew_ = type_->_XIKABEL_NR == -1;
    if (!isNew_) get<gui::Edit>("SLEKABEL_NR").setText(std::to_string(type_->_XIKABEL_NR));
    get<gui::Edit>("SLEKABEL_ART").setText(common::trimSpaces(type_->_XCKABEL_ART));
    english_ = kdEnglishEdition();
    if (english_) {
        auto& cb = get<gui::ComboBox>("LBCABLE");
        cb.addItem(app::_T("<ohne>"), "");
        // Item 1 is "<ohne>" and doubles as the sign that nothing has matched yet, so the first
        // entry with the type's match code wins. A type without a match code stays on item 1.
        int chosen = 1;
        const std::string own = common::trimSpaces(type_->_XCMATCHCODE);
        for (const auto& [text, id] : amtechCableEntries()) {
            const int no = cb.addItem(text, id);
            if (!own.empty() && common::trimSpaces(id) == own && chosen == 1) chosen = no;
        }
        cb.setCurrentItemNo(chosen);
    }
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBSELECT", gui::Event::Clicked, [this] { PBSELECT(); });
}

bool OXKABELPROPDIALOG::CHECKINPUT() {
    auto& nr = get<gui::Edit>("SLEKABEL_NR");
    auto& art = get<gui::Edit>("SLEKABEL_ART");
    if (!kdWholeNumber(nr.text(), 1, 999, false)) {
        ERRMSG("Ungültiger Wert für Code (1-999).");
        nr.setFocus();
        return false;
    }
    // The range test above has passed, so stoi meets a whole number from 1 to 999 and can't throw.
    const int code = std::stoi(common::trimSpaces(nr.text()));
    // A type's own code is no duplicate: editing type 12 and leaving 12 skips the search, changing
    // it to 15 runs it. A new type is searched for in any case.
    if (isNew_ || code != type_->_XIKABEL_NR) {
        const OXKABELSTAMM* k = page_.OKABELSTAMM();
        if (k && k->SEEKKABELART(code) != 0) {
            ERRMSG("Dieser Kabel-Code ist bereits vergeben.");
            nr.setFocus();
            return false;
        }
    }
    if (common::trimSpaces(art.text()).empty()) {
        ERRMSG("Es wurde keine Kabel-Art angegeben.");
        art.setFocus();
        return false;
    }
    CLEARERRMSG();
    return true;
}

// Nothing is written before all checks have passed, so a refused input leaves the type as it was.
// Sorting and listing are up to the page that opened the dialog.
void OXKABELPROPDIALOG::PBOK() {
    if (!CHECKINPUT()) return;
    type_->_XIKABEL_NR = std::stoi(common::trimSpaces(get<gui::Edit>("SLEKABEL_NR").text()));
    type_->_XCKABEL_ART = kdFit(get<gui::Edit>("SLEKABEL_ART").text(), kdKabelArtWidth);
    // The combo box is filled only in this edition; reading it in the others would replace the
    // stored match code.
    if (english_) type_->_XCMATCHCODE = get<gui::ComboBox>("LBCABLE").currentValue();
    ENDDIALOG(0);
}

// The chosen code only goes into the edit field; range and duplicates are checked at OK like typed
// input.
void OXKABELPROPDIALOG::PBSELECT() {
    auto& nr = get<gui::Edit>("SLEKABEL_NR");
    AMTECHSELECTCABLEDIALOG d(window(), false, nr.text());
    d.SHOW();
    if (d.endCode() == 0) nr.setText(d._XCCODE);
}

// ------------------------------------------------------------ AMTECH picker

AMTECHSELECTCABLEWIN::AMTECHSELECTCABLEWIN(QWidget* owner, bool calledByCad)
    : _OXBASEDIALOG(owner, "AmtechSelectCableWIN", calledByCad) {}

// The codes are compared as numbers, so "07" finds "7". Blank codes are left out of the
// comparison, as they would count as 0. The first match is kept, and without one the list starts
// on row 1.
AMTECHSELECTCABLEDIALOG::AMTECHSELECTCABLEDIALOG(QWidget* owner, bool calledByCad, const std::string& code)
    : AMTECHSELECTCABLEWIN(owner, calledByCad) {
    setClassName("AMTECHSELECTCABLEDIALOG");
    auto& lb = get<gui::ListBox>("LBCABLE");
    const std::string wanted = common::trimSpaces(code);
    int chosen = 0;
    for (const auto& [text, id] : amtechCableEntries()) {
        const int no = lb.addItem(text, id);
        if (chosen == 0 && !wanted.empty() && !common::trimSpaces(id).empty() && num::val(id) == num::val(wanted))
            chosen = no;
    }
    if (lb.itemCount() > 0) lb.setCurrentItemNo(chosen > 0 ? chosen : 1);
    // Nothing to choose from: OK would answer an empty code, so it stays off.
    get<gui::Control>("PBOK").setEnabled(lb.itemCount() > 0);
    // The handlers come after the starting row is set; hooked earlier, setting the row could
    // itself choose and close.
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    // A click chooses and closes.
    on("LBCABLE", gui::Event::SelectionChanged, [this] { PBOK(); });
}

void AMTECHSELECTCABLEDIALOG::PBOK() {
    auto& lb = get<gui::ListBox>("LBCABLE");
    const int no = lb.currentItemNo();
    // No current row: the dialog stays open and _XCCODE is not touched.
    if (no <= 0) return;
    _XCCODE = lb.itemValue(no);
    ENDDIALOG(0);
}

// ------------------------------------------------------------ cable dimension

OXKABELDIMPROPWIN::OXKABELDIMPROPWIN(QWidget* owner, bool calledByCad)
    : _OXBASEDIALOG(owner, "oxKabelDIMPropWIN", calledByCad) {}

// Like the type dialog, this one works on the caller's shared object and changes it only in PBOK.
// An empty dimension text marks a new entry.
OXKABELDIMPROPDIALOG::OXKABELDIMPROPDIALOG(QWidget* owner, const KABELSTAMMOWNER& page, bool calledByCad,
                                           OXKABELDIMPTR dim)
    : OXKABELDIMPROPWIN(owner, calledByCad), page_(page), dim_(std::move(dim)) {
    setClassName("OXKABELDIMPROPDIALOG");
    setErrorLine(&get<gui::FixedText>("ERRMSG"));
    CLEARERRMSG();
    if (!dim_) dim_ = OXKABELDIM::INIT();
    oldText_ = common::trimSpaces(dim_->_XCKABEL_DIM);
    isNew_ = oldText_.empty();
    const bool us = app::isUsEdition();
    get<gui::Edit>("SLEKABEL_DIM").setText(oldText_);
    // The edition changes only the number of decimals; the stored value is shown without
    // conversion.
    get<gui::Edit>("SLEMM").setText(us ? kdShown(dim_->_XFMM, 6, 3) : kdShown(dim_->_XFMM, 5, 1));
    get<gui::Edit>("SLEKG").setText(kdShown(dim_->_XFKG, 5, 0));
    get<gui::Edit>("SLEKWHJEM").setText(kdShown(dim_->_XFKWHJEM, 5, 2));
    get<gui::Edit>("SLEFILLFACT").setText(kdShown(dim_->_XFFILLFACT, 10, 2));
    // The fields are hidden after they have been filled, because CHECKINPUT and PBOK still read
    // them; a hidden field left empty would store 0.
    if (!kdEnglishEdition() || us) {
        get<gui::Control>("FTFILLFACT").hide();
        get<gui::Control>("SLEFILLFACT").hide();
    }
    if (us) {
        get<gui::Control>("FTKWHJEM").hide();
        get<gui::Control>("SLEKWHJEM").hide();
    }
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void OXKABELDIMPROPDIALOG::postShow() {
    OXKABELDIMPROPWIN::postShow();
    if (!app::isUsEdition()) return;
    // The units change once the labels carry their translated texts.
    const auto swapUnit = [this](const char* name, const std::string& from, const std::string& to) {
        gui::Control& c = get<gui::Control>(name);
        std::string text = c.caption();
        // A label whose translation lacks the unit keeps its text.
        if (const auto at = text.find(from); at != std::string::npos) c.setCaption(text.replace(at, from.size(), to));
    };
    swapUnit("FTMM", "[mm]", "[inch]");
    swapUnit("FTKG", "[kg/km]", "[lbs/Mft]");
}

bool OXKABELDIMPROPDIALOG::CHECKINPUT() {
    auto& text = get<gui::Edit>("SLEKABEL_DIM");
    const std::string t = common::trimSpaces(text.text());
    if (t.empty()) {
        ERRMSG("Es wurde keine Dimension angegeben.");
        text.setFocus();
        return false;
    }
    // The search covers only the dimensions of the type chosen on the page, so two types may have
    // the same dimension. The unchanged own text is not searched for, as it would find itself.
    if (isNew_ || t != oldText_) {
        const OXKABELARTPTR art = page_.OKABELART();
        if (art && art->SEEKKABELDIM(t) != 0) {
            ERRMSG("Diese Dimension ist bereits definiert.");
            text.setFocus();
            return false;
        }
    }
    struct Check {
        const char* field;
        double hi;
        bool whole;
        const char* message;
    };
    // One row for each number field with its upper limit; the lower limit is 0 for all. Only the
    // weight must be whole, so "12.5" is refused there, while an empty weight passes and is stored
    // as 0.
    static const Check checks[] = {
        {"SLEMM", 999.9, false, "Ungültiger Wert für Durchmesser (0.0 - 999.9)."},
        {"SLEKG", 99999, true, "Ungültiger Wert für Gewicht (0 - 99999)."},
        {"SLEKWHJEM", 99.99, false, "Ungültiger Wert für Brandlast (0.0 - 99.99)."},
        {"SLEFILLFACT", 9999999.99, false, "Ungültiger Wert für Füllfactor (0.0 - 9999999.99)."},
    };
    // Stops at the first wrong field, so the message and the focus belong together.
    for (const auto& c : checks) {
        auto& e = get<gui::Edit>(c.field);
        const bool ok = c.whole ? kdWholeNumber(e.text(), 0, static_cast<long long>(c.hi), true)
                                : app::CHECK_REAL_INPUT(common::trimSpaces(e.text()), 0.0, c.hi, true, false);
        if (!ok) {
            ERRMSG(c.message);
            e.setFocus();
            return false;
        }
    }
    CLEARERRMSG();
    return true;
}

// Runs only on checked input. The numbers are taken from the texts of the fields, so what is
// stored is what they show, with its decimals.
void OXKABELDIMPROPDIALOG::PBOK() {
    if (!CHECKINPUT()) return;
    dim_->_XCKABEL_DIM = kdFit(get<gui::Edit>("SLEKABEL_DIM").text(), kdKabelDimWidth);
    dim_->_XFMM = kdNumber(get<gui::Edit>("SLEMM").text());
    dim_->_XFKG = kdNumber(get<gui::Edit>("SLEKG").text());
    dim_->_XFKWHJEM = kdNumber(get<gui::Edit>("SLEKWHJEM").text());
    dim_->_XFFILLFACT = kdNumber(get<gui::Edit>("SLEFILLFACT").text());
    ENDDIALOG(0);
}

}  // namespace tamo::cables
