#pragma once
// One line of an ÖNORM B 2063 (LB-E) file split into its fields: the only
// place that knows the column layout. Both readers of such files (the LB-E
// import into the material catalogue and the ÖNORM B 2063 filter) share it.
// The line arrives already converted from the file's DOS character set;
// columns count characters.
#include <cstdint>
#include <string>
#include <string_view>

namespace tamo::tender::legacy {

class LBEREC {
public:
    LBEREC() { INIT(); }

    void INIT();
    // Parses one line; the code comes from columns 3-11 with main groups,
    // else 5-11. Always true.
    bool READFROMSTRING(std::string_view line, bool withMainGroups = false);
    // Empties kind, code, text and unit; numbers and price-split key stay.
    void RESET();
    // Every four-character placeholder beginning with "&" becomes "......"
    // when its fourth character is "2", else "______".
    void TRANSFORMTEXT();

    static constexpr const char* KSATZARTAUSSCHREIBER = "0";
    static constexpr const char* KSATZARTUEBERSCHRIFTHG = "E";
    static constexpr const char* KSATZARTUEBERSCHRIFTLG = "F";
    static constexpr const char* KSATZARTVBLG = "G";
    static constexpr const char* KSATZARTUEBERSCHRIFTULG1 = "H";
    static constexpr const char* KSATZARTVBULG1 = "I";
    static constexpr const char* KSATZARTGRUNDTEXT = "L";
    static constexpr const char* KSATZARTPOSITIONSSTICHWORT = "N";
    static constexpr const char* KSATZARTPOSITIONSTEXT = "O";
    static constexpr const char* KSATZARTPOSITIONSPREIS = "S";

    std::int16_t _XSIRC = 0;
    std::string _XCSATZART;
    std::string _XCCODE;
    std::string _XCTEXT;
    std::string _XCEINHEIT;
    double _XFMENGE = 0;
    double _XFEP = 0;
    double _XFEP1 = 0;
    double _XFEP2 = 0;
    double _XFEP3 = 0;
    std::string _XCEPS;
};

}  // namespace tamo::tender::legacy
