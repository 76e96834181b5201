#pragma once
// The cable-management settings dialog: defaults of the cable engine, the
// cable master data (types and dimensions) or the project's installation
// methods, each on its own page; and the small dialogs of the master data.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "cables/oxkabelstamm.h"
#include "cables/valinks.h"

namespace tamo::cables {

class KMSETTINGSDIALOG;

// What the type and dimension dialogs ask of their owner page.
class KABELSTAMMOWNER {
public:
    virtual ~KABELSTAMMOWNER() = default;
    virtual OXKABELSTAMM* OKABELSTAMM() const = 0;
    virtual OXKABELARTPTR OKABELART() const = 0;
};

// The cable category entries of "AMTECH.INI" [CABLE] in the master-data
// folder: {display text, identifier}; empty without file or keys.
std::vector<std::pair<std::string, std::string>> amtechCableEntries();

// ---- cable type

class OXKABELPROPWIN : public app::_OXBASEDIALOG {
public:
    OXKABELPROPWIN(QWidget* owner, bool calledByCad);
};

class OXKABELPROPDIALOG : public OXKABELPROPWIN {
public:
    OXKABELPROPDIALOG(QWidget* owner, const KABELSTAMMOWNER& page, bool calledByCad, OXKABELARTPTR type);
    bool CHECKINPUT();
    void PBOK();
    void PBSELECT();

private:
    const KABELSTAMMOWNER& page_;
    OXKABELARTPTR type_;
    bool isNew_ = false;
    bool english_ = false;
};

// ---- cable dimension

class OXKABELDIMPROPWIN : public app::_OXBASEDIALOG {
public:
    OXKABELDIMPROPWIN(QWidget* owner, bool calledByCad);
};

class OXKABELDIMPROPDIALOG : public OXKABELDIMPROPWIN {
public:
    OXKABELDIMPROPDIALOG(QWidget* owner, const KABELSTAMMOWNER& page, bool calledByCad, OXKABELDIMPTR dim);
    bool CHECKINPUT();
    void PBOK();
    void postShow() override;

private:
    const KABELSTAMMOWNER& page_;
    OXKABELDIMPTR dim_;
    bool isNew_ = false;
    std::string oldText_;
};

// ---- AMTECH cable-code picker

class AMTECHSELECTCABLEWIN : public app::_OXBASEDIALOG {
public:
    AMTECHSELECTCABLEWIN(QWidget* owner, bool calledByCad);
};

class AMTECHSELECTCABLEDIALOG : public AMTECHSELECTCABLEWIN {
public:
    AMTECHSELECTCABLEDIALOG(QWidget* owner, bool calledByCad, const std::string& code);
    void PBOK();
    std::string _XCCODE;
};

// ---- defaults page

class KMSETTINGSTABDEFWIN : public app::_OXBASEDIALOG {
public:
    explicit KMSETTINGSTABDEFWIN(QWidget* owner);
};

class KMSETTINGSTABDEFDIALOG : public KMSETTINGSTABDEFWIN {
public:
    explicit KMSETTINGSTABDEFDIALOG(QWidget* owner);
    void INITDATA();
    bool CHECKINPUT();
    bool SAVEDATA();
};

// ---- cable master-data page

class KMSETTINGSTABKABELWIN : public app::_OXBASEDIALOG {
public:
    explicit KMSETTINGSTABKABELWIN(QWidget* owner);
};

class KMSETTINGSTABKABELDIALOG : public KMSETTINGSTABKABELWIN, public KABELSTAMMOWNER {
public:
    KMSETTINGSTABKABELDIALOG(QWidget* owner, KMSETTINGSDIALOG& settings);
    void INITDATA();
    void SETSELECTEDKABELART();
    void SETSELECTEDKABELDIM();
    void DISPLAYDIM(const std::string& text = {});
    void MODECONTROLS();
    void LISTVIEWITEMCHANGED(const std::string& listName);
    void PBARTNEW();
    void PBARTEDIT();
    void PBARTDEL();
    void PBDIMNEW();
    void PBDIMEDIT();
    void PBDIMDEL();

    OXKABELSTAMM* OKABELSTAMM() const override;
    OXKABELARTPTR OKABELART() const override { return art_; }
    OXKABELDIMPTR selectedDim() const { return dim_; }

    bool _XLSAVE = false;

private:
    KMSETTINGSDIALOG& settings_;
    OXKABELARTPTR art_;
    OXKABELDIMPTR dim_;
};

// ---- installation-methods page

class KMSETTINGSTABVAWIN : public app::_OXBASEDIALOG {
public:
    explicit KMSETTINGSTABVAWIN(QWidget* owner);
};

class KMSETTINGSTABVADIALOG : public KMSETTINGSTABVAWIN {
public:
    KMSETTINGSTABVADIALOG(QWidget* owner, KMSETTINGSDIALOG& settings);
    void INITDATA();
    void SETLVSELECTED();
    void MODECONTROLS();
    void PBNEW();
    void PBEDIT();
    void PBDEL();
    void PBCOPYPROJECT();

    std::vector<int> _XASELVA;

private:
    VAPTR selectedMethod() const;
    KMSETTINGSDIALOG& settings_;
};

// ---- the dialog

class KMSETTINGSWIN : public app::_OXBASEDIALOG {
public:
    KMSETTINGSWIN(QWidget* owner, bool calledByCad);
};

class KMSETTINGSDIALOG : public KMSETTINGSWIN {
public:
    // Loads its data first; _XSIRC -1, no pages and nothing to show when
    // the table cannot be opened.
    KMSETTINGSDIALOG(QWidget* owner, bool calledByCad, bool vaMode, bool masterDataOnly = false);
    ~KMSETTINGSDIALOG() override;

    void POSTINIT();
    void PBOK();
    void CLEANUP() override;

    VASPTR OVAS() const { return vas_; }
    OXKABELSTAMM* OKABELSTAMM() const { return stamm_.get(); }
    std::shared_ptr<const VASOWNER> vasProvider() const { return provider_; }

    KMSETTINGSTABDEFDIALOG* _XOTABDEF() const { return tabDef_.get(); }
    KMSETTINGSTABKABELDIALOG* _XOTABKABEL() const { return tabKabel_.get(); }
    KMSETTINGSTABVADIALOG* _XOTABVA() const { return tabVa_.get(); }

    bool _XLVAMODE = false;
    bool _XLMASTERDATAONLY = false;

private:
    VASPTR vas_;
    std::unique_ptr<OXKABELSTAMM> stamm_;
    std::shared_ptr<const VASOWNER> provider_;
    std::unique_ptr<KMSETTINGSTABDEFDIALOG> tabDef_;
    std::unique_ptr<KMSETTINGSTABKABELDIALOG> tabKabel_;
    std::unique_ptr<KMSETTINGSTABVADIALOG> tabVa_;
    bool cleaned_ = false;
};

// Registers the dialog with the CAD side's services and by name for the
// main window's commands.
void installCableSettingsDialog();

}  // namespace tamo::cables
