#pragma once
// The contour recognition dialog (service 755). On "Signatur definieren"
// the user picks drawing elements, sees their slide and saves them as a
// signature file set; on "Kontur-Analyse" the user composes a recognition
// job from signature files, assigns CAD layers, sets the tolerances and
// options, saves and loads jobs and starts the recognition in the drawing,
// which answers candidates and hits per signature. Each CAD job hides the
// dialog until the CAD side calls back.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/oxbasedialog.h"
#include "symbols/oxca.h"

namespace tamo::common {
class OXICON;
}
namespace tamo::data {
class OYWEBURL;
class OYWEB;
}  // namespace tamo::data
namespace tamo::app {
class OXLV;
}

namespace tamo::symbols {

class OXCADIALOG;

class OXCATABSIGWIN : public app::_OXBASEDIALOG {
public:
    explicit OXCATABSIGWIN(QWidget* owner);
};

// The signature page; its buttons are the owning dialog's.
class OXCATABSIGDIALOG : public OXCATABSIGWIN {
public:
    explicit OXCATABSIGDIALOG(OXCADIALOG& owner);
    common::OXICON& icon();
};

class OXCATABCAWIN : public app::_OXBASEDIALOG {
public:
    explicit OXCATABCAWIN(QWidget* owner);
};

class OXCATABCADIALOG : public OXCATABCAWIN {
public:
    explicit OXCATABCADIALOG(OXCADIALOG& owner);
    ~OXCATABCADIALOG() override;

    OXCA& OCA() { return *job_; }
    app::OXLV& list();
    void MODECONTROLS();
    void SETSELECTED();
    void DISPATCHLVS(const std::string& listViewName) override;
    // Every click runs its handler, then MODECONTROLS.
    void controlEvent(gui::Control& c, gui::Event ev) override;
    void DISPLAYTOL();
    void SAVETOL();

    void PBADD();
    void PBDEL();
    void PBUP();
    void PBDOWN();
    void PBLAYERDEF();
    void PBLAYERSET();
    void PBSAVE();
    void PBLOAD();
    void PBSYMMAN();

    const std::vector<int>& selectedRows() const { return selected_; }

private:
    // FALSE, after telling so, when the layer definition is missing.
    bool layersDefined();

    std::unique_ptr<OXCA> job_;
    std::vector<int> selected_;
};

class OXCAWIN : public app::_OXBASEDIALOG {
public:
    OXCAWIN(QWidget* owner, bool calledByCad);
};

class OXCADIALOG : public OXCAWIN {
public:
    OXCADIALOG(QWidget* owner, bool calledByCad);
    ~OXCADIALOG() override;

    void MODECONTROLS();
    void PBPICKSIG();
    void PBPICKSIGCALLBACK();
    void PBSIGSAVE();
    void PBGO();
    void PBGOCALLBACK();
    void PBLINK();
    void PBCLOSE();
    void CLEANUP() override;

    OXCATABSIGDIALOG& signaturePage() { return *sigPage_; }
    OXCATABCADIALOG& analysisPage() { return *caPage_; }
    bool picked() const { return picked_; }

private:
    std::unique_ptr<OXCATABCADIALOG> caPage_;
    std::unique_ptr<OXCATABSIGDIALOG> sigPage_;
    std::unique_ptr<data::OYWEB> web_;
    data::OYWEBURL* link_ = nullptr;
    bool picked_ = false;
};

// Registers the contour recognition dialog for service 755.
void installContourDialog();

}  // namespace tamo::symbols
