#pragma once
// The editor's print of a bill of quantities through Word, which the print
// part above the editor carries out: the options dialog, the choice of
// discounts and the document. Until the print part installs its own at
// start-up, the built-in shows the notice that the step is not available.
#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace tamo {
class Object;
}

namespace tamo::tender {

class KXPROJEKTANGABEN;
class ProjectRevisions;
class LV;
class LVNACHL;
class LVTITEL;

// What a print job needs of the window that created it.
class LVPOWNER {
public:
    virtual ~LVPOWNER() = default;
    // The window's error line: progress texts and why a print was refused.
    virtual void ERRMSG(const std::string& text) = 0;
    // The project's revision list; null when the window has none.
    virtual const ProjectRevisions* OREVS() = 0;
};

// One print as a window asks for it: the window and its revision's tables.
struct LVPRINTREQUEST {
    LVPOWNER& owner;
    QWidget* window;
    KXPROJEKTANGABEN& pa;
    LVTITEL& titles;
    LV& positions;
    LVNACHL& discounts;
    bool bidderMode = false;
    // The options dialog's caption, when it is not its own.
    std::optional<std::string> title;
    // What the choice of discounts reads them from (a report owner).
    std::shared_ptr<Object> discountSource;
};

class PrintLinks {
public:
    virtual ~PrintLinks();
    // The options dialog, the choice of discounts when asked for, then the
    // document: TRUE once it was generated and handed on; FALSE when
    // cancelled, refused (the reason in the owner's error line) or not
    // available.
    virtual bool PRINTWORD(const LVPRINTREQUEST& request);
};

// The installed links; nullptr restores the built-in.
PrintLinks& printLinks();
void setPrintLinks(PrintLinks* links);

}  // namespace tamo::tender
