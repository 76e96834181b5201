#pragma once
// The configuration manager: which copy of each subsystem's settings file
// the current project uses (the master data's, the project's own, a release
// file), and the actions that switch, copy, check and edit them. Before a
// file becomes active its ordering systems are checked against the items
// already stored; what the check finds is shown as an error log.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/mbox.h"
#include "classification/config/cfgmaninifile.h"
#include "classification/config/inifilecheck.h"

namespace tamo::app {
class OXLV;
}

namespace tamo::classification {

// The latest check status of one file name.
struct OXCFGMANCHECKRESULT {
    std::string _XCINIFILENAME;
    int _XICHECKSTATUS = 0;
};

class OXCONFIGMAN {
public:
    static constexpr int KLOCATIONNONE = -1;
    static constexpr int KLOCATIONGLOBAL = 1;
    static constexpr int KLOCATIONPROJECT = 2;
    static constexpr int KCHECKOK = 1;
    static constexpr int KCHECKERROR = -1;
    static constexpr int KCHECKUNKNOWN = 0;
    static constexpr int KACTIONCOPY = 1;
    static constexpr int KACTIONCHECK = 2;
    static constexpr int KACTIONSETGLOBAL = 3;
    static constexpr int KACTIONSETPROJECT = 4;

    explicit OXCONFIGMAN(app::WindowHandle owner);

    // Reads "CFGMAN.INI" of the master data anew and resolves every listed
    // file; the list is sorted by subsystem.
    bool GETINIFILEDATA();
    void BUILDINIFILELISTVIEW(app::OXLV& listView) const;
    void FILLINIFILELISTVIEW(app::OXLV& listView) const;
    int GETINIFILELOCATION(const OXCFGMANINIFILE& file) const;

    bool CHECKINIFILE(OXCFGMANINIFILE& file) { return CHECKSTRUCTURE(file, KACTIONCHECK); }
    bool CHECKSTRUCTURE(OXCFGMANINIFILE& file, int action);
    bool SETINITOGLOBAL(OXCFGMANINIFILE& file);
    bool SETINITOPROJECT(OXCFGMANINIFILE& file);
    bool COPYINIFROMPROJECT(const std::string& otherProjectFile);

    // Copies the file to the first free name path + ".sa" + n; the copy's
    // path, empty when no copy could be made.
    [[nodiscard]] std::string SAVEFILE(const std::string& path);
    // Backs the file up and hands it to the desktop's text editor; false (and
    // nothing opened) without a backup.
    bool EDITINIFILE(OXCFGMANINIFILE& file);

    int GETCHECKSTATUS(const std::string& fileName) const;
    void SETCHECKSTATUS(const std::string& fileName, int status);
    void CLEARMESSAGES();
    // Writes "CFGMAN.ERR" into the project and shows it.
    void SHOWCFGMANERRORLOG();
    // The text of the error log (UTF-8, CR LF line ends).
    std::string errorLogText() const;
    // Where the error log is written.
    static std::string errorLogPath();

    app::WindowHandle owner() const { return owner_; }

    std::vector<std::shared_ptr<OXCFGMANINIFILE>> _XAOXINIFILES;
    OYINIFILECHECK _OXDATACHECK;
    std::vector<std::string> _XAMESSAGES;
    std::vector<OXCFGMANCHECKRESULT> _XACHECKRESULTS;

private:
    bool ask(const std::string& question) const;
    void failure(const std::string& what, const std::string& path) const;
    bool showMessagesAndFail();
    // Copies source onto target; an existing target is backed up first and
    // is only replaced once the new content is written.
    bool replaceWithCopy(const std::string& source, const std::string& target);

    app::WindowHandle owner_ = 0;
};

}  // namespace tamo::classification
