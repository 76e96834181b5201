#pragma once
// Editing a schematic symbol's attributes: the tab page listing them, the
// input dialog "Textstelle editieren" walking from one to the next with
// "Auswahl ..." by the attribute's input method, the pick dialog of
// remembered values, and "Schaltbild beschriften" for the CAD side.
#include <cstdint>
#include <memory>
#include <string>

#include "app/ui/oxbasedialog.h"
#include "boards/oxautoatt.h"
#include "boards/schematicdata.h"

namespace tamo::app {
class OXLV;
}

namespace tamo::boards {

class OXVATTEDITTABWIN : public OXVATTEDITTABDIALOG {
public:
    // With `generatedOnly` only attributes whose definition has GENDSP are listed.
    OXVATTEDITTABWIN(QWidget* parent, AUTOATTCLIENT& host, bool generatedOnly = false);
    ~OXVATTEDITTABWIN() override;
    gui::Dialog& page() override { return *page_; }
    void INITLV() override;
    void REFRESHLV() override;
    void EDITATTS() override;
    void DISABLECONTROLS() override;
    void ENABLECONTROLS() override;

    app::OXLV& LVATTS() const;
    AUTOATTCLIENT& host() const { return host_; }
    OXATTVALS* OATTVALS() const { return host_.OATTVALS(); }

private:
    AUTOATTCLIENT& host_;
    bool generatedOnly_ = false;
    std::unique_ptr<app::_OXBASEDIALOG> page_;
};

class OXVATTEDITINPUTDIALOG : public app::_OXBASEDIALOG {
public:
    explicit OXVATTEDITINPUTDIALOG(OXVATTEDITTABWIN& page);
    void DISPLAYDATA();
    void PBOK();
    void PBBROWSE();
    void CLEANUP() override;
    OXATTVALS* OATTVALS() const { return page_.OATTVALS(); }
    OXATTRIBPTR OATTRIB() const { return attrib_; }

private:
    bool browseAllowed(int method) const;
    void browseHistory();
    void browseBuilding();
    void browseCrossSection();
    void browseDetail();

    OXVATTEDITTABWIN& page_;
    OXATTRIBPTR attrib_;
    int item_ = 0;
    std::string before_;
};

class OXVATTEDITPICKVALDIALOG : public app::_OXBASEDIALOG {
public:
    explicit OXVATTEDITPICKVALDIALOG(OXVATTEDITINPUTDIALOG& input);
    void MODECONTROLS();
    void PBOK();
    void PBDEL();

    std::string _XCVALUE;

private:
    OXVATTEDITINPUTDIALOG& input_;
};

// "Schaltbild beschriften": the CAD side passes the symbol name, its key and
// tag and value pairs, and gets the key and every attribute back.
class OXVATTEDITDIALOG : public app::_OXBASEDIALOG, public AUTOATTCLIENT {
public:
    OXVATTEDITDIALOG(QWidget* owner, bool calledByCad);
    ~OXVATTEDITDIALOG() override;

    bool GETDEFAULTS();
    void PBEDIT();
    void PBAUTO();
    bool INVOKEAUTOMETHOD(OXAUTOATTMETHOD& rule);
    void PBOK();
    void CLEANUP() override;
    void SETDEFAULTS();

    OXATTRIBS* OATTRIBS() override { return attribs_.get(); }
    OXATTVALS* OATTVALS() override { return attvals_.get(); }
    OXVSETTINGS* OOXVSETTINGS() override { return settings_.get(); }
    std::string AUTOATTGETSS() override { return AUTOATTGETSS(false); }
    std::string AUTOATTGETSS(bool quiet);
    std::string AUTOATTGETSTRKRNR() override;
    std::string AUTOATTGETPHASE() override;
    int AUTOATTGETLEITER() override;
    void AUTOATTERRMSG(const std::string& text) override;
    void AUTOATTCLEARERRMSG() override;

    OXVATTEDITTABWIN* tabPage() const { return page_.get(); }

private:
    // Remembers a field's text under the code in the value history.
    void remember(int code, const std::string& value);
    std::string rememberedDefault(int code);

    std::unique_ptr<OXVSETTINGS> settings_;
    std::shared_ptr<OXATTDEFS> defs_;
    std::shared_ptr<OXATTVALS> attvals_;
    std::unique_ptr<OXATTRIBS> attribs_;
    std::unique_ptr<OXVATTEDITTABWIN> page_;
    std::string receivedPhase_;
};

// Registers "Schaltbild beschriften" for the CAD side.
void installAttEditDialogs();

}  // namespace tamo::boards
