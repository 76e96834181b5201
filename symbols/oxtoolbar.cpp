/*
 * Keeps a library's toolboxes in memory and moves them between the INI file, the symbol table and
 * a list view. OXTOOLBARS owns the file object and passes it to each OXTOOLBAR, which reads or
 * writes its own section. Symbols are stored by their OZ and looked up again in the symbol table
 * on reading. Deleted toolboxes stay in the list and are saved with a flag, so a toolbox read from
 * the file has a number equal to its position, and GETNEXTTBID can use the count plus one. Saving
 * also creates the small bitmaps that are still lacking.
 */
#include "symbols/oxtoolbar.h"

#include <filesystem>
#include <optional>

#include "app/ui/iconconvert.h"
#include "app/ui/oxlv.h"
#include "app/values/countedread.h"
#include "common/strings.h"
#include "platform/gui/controls.h"
#include "symbols/oxslsyms.h"
#include "symbols/symlinks.h"

namespace tamo::symbols {

namespace {

constexpr int kToolbarCharWidth = 8;

std::string visibleKey(const std::string& station) { return station + "_Visible"; }
std::string symKey(int i, const char* what) { return "Sym_" + std::to_string(i) + what; }

}  // namespace

// The symbol must not be null, since SAVE2INIFILE dereferences every entry.
bool OXTOOLBAR::ADDSYM(OXSLSYMPTR symbol) {
    if (IHOWMANY() >= KMAXSYMS) return false;
    _XASYMS.push_back(std::move(symbol));
    return true;
}

// An empty toolbox is left as it is and still gives true.
bool OXTOOLBAR::DELSYM() {
    if (!_XASYMS.empty()) _XASYMS.pop_back();
    return true;
}

bool OXTOOLBAR::CHANGESYM(int position, OXSLSYMPTR symbol) {
    if (position < 1 || position > IHOWMANY()) return false;
    _XASYMS[static_cast<std::size_t>(position - 1)] = std::move(symbol);
    return true;
}

OXSLSYMPTR OXTOOLBAR::GETSYMBYINDEX(int position) const {
    if (position < 1 || position > IHOWMANY()) return nullptr;
    return _XASYMS[static_cast<std::size_t>(position - 1)];
}

// With prefix "AB" and number 12 the text is "AB00012".
std::string OXTOOLBAR::idText(const std::string& prefix) const { return prefix + common::LEAD0(_XIID, 5); }

bool OXTOOLBAR::SAVE2INIFILE(QWidget* owner, const std::string& prefix, app::OYINIFILE& ini,
                             const std::string& station) const {
    const std::string section = "Toolbar_" + std::to_string(_XIID);
    // The chain stops at the first write that fails, and the symbol loop is then skipped through
    // its "ok" condition.
    bool ok = ini.PUTDATA(section, "ID", idText(prefix)) && ini.PUTDATA(section, "Descr", _XCDESCR) &&
              ini.SETBOOLVALUE(section, visibleKey(station), _XLVISIBLE) &&
              ini.SETBOOLVALUE(section, "Deleted", _XLDELETED) &&
              ini.PUTDATA(section, "Syms", std::to_string(IHOWMANY()));
    // Keys of positions beyond the count stay as they are; readers stop at "Syms".
    for (int i = 1; ok && i <= IHOWMANY(); ++i) {
        const OXSLSYM& sym = *_XASYMS[static_cast<std::size_t>(i - 1)];
        // The bitmap entry is the library prefix, a backslash and the file name, not the full path
        // that is checked further down.
        ok = ini.PUTDATA(section, symKey(i, "_OZ"), sym._XCOZ) &&
             ini.PUTDATA(section, symKey(i, "_DESCR"), sym._XCDESCR) &&
             ini.PUTDATA(section, symKey(i, "_BMP"), prefix + "\\" + sym.CBMP35NAME());
    }
    if (!ok) return false;
    // The small bitmaps the CAD side shows; rendered offscreen by the
    // conversion window, which closes when this toolbox is done.
    std::optional<app::CONVERTICONDIALOG> converter;
    for (const auto& sym : _XASYMS) {
        std::error_code ec;
        // Bitmaps already on disk are kept, so repeated saves convert only those of new symbols.
        if (std::filesystem::exists(sym->CBMP35FILE(), ec)) continue;
        // The window is created at the first missing bitmap and reused for the others; if none is
        // missing, it never appears.
        if (!converter) {
            converter.emplace(owner);
            converter->show();
        }
        converter->CONVERTIMAGE(sym->CDWGNAME());
    }
    if (converter) converter->hide();
    return true;
}

bool OXTOOLBAR::READFROMINIFILE(app::OYINIFILE& ini, const std::string& station, OXSLSYMS* symbols) {
    const std::string section = "ToolBar_" + std::to_string(_XIID);
    _XCDESCR = ini.GETSTRINGVALUE(section, "Descr");
    _XLVISIBLE = ini.GETBOOLVALUE(section, visibleKey(station), false);
    _XLDELETED = ini.GETBOOLVALUE(section, "Deleted", false);
    _XASYMS.clear();
    // The count is the file's claim: never more entries than it has lines.
    const int n = app::LINEBOUNDCOUNT(ini.CFILE(), ini.GETINTVALUE(section, "Syms", 0));
    // Without a symbol table the toolbox keeps its description and flags but holds no symbols;
    // this still counts as success.
    if (n <= 0 || !symbols) return true;
    for (int i = 1; i <= n; ++i) {
        const std::string oz = ini.GETSTRINGVALUE(section, symKey(i, "_OZ"));
        if (OXSLSYMPTR sym = symbols->GETSYM(oz)) _XASYMS.push_back(std::move(sym));
    }
    return true;
}

// The file path is built from the member _XCLIBPREFIX, not from the parameter, which has been
// moved from by then. This relies on _XCLIBPREFIX being declared before _XOTBINIFILE.
OXTOOLBARS::OXTOOLBARS(std::string libraryOz, std::string station, OXSLSYMS* symbols)
    : _XCLIBPREFIX(std::move(libraryOz)),
      _XCSTATION(std::move(station)),
      _XOSYMS(symbols),
      _XOTBINIFILE((std::filesystem::path(symbolSettings().symbolFileDirectory()) / _XCLIBPREFIX / "TB.INI").string()) {
}

bool OXTOOLBARS::READFROMINIFILE() {
    _XATOOLBARS.clear();
    const int n = app::LINEBOUNDCOUNT(_XOTBINIFILE.CFILE(), _XOTBINIFILE.GETINTVALUE("ToolBars", "HowMany", 0));
    for (int i = 1; i <= n; ++i) {
        auto tb = std::make_shared<OXTOOLBAR>(i, "");
        tb->READFROMINIFILE(_XOTBINIFILE, _XCSTATION, _XOSYMS);
        _XATOOLBARS.push_back(std::move(tb));
    }
    return true;
}

bool OXTOOLBARS::SAVE2INIFILE(QWidget* owner) {
    std::error_code ec;
    // The library folder may not exist before the first save. The error code keeps a failure from
    // throwing; the result depends on the writes that follow.
    std::filesystem::create_directories(std::filesystem::path(_XOTBINIFILE.CFILE()).parent_path(), ec);
    if (!_XOTBINIFILE.PUTDATA("ToolBars", "HowMany", std::to_string(IHOWMANY()))) return false;
    for (const auto& tb : _XATOOLBARS)
        if (!tb->SAVE2INIFILE(owner, _XCLIBPREFIX, _XOTBINIFILE, _XCSTATION)) return false;
    return true;
}

bool OXTOOLBARS::ADDTB(OXTOOLBARPTR toolbar) {
    _XATOOLBARS.push_back(std::move(toolbar));
    return true;
}

void OXTOOLBARS::SETUPLV(gui::ListView& listView) const {
    app::addListColumn(listView, {kToolbarDescrColumn, "Bezeichnung", 25 * kToolbarCharWidth, 0});
    app::addListColumn(listView, {kToolbarIdColumn, "ID", 7 * kToolbarCharWidth, 1});
}

// The position counts the rows shown, not the toolbox numbers: if toolbox 2 of 3 is deleted,
// position 2 selects toolbox 3. The toolbox pointer is stored as the value of the ID column, so a
// row leads back to its toolbox without counting.
bool OXTOOLBARS::TBS2LV(gui::ListView& listView, int position) const {
    listView.deleteAll();
    for (const auto& tb : _XATOOLBARS) {
        if (tb->_XLDELETED) continue;
        gui::ListViewItem item;
        item.texts[kToolbarIdColumn] = tb->idText(_XCLIBPREFIX);
        item.values[kToolbarIdColumn] = tb;
        item.texts[kToolbarDescrColumn] = tb->_XCDESCR;
        // State image 2 marks a toolbox visible at this workstation, 1 a hidden one.
        item.stateImage = tb->_XLVISIBLE ? 2 : 1;
        listView.addItem(item);
    }
    app::DESELECTLVITEMS(listView);
    if (position >= 1 && position <= listView.itemCount()) listView.setCurrentItemNo(position);
    return true;
}

}  // namespace tamo::symbols
