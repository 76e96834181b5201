#pragma once
// Reading an ÖNORM B 2063 (LB-E) text file into the material catalogue of
// the profile folder: service-group and sub-group headings become entries of
// the material-group table "OXMATGR.DBF", keywords, position texts, basic
// texts and preliminary remarks become materials of "OXMAT.DBF". The dialog
// shows the file's first lines before it is read.
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"

namespace tamo::app {
class OXDBSERVER;
}

namespace tamo::tender::legacy {

class LBEINWIN : public app::_OXBASEDIALOG {
public:
    explicit LBEINWIN(QWidget* owner) : _OXBASEDIALOG(owner, "LBEINWIN") {}
};

class LBEINDIALOG : public LBEINWIN {
public:
    explicit LBEINDIALOG(QWidget* owner);

    // Modes 2 and 3 require a file name.
    bool CHECKINPUT(int mode);
    void PUSHBUTTON1();  // choose the file
    void PUSHBUTTON2();  // preview
    void PUSHBUTTON3();  // import
    void PUSHBUTTON4();  // end
    // The import; false when it stopped before the catalogue was read.
    bool LBE96();
};

// The import's work on the two open catalogue tables (the material table in
// MATCODE order): the file's lines, already converted to Windows text, in
// file order. False when a record could not be written.
[[nodiscard]] bool LBEIMPORTLINES(const std::vector<std::string>& lines, app::OXDBSERVER& materials,
                                  app::OXDBSERVER& groups);
// The completion pass over every material of the table (MATCODE order):
// short and long texts filled from each other, the final line end removed,
// the heading of the owning group put in front of the long text of a
// group-level remark unless that line is already its first.
[[nodiscard]] bool LBECOMPLETE(app::OXDBSERVER& materials, app::OXDBSERVER& groups);

}  // namespace tamo::tender::legacy
