#pragma once
// The labelling engine of one cabling system: loads the objects to label
// (from the project's cable run list, or from the current drawing's object
// table alone), finds each object's physical distribution point along the
// cables, numbers the objects of every rule in its scope and builds the
// labels from the rules' macros. One engine serves one labelling run.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/tables/oopendbf.h"
#include "classification/macros.h"
#include "common/value.h"
#include "objects/oxidataipc.h"
#include "results/labelling/autoadrrule.h"

class QWidget;

namespace tamo::classification {
class OYOBS;
}
namespace tamo::objects {
class OXIDOC;
class OXIOBJECT;
}  // namespace tamo::objects

namespace tamo::results {

// The labelling record of one drawing object; it travels in the object's cargo.
class AUTOADROBJECTINFO : public tamo::Object {
public:
    std::string className() const override { return "AUTOADROBJECTINFO"; }

    std::int16_t _XSIRC = 0;
    // 0 until numbered; -1 marks a fixed label, never rebuilt nor written.
    long _XIADR = 0;
    long _XIRULE = 0;
    std::string _XCADR;
    std::string _XCUNIQUEHANDLE;
    std::string _XCDWG;
    // A listed object of the same engine; none when there is no distribution point.
    objects::OXIOBJECT* _XOPARENT = nullptr;
    bool _XLACTIVE = false;
    std::string _XCLINEOZ;
    bool _XLDIST = false;
    bool _XLUNIQUE = false;
};
using AUTOADROBJECTINFOPTR = std::shared_ptr<AUTOADROBJECTINFO>;

// The labelling record an object carries, nullptr when it has none.
AUTOADROBJECTINFOPTR labelInfo(const objects::OXIOBJECT& object);

// The result table "OXLABEL.DBF" of the project and its index on "LRULE + LINDEX".
const dbf::Structure& oxlabelLayout();
inline constexpr const char* kOxlabelKey = "LRULE + LINDEX";
std::string oxlabelTable(const std::string& folder = {});
std::string oxlabelIndex(const std::string& folder = {});
// Creates the result table (OEM character set) when the project has none;
// false when it is missing afterwards.
bool CHECKLABELDB(const std::string& folder = {});

class AUTOADR {
public:
    static constexpr int KADRGLOBAL = 1;
    static constexpr int KADRBRANCH = 2;
    static constexpr int KADRLINE = 3;
    static constexpr int KADRL1 = 4;
    static constexpr int KADRDWG = 5;

    // What the engine takes from the document manager.
    struct Sources {
        std::string libraryOz;
        classification::OYOBS* buildingTree = nullptr;
    };
    static Sources documentSources();

    // INIT. The drawing database and the trees stay the caller's and must
    // outlive the engine. Without a drawing-settings object _XSIRC is -1
    // and the engine has no rules.
    AUTOADR(int system, objects::OXIDOC* drawing, std::string addressProperty, classification::OYOBS* structureTree,
            bool plantAndLocation = false, QWidget* owner = nullptr);
    AUTOADR(int system, objects::OXIDOC* drawing, std::string addressProperty, classification::OYOBS* structureTree,
            bool plantAndLocation, QWidget* owner, Sources sources);
    // A run that never reaches DESTROY still closes the result table.
    ~AUTOADR();
    AUTOADR(const AUTOADR&) = delete;
    AUTOADR& operator=(const AUTOADR&) = delete;

    bool INITDATA(bool drawingDatabase = false);
    bool INITDATACM();
    AUTOADROBJECTINFOPTR BUILDOBJECTINFO(const objects::OXIOBJECT& object, const std::string& drawing) const;
    bool CHECKACTIVE(const objects::OXIOBJECT& object) const;
    bool ADDOBJECT(const objects::OXIOBJECTPTR& object);
    void SETDIST(const AUTOADRRULE& rule);
    bool GETPARENT(objects::OXIOBJECT& object);

    AUTOADR& GEN();
    void CALCSTARTADR(AUTOADRRULE& rule);
    AUTOADR& CALCADRGLOBAL(const AUTOADRRULE& rule);
    AUTOADR& CALCADRBRANCH(const AUTOADRRULE& rule);
    AUTOADR& CALCADRLINE(const AUTOADRRULE& rule);
    AUTOADR& CALCADRL1(const AUTOADRRULE& rule);
    AUTOADR& CALCADRDWG(const AUTOADRRULE& rule);

