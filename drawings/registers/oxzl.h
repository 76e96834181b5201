#pragma once
// The drawing-number register of the German edition: one entry per drawing
// number of all projects in "OXZL.DBF" of the master-data directory, each
// with its project number and name and a reference to the drawing in its
// project, with the index history in "OXZLHIS.DBF".
#include <string>

#include "drawings/zv.h"
#include "platform/dbf/dbf.h"

namespace tamo::tender {
class KXPROJEKTANGABEN;
}

namespace tamo::drawings {

class OXZL : public ZV {
public:
    // The tree item of the entries without a project number.
    static constexpr const char* kNoProject = "<keine Projekt-Nr>";

    // The register of the master-data directory (of the settings object unless given).
    explicit OXZL(std::string masterDir = {});
    ~OXZL() override;

    // Creates the tables when missing, then opens both shared; _XSIRC -1
    // when one of them cannot be opened.
    void INIT() override;
    // Creates a missing table in the OEM code page; an existing one stays.
    bool CHECKDBS();

    // Stores one entry with the project's number and name. FALSE with
    // nothing written when a lock is declined, when a new number is
    // registered meanwhile, when an existing number is not registered, or
    // when the number is too long.
    [[nodiscard]] bool SAVEDATA(bool isNew, const tender::KXPROJEKTANGABEN* project, const ZVDATA& d);
    // Project number, "-", the drawing kind and the number of the drawing-list
    // row the table stands on (4711-IN-0007).
    static std::string NEWDWGNR(const std::string& projectNumber, const dbf::Table& drawingList);
    using ZV::NEWDWGNR;
    // Internal numbers are searched in project order, external ones in
    // number order.
    std::string SEEK(const std::string& text, bool newSearch, bool internal);
    // One item per project (the second argument is not used).
    ZV& PROJECTS2TV(gui::TreeView& tv, const data::PV* entry = nullptr) override;
    // The numbers of the project of a tree item's value {PROJEKTNR, PROJEKT}.
    bool ZL2LV(gui::ListView& lv, const Value& project, bool internal, bool currentOnly, const std::string& filterText,
               bool filterOn);

    static dbf::Structure registerStructure();
    static dbf::Structure historyStructure();

private:
    std::string itemName() const;
    std::string dir_;
};

}  // namespace tamo::drawings
