#pragma once
// The IGL code dialog of the customer edition ZUV (service 601): shows the
// symbol the CAD side sends, lists the IGL codes the catalogue holds for it
// and sends the chosen one back; links the project to an IGL file and
// rebuilds the catalogue from it.
#include <memory>
#include <string>

#include "app/ui/oxbasedialog.h"

class QWidget;

namespace tamo::editions::zuv {

class ZUVSETTINGS;
class ZUVIGL;

class ZUVIGLCODESWIN : public app::_OXBASEDIALOG {
public:
    ZUVIGLCODESWIN(QWidget* owner, bool calledByCad);
};

class ZUVIGLCODESDIALOG : public ZUVIGLCODESWIN {
public:
    // Parameter 1 the symbol, parameter 2 its current code (both
    // upper-cased and trimmed); the catalogue of the current project.
    ZUVIGLCODESDIALOG(QWidget* owner, bool calledByCad);
    ~ZUVIGLCODESDIALOG() override;

    void MODECONTROLS();
    void PBLINK();
    void PBUPDATE();
    void PBOK();
    void PBCANCEL();
    void cancelRequested() override { PBCANCEL(); }
    void LISTBOXCLICK();

    const std::string& symbol() const { return symbol_; }
    const std::string& currentCode() const { return code_; }
    const ZUVIGL& catalogue() const { return *igl_; }

private:
    void refill();

    std::string symbol_;
    std::string code_;
    std::unique_ptr<ZUVSETTINGS> settings_;
    std::unique_ptr<ZUVIGL> igl_;
};

// Registers "ZUVIGLCODESDIALOG" for service 601 and the settings class with
// the quantity take-off (which keeps the customer register).
void installZuvIglDialog();

}  // namespace tamo::editions::zuv
