#pragma once
// An ÖNORM B 2063 (LB-E) file as its readers take it: the file's lines read
// through a temporary table, and one line split into its fields. The only
// place that knows the layout; both readers of such files (the LB-E import
// into the material catalogue and the ÖNORM B 2063 filter) share it. A line
// arrives already converted from the file's DOS character set; columns
// count characters.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/mbox.h"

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

// The lines of an LB-E file as a temporary table of the project folder
// holds them: the table is created anew and filled through the fixed-width
// text reader from the DOS (cp850) text, one record of 105 columns per line,
// the rest of a longer line dropped. The table stays behind. nullopt (after
// a message) when the table cannot be made or the file cannot be read.
std::optional<std::vector<std::string>> LBEREADTHROUGHTABLE(app::WindowHandle owner, const std::string& file,
                                                            const std::string& tableName);

}  // namespace tamo::tender::legacy
