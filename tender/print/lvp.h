#pragma once
// One print of a revision's bill of quantities through Word: the revision's
// tables handed over by the editor, the print options kept per project, the
// fonts and tab stops of the layout file, and the page model that the
// generation builds line by line with every page break decided.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/value.h"
#include "tender/model/lvnachl.h"
#include "tender/model/titelsumme.h"
#include "tender/print/oywp.h"
#include "tender/printlinks.h"

namespace tamo::app {
class OYINIFILE;
}

namespace tamo::classification {
class OZMASKE;
}  // namespace tamo::classification

namespace tamo::tender {

class KXPROJEKTANGABEN;
class ProjectRevisions;
class LV;
class LVTITEL;
class MASSEN;
struct TITEL;

// Travels in values to the options dialog, which sets its options.
class LVP : public tamo::Object {
public:
    // Item types.
    static constexpr const char* KOZ = "OZ";
    static constexpr const char* KEINHEIT = "EINHEIT";
    static constexpr const char* KEP = "EP";
    static constexpr const char* KGB = "GB";
    static constexpr const char* KEPTEXT = "EPTEXT";
    static constexpr const char* KKNR = "KNR";
    static constexpr const char* KMENGE1 = "MENGE1";
    static constexpr const char* KMENGE2 = "MENGE2";
    static constexpr const char* KLANGTEXT = "LANGTEXT";
    static constexpr const char* KNIL = "NIL";
    // Line ids (section names of the layout file).
    static constexpr const char* KTITEL_HEADER = "TITEL_HEADER";
    static constexpr const char* KVR = "VR";
    static constexpr const char* KPOSDATA = "POSDATA";
    static constexpr const char* KPOSDATA_LANGTEXT = "POSDATA_LANGTEXT";
    static constexpr const char* KPOSDATA_MATCODE = "POSDATA_MATCODE";
    static constexpr const char* KPOSDATA_EPS = "POSDATA_EPS";
    static constexpr const char* KPOSDATA_UB = "POSDATA_UB";
    static constexpr const char* KPOSART = "POSART";
    static constexpr const char* KSPACER = "SPACER";
    static constexpr const char* KPOSDATA_SEP1 = "POSDATA_SEP1";
    static constexpr const char* KPOSDATA_SEP2 = "POSDATA_SEP2";
    static constexpr const char* KSUM_LINE = "SUM_LINE";
    static constexpr const char* KSUM_TEXT = "SUM_TEXT";
    static constexpr const char* KSUM_ZUS = "SUM_ZUS";
    // Header kinds of the page model.
    static constexpr const char* KHEADERVR = "HEADER_VR";
    static constexpr const char* KHEADERTITEL = "HEADER_TITEL";
    static constexpr const char* KHEADERSUM = "HEADER_SUM";
    // Text modes.
    static constexpr std::int16_t KKURZ = 0;
    static constexpr std::int16_t KLANG = 1;
    static constexpr std::int16_t KKURZLANG = 2;

    // The editor passes no quantity records.
    LVP(LVPOWNER* owner, KXPROJEKTANGABEN& pa, LVTITEL& titles, LV& positions, LVNACHL& discounts,
        MASSEN* quantities = nullptr);

    std::string className() const override { return "LVP"; }

    // Options through the project's defaults store.
    void LOADOPTIONS();
    void SAVEOPTIONS();
    void SETMATCODES();

    // Fonts and tab stops of the layout file.
    void GETTABLES();
    // The n-th font or tab stop (from 1); null outside the lists.
    const OYWPFONT* GETFONT(int n) const;
    const OYWPTAB* GETTAB(int n) const;
    static double CENTIMETERSTOPOINTS(double centimetres) { return centimetres * 28.34648; }
    classification::OZMASKE& OOZMASKE() const { return _XOOZMASKE; }
    // The job holds nothing outside between calls.
    void DESTROY() {}

    // Builds the page model. FALSE, with the reason in the owner's error
    // line and no model, when the layout file cannot print.
    bool GEN();
    // Writes the page model as a Word document under the output name and
    // hands it to the desktop. FALSE, after a message and with an existing
    // output file unchanged, when template, cover or output cannot be used.
    bool PRINT();
    int CHECKPAGEBREAK(OYWPOBJECT& block, int linesUsed);
    LVP& GENTITELHEADER(app::OYINIFILE& layout, OYWPOBJECT& block, int titleIndex);
    bool GENVR(app::OYINIFILE& layout, OYWPOBJECT& block);

    // Position blocks (current record of the position table).
    LVP& GENPOS(app::OYINIFILE& layout, OYWPOBJECT& block, double quantity);
    LVP& GENPOSART(app::OYINIFILE& layout, OYWPOBJECT& block);
    LVP& GENPOSDATAOZ(app::OYINIFILE& layout, OYWPOBJECT& block);
    LVP& GENPOSDATA(app::OYINIFILE& layout, OYWPOBJECT& block, double quantity);
    LVP& GENPOSMATCODE(app::OYINIFILE& layout, OYWPOBJECT& block, bool printCode);
    LVP& GENPOSTEXT(app::OYINIFILE& layout, OYWPOBJECT& block, bool keyNumbers);