    AUTOADR& EXPANDMACRO(const AUTOADRRULE& rule);
    AUTOADR& EXPANDMACROEXPRESSIONS(classification::OYOBMACROEXPRESSIONS& expressions,
                                    const objects::OXIOBJECT& object);

    // Writes the labels into the current drawing's objects, stores them in
    // its object database and hands them to the CAD side in "OXICAD.IPC";
    // a drawing-database run also appends its result rows. False when the
    // run has no address property, when a number does not fit the result
    // table (WRITEERROR tells which) or when a write fails.
    [[nodiscard]] bool WRITERESULTS();
    // Why the last WRITERESULTS answered false, empty for a configuration
    // error (no address property).
    const std::string& WRITEERROR() const { return writeError_; }
    void DESTROY();

    // Read access for the write-back and for tests.
    const std::vector<objects::OXIOBJECTPTR>& objectList() const { return objects_; }
    const std::vector<AUTOADRRULEPTR>& rules() const { return rules_; }
    const std::string& currentDrawing() const { return currentDrawing_; }
    const std::string& addressProperty() const { return addressProperty_; }
    const std::string& indexProperty() const { return indexProperty_; }
    objects::OXIDOC* drawing() const { return drawing_; }
    app::OXDBSERVER* resultTable() const { return resultTable_.get(); }
    struct ChainPair {
        objects::OXIOBJECTPTR upstream, downstream;
    };
    const std::vector<ChainPair>& chainPairs() const { return pairs_; }

    std::int16_t _XSIRC = 0;
    bool _XLEDBMODE = false;
    std::string _XCG1, _XCG2, _XCG3;

private:
    bool loadDrawingDatabase();
    // Whether a written object must be stored in the run.
    bool toWrite(const objects::OXIOBJECT& object, const AUTOADROBJECTINFO& info) const;
    // The object's symbol number, trimmed.
    static std::string symbolOf(const objects::OXIOBJECT& object);
    bool covers(const AUTOADRRULE& rule, const objects::OXIOBJECT& object) const;
    bool isCurrent(const AUTOADROBJECTINFO& info) const;
    bool isFixed(const objects::OXIOBJECT& object) const;
    long reservedNumber(const objects::OXIOBJECT& object) const;
    // The grouping key of a scope numbered in groups.
    std::string groupKey(int method, const objects::OXIOBJECT& object, const AUTOADROBJECTINFO& info) const;
    AUTOADR& numberInOneScope(const AUTOADRRULE& rule, bool currentDrawingOnly);
    AUTOADR& numberInGroups(const AUTOADRRULE& rule, int method);
    objects::OXIOBJECT* listedObject(const std::string& uniqueHandle) const;
    std::string expansion(const classification::OYOBMACROEXPRESSION& expression, const objects::OXIOBJECT& object,
                          const AUTOADROBJECTINFO& info) const;
    std::string formatNumber(long number, int width) const;

    int system_ = 0;
    std::string currentDrawing_;
    objects::OXIDOC* drawing_ = nullptr;
    std::vector<AUTOADRRULEPTR> rules_;
    std::vector<objects::OXIOBJECTPTR> objects_;
    std::vector<ChainPair> pairs_;
    std::unordered_map<std::string, objects::OXIOBJECT*> byHandle_;
    // The first pair, in list order, that ends at each object; built on the
    // first parent search after loading.
    std::unordered_map<std::string, std::size_t> endingAt_;
    std::size_t endingAtPairs_ = static_cast<std::size_t>(-1);
    std::string addressProperty_;
    classification::OYOBS* structureTree_ = nullptr;
    classification::OYOBS* buildingTree_ = nullptr;
    std::string libraryOz_;
    std::string indexProperty_;
    app::OXDBSERVERPTR resultTable_;
    std::string writeError_;
    QWidget* owner_ = nullptr;
};

// The batch run of the CAD side: cabling system 16, address text 3, the
// current drawing's objects in the drawing-database mode. Answers
// "TERMINATE" after a successful write-back, otherwise leaves "CANCEL".
bool OXAUTOADRBATCH(QWidget* owner = nullptr);

}  // namespace tamo::results
