#pragma once
// The quantity take-off of the ZUV edition: the CAD transfer files of the
// drawings marked for quantity output are gathered into a work table,
// grouped per block, kind, width and coding, looked up in the customer's IGL
// table and written as the material list "OXZUVMK.DBF"; what cannot be
// resolved goes into a sorted error list.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "drawings/oxdwgs.h"
#include "editions/takeoff/takeofflinks.h"
#include "results/output/customerowners.h"

namespace tamo::app {
class OXDBSERVER;
}
namespace tamo::gui {
class ListView;
}

namespace tamo::editions {

// The error records and list are those the take-off's output reads.
using ZUVMASSENERROR = results::ZUVMASSENERROR;
using ZUVMASSENERRORS = results::ZUVMASSENERRORS;

// Display names of the CAD blocks from the CAD side's menu file.
class ZUVSYMBOLNAMES {
public:
    // Reads the names at once; status -1 when that failed.
    ZUVSYMBOLNAMES(std::string projectFolder, std::string menuFile);
    // Reads the menu file through the scratch table "ZUVSYM.TMP" of the
    // project folder; FALSE when that table could not be opened. A missing
    // menu file gives no names.
    bool GETDATA();
    // The display name of the trimmed upper-case block, else the block unchanged.
    std::string GETNAME(const std::string& block) const;

    std::int16_t _XSIRC = 0;

private:
    std::string folder_;
    std::string menuFile_;
    std::vector<std::pair<std::string, std::string>> names_;
};

class ZUVMASSEN : public results::TakeOffErrorsOwner {
public:
    // Opens the drawing register, recreates the work and result tables,
    // reads the marked drawings and the symbol names; status -1 when the
    // tables could not be recreated or the names could not be read. The menu
    // file empty: the CAD side's menu file of the settings.
    explicit ZUVMASSEN(std::string menuFile = {});
    ~ZUVMASSEN();
    ZUVMASSEN(const ZUVMASSEN&) = delete;
    ZUVMASSEN& operator=(const ZUVMASSEN&) = delete;

    // Replaces both tables by empty ones; each is first held exclusively
    // (with the retry prompt), so a table another workstation has open is
    // left alone: FALSE then.
    bool CHECKDBS();
    // The project's drawings of kind "IN" marked for quantity output.
    bool GETDWGS();
    // Marks (or unmarks) the drawings named by the files (folder and
    // extension dropped, upper case); clearOthers unmarks all others. The
    // engine's drawing list stays empty until the next GETDWGS. FALSE when
    // the drawing list could not be written.
    bool TAGDWGS(const std::vector<std::string>& files, bool clear = false, bool clearOthers = false);
    // The take-off; FALSE with _XCERRMSG set and status -1.
    bool GETCADDATA();
    // Positions the IGL table on the head record of the entry.
    static bool SEEKMATINIGL(app::OXDBSERVER& igl, const std::string& block, const std::string& coding);
    static std::string BUILDSORTKEY(const std::string& block);
    // The columns of the drawings list (rows and columns removed first);
    // internal or external drawing numbers.
    void SETUPLV(gui::ListView& lv, bool internal) const;
    // The drawings as rows, sorted by the shown numbering; row itemNo current.
    void DWGS2LV(gui::ListView& lv, bool internal, int itemNo);
    // Closes the drawing register.
    void DESTROY();

    const drawings::OXDWGS& drawingList() const { return dwgs_; }
    drawings::ZV* drawingRegister() const { return zl_.get(); }
    const ZUVSYMBOLNAMES& symbolNames() const { return *names_; }
    std::string workTable() const { return folder_ + "/OXZUVM.DBF"; }
    std::string resultTable() const { return folder_ + "/OXZUVMK.DBF"; }

    std::int16_t _XSIRC = 0;
    std::string _XCERRMSG;

private:
    bool fail(const std::string& message);

    std::string folder_;
    std::unique_ptr<drawings::ZV> zl_;
    drawings::OXDWGS dwgs_;
    std::unique_ptr<ZUVSYMBOLNAMES> names_;
};

}  // namespace tamo::editions
