#pragma once
// The tags the CAD side reports for the symbols of a drawing (the tag
// visibility dialog's list): one entry per tag name with its flags,
// visibility, text height and fixed-position state.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/docmanlinks.h"

namespace tamo::app {
class OXLV;
}

namespace tamo::objects {

class OXACADATT {
public:
    OXACADATT(std::string name, std::int16_t flags, double height, bool fixed);

    bool LVISIBLE() const { return _XLVISIBLE; }
    // Keeps the invisible bit (value 1) of the flags in step.
    void LVISIBLE(bool visible);

    std::int16_t _XSIRC = 0;
    std::string _XCNAME;
    std::int16_t _XSIFLAGS = 0;
    bool _XLVISIBLE = true;
    double _XFHEIGHT = 0.0;
    bool _XLFIXED = false;
    // Set once the fixed-position state was chosen in the dialog: only then
    // is it sent back.
    bool _XLFIXEDINIT = false;
};
using OXACADATTPTR = std::shared_ptr<OXACADATT>;

// A height as the list and the answer file show it: two decimals, a point,
// no padding. Heights of 1000 and more keep all their digits.
std::string tagHeightText(double height);
// "EIN"/"AUS" once set in the dialog, "(ein)"/"(aus)" as reported.
std::string tagFixedText(const OXACADATT& tag);

class OXACADATTS {
public:
    // Described by the document manager's current symbol library.
    OXACADATTS();
    // With given descriptions (none: no descriptions).
    explicit OXACADATTS(TagDescriber describe);

    bool ADDATT(OXACADATTPTR tag);
    int SEEKATT(const std::string& name) const;
    OXACADATTPTR GETATTBYNAME(const std::string& name) const;
    // Byte order of the names, stable.
    void SORTATTSBYNAME();
    // Fills the list view (columns set up by the dialog) and selects the first row.
    void ATTS2LV(app::OXLV& listView) const;
    // The tag tree's description of a tag name, empty when none.
    std::string DESCRIPTION(const std::string& name) const;

    const std::vector<OXACADATTPTR>& tags() const { return tags_; }
    int count() const { return static_cast<int>(tags_.size()); }

    std::int16_t _XSIRC = 0;

private:
    std::vector<OXACADATTPTR> tags_;
    TagDescriber describe_;
};

}  // namespace tamo::objects
