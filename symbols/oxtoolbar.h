#pragma once
// The user toolboxes of one symbol library: named rows of up to 14 library
// symbols that the CAD side offers for quick insertion. Each library keeps
// them in "TB.INI" in its own folder below the CAD symbol-library directory;
// whether a toolbox is shown is stored per workstation.
#include <memory>
#include <string>
#include <vector>

#include "app/values/oyinifile.h"
#include "symbols/oxslsym.h"

class QWidget;

namespace tamo::gui {
class ListView;
}

namespace tamo::symbols {

class OXSLSYMS;

class OXTOOLBAR {
public:
    static constexpr int KMAXSYMS = 14;

    OXTOOLBAR(int number, std::string designation) : _XIID(number), _XCDESCR(std::move(designation)) {}

    int IHOWMANY() const { return static_cast<int>(_XASYMS.size()); }
    // Appends while fewer than KMAXSYMS symbols are held; FALSE otherwise.
    bool ADDSYM(OXSLSYMPTR symbol);
    // Removes the last symbol.
    bool DELSYM();
    // Puts the symbol at an existing position (from 1).
    bool CHANGESYM(int position, OXSLSYMPTR symbol);
    OXSLSYMPTR GETSYMBYINDEX(int position) const;

    // Writes section "Toolbar_<n>"; bitmaps a symbol lacks ("_35.BMP") are
    // rendered from its slide. FALSE when a key could not be written.
    [[nodiscard]] bool SAVE2INIFILE(QWidget* owner, const std::string& prefix, app::OYINIFILE& ini,
                                    const std::string& station) const;
    // Reads section "ToolBar_<n>"; symbols the table does not know are left
    // out, so the ones behind move up.
    bool READFROMINIFILE(app::OYINIFILE& ini, const std::string& station, OXSLSYMS* symbols);

    // The ID text: library OZ + number to 5 digits.
    std::string idText(const std::string& prefix) const;

    int _XIID = 0;
    std::string _XCDESCR;
    bool _XLVISIBLE = false;
    bool _XLDELETED = false;
    std::vector<OXSLSYMPTR> _XASYMS;
};
using OXTOOLBARPTR = std::shared_ptr<OXTOOLBAR>;

class OXTOOLBARS {
public:
    // The toolboxes of library `libraryOz` ("TB.INI" in its folder); none
    // held yet. `station` names this workstation's visibility key, `symbols`
    // is the table toolbox symbols are looked up in.
    OXTOOLBARS(std::string libraryOz, std::string station, OXSLSYMS* symbols);

    // Replaces the list by the toolboxes 1 .. "HowMany" of the file.
    bool READFROMINIFILE();
    // "HowMany" and every toolbox; FALSE when a key could not be written.
    [[nodiscard]] bool SAVE2INIFILE(QWidget* owner);

    int IHOWMANY() const { return static_cast<int>(_XATOOLBARS.size()); }
    int GETNEXTTBID() const { return IHOWMANY() + 1; }
    bool ADDTB(OXTOOLBARPTR toolbar);

    void SETUPLV(gui::ListView& listView) const;
    // One item per toolbox not deleted; the item at `position` becomes
    // current when there is one.
    bool TBS2LV(gui::ListView& listView, int position = 1) const;

    const std::string& file() const { return _XOTBINIFILE.CFILE(); }

    std::string _XCLIBPREFIX;
    std::string _XCSTATION;
    OXSLSYMS* _XOSYMS = nullptr;
    app::OYINIFILE _XOTBINIFILE;
    std::vector<OXTOOLBARPTR> _XATOOLBARS;
};

// The list-view column keys.
inline constexpr const char* kToolbarDescrColumn = "TB_DESCR";
inline constexpr const char* kToolbarIdColumn = "TB_ID";

}  // namespace tamo::symbols
