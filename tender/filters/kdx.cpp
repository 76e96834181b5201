#include "tender/filters/kdx.h"

#include <algorithm>
#include <cctype>

#include "common/numtext.h"
#include "common/strings.h"
#include "platform/gui/controls.h"
#include "tender/editor/editordefaults.h"

namespace tamo::tender::filters {

namespace {

std::string kdxText(app::OYINIFILE& file, const std::string& section, const std::string& key) {
    return file.GETSTRINGVALUE(section, key);
}

double kdxNumber(app::OYINIFILE& file, const std::string& section, const std::string& key) {
    return num::val(file.GETSTRINGVALUE(section, key));
}

std::int16_t kdxShort(app::OYINIFILE& file, const std::string& section, const std::string& key) {
    return static_cast<std::int16_t>(kdxNumber(file, section, key));
}

// Lines key1, key2 ... up to the first missing number, each followed by
// CR LF; an empty line in between stays.
std::string kdxLines(app::OYINIFILE& file, const std::string& section, const std::string& key) {
    std::string text;
    for (int k = 1;; ++k) {
        const Value line = file.GETDATA(section, key + std::to_string(k));
        if (file._XLNOSUCHENTRY) break;
        text += line.textOr() + "\r\n";
    }
    return text;
}

// The check boxes of the options dialog and their keys in the defaults store.
struct KdxOption {
    const char* box;
    const char* key;
    bool KDXOPTIONSDIALOG::*member;
};
constexpr KdxOption kKdxOptions[] = {{"CBPOS", "KDXIN_POS", &KDXOPTIONSDIALOG::_XLPOS},
                                     {"CBPREISE", "KDXIN_PREISE", &KDXOPTIONSDIALOG::_XLPREISE},
                                     {"CBKOSTEN", "KDXIN_KOSTEN", &KDXOPTIONSDIALOG::_XLKOSTEN},
                                     {"CBZEITEN", "KDXIN_ZEITEN", &KDXOPTIONSDIALOG::_XLZEITEN}};

}  // namespace

void KDXSETTINGS::INIT(app::OYINIFILE& file) {
    const std::string s = "Settings";
    _XCOZMASKE = kdxText(file, s, "Struktur");
    _XCEP1DESCR = kdxText(file, s, "EP1Descr");
    _XSIEP1ID = kdxShort(file, s, "EP1ID");
    _XCEP2DESCR = kdxText(file, s, "EP2Descr");
    _XSIEP2ID = kdxShort(file, s, "EP2ID");
    _XCEP3DESCR = kdxText(file, s, "EP3Descr");
    _XSIEP3ID = kdxShort(file, s, "EP3ID");
    _XCEP4DESCR = kdxText(file, s, "EP4Descr");
    _XSIEP4ID = kdxShort(file, s, "EP4ID");
}

void KDXPROJECT::INIT(app::OYINIFILE& file) { _XCCURRENCY = common::upperAscii(kdxText(file, "Projekt", "Waehrung")); }

void KDXTITEL::INIT(app::OYINIFILE& file, int n) {
    _XINR = n;
    const std::string s = "Titel" + std::to_string(n);
    _XCOZ = kdxText(file, s, "OZ");
    _XCDESCR = kdxText(file, s, "Descr");
}

void KDXPOS::INIT(app::OYINIFILE& file, int n) {
    _XIPOS = n;
    const std::string s = "Pos" + std::to_string(n);
    _XCOZ = kdxText(file, s, "OZ");
    _XCUPOS = kdxText(file, s, "UPos");
    _XFMENGE = kdxNumber(file, s, "Menge");
    _XCEINHEIT = kdxText(file, s, "Einheit");
    _XCMATCODE = kdxText(file, s, "MATCODE");
    _XCKURZTEXT = kdxLines(file, s, "KurzText");
    _XCLANGTEXT = kdxLines(file, s, "LangText");
    _XFEP1 = kdxNumber(file, s, "EP1");
    _XFEP2 = kdxNumber(file, s, "EP2");
    _XFEP3 = kdxNumber(file, s, "EP3");
    _XFEP4 = kdxNumber(file, s, "EP4");
    _XFKOSTEN = kdxNumber(file, s, "Kosten");
    _XFKOSTEN1 = kdxNumber(file, s, "Kosten1");
    _XFKOSTEN2 = kdxNumber(file, s, "Kosten2");
    _XFKOSTEN3 = kdxNumber(file, s, "Kosten3");
    _XFSTUNDEN = kdxNumber(file, s, "Stunden");
}

void KDXIMPORT::INIT(const std::string& file) {
    file_ = std::make_unique<app::OYINIFILE>(file);
    _XFVERSION = kdxNumber(*file_, "Settings", "Version");
    _XCPHASE = kdxText(*file_, "Settings", "Phase");
    _XITITEL = static_cast<int>(kdxNumber(*file_, "Settings", "Titel"));
    _XIPOS = static_cast<int>(kdxNumber(*file_, "Settings", "Pos"));
}

KDXSETTINGS KDXIMPORT::GETSETTINGS() { return KDXSETTINGS(*file_); }
KDXPROJECT KDXIMPORT::GETPROJECT() { return KDXPROJECT(*file_); }
KDXTITEL KDXIMPORT::GETTITEL(int n) { return KDXTITEL(*file_, n); }
KDXPOS KDXIMPORT::GETPOS(int n) { return KDXPOS(*file_, n); }

std::vector<std::string> KDXIMPORT::GETOZARRAY() {
    std::vector<std::string> ozs;
    for (int n = 1; n <= _XIPOS; ++n) ozs.push_back(kdxText(*file_, "Pos" + std::to_string(n), "OZ"));
    return ozs;
}

KDXOPTIONSDIALOG::KDXOPTIONSDIALOG(QWidget* owner) : KDXOPTIONSWIN(owner) {
    setClassName("KDXOPTIONSDIALOG");
    for (const KdxOption& o : kKdxOptions)
        get<gui::CheckBox>(o.box).setChecked(editordefaults::get(o.key, Value(true)).logicalOr(true));
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

void KDXOPTIONSDIALOG::PBOK() {
    for (const KdxOption& o : kKdxOptions) {
        this->*o.member = get<gui::CheckBox>(o.box).isChecked();
        editordefaults::set(o.key, Value(this->*o.member));
    }
    (void)ENDDIALOG(0);
}

}  // namespace tamo::tender::filters
