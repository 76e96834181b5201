#pragma once
// The symbol library as one object: the six item trees of "OXSL.INI" over
// "OXSLGR.DBF" (libraries and groups, layers, types, applications, tags,
// system layers), the symbol table, the IFC class list and the attribute
// list "UDA" with its sets. It answers group, library and layer questions
// with one-entry caches, prepares the library folders and cell files, and
// holds the item rules of the layer and type trees.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "classification/obitemdialog.h"
#include "objects/uda.h"
#include "objects/udaset.h"
#include "symbols/oxifcclasses.h"
#include "symbols/oxslsymgroup.h"
#include "symbols/oxslsymlib.h"
#include "symbols/oxslsyms.h"

class QWidget;

namespace tamo::symbols {

class OXSL {
public:
    static constexpr const char* KLAYEROSOZ = "002";
    static constexpr const char* KLAYERDEFAULTCOLOR = "0";

    // Builds the IFC list, the attribute list and its sets, then the trees;
    // the caller tests _XSIRC.
    explicit OXSL(bool exclusive = false);
    ~OXSL();
    OXSL(const OXSL&) = delete;
    OXSL& operator=(const OXSL&) = delete;

    void INITOBS();
    void INITLAYERS();
    void INITTYPES();
    std::string CGROUPDB() const;
    bool SYNCGROUPDB(const std::string& table, const classification::OYOSYSTEMPTR& system);
    bool CHECKLIBPATHS();
    bool CHECKCELLFILES();

    static std::string EXTRACTLIBFROMSYMOZ(std::string_view symbolOz);
    std::string EXTRACTGROUPFROMSYMOZ(std::string_view symbolOz) const;
    OXSLSYMGROUPPTR GETSYMGROUPFROMSYMOZ(std::string_view symbolOz, bool force = false);
    OXSLSYMGROUPPTR GETSYMGROUPFROMGROUPOZ(std::string_view groupOz, bool force = false);
    std::string GETSYMGROUPDESCRFROMSYMOZ(std::string_view symbolOz, bool force = false);
    // The insertion layer and colour of a symbol's group, chosen there when the
    // group asks for it; a symbol outside every group gets none. FALSE when the
    // user cancelled the choice.
    bool symbolInsertLayer(std::string_view symbolOz, QWidget* owner, std::string& layer, std::string& colour);
    OXSLSYMLIBPTR GETSYMLIBFROMSYMOZ(std::string_view symbolOz, bool useCache = false);
    std::string GETSUBTYPE(std::string_view symbolOz) const;
    // Colour code (three digits) and layer name of a tag definition's layer.
    std::string GETLAYER(const OYOB& tag, const std::vector<OYOBPTR>& groupLayers) const;
    // The system layer's resolved layer item; nullptr when the library or the
    // system layer is not configured or the user cancelled the choice.
    OYOBPTR GETSYSTEMLAYER(QWidget* owner, const std::string& name);
    // The layer and tag list views of a library's property tab.
    void SETUPLIBLVS(gui::ListView& layers, gui::ListView& tags) const;
    void DESTROY();

    // Item rules of the layer and type trees for the explorer's item dialogs.
    bool MODELAYERDIALOG(classification::OBITEMDIALOG& dialog);
    bool CHECKLAYERDIALOG(classification::OBITEMDIALOG& dialog);
    bool MODETYPEDIALOG(classification::OBITEMDIALOG& dialog);
    bool CHECKTYPEDIALOG(classification::OBITEMDIALOG& dialog);
    classification::OBDIALOGCLIENT layerDialogClient();
    classification::OBDIALOGCLIENT typeDialogClient();

    std::int16_t _XSIRC = 0;
    bool _XLSHARED = true;
    OYOBSPTR _XOOBS, _XOLAYERS, _XOTYPES, _XOAPPS, _XOATTS;
    std::unique_ptr<OXSLSYMS> _XOSYMS;
    OYOBSPTR _XOSYSTEMLAYERS;
    std::string _XCINSLAYER, _XCINSCOLOR;
    OXSLSYMGROUPPTR _XOCACHEGROUP;
    std::string _XCCACHEGROUPOZ;
    OXSLSYMLIBPTR _XOCACHELIB;
    bool _XLLIBCACHEHIT = false;
    double _XF3DFACTOR = 1.0;
    std::unique_ptr<OXIFCCLASSES> _XOIFC;
    bool _XLGROUPDATAREDIRECTED = false;
    std::string _XCGROUPDATAREDIRPATH;
    std::unique_ptr<objects::UDAS> _XOUDAS;
    std::unique_ptr<objects::UDASETS> _XOUDASETS;
    bool _XLFORCESUBTYPE = false;
    std::vector<std::pair<std::string, std::string>> _XASUBTYPES;

private:
    OYOBSPTR openTree(const classification::OYOSYSTEMPTR& system, std::string_view partial = {}) const;
    OXSLSYMGROUPPTR groupRecord(const std::string& groupOz, bool force);
    std::shared_ptr<classification::OYOBNOTIFICATIONCLIENT> notices_;
};

// A symbol library of the document manager that answers from an OXSL.
class OXSLHOLDER {
public:
    virtual ~OXSLHOLDER() = default;
    virtual OXSL& library() = 0;
};

// The document manager's symbol library; nullptr when none is usable.
OXSL* documentLibrary();

}  // namespace tamo::symbols
