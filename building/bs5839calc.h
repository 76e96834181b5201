#pragma once
// Detector distance and counts of one rectangular room after BS 5839-1, or
// CP10 in the Singapore variant, and the two lists the detector dialog shows.
#include <memory>
#include <string>

namespace tamo::gui {
class ComboBox;
class ListView;
}  // namespace tamo::gui
namespace tamo::common {
class OYIMAGELIST;
}

namespace tamo::building {

class BS5839 {
public:
    static constexpr short KENV_FLAT = 1;
    static constexpr short KENV_CORRIDOR = 2;
    static constexpr short KENV_HONEYCOMB = 3;
    static constexpr short KENV_CLOSE_BEAMS = 4;
    static constexpr short KENV_SINGFLAT = 100;
    static constexpr short KENV_SINGFLATCORRIDOR = 101;
    static constexpr short KENV_SINGCORRIDOR = 102;
    static constexpr short KENV_SINGBEAMS = 103;
    static constexpr short KENV_SINGBEAMSCORRIDOR = 104;
    static constexpr short KENV_SINGSMOKEREDUCED = 105;

    int _XSIRC = 0;
    double _XFROOMX = 0.0;
    double _XFROOMY = 0.0;
    short _XSIENV = 0;
    double _XFHEIGHT = 0.0;
    double _XFBEAM = 0.0;
    bool _XLSMOKE = false;
    double _XFDIST = 0.0;
    bool _XLDIST_D_D = false;
    long _XIITEMSX = 0;
    long _XIITEMSY = 0;
    bool _XLSINGAPORE = false;

    BS5839();
    ~BS5839();

    bool CALCDISTANCE();
    // Grid spacing: D for a detector distance, 2 D for a point distance.
    double FDIST() const { return _XLDIST_D_D ? _XFDIST : 2.0 * _XFDIST; }
    bool CALCSPACING();
    bool FILLENVLISTBOX(gui::ComboBox& list, short env = KENV_FLAT) const;
    bool SETUPRESULTLV(gui::ListView& list);
    bool DISPLAYRESULT(gui::ListView& list, bool distanceOnly = false) const;
    // D as the table gives it: 7.5, 15.0, 10.6, the whole number 5.
    std::string distanceText() const;

private:
    std::unique_ptr<common::OYIMAGELIST> images_;
};

}  // namespace tamo::building
