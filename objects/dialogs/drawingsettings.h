#pragma once
// The drawing settings dialog (service 703) with its three pages, the
// default settings file "OXSETTINGS.CAD", the drawing page and the distance
// dialog that no command opens, and the object-database settings dialog
// (service 735).
#include <memory>
#include <optional>
#include <string>

#include "app/ui/oxbasedialog.h"
#include "objects/oxidataipc.h"

namespace tamo::classification {
class OYOBS;
class OYOSYSTEM;
}  // namespace tamo::classification

namespace tamo::objects {

// Files the settings dialogs read beside the document manager's: the user
// settings file and the folder of the symbol library tables. The built-in
// answers come from the application object; tests put their own in place.
struct DrawingSettingsFiles {
    std::string userSettingsFile;
    std::string symbolLibraryDirectory;
};
DrawingSettingsFiles drawingSettingsFiles();
void setDrawingSettingsFiles(std::optional<DrawingSettingsFiles> files);  // nullopt: the built-in ones

// The defaults file in the master-data folder.
std::string drawingSettingsDefaultsFile();

class OXISETTINGSDIALOG;

class OXSETTINGSTABSYMWIN : public app::_OXBASEDIALOG {
public:
    explicit OXSETTINGSTABSYMWIN(QWidget* owner) : _OXBASEDIALOG(owner, "OXSETTINGSTABSYMWIN") {}
};

class OXISETTINGSTABSYMDIALOG : public OXSETTINGSTABSYMWIN {
public:
    explicit OXISETTINGSTABSYMDIALOG(OXISETTINGSDIALOG& owner);
    void PBSYMMAN();

private:
    OXISETTINGSDIALOG& owner_;
};

class OXISETTINGSTABOB3WIN : public app::_OXBASEDIALOG {
public:
    explicit OXISETTINGSTABOB3WIN(QWidget* owner);
};

class OXISETTINGSTABOB3DIALOG : public OXISETTINGSTABOB3WIN {
public:
    explicit OXISETTINGSTABOB3DIALOG(OXISETTINGSDIALOG& owner);
    void PBSTRUCT();
    void MODECONTROLS() {}
    void SETUPNOTIFICATION() {}

private:
    OXISETTINGSDIALOG& owner_;
};

class OXISETTINGSTAB3DWIN : public app::_OXBASEDIALOG {
public:
    explicit OXISETTINGSTAB3DWIN(QWidget* owner) : _OXBASEDIALOG(owner, "OXISETTINGSTAB3DWIN") {}
};

class OXISETTINGSTAB3DDIALOG : public OXISETTINGSTAB3DWIN {
public:
    explicit OXISETTINGSTAB3DDIALOG(OXISETTINGSDIALOG& owner);
    void PBBASEANGLE();

private:
    OXISETTINGSDIALOG& owner_;
};

class OXISETTINGSWIN : public app::_OXBASEDIALOG {
public:
    OXISETTINGSWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "OXISETTINGSWIN", calledByCad) {}
};

class OXISETTINGSDIALOG : public OXISETTINGSWIN {
public:
    // Refuses (result -1) when the CAD side sent no object.
    OXISETTINGSDIALOG(QWidget* owner, bool calledByCad);
    ~OXISETTINGSDIALOG() override;

    void POSTINIT();
    void INITDATA(bool loadDefaults = false);
    bool CHECKINPUT();
    bool SAVEDATA(bool writeUserSwitches);
    void PBOK();
    // FALSE when the input is refused, or after the box naming the defaults
    // file and why it could not be written (the old file then stays).
    [[nodiscard]] bool PBSAVEDEFAULT();
    void PBLOADDEFAULT();
    void TABSELECT();
    void DISPLAYSYMLIB(const std::string& number = {});
    void CALLCADGETBASEANGLE();
    void GETBASEANGLECALLBACK();

