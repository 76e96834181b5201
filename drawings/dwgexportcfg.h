#pragma once
// Saved layer mappings of the drawing export: the table, the dialog that
// saves or renames one, the dialog that loads, renames or deletes them, and
// the notice naming layers a loaded mapping lacks in the drawing.
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/ui/oxbasedialog.h"
#include "common/strings.h"

namespace tamo::drawings {

// Field widths of "EXPDWG.DBF": longer texts are refused, never cut.
inline constexpr std::size_t kExpDwgDescrWidth = 40;
inline constexpr std::size_t kExpDwgLayerWidth = 80;

// "EXPDWG.DBF" in the master-data folder.
std::string expDwgTablePath();
// Creates the table when missing and widens both layer fields to 80.
bool prepareExpDwgTable();
// The distinct trimmed descriptions, sorted; false (list empty) when the
// table cannot be opened.
bool GETLAYERCFGS(common::StringArray& cfgs);

// One layer to export: its name in the drawing and its name in the file.
struct DwgLayerMapping {
    std::string source;
    std::string target;
    bool operator==(const DwgLayerMapping&) const = default;
};

// What a new configuration is stored from: the export dialog's mappings
// and the descriptions already in use.
class EXPORTDWGCFGSOURCE {
public:
    virtual ~EXPORTDWGCFGSOURCE() = default;
    virtual std::vector<DwgLayerMapping> EXPORTLAYERS() const = 0;
    virtual common::StringArray CFGS() const = 0;
};

class EXPORTDWGLOADCFGDIALOG;

class EXPORTDWGSAVECFGWIN : public app::_OXBASEDIALOG {
public:
    EXPORTDWGSAVECFGWIN(QWidget* owner, bool rename);
};

// Save mode stores the export dialog's mappings under a new description;
// rename mode gives a configuration of the load dialog's open table a new one.
class EXPORTDWGSAVECFGDIALOG : public EXPORTDWGSAVECFGWIN {
public:
    EXPORTDWGSAVECFGDIALOG(QWidget* owner, EXPORTDWGCFGSOURCE& source);
    EXPORTDWGSAVECFGDIALOG(EXPORTDWGLOADCFGDIALOG& owner, const std::string& oldDescr);
    void PBOK();

    std::string _XCDESCR;

private:
    // The error line's text for a refused description; empty when valid.
    std::string refusal(const std::string& descr, const common::StringArray& used) const;
    bool store(const std::string& descr);
    bool rename(const std::string& descr);

    bool rename_ = false;
    std::string old_;
    EXPORTDWGCFGSOURCE* export_ = nullptr;
    EXPORTDWGLOADCFGDIALOG* load_ = nullptr;
};

class EXPORTDWGLOADCFGWIN : public app::_OXBASEDIALOG {
public:
    explicit EXPORTDWGLOADCFGWIN(QWidget* owner);
};

// Holds the table exclusively from construction until it closes; a table
// that cannot be opened leaves _XSIRC at -1 and the dialog is not shown.
class EXPORTDWGLOADCFGDIALOG : public EXPORTDWGLOADCFGWIN {
public:
    EXPORTDWGLOADCFGDIALOG(QWidget* owner, const common::StringArray& cfgs);
    ~EXPORTDWGLOADCFGDIALOG() override;

    void PBLOAD();
    void PBEDIT();
    void PBDEL();
    void CLEANUP() override;
    void MODECONTROLS();

    app::OXDBSERVER* EXPDWGDBF() const { return db_.get(); }
    const common::StringArray& descriptions() const { return descrs_; }
    std::vector<DwgLayerMapping> _XACFG;

private:
    std::string selected() const;
    void fill(const std::string& select);

    common::StringArray descrs_;
    app::OXDBSERVERPTR db_;
};

class EXPORTDWGNOTFOUNDWIN : public app::_OXBASEDIALOG {
public:
    explicit EXPORTDWGNOTFOUNDWIN(QWidget* owner);
};

class EXPORTDWGNOTFOUNDDIALOG : public EXPORTDWGNOTFOUNDWIN {
public:
    EXPORTDWGNOTFOUNDDIALOG(QWidget* owner, const common::StringArray& layers);
    void PBCLOSE() { ENDDIALOG(0); }
};

}  // namespace tamo::drawings
