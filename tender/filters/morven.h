#pragma once
// The MORVEN exchange file of the customer ORX: fixed-column text records of
// 145 characters ("$", two-digit type, data, "$") with CR LF. One record
// being written, one record being read, the mapping of an OZ mask onto the
// standard masks of the MORVEN system, and the log of an import run.
//
// Numbers have a width and implied decimals and no separator. A negative
// value carries its minus sign in the field's first column, the rest zero
// padded ("-0000150" is -1.5 in 8/2); the reader accepts that sign. A value
// whose whole part does not fit its field is refused, never cut.
//
// Code pages: the texts of records 20, 25 and 30 are written in cp850, those
// of records 02 and 10 in cp1252 (the form the Windows program stored them
// in); every line of an import is read as cp850.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tender/filters/importcheck.h"
#include "tender/filters/orxlog.h"

namespace tamo::classification {
class OZMASKE;
}  // namespace tamo::classification

namespace tamo::tender {

namespace filters {

// What records 20, 21 and 25 take from a position.
struct MORVENPOSITION {
    std::string OZ;
    std::string UPOS;
    std::string MATCODE;
    std::string KURZTEXT;
    std::string EINHEIT;
    std::string KG;
    double KOSTEN = 0;
    double MONTAGEM = 0;
    double MONTAGEH = 0;
    double EP1 = 0;
    double EP2 = 0;
};

class MORVENEXPORTREC {
public:
    static constexpr std::size_t kLength = 145;

    // "$" + type + 141 blanks + "$".
    void INIT(std::string_view type);

    // Header with the date and time of `now` (24-hour clock).
    void SA01(std::time_t now);
    void SA02(std::string_view mask);
    void SA10(std::string_view projectNumber, std::string_view editor, std::string_view description);
    void SA20(const MORVENPOSITION& pos);
    // FALSE when a number does not fit its field; `badField` then names it
    // and the record is not to be written.
    [[nodiscard]] bool SA21(const MORVENPOSITION& pos, double quantity, std::string* badField = nullptr);
    void SA25(const MORVENPOSITION& pos, std::string_view line);
    void SA30(std::string_view titleOz, std::string_view titleText);
    void SA99() {}
    void PUTPOSOZ(const MORVENPOSITION& pos);

    // The field text of a number; nullopt when its whole part does not fit.
    static std::optional<std::string> FORMATFLOAT(double value, int width, int decimals);

    // The record and CR LF.
    [[nodiscard]] bool WRITEREC(std::FILE* file) const;

    const std::string& text() const { return text_; }
    std::int16_t _XSIRC = 0;

private:
    // Puts bytes at a 1-based column, cut to `width`.
    void put(std::size_t column, std::size_t width, std::string_view bytes);
    std::string text_;
};

class MORVENIMPORT {
public:
    // A line as read (cp850 bytes); parses its type's fields.
    explicit MORVENIMPORT(std::string_view line) { INIT(line); }
    void INIT(std::string_view line);

    // The number at a 1-based column of the line.
    double GETFLOAT(std::size_t column, int width, int decimals) const;

    std::string _XCSATZART;
    std::int16_t _XSIRC = 0;
    std::string _XCINDEXUSED, _XCFILEID;
    bool _XLKXEXPORT = false;
    std::string _XCOZMASKE;
    std::int16_t _XSIUPOSLENGTH = 0;
    std::string _XCANGEBOTSNR, _XCNACHTRAGSNR, _XCBEARBEITER, _XCPROJEKTBEZ, _XCKUNDE;
    std::string _XCTITELOZ, _XCTITELZ1;
    std::string _XCOZ, _XCS2, _XCS3, _XCS4, _XCPOS, _XCSPLITPOS, _XCSPLITINDEX, _XCUNTERPOS;
    std::string _XCIDENTNR, _XCCODENR, _XCKURZTEXT;
    std::string _XCPOSART, _XCVERARBART;
    double _XFMENGE = 0, _XFVAFAKT = 0;
    std::string _XCUN_VERDRAHTET, _XCEINHEIT, _XCAGS, _XCKG;
    double _XFLPMAT = 0, _XFMONTDM = 0, _XFMONTMIN = 0, _XFMONTSTD = 0, _XFMATERIAL = 0, _XFLOHN = 0;
    double _XFCUZAHL = 0, _XFALZAHL = 0, _XFPBZAHL = 0;
    std::string _XCLANGTEXT;
    double _XFHKFAKT = 0, _XFEFAKT = 0, _XFEKGFAKT = 0;
    double _XFNECU = 0, _XFNEAL = 0, _XFNEPB = 0, _XFORXLOHN = 0, _XFFREMDLOHN = 0, _XFWOCHENSTD = 0;
    double _XFAUSLOESE = 0;
    std::string _XCAUSLZONE;
    double _XFAUSLAGEN = 0;

    // The unit of a record 21 code.
    static std::string mapUnit(std::string_view code);

private:
    std::string col(std::size_t column, std::size_t width) const;
    void posOz(bool trimPos);
    void SATZART01();
    void SATZART02();
    void SATZART10();
    void SATZART20();
    void SATZART21();
    void SATZART25();
    void SATZART30();
    void SATZART40();
    void SATZART50();

    std::string line_;
};

// The standard mask of the MORVEN system for the mask's title levels when its
// digits fit, else the mask's own text.
std::string GETORXGTEOZMASKEDEFINED(const classification::OZMASKE& mask);

// The OZ mask of a file from the MORVEN system, from the largest title
// levels, position numbers and index characters of its records 20 (`index`:
// no record 01 said that the file's numbers carry no index). Not yet mapped
// onto the standard masks.
std::string morvenSystemMask(const std::vector<MORVENIMPORT>& records, bool index);

// The whole file checked before the import reads it into the revision: text
// lines, every record opened by "$" and of a known type, the number fields
// of record 21 digits (a leading minus allowed), at least one position or
// title, and an own export closed by its record 99 (a file cut short lacks
// it). nullopt when the file can be read.
std::optional<IMPORTFAULT> MORVENCHECKFILE(std::string_view bytes);

// The OZ and sub-position number ("000" form) of a record 20: in an own
// export the OZ is the first characters of the OZ field as long as the mask
// text, the rest the sub-position; in a file of the MORVEN system both are
// built from its title, position and index fields under the mask.
std::string morvenPositionOz(const MORVENIMPORT& record, const classification::OZMASKE& mask, bool ownExport,
                             bool index, std::string& upos);

// The log of one MORVEN import: the common import log with its own title,
// message lines that name the position of an own export, and the record check.
class MORVENLOGFILE : public ORXLOGFILE {
public:
    MORVENLOGFILE(const std::string& importFile, bool ownExport, const classification::OZMASKE& mask);

    void LOG(std::string_view kind, std::string_view message) override;
    // Counts the line; FALSE when the import must stop.
    bool CHECKLINE(const MORVENIMPORT& record);

private:
    bool ownExport_;
    const classification::OZMASKE& mask_;
    std::string pos_;
};

}  // namespace filters
}  // namespace tamo::tender
