#pragma once
// The drawing-list engine over a project's PLAN_LIS.DBF: numbering per
// drawing type across all groups, names, append, save, delete, copy, the
// searches, the group repair, the drawing-group notices and the CAD-side
// drawing files PLAN_LIS.CAD and ZV.CAD.
//
// An engine whose drawing list could not be opened (_XSIRC -1) changes
// nothing and writes no file: its searches find nothing, its numbering
// gives -1, its writes answer FALSE.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/tables/oopendbf.h"
#include "classification/oyobs.h"
#include "drawings/oxdwg.h"

namespace tamo::app {
class OYINIFILE;
}
namespace tamo::gui {
class ComboBox;
class ListView;
}  // namespace tamo::gui

namespace tamo::drawings {

class DWGMAN : public DrawingSeeker, public classification::OYOBNOTIFICATIONCLIENT {
public:
    static constexpr const char* KIN = "IN";
    static constexpr const char* K1P = "1P";
    static constexpr const char* K3P = "3P";
    static constexpr const char* KSO = "SO";
    static constexpr int KMAXDWG = 9999;
    static constexpr int KSEEKNAME = 1;
    static constexpr int KSEEKTITLE = 2;
    static constexpr int KSEEKZNRI = 3;
    static constexpr int KSEEKZNRE = 4;
    static constexpr int KSEEKID = 5;

    // INIT: the group tree; the no-repair flag (FALSE runs FIXGROUPS); the no-settings flag.
    explicit DWGMAN(classification::OYOBS* tree, bool noRepair = true, bool noSettings = false);
    ~DWGMAN() override;
    void DESTROY();

    app::OXDBSERVER* ODB() { return db_.get(); }
    DWGMAN& SETUP();

    int GETNEXTDWGNO(const std::string& type);
    OXDWGPTR APPENDDWG(const std::string& type = KIN, const std::string& groupOz = {}, int sheet = 1, int of = 1);
    bool SAVEDWG(OXDWG& dwg, bool isNew = false);
    // FALSE when the row could not be deleted.
    bool DELETEDWG(const OXDWG& dwg);
    void RELOADDWG(OXDWG& dwg);
    // Copies a drawing's CAD file and object database (both paths without
    // extension) under the target's name, or under the first free copy name
    // when a drawing's file, a row or the open drawing already uses it; never
    // replaces anything. The name used, or empty when a copy failed.
    [[nodiscard]] std::string COPYDWG(const std::string& source, const std::string& target);

    OXDWGPTR SEEK(const std::string& text, int mode, const OXDWG* current);
    OXDWGPTR ISACTIVEREC(int mode, const std::string& upperText, bool flag = false);
    OXDWGPTR SEEKDWGPHYSICAL(const std::string& name);
    OXDWGPTR SEEKDWGLOGICAL(const std::string& name);
    OXDWGPTR seekLogical(const std::string& name) override { return SEEKDWGLOGICAL(name); }

    bool FIXOZ();
    // FALSE when one of the repairs could not be written.
    bool FIXGROUPS();
    void PROCESSOBNOTIFICATIONS(const std::vector<classification::OYOBNOTIFICATIONPTR>& notices,
                                const Value& argument = {}) override;

    // The list views of the drawing dialogs.
    bool DWGS2LV(gui::ListView& lv, const std::string& groupOz, int selection = 0, bool selectionIsPosition = false,
                 bool filter = false, int mode = 0, const std::string& text = {});
    DWGMAN& SETUPLV(gui::ListView& lv, bool shortForm = false);
    DWGMAN& SETUPINDEXLV(gui::ListView& lv);
    DWGMAN& SETUPINOUTLV(gui::ListView& lv);
    void SETUPTYPELB(gui::ComboBox& cb);

    // The CAD-side files. WRITECADFILE answers FALSE (and logs it) when the
    // file cannot be written; the old file then stays as it was.
    bool WRITECADFILE();
    // The title-block data of a drawing for the CAD side: into `file`, or,
    // without one, as the whole of "ZV.CAD" (WRITEDWGINFOFILE).
    DWGMAN& WRITEDWGINFO(app::OYINIFILE* file, const OXDWG& dwg, bool singleEntry = false);
    // "ZV.CAD" in the temporary folder with this drawing alone, written whole
    // beside the old file: FALSE, with the failure noted under its name, when
    // it could not be (the old file then stays).
    [[nodiscard]] bool WRITEDWGINFOFILE(const OXDWG& dwg, bool singleEntry = false);
    // The same with a section for each drawing, in their order.
    [[nodiscard]] bool WRITEDWGINFOFILE(const std::vector<const OXDWG*>& dwgs, bool singleEntry = false);
    // The same with each drawing's own singleEntry.
    [[nodiscard]] bool WRITEDWGINFOFILE(const std::vector<std::pair<const OXDWG*, bool>>& dwgs);
    static std::string dwgInfoFile();
    // "PLAN_LIS.CAD" of the project, written by WRITECADFILE.
    static std::string drawingNameFile();

    // The default group of a type code.
    std::string defaultGroup(const std::string& type) const;

    std::int16_t _XSIRC = 0;
    std::string _XCERRMSG;
    std::string _XCINGROUP;
    std::string _XC1PGROUP;
    std::string _XC3PGROUP;
    std::string _XCSOGROUP;
    std::string _XCDIAGGROUP;
    std::string _XCTLISTGROUP;
    bool _XL1PPAGE1ONLY = false;
    bool _XL3PPAGE1ONLY = false;
    bool _XLSOPAGE1ONLY = false;
    bool _XLPHYSICALDATE = false;
    bool _XLENABLECHECKINCHECKOUT = false;

private:
    OXDWGPTR recordHere(bool flag = false);
    // Holds the whole drawing list while a number is taken or checked.
    bool lockForNumbering();
    int highestNumber(const std::string& type, std::uint32_t exceptRecord = 0);
    bool numberTaken(const std::string& type, int number, std::uint32_t exceptRecord);
    bool fitsFields(const OXDWG& dwg);
    // Marks the row just appended deleted after its write failed; false when even that failed.
    bool withdrawAppended();

    classification::OYOBS* tree_ = nullptr;
    app::OXDBSERVERPTR db_;
    int lastMode_ = 0;
    std::string lastText_;
};

// The drawing-group tree of the current project: the first ordering system
// of DWGMAN.INI in the master-data directory over the project's DWGMAN.DBF;
// nullptr when the definition has none.
std::unique_ptr<classification::OYOBS> openDrawingGroupTree();

// The logical name that PLAN_LIS.CAD of the current project gives a
// physical name; empty when the file or the name is missing.
std::string GETLOGICALDWGNAMEFAST(const std::string& physicalName);

// One entry of CFGETCADFILES: the display text and {format, date, time}.
struct CadFileEntry {
    std::string display;
    std::string format, date, time;
};
std::vector<CadFileEntry> CFGETCADFILES(const std::string& name, int& hostPosition);

}  // namespace tamo::drawings
