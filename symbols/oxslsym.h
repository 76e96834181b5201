#pragma once
// One symbol of the symbol library in memory: a copy of its record in
// "OXSL.DBF", the numbers derived from its OZ, the paths of its symbol
// files, and the moves of its files and 3D position entries.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/value.h"
#include "platform/gui/controls.h"

namespace tamo::app {
class OXDBSERVER;
}

class QWidget;
namespace tamo::classification {
class OZMASKE;
class OYOB;
}  // namespace tamo::classification
namespace tamo::objects {
class OXIOBJECT;
}

namespace tamo::symbols {

class OXSL;

using OZMASKPTR = std::shared_ptr<const classification::OZMASKE>;

// Widths of the ten base fields of a table this program creates. The size
// texts are the shortest decimal text that reads back to the same number,
// at most 24 characters, so they always fit.
struct OxslBaseWidths {
    static constexpr int OZ = 20;  // group number + a symbol number of up to 9 digits
    static constexpr int DESCR = 60;
    static constexpr int DWG = 30;
    static constexpr int INSMODE = 1;
    static constexpr int SIZE = 24;
};

class OXSLSYM : public tamo::Object, public std::enable_shared_from_this<OXSLSYM> {
public:
    static constexpr std::int16_t KINSMODES = 1;
    static constexpr std::int16_t KINSMODEL = 2;
    static constexpr std::int16_t KINSMODEV = 3;
    static constexpr std::int16_t KINSMODESA = 4;

    // From the current record of the symbol table.
    OXSLSYM(app::OXDBSERVER& table, OZMASKPTR mask);
    // From a text taken as the OZ; nothing else is read.
    OXSLSYM(std::string_view oz, OZMASKPTR mask);

    std::string className() const override { return "OXSLSYM"; }

    // Paths of the symbol files (not tested for existence).
    std::string CDWGNAME() const;
    std::string CDWGFILE() const;
    std::string CSLDFILE() const;
    std::string CBMPFILE() const;
    std::string CBMP35FILE() const;
    std::string CBMP40FILE() const;
    std::string CBMP35NAME() const;

    // Writes every field into the current record; the caller holds the lock.
    // False, with nothing written and a message, when a text or number does
    // not fit its field.
    [[nodiscard]] bool SAVE2DB(app::OXDBSERVER& table) const;
    // Writes the symbol to its own record under a record lock and refreshes
    // its row in the list view. False when nothing was written.
    bool REFRESH(app::OXDBSERVER& table, gui::ListView* listView = nullptr);
    void DELETEFILES() const;
    void COPYFILES(const std::string& oldLibrary) const;
    OXSLSYM& CHANGEGROUP(const std::string& newGroup);
    void DELETE3DPOSITION(bool disableOnly = false) const;
    void GETTYPEOZ();
    gui::ListViewItem BUILDLVITEM(const gui::ListViewItem* item = nullptr,
                                  const std::optional<std::string>& typeText = std::nullopt,
                                  const std::optional<std::string>& typeShortText = std::nullopt,
                                  bool fullOz = false) const;

    // Insertion data for the CAD side. Without a library the document
    // manager's is used.
    bool SETTYPEATTTRIBS(OXSL* library = nullptr, std::shared_ptr<classification::OYOB> typeItem = nullptr);
    // Appends to the given list (nullptr: a new one) and returns it; an empty
    // list when the size dialog was cancelled.
    std::vector<std::string> SAVE2RESULTS(QWidget* owner, const std::string& layer, const std::string& colour,
                                          std::vector<std::string>* list = nullptr, double height = 0,
                                          bool givenSize = false, bool calledByCad = false, double length = 1,
                                          double width = 1, OXSL* library = nullptr);
    bool SAVEVIS2RESULTS(std::vector<std::string>& list, const std::optional<std::string>& bodyText = std::nullopt,
                         OXSL* library = nullptr) const;
    std::vector<std::string>& SAVEUDAS2RESULTS(std::vector<std::string>& list,
                                               const std::vector<std::pair<std::string, std::string>>& overrides = {},
                                               OXSL* library = nullptr);

    const OZMASKPTR& OOZMASK() const { return mask_; }
    // The symbol number with at least four digits.
    static std::string numberText(long number);

    std::int16_t _XSIRC = 0;
    std::string _XCOZ;
    std::string _XCDESCR;
    std::string _XCDWG;
    // Numbers above 9999 are allowed: the number part then has five or more digits.
    std::int32_t _XSINR = 0;
    std::string _XCGROUPOZ;
    std::string _XCLIB;
    std::int32_t _XIRECNO = 0;
    std::int16_t _XSIIMAGEINDEX = 0;
    std::int16_t _XSIITEMINDEX = 0;
    std::string _XCTYPEOZ;
    std::string _XC5001, _XC5002, _XC5003;
    std::int16_t _XSIINSMODE = 0;
    double _XFSX = 0, _XFSY = 0, _XFLX = 0, _XFLY = 0, _XFVX = 0, _XFVY = 0;
    double _XFCONVAL = 0;
    std::int16_t _XSIVGTYPE = 0;
    std::int32_t _XIIFCCLASS = 0;
    std::string _XCEA, _XCKCFG, _XCVIS, _XCCL1, _XCCL2;
    std::string _XCUSER1, _XCUSER2, _XCUSER3, _XCUSER4, _XCUSER5;
    std::int32_t _XIPHASE = 0;
    std::string _XC2DELEVATION;
    std::int32_t _XITAGSTYLE = 0;
    std::string _XCBKPART, _XCBKFAMILY;

private:
    void deriveNumbers();
    // <symbol-file directory>/<library>/<cell name><ending>, for file moves.
    std::string libraryFile(const std::string& library, const std::string& ending) const;
    std::string displayFile(const std::string& ending) const;
    std::string positionFile(const std::string& library) const;

    OZMASKPTR mask_;
};
using OXSLSYMPTR = std::shared_ptr<OXSLSYM>;

// A size as written into its text field: the shortest decimal text that
// reads back to the same number.
std::string sizeText(double value);

}  // namespace tamo::symbols
