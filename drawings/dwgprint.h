#pragma once
// The drawing-list printout of the drawing manager window: the chosen output
// written into a copy of its Excel template.
#include <memory>
#include <string>

#include "app/ui/oxbasedialog.h"

namespace tamo::classification {
class OYOBS;
}

namespace tamo::data {
class OXREPORT;
class OXREPORTS;
}  // namespace tamo::data

namespace tamo::drawings {

class DWGMAN;
using data::OXREPORT;

// What the printout reads of the drawing manager window that opens it: its
// window, outputs, drawing engine, search and sort settings and partners.
class DWGXMANPRINTOWNER {
public:
    virtual QWidget* printOwnerWindow() const = 0;
    virtual data::OXREPORTS& OREPORTS() = 0;
    virtual DWGMAN* ODWGMAN() const = 0;
    virtual int ISEEKMODE() const = 0;
    virtual std::string CSEEK() const = 0;
    virtual bool LFILTER() const = 0;
    virtual std::string SSORTMODE() const = 0;
    virtual std::unique_ptr<classification::OYOBS>& _XOPARTNER() = 0;

protected:
    ~DWGXMANPRINTOWNER() = default;
};

class DWGXMANPRINTWIN : public app::_OXBASEDIALOG {
public:
    explicit DWGXMANPRINTWIN(QWidget* owner);
};

class DWGXMANPRINTDIALOG : public DWGXMANPRINTWIN {
public:
    explicit DWGXMANPRINTDIALOG(DWGXMANPRINTOWNER& owner);

    // Writes the picked output and ends the dialog; nothing without an output.
    void PBOK();
    // Writes the workbook of a definition: latest index entry per drawing,
    // all index entries (allIndex) or the in/out history (inOut). FALSE when
    // the writer could not be opened.
    bool REPZL(const OXREPORT& report, bool allIndex, bool inOut);
    void PBOPTIONS();
    void CLEANUP() override;

private:
    DWGXMANPRINTOWNER& owner_;
};

}  // namespace tamo::drawings
