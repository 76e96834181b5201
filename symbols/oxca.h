#pragma once
// Contour recognition: a signature is a file the CAD side wrote from picked
// drawing elements (this program never reads it); a recognition job is an
// ordered list of signatures, three tolerances and a CAD layer per
// signature. The layers are the level-1 items of the first ordering system
// of "OXCA.INI", kept in "CALAYER.DBF" of the project. Jobs are stored as
// "*.oxaJOB" INI files; the project's last one is "DEFAULT.oxaJOB".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "classification/oyob.h"

namespace tamo::gui {
class ListView;
struct ListViewItem;
}  // namespace tamo::gui

namespace tamo::classification {
class OBITEMDIALOG;
class OYOBS;
}  // namespace tamo::classification

namespace tamo::symbols {

// The project's job kept between two openings of the dialog.
inline constexpr const char* kContourDefaultJob = "DEFAULT.oxaJOB";
// The layer table of a project and the definition of its ordering system.
inline constexpr const char* kContourLayerTable = "CALAYER.DBF";
inline constexpr const char* kContourLayerDefinition = "OXCA.INI";
// What one recognition job may carry.
inline constexpr std::size_t kContourMaxSignatures = 500;

class OXCASIG {
public:
    OXCASIG() = default;
    explicit OXCASIG(const std::string& sigFile) { INIT(sigFile); }
    OXCASIG& INIT(const std::string& sigFile);
    // Name, the signature itself, candidates and hits into the row; the
    // layer column is the job's.
    void BUILDLVITEM(gui::ListViewItem& item) const;

    std::int16_t _XSIRC = 0;
    std::string _XCTAG;
    std::string _XCNAME;
    std::string _XCSIGFILE;
    std::int32_t _XIHITS = 0;
    std::int32_t _XICAND = 0;
    std::string _XCBMP;
    std::string _XCLAYER;
};
using OXCASIGPTR = std::shared_ptr<OXCASIG>;

class OXCA {
public:
    // The list columns.
    static constexpr const char* kColSld = "OXCA_SLD";
    static constexpr const char* kColDescr = "OXCA_DESCR";
    static constexpr const char* kColLayer = "OXCA_LAYER";
    static constexpr const char* kColCand = "OXCA_CAND";
    static constexpr const char* kColHits = "OXCA_HITS";

    OXCA();
    ~OXCA();

    // Empty list, then the layer tree.
    void INIT();
    // The layer tree afresh from its table; edits not saved are dropped. A
    // project without the table gets an empty one.
    void REINITLAYER();
    // 1-based place of the signature with this file (trimmed, any case); 0 none.
    int SEEKSIG(const std::string& file) const;
    // FALSE, changing nothing, when the file is listed already.
    bool ADDSIG(const std::string& file);
    void DELSIGS(gui::ListView& listView, const std::vector<int>& selectedRows);
    void UPSIGS(const std::vector<int>& selectedRows, gui::ListView& listView) { INCSIGS(selectedRows, listView, -1); }
    void DOWNSIGS(const std::vector<int>& selectedRows, gui::ListView& listView) { INCSIGS(selectedRows, listView, 1); }
    // Moves each selected signature by `step` places; the callers keep it in range.
    void INCSIGS(const std::vector<int>& selectedRows, gui::ListView& listView, int step);
    void SETUPLV(gui::ListView& listView) const;
    // select 0: the last row current; keepSelection: the rows at the former places.
    void SIG2LV(gui::ListView& listView, int select = 0, bool keepSelection = false) const;
    // Tolerances, then path without extension, layer name and colour per signature.
    std::vector<std::string> SIG2IPCDATA() const;
    // Candidates and hits per signature from the CAD side's answer.
    void SETRESULTS(const std::vector<std::string>& answer);
    void LOADFROMOXAFILE(const std::string& file);
    [[nodiscard]] bool SAVE2OXAFILE(const std::string& file) const;
    // Mode and check rules of the layer tree's item dialogs.
    static bool MODELAYERDIALOG(classification::OBITEMDIALOG& dialog);
    static bool CHECKLAYERDIALOG(classification::OBITEMDIALOG& dialog);

    // The layer item of a signature; null without one or when it is gone.
    classification::OYOBPTR layerOf(const OXCASIG& sig) const;
    // The signature a list row carries.
    static OXCASIGPTR sigOfRow(const gui::ListView& listView, int row);

    std::int16_t _XSIRC = 0;
    std::vector<OXCASIGPTR> _XASIGS;
    std::shared_ptr<classification::OYOBS> _XOLAYER;
    double _XFTOLOBJECT = 0.0;
    double _XFTOLDISTANCE = 0.0;
    double _XFTOLANGLE = 0.0;
};

// A tolerance as the fields and the CAD side show it: 8 decimals, no blanks.
std::string contourTolerance(double value);

}  // namespace tamo::symbols
