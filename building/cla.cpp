/*
 * Moves a room takeover configuration between its ini file, the property lists of the dialog and
 * the parameter list for CAD. Reading and writing use the same keys, so a key changed on one side
 * must change on the other. DATA2PARAMETERS addresses properties by position, which makes their
 * order in the vectors part of the configuration. The tick in _XUCARGO travels along all three
 * ways, while the description is never stored but derived from the group code.
 */
#include "building/cla.h"

#include <filesystem>
#include <system_error>

#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/countedread.h"
#include "app/values/oyinifile.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"

namespace tamo::building {

namespace {

// Column widths of the property lists in characters of the dialog font.
constexpr int kClaCharWidth = 7;

std::string claFlag(bool on) { return on ? "1" : "0"; }

void claReadProps(app::OYINIFILE& ini, const char* section, std::vector<ACADPROP>& props) {
    props.clear();
    const int n = app::COUNTEDENTRIES(ini, section, "Props", [section](int i) {
        return app::COUNTEDENTRY{section, "Prop" + std::to_string(i) + "_Value"};
    });
    for (int i = 1; i <= n; ++i) {
        // Entries in the file count from 1: with a count of 2 the keys start with Prop1 and Prop2.
        const std::string key = "Prop" + std::to_string(i);
        ACADPROP p;
        p.INIT(ini.GETINTVALUE(section, key + "_Code", 0), ini.GETSTRINGVALUE(section, key + "_Value", ""));
        // A property without a _Set entry counts as ticked, although a fresh ACADPROP starts
        // unticked.
        p._XUCARGO = ini.GETBOOLVALUE(section, key + "_Set", true);
        props.push_back(p);
    }
}

void claWriteProps(app::OYINIFILE& ini, const char* section, const std::vector<ACADPROP>& props) {
    ini.SETSTRINGVALUE(section, "Props", std::to_string(props.size()));
    for (std::size_t i = 0; i < props.size(); ++i) {
        // Vector index 0 becomes Prop1, matching the reader. The description is left out because
        // INIT rebuilds it from the code.
        const std::string key = "Prop" + std::to_string(i + 1);
        ini.SETSTRINGVALUE(section, key + "_Code", std::to_string(props[i]._XSICODE));
        ini.SETSTRINGVALUE(section, key + "_Value", props[i]._XCVALUE);
        ini.SETSTRINGVALUE(section, key + "_Set", claFlag(props[i]._XUCARGO));
    }
}

void claPropsToList(gui::ListView& lv, const std::vector<ACADPROP>& props) {
    lv.deleteAll();
    for (const auto& p : props) lv.addItem(CLA::BUILDLVITEM(p));
    // List rows count from 1, and an empty list has no row to select.
    if (lv.itemCount() > 0) lv.setCurrentItemNo(1);
}

}  // namespace

void ACADPROP::INIT(int code, const std::string& value) {
    _XSICODE = static_cast<std::int16_t>(code);
    _XCVALUE = value;
    // The description depends on _XSICODE, so the code has to be set first. Code that changes
    // _XSICODE directly must call SETDESCR itself.
    SETDESCR();
}

void ACADPROP::SETDESCR() {
    // These texts stay untranslated here, since BUILDLVITEM passes them through _T for display. A
    // code without a case gets an empty description, which BUILDLVITEM shows as an empty cell.
    switch (_XSICODE) {
    case 0: _XCDESCR = "Objekt-Typ"; break;
    case 2: _XCDESCR = "Block/Attribut"; break;
    case 6: _XCDESCR = "Linientyp"; break;
    case 8: _XCDESCR = "Layer"; break;
    case 40: _XCDESCR = "Texthöhe"; break;
    default: _XCDESCR.clear(); break;
    }
}

CLA::CLA() : _XCRPTYPE(KUNDEFINED()), _XCRTTYPE(KUNDEFINED()) {}
// Defined here and not in the header because ImageList is only declared there, and unique_ptr
// needs the complete type to delete it.
CLA::~CLA() = default;

std::string CLA::KUNDEFINED() { return app::_T("<undefiniert>"); }

// Replaces the whole configuration: both property vectors are cleared before filling, and entries
// missing from the file take the defaults passed here. The result is true whatever the file held,
// so an undefined type is the sign that nothing usable was read.
bool CLA::READFROMFILE(const std::string& file) {
    _XCDESCR = file;
    app::OYINIFILE ini(file);
    _XCRPTYPE = ini.GETSTRINGVALUE("RP", "Type", KUNDEFINED());
    claReadProps(ini, "RP", _XARPPROPS);
    _XCRTTYPE = ini.GETSTRINGVALUE("RT", "Type", KUNDEFINED());
    claReadProps(ini, "RT", _XARTPROPS);
    _XLRTSIGNATURE = ini.GETBOOLVALUE("RT", "Signature_Set", false);
    _XCRTSIGNATURE = ini.GETSTRINGVALUE("RT", "Signature_Value", "");
    _XLRTSUBSTRING = ini.GETBOOLVALUE("RT", "Substring_Set", false);
    _XSIRTSUBSTRINGFROM = ini.GETINTVALUE("RT", "Substring_From", 0);
    _XSIRTSUBSTRINGBYTES = ini.GETINTVALUE("RT", "Substring_Bytes", 0);
    return true;
}

bool CLA::SAVE2FILE(const std::string& file) const {
    namespace sfs = std::filesystem;
    const sfs::path target = fs::resolvePath(file);
    // The suffix goes after the full name, so DEFAULT.CLA is built as DEFAULT.CLA.$$$ in the same
    // directory, which lets the rename work without copying across volumes.
    const sfs::path part = target.string() + ".$$$";
    std::error_code ec;
    // A leftover from an interrupted save must go first, or its surplus entries, say Prop3 when
    // two properties are written now, could survive. A missing leftover is the normal case, so the
    // error code is not looked at.
    sfs::remove(part, ec);
    {
        // The inner block destroys the ini object before the file is tested and renamed below.
        app::OYINIFILE ini(part.string());
        ini.SETSTRINGVALUE("RP", "Type", _XCRPTYPE);
        claWriteProps(ini, "RP", _XARPPROPS);
        ini.SETSTRINGVALUE("RT", "Type", _XCRTTYPE);
        claWriteProps(ini, "RT", _XARTPROPS);
        ini.SETSTRINGVALUE("RT", "Signature_Set", claFlag(_XLRTSIGNATURE));
        ini.SETSTRINGVALUE("RT", "Signature_Value", _XCRTSIGNATURE);
        ini.SETSTRINGVALUE("RT", "Substring_Set", claFlag(_XLRTSUBSTRING));
        ini.SETSTRINGVALUE("RT", "Substring_From", std::to_string(_XSIRTSUBSTRINGFROM));
        ini.SETSTRINGVALUE("RT", "Substring_Bytes", std::to_string(_XSIRTSUBSTRINGBYTES));
    }
    // Without a regular file under the temporary name the save has failed, and the target has not
    // been touched yet.
    if (!sfs::is_regular_file(part, ec)) return false;
    sfs::rename(part, target, ec);
    if (ec) {
        // This call overwrites ec, which is why the result is a fixed false and not taken from ec.
        sfs::remove(part, ec);
        return false;
    }
    return true;
}

void CLA::SETUPLV(gui::ListView& lv) {
    lv.addColumn({"PROP_DESCR", app::_T("Eigenschaft", "LISTVIEW_COLUMN"), 11 * kClaCharWidth, 0});
    lv.addColumn({"PROP_VALUE", app::_T("Wert", "LISTVIEW_COLUMN"), 34 * kClaCharWidth, 0});
    // Images of 1 by 16 pixels set the row height only.
    if (!rowImages_) rowImages_ = std::make_unique<gui::ImageList>(1, 16);
    // Both lists get the same image list, created on the first call. It belongs to this CLA, which
    // therefore has to outlive the lists' use of it.
    lv.setSmallImageList(rowImages_.get());
}

void CLA::RPPROPS2LV(gui::ListView& lv) const { claPropsToList(lv, _XARPPROPS); }
void CLA::RTPROPS2LV(gui::ListView& lv) const { claPropsToList(lv, _XARTPROPS); }

gui::ListViewItem CLA::BUILDLVITEM(const ACADPROP& prop) {
    gui::ListViewItem item;
    item.value = prop;
    item.texts["PROP_DESCR"] = prop._XCDESCR.empty() ? std::string() : app::_T(prop._XCDESCR);
    item.texts["PROP_VALUE"] = prop._XCVALUE;
    // State images follow the list view convention for check boxes: 1 is empty, 2 is ticked.
    item.stateImage = prop._XUCARGO ? 2 : 1;
    return item;
}

// CAD reads the answer by position: eight entries for the types and first properties, two that
// depend on the label type, three for the substring, 13 in all. Each path must push the same
// number, or the later values shift.
std::vector<std::string> CLA::DATA2PARAMETERS() const {
    // A hand-written file may hold fewer properties than the answer needs:
    // the missing ones answer "0" and an empty value.
    auto used = [](const std::vector<ACADPROP>& v, std::size_t i) {
        return i < v.size() ? claFlag(v[i]._XUCARGO) : "0";
    };
    auto value = [](const std::vector<ACADPROP>& v, std::size_t i) {
        return i < v.size() ? v[i]._XCVALUE : std::string();
    };
    std::vector<std::string> out{_XCRPTYPE,           used(_XARPPROPS, 0),  value(_XARPPROPS, 0), _XCRTTYPE,
                                 used(_XARTPROPS, 0), value(_XARTPROPS, 0), used(_XARTPROPS, 1),  value(_XARTPROPS, 1)};
    if (_XCRTTYPE == "INSERT") {
        // For a block label, entries nine and ten carry the third property instead of the
        // signature. With two properties, or an unticked third, they are "0" and an empty text;
        // the earlier entries, in contrast, send the value of an unticked property too.
        const bool third = _XARTPROPS.size() >= 3 && _XARTPROPS[2]._XUCARGO;
        out.push_back(claFlag(third));
        out.push_back(third ? _XARTPROPS[2]._XCVALUE : std::string());
    } else {
        out.push_back(claFlag(_XLRTSIGNATURE));
        out.push_back(_XCRTSIGNATURE);
    }
    out.push_back(claFlag(_XLRTSUBSTRING));
    out.push_back(std::to_string(_XSIRTSUBSTRINGFROM));
    out.push_back(std::to_string(_XSIRTSUBSTRINGBYTES));
    return out;
}

}  // namespace tamo::building
