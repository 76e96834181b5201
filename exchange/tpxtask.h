#pragma once
// The findings of a package import: a task is one record (or structure) of
// the package's master data measured against the target installation; a
// data tag names a kind of project data with the action to take on it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gui/controls.h"

namespace tamo::exchange {

class TPXTASK {
public:
    static constexpr std::int16_t KSTATUSAPPEND = 1;          // the target lacks the record
    static constexpr std::int16_t KSTATUSEXISTS = 2;          // never assigned: equal records give no task
    static constexpr std::int16_t KSTATUSCOLLISION = 3;       // the record differs from the target's
    static constexpr std::int16_t KSTATUSCOLLISIONFATAL = 4;  // the classification structure does not fit

    std::int16_t _XSIRC = 0;
    std::string _XCCLASS;
    std::string _XCSUBSYS;
    std::string _XCOZ;
    std::int32_t _XIREC = 0;
    std::string _XCERRMSG;
    std::int16_t _XSISTATUS = 0;
    // Filled only on the task heading a summary row: the package records of
    // its group and class the target lacks, in the order found.
    std::vector<std::int32_t> _XAADDRECS;
};

class TPXDATATAG {
public:
    static constexpr std::int16_t KTYPEOB3MAN = 1;
    static constexpr std::int16_t KTYPECM = 2;
    static constexpr std::int16_t KTYPESL = 3;
    static constexpr std::int16_t KTYPEUVMAN3P = 4;
    static constexpr std::int16_t KTYPEUVMAN1P = 5;
    static constexpr std::int16_t KTYPEADRMAN = 6;
    static constexpr std::int16_t KTYPECMLINK = 7;
    static constexpr std::int16_t KTYPEVA = 8;

    static constexpr std::int16_t KACTIONIGNORE = 0;
    static constexpr std::int16_t KACTIONOVERWRITE = 1;
    static constexpr std::int16_t KACTIONMERGE = 2;

    // The description of the type (untranslated); empty for an unknown type.
    std::string GETTYPEDESCR() const;
    // A row of the data list: the tag itself (as const TPXDATATAG*) under
    // DATA_TAG with its type description, the text under DATA_DESCR, the
    // box ticked (state image 2) or empty (1).
    gui::ListViewItem BUILDLVITEM(const std::string& description, bool ticked) const;

    std::int16_t _XSIRC = 0;
    std::int16_t _XSITYPE = 0;
    std::int16_t _XSIACTION = KACTIONOVERWRITE;
    std::vector<std::int16_t> _XAACTIONS{KACTIONOVERWRITE};
};

}  // namespace tamo::exchange
