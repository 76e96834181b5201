#pragma once
// Room takeover configuration: what a room boundary and a room label look
// like in a drawing (object type, a few properties, signature and part of
// the label text), kept in "*.CLA" files and handed to the CAD side, which
// recognises the rooms itself.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tamo::gui {
class ListView;
class ImageList;
struct ListViewItem;
}  // namespace tamo::gui

namespace tamo::building {

// One property of a CAD object: DXF group code and the value found.
struct ACADPROP {
    std::int16_t _XSICODE = 0;
    std::string _XCVALUE;
    std::string _XCDESCR;
    bool _XUCARGO = false;  // used for recognising (ticked)
    std::int16_t _XSIRC = 0;

    void INIT(int code, const std::string& value);
    void SETDESCR();
};

class CLA {
public:
    CLA();
    ~CLA();

    // The undefined object type (translated "<undefiniert>").
    static std::string KUNDEFINED();

    std::string _XCDESCR;  // file last read
    std::string _XCRPTYPE;
    std::vector<ACADPROP> _XARPPROPS;
    std::string _XCRTTYPE;
    std::vector<ACADPROP> _XARTPROPS;
    bool _XLRTSIGNATURE = false;
    std::string _XCRTSIGNATURE;
    bool _XLRTSUBSTRING = false;
    int _XSIRTSUBSTRINGFROM = 0;
    int _XSIRTSUBSTRINGBYTES = 0;
    std::int16_t _XSIRC = 0;

    bool READFROMFILE(const std::string& file);
    // Writes the complete file under a temporary name beside it and swaps it
    // in, so a failed write leaves the old configuration in place.
    [[nodiscard]] bool SAVE2FILE(const std::string& file) const;

    void SETUPLV(gui::ListView& lv);
    void RPPROPS2LV(gui::ListView& lv) const;
    void RTPROPS2LV(gui::ListView& lv) const;
    static gui::ListViewItem BUILDLVITEM(const ACADPROP& prop);
    // The thirteen answer parameters for the CAD side.
    std::vector<std::string> DATA2PARAMETERS() const;

private:
    std::unique_ptr<gui::ImageList> rowImages_;
};

}  // namespace tamo::building
