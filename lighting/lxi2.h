#pragma once
// The round trip with the lighting program Luxoma, the program's side: the
// chosen rooms with their luminaires go out as a version-3.2 request; the
// luminaires of the converter's answer come back as luminaire records for the
// matching step, with the answer's schedule kept under a new name and the
// list of luminaires the CAD side is to erase.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/geometry.h"
#include "lighting/dlxmatchsym.h"
#include "lighting/lxilumtype.h"

namespace tamo::classification {
class OYOB;
using OYOBPTR = std::shared_ptr<OYOB>;
}  // namespace tamo::classification
namespace tamo::objects {
class OXIOBJECT;
class UDAS;
}  // namespace tamo::objects

namespace tamo::lighting {

// One room of a request: the item's texts, its closed outline and what the
// export gathers for it.
struct LXI2ROOM {
    std::string description;
    std::string shortcut;
    std::vector<common::OXGPOINT3D> outline;
    // The outline block's lines as stored (orientation, vertices, the
    // closing repeat): what the point-in-room test reads.
    std::vector<std::string> regionLines;
    std::vector<DIALUXSYMPTR> lums;  // existing luminaires
    std::vector<LXILUMTYPE> types;   // request types built from them
};

// The heading in degrees of a rotation set (axes 0 X, 1 Y, 2 Z) applied
// first to last: the first row of R3 * R2 * R1, atan2(m12, m11).
double lxiHeading(const std::vector<std::pair<int, double>>& rotations);

// The schedule file kept under LUMSCHED in the IES folder, copied as
// "MVLT_" LUMSCHED ".vsc" into the exchange folder; empty when LUMSCHED is
// not a plain file name or its file is missing.
std::string lxiRequestSchedule(std::string_view lumsched);

// The address of Luxoma's download page: the main settings file's
// [LUXOMA] DOWNLOADURL, empty by default.
std::string lxiDownloadAddress();

class LXI2 {
public:
    LXI2();
    ~LXI2();
    LXI2(const LXI2&) = delete;
    LXI2& operator=(const LXI2&) = delete;

    // Creates the attribute list "UDA" the luminaire types are read with.
    void INIT();
    // True when Luxoma is installed; else the question of LUXOMANOTINSTALLED.
    bool CHECKLUXOMA();
    // Always false, after offering Luxoma's download page.
    bool LUXOMANOTINSTALLED(const std::string& reason);
    // Removes an earlier answer beside the request (a stale one would be
    // imported while the new run has not answered) and starts the converter
    // of the server binaries folder with the request's path.
    bool STARTCONVERTER(const std::string& request);
    // Rooms whose outline is not closed get their first point repeated.
    bool SETOBS(std::vector<LXI2ROOM> rooms);
    // The rooms from building-structure items: description, shortcut and
    // the outline of their region data.
    bool SETOBS(const std::vector<classification::OYOBPTR>& items);
    bool NORMOBS();
    // Records an existing luminaire of a room: CAD handle, 3D insertion point,
    // symbol angle and its type's LUMSCHED / LUMSCHED_INDEX attributes.
    bool ADDEXISTINGLUM(std::size_t room, const std::string& handle, const common::OXGPOINT3D& at, double angle,
                        const std::string& lumsched, const std::string& lumschedIndex);
    // Every active object of the current drawing through CHECKEXISTINGOBJECT.
    bool GETEXISTINGLUMS();
    // A luminaire of the lighting exchange whose 3D insertion point lies in
    // one of the rooms is recorded with its handle; true then.
    bool CHECKEXISTINGOBJECT(const objects::OXIOBJECT& object);
    // The same test on the 2D insertion point; only the handle is recorded.
    bool CHECKDELETEDOBJECT(const objects::OXIOBJECT& object);
    void BUILDLUMTYPES(LXI2ROOM& room);
    [[nodiscard]] bool WRITEFILE(const std::string& file, double levelHeight, double floorLevel = 0);
    // Reads the converter's answer; false when the answer's offsets or a
    // type's photometric file cannot be written (the failure noted).
    [[nodiscard]] bool READFILE(const std::string& file);
    // Keeps the answer's schedule in the IES folder; false, the failure
    // noted, when it is there but cannot be kept.
    [[nodiscard]] bool SAVESCHEDULE();
    // Writes the handles the CAD side is to erase; false, the failure
    // noted, when the list cannot be written.
    [[nodiscard]] bool GETDELETED(bool deleteExisting);

    std::int16_t _XSIRC = 0;
    double _XFOFFSETX = 0;
    double _XFOFFSETY = 0;
    std::vector<LXI2ROOM> _XAOBS;
    std::vector<DIALUXSYMPTR> _XALUM;
    std::vector<std::string> _XAHANDLES;
    std::string _XCSCHEDULE;
    std::unique_ptr<objects::UDAS> _XOUDAS;

private:
    // The room (0-based) whose outline holds the point; -1 for none.
    int roomOf(const std::string& point) const;
};

}  // namespace tamo::lighting
