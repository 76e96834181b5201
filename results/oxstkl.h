#pragma once
// The bill-of-materials table "OXSTKL.DBF": its layout, the one key every
// writer seeks a row with, the table as the material writers see it, and the
// reader that names the fitting of a 2D raceway connection.
#include <cstdint>
#include <memory>
#include <string>

#include "boards/schematicdata.h"
#include "platform/dbf/dbf.h"

namespace tamo::objects {
class OXIOBJECT;
}
namespace tamo::app {
class OXDBSERVER;
}

namespace tamo::results {

const dbf::Structure& stklLayout();
inline constexpr const char* kStklIndexKey = "SORTNR + MATERIAL + PCODE + AUSF";

// The one key of a bill-of-materials row: sort number, material padded or
// cut to 128, product code to 20, design to 80 (the field widths). Every
// writer and every table (disk or memory) seeks with it, so rows of equal
// sort number, material, product code and design always merge and two
// designs that agree only in a prefix stay apart.
std::string stklKey(const std::string& sortNr, const std::string& material, const std::string& pcode,
                    const std::string& design);
// A text padded with blanks or cut to `width` characters.
std::string stklPad(const std::string& text, int width);

// "OXSTKL.DBF" (or any table of its fields) open on its index.
class OXSTKLTABLE : public boards::STKLTABLE {
public:
    explicit OXSTKLTABLE(app::OXDBSERVER& table) : t_(table) {}
    std::string KEY(const std::string& sortNr, const std::string& material, const std::string& pcode,
                    const std::string& design) const override {
        return stklKey(sortNr, material, pcode, design);
    }
    bool SEEK(const std::string& key) override;
    bool FOUND() const override { return found_; }
    bool APPEND() override;
    std::string GETTEXT(const std::string& field) override;
    bool PUTTEXT(const std::string& field, const std::string& value) override;
    // Leaves the field as it was when the table refuses the path; the first
    // path refused is kept, with its reason, for the box after the bill.
    bool PUTPATH(const std::string& field, const std::string& value) override;
    const std::string& REFUSEDPATH() const { return refusedPath_; }
    dbf::Cause REFUSEDCAUSE() const { return refusedCause_; }
    double GETNUM(const std::string& field) override;
    bool PUTNUM(const std::string& field, double value) override;
    // TRUE once a row could not be appended or written.
    bool WRITEFAILED() const { return failed_; }

private:
    app::OXDBSERVER& t_;
    bool found_ = false;
    bool failed_ = false;
    std::string refusedPath_;
    dbf::Cause refusedCause_ = dbf::Cause::None;
};

// The fitting at a 2D raceway connection, from the connection's branches
// (property 114: "size,angle" words separated by ";").
class OXVSCONMAT {
public:
    OXVSCONMAT() { INIT(); }
    void INIT();
    // TRUE with both fields set when the property holds a word; else both stay.
    bool READFROMOBJECT(const objects::OXIOBJECT& object);

    std::string _XCDESCR;
    std::string _XCTYPE;
    std::int16_t _XSIRC = 0;
};

}  // namespace tamo::results