    double FSCALEFACTOR() const { return fScaleFactor_; }
    void FSCALEFACTOR(double value) { fScaleFactor_ = value; }
    classification::OYOBS* OOYOBS() const { return ooyobs_; }
    void OOYOBS(classification::OYOBS* tree) { ooyobs_ = tree; }

    const OXIDATAIPC& exchangeList() const { return ipc_; }
    OXIOBJECT* settingsObject() const { return settings_.get(); }
    OXISETTINGSTABSYMDIALOG& pageSym() const { return *pageSym_; }
    OXISETTINGSTABOB3DIALOG& pageOb3() const { return *pageOb3_; }
    OXISETTINGSTAB3DDIALOG& page3d() const { return *page3d_; }
    // The number of the library selected in LBLIB, empty when none.
    std::string selectedLibrary() const;
    bool buildingTreeLoaded() const { return treeLoaded_; }

    // Fills the building tree from OOYOBS: with "<ohne>" or without, selecting the item.
    void fillBuildingTree(const std::string& selectOz, bool withNone);

private:
    void selectPage(const std::string& page);

    OXIDATAIPC ipc_;
    OXIOBJECTPTR settings_;
    std::unique_ptr<OXISETTINGSTABSYMDIALOG> pageSym_;
    std::unique_ptr<OXISETTINGSTABOB3DIALOG> pageOb3_;
    std::unique_ptr<OXISETTINGSTAB3DDIALOG> page3d_;
    double fScaleFactor_ = 0.0;
    classification::OYOBS* ooyobs_ = nullptr;
    // The building system of the loaded tree: its zone prefix outlives a discarded cache.
    std::shared_ptr<classification::OYOSYSTEM> buildingSystem_;
    bool treeLoaded_ = false;
    std::unique_ptr<classification::OYOBS> libraries_;
};

// The drawing page and the distance dialog: built and complete, opened by no command.
class OXISETTINGSTABDWGWIN : public app::_OXBASEDIALOG {
public:
    explicit OXISETTINGSTABDWGWIN(QWidget* owner) : _OXBASEDIALOG(owner, "OXISETTINGSTABDWGWIN") {}
};

class OXISETTINGSTABDWGDIALOG : public OXISETTINGSTABDWGWIN {
public:
    explicit OXISETTINGSTABDWGDIALOG(OXISETTINGSDIALOG& owner);
    void PBSETSCALEFACTOR();
    void DISPLAYDATA();
    // The settings dialog offers no distance job: the button does nothing.
    void PBGETDISTANCE() {}

private:
    OXISETTINGSDIALOG& owner_;
};

class OXISETTINGSGETDISTANCEWIN : public app::_OXBASEDIALOG {
public:
    explicit OXISETTINGSGETDISTANCEWIN(QWidget* owner) : _OXBASEDIALOG(owner, "OXISETTINGSGETDISTANCEWIN") {}
};

class OXISETTINGSGETDISTANCEDIALOG : public OXISETTINGSGETDISTANCEWIN {
public:
    explicit OXISETTINGSGETDISTANCEDIALOG(QWidget* owner, OXISETTINGSDIALOG* settings = nullptr);
    void PBOK();
    void GETDISTANCECALLBACK();
    double _XFDISTANCE = 0.0;

private:
    OXISETTINGSDIALOG* settings_;
};

// The object-database settings: four keys of [MVLT Settings] in the user settings file.
class OXOTSETTINGSWIN : public app::_OXBASEDIALOG {
public:
    OXOTSETTINGSWIN(QWidget* owner, bool calledByCad) : _OXBASEDIALOG(owner, "OXOTSettingsWIN", calledByCad) {}
};

class OXOTSETTINGSDIALOG : public OXOTSETTINGSWIN {
public:
    OXOTSETTINGSDIALOG(QWidget* owner, bool calledByCad);
    void PBOK();
};

// Registers both dialogs for the CAD side's services.
void installDrawingSettingsDialogs();

}  // namespace tamo::objects