    // Sums.
    LVP& GENTITELSUMME(app::OYINIFILE& layout, OYWPOBJECT& block, const TITEL& title);
    LVP& GENTITELSUMMEZUS(app::OYINIFILE& layout, OYWPOBJECT& block, const TITEL& title);
    LVP& GENTITELSUMMEZUSGES(app::OYINIFILE& layout, OYWPOBJECT& block, const std::string& text, double amount,
                             bool rule, bool sumStyle);
    LVP& GENNACHL(app::OYINIFILE& layout, OYWPOBJECT& block, const LVNACHLPRINTITEM& item);

    // Tables and owner.
    LV& _XOLV;
    LVTITEL& _XOTITEL;
    KXPROJEKTANGABEN& _XOPA;
    classification::OZMASKE& _XOOZMASKE;
    LVNACHL& _XONACHL;
    MASSEN* _XOMASSEN = nullptr;
    LVPOWNER* _XOOWNER = nullptr;

    std::vector<OYWPENTRY> _XAOBJECTS;
    std::vector<OYWPFONT> _XAFONTS;
    std::vector<OYWPTAB> _XATABS;
    std::vector<int> _XAMATCODES;

    // Generation state.
    int _XILINESPERPAGE = 0;
    std::string _XCEPLINE, _XCGBLINE, _XCS1LINE, _XCVR1HEADER, _XCVR2HEADER, _XCSEP1TEXT, _XCSEP2TEXT, _XCSUMHEADER;
    OYWPLINE _XOLINEPOSDATALANGTEXT, _XOLINEPOSDATA, _XOLINEPOSDATAMATCODE, _XOLINEPOSDATAEPS, _XOLINEPOSART;
    OYWPLINEPTR _XOLINESPACER, _XOLINESEP1, _XOLINESEP2;
    int _XIPOSDATALANGTEXTFONT = 0;
    int _XIPOSDATAMATCODEFONT = 0;
    int _XIPAGE = 0;
    int _XIPAGES = 0;

    // Options.
    bool _XLOPTIONMASSEN = false;
    bool _XLOPTIONMARKED = false;
    bool _XLOPTIONALL = false;
    std::int16_t _XSIOPTIONLANG = KLANG;
    bool _XLOPTIONPREISE = false;
    bool _XLOPTIONNACHL = false;
    bool _XLOPTIONPRINTSTLB = true;
    bool _XLOPTIONPRINTSTLBUSER = false;
    bool _XLOPTIONPRINTZVEH = false;
    bool _XLOPTIONPRINTOXMAT = false;
    bool _XLOPTIONPRINTDBD = true;
    bool _XLOPTIONPRINTFREECODE = true;
    bool _XLOPTIONPOSDATAATEND = false;
    bool _XLOPTIONFROMOZ = false;
    std::string _XCOPTIONFROMOZ;
    bool _XLOPTIONTOOZ = false;
    std::string _XCOPTIONTOOZ;
    int _XIOPTIONSTARTPAGE = 1;
    std::string _XCOPTIONPRINTDATE;
    std::string _XCOPTIONTITLE;
    bool _XLOPTIONPRINTVR1 = true;
    bool _XLOPTIONPRINTVR2 = true;
    bool _XLOPTIONPRINTSUM = true;
    bool _XLOPTIONUST = true;
    std::string _XCOPTIONCOVERFILE;
    std::string _XCOPTIONDOTFILE;
    std::string _XCOPTIONOYWFILE;
    std::string _XCOPTIONOUTFILE;

    TITELSUMMEN _XOTITELSUMMEN;
    std::vector<std::uint32_t> _XANACHLFILTER;
    bool _XLBIETERMODE = false;

    // The fallback names of template, layout file and output document.
    static std::string defaultDotFile();
    static std::string defaultOywFile();
    static std::string defaultOutFile();

private:
    // Why the layout cannot print; empty when it can.
    std::string layoutFault(app::OYINIFILE& layout);
    void errMsg(const std::string& text);
    void pageProgress();
    void place(OYWPOBJECT& block, int& linesUsed);
    OYWPLINEPTR newLine(app::OYINIFILE& layout, const char* id) const;
    std::string amountText(double amount) const;
    double titleSumValue(const TITEL& title) const;
    void walk(app::OYINIFILE& layout, int& section, int& linesUsed);
    void clauses(app::OYINIFILE& layout, const char* prefix, bool print, const std::string& headerText, int& section,
                 int& linesUsed);
    void summary(app::OYINIFILE& layout, int& section, int& linesUsed);
    // The summary's block that starts a new page.
    void startPage(OYWPOBJECT& block, int& linesUsed);

    // The run's look-ups over the title list, made once before the walk:
    // titles with sub-titles, the sub-titles one level below each title
    // (positions in the list), and the collected sums of each title and of
    // the titles below it.
    void indexTitles();
    std::vector<std::string> ancestors(const std::string& oz) const;
    bool hasSubTitles(const std::string& oz) const;
    void collectSum(const TITELSUMME& sum);

    std::vector<LVNACHLPRINTITEM> nachlItems_;
    std::unordered_set<std::string> parents_;
    std::unordered_map<std::string, std::vector<std::size_t>> children_;
    std::unordered_map<std::string, double> ownSums_, belowSums_;
};

// A quantity as its whole part and its decimal part beginning with ",",
// with the application's rounding decimals.
bool LVPSPLITMENGE(double quantity, std::string& wholeText, std::string& decimalText);
bool LVPSPLITMENGE(double quantity, int decimals, std::string& wholeText, std::string& decimalText);

}  // namespace tamo::tender
