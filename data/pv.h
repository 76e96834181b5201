#pragma once
// The project register of the customer edition ZUV: every project, building
// and area folder with its codes, descriptions, group and folder path, in the
// table "PV.DBF" of the master-data directory shared by all workstations.
#include <cstdint>
#include <string>

#include "app/tables/oopendbf.h"
#include "app/values/windowhandle.h"

namespace tamo::gui {
class ListBox;
}

namespace tamo::data {

class PV {
public:
    // The register of the master-data directory (of the settings object unless given).
    explicit PV(std::string masterDir = {});
    ~PV();
    PV(const PV&) = delete;
    PV& operator=(const PV&) = delete;

    bool CHECKPVDB();
    void DESTROY();
    // FALSE when the new entry could not be locked (the blank entry stays)
    // or written, and when a text does not fit its field (no entry then).
    bool NEWPROJECT(int level, const std::string& basePath, const std::string& number, const std::string& descr,
                    const std::string& group, const std::string& geb = {}, const std::string& gebDescr = {},
                    const std::string& ber = {}, const std::string& berDescr = {});
    bool SEEKPNR(const std::string& number);
    bool SEEKPATH(const std::string& path);
    // Paths have no drive here: only the separators are made "/".
    static std::string NORMPATH(const std::string& path);
    // The folder name of a code with its description: "4711 Neubau"; a
    // blank description leaves the code alone ("07"), as the folder is named.
    static std::string FOLDERNAME(const std::string& code, const std::string& descr);
    bool BUILDPATH(const std::string& basePath);
    // FALSE when the path has no entry, and when an entry below it is held
    // elsewhere or could not be written (the deletion ends there).
    bool DELETEPROJECT(const std::string& path);
    // FALSE when an entry's lock was declined or it was not written.
    bool CHANGEPROJECT(const std::string& basePath, const std::string& number, const std::string& descr,
                       const std::string& group);
    bool CHANGEGEB(const std::string& basePath, const std::string& geb, const std::string& gebDescr);
    bool CHANGEBER(const std::string& basePath, const std::string& ber, const std::string& berDescr);
    bool CHANGEROOT(const std::string& basePath);
    // One item per entry, its stored path as the text, in the table's
    // natural order; the register stays on its entry.
    void PATHS2LB(gui::ListBox& list);
    // Re-links the entry stored under oldPath, and every entry stored below
    // it, to newPath: the old beginning of their paths is replaced, compared
    // as SEEKPATH compares. FALSE when no entry is stored there, when a new
    // path would not fit the path field (nothing is changed then), or when
    // an entry's lock was declined or it was not written.
    bool CHANGEPATH(const std::string& oldPath, const std::string& newPath);

    // Why the last path a change above refused was refused (a character the
    // register's code page lacks, longer than its field; None: no such
    // refusal), and that path, for the box that names both.
    dbf::Cause _XPATHREFUSED = dbf::Cause::None;
    std::string _XCREFUSEDPATH;

    app::OXDBSERVER* ODB() const { return _ODB.get(); }
    // Why the register cannot keep the text in the field as it is (too long,
    // or a letter its code page lacks), or None.
    dbf::Cause REFUSAL(std::string_view field, const std::string& text) const;
    int ILEVEL() const;
    std::string CPATH() const;
    std::string CPNR() const;
    std::string CPDESCR() const;
    std::string CGROUP() const;
    std::string CGEB() const;
    std::string CGEBDESCR() const;
    std::string CBER() const;
    std::string CBERDESCR() const;
    std::string CDIR() const;

    std::string tablePath() const;

    app::OXDBSERVERPTR _ODB;
    std::int16_t _XSIRC = 0;
    bool _XLDATAVALID = false;

private:
    std::string field(const char* name) const;
    // Walks every entry in natural order; `fn` changes the entry under its
    // record lock. Ends on the record the register stood on before.
    // False when an entry's lock was declined or it was not written (the
    // walk ends there).
    template <class Pred, class Fn>
    bool changeAll(Pred pred, Fn fn);
    // Writes the current entry's path exactly; a refusal is kept in
    // _XPATHREFUSED. False when it was not written.
    bool putPath(const std::string& path);
    // putPath for an entry of a level that has a path (1 to 3); true for others.
    bool putLevelPath(const std::string& path);
    // Keeps the first refusal of a path (code page or width) for the box.
    void noteRefusal(dbf::Cause why, const std::string& path);
    // True, and the reason kept, when the register cannot keep the path.
    bool refuseUnstorable(const std::string& path);

    std::string dir_;
};

// A register change that failed: the box names the path and why when the
// register refused the path itself (and forgets that refusal), else it
// names `what` as not saved. FALSE.
bool PVNOTSAVED(app::WindowHandle owner, PV* pv, const std::string& what);

}  // namespace tamo::data
