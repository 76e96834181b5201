/*
 * Fetches the lines of an LB-E file by way of a project table and splits single lines into fields.
 * LBEREADTHROUGHTABLE delivers the lines in table order; READFROMSTRING takes one line at a time
 * and overwrites fields of the line before. Which fields a line fills depends on its kind in
 * column 13, so the kind decides which of the others belong to the current line.
 */
#include "tender/formats/lberec.h"

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "platform/codepage/codepage.h"

namespace tamo::tender::legacy {

namespace {

// Integer columns, a decimal point and two decimal columns read as a number.
double lbeNumber(std::string_view line, std::size_t from, std::size_t integerWidth) {
    // The columns hold no decimal point of their own: from 63 with integerWidth 9, "000000012" in
    // 63-71 and "50" in 72-73 become "000000012.50", that is 12.5.
    return num::val(common::columnText(line, from, integerWidth) + "." +
                    common::columnText(line, from + integerWidth, 2));
}

}  // namespace

void LBEREC::INIT() {
    _XSIRC = 0;
    _XCSATZART.clear();
    _XCCODE.clear();
    _XCTEXT.clear();
    _XCEINHEIT.clear();
    _XFMENGE = _XFEP = _XFEP1 = _XFEP2 = _XFEP3 = 0;
    _XCEPS.clear();
}

void LBEREC::RESET() {
    _XCSATZART.clear();
    _XCCODE.clear();
    _XCTEXT.clear();
    _XCEINHEIT.clear();
}

bool LBEREC::READFROMSTRING(std::string_view line, bool withMainGroups) {
    RESET();
    _XCSATZART = common::columnText(line, 13, 1);
    // This kind sets only the price-split key, which then stays for the following lines until the
    // next such line or INIT.
    if (_XCSATZART == KSATZARTAUSSCHREIBER) {
        _XCEPS = common::columnText(line, 79, 1);
        return true;
    }
    _XCCODE = common::trimSpaces(withMainGroups ? common::columnText(line, 3, 9) : common::columnText(line, 5, 7));
    if (_XCSATZART == KSATZARTPOSITIONSPREIS) {
        // Four amounts without a gap: columns 20-31, 32-43, 44-55 and 56-67. _XFMENGE keeps its
        // earlier value here.
        _XFEP1 = lbeNumber(line, 20, 10);
        _XFEP2 = lbeNumber(line, 32, 10);
        _XFEP3 = lbeNumber(line, 44, 10);
        _XFEP = lbeNumber(line, 56, 10);
    } else {
        _XCTEXT = common::rtrimSpaces(common::columnText(line, 20, 43));
        _XCEINHEIT = common::trimSpaces(common::columnText(line, 74, 2));
        _XFMENGE = lbeNumber(line, 63, 9);
    }
    TRANSFORMTEXT();
    return true;
}

void LBEREC::TRANSFORMTEXT() {
    // Neither replacement contains "&", so searching again from the front ends.
    for (std::size_t at = _XCTEXT.find('&'); at != std::string::npos; at = _XCTEXT.find('&')) {
        // Counted in characters: the placeholder is four of them.
        std::size_t end = at;
        bool dots = false;
        for (int n = 0; n < 4 && end < _XCTEXT.size(); ++n) {
            // "&AB2" gives dots; a placeholder cut short by the end of the text never gets here
            // and gives underscores.
            if (n == 3) dots = _XCTEXT[end] == '2';
            (void)cp::utf8Next(_XCTEXT, end);
        }
        _XCTEXT.replace(at, end - at, dots ? "......" : "______");
    }
}

std::optional<std::vector<std::string>> LBEREADTHROUGHTABLE(app::WindowHandle owner, const std::string& file,
                                                            const std::string& tableName) {
    const std::string table = app::projectFile(tableName);
    // READFROMSTRING looks no further than column 79, so 105 columns are enough for it.
    if (!data::CREATEDBF(table, {{"FELD", 'C', 105, 0}})) {
        (void)app::NOTSAVED(owner, table);
        return std::nullopt;
    }
    app::OXDBSERVERPTR tmp;
    if (!app::OOPEN_DBF(table, "", false, tmp) || !tmp) {
        (void)app::NOTSAVED(owner, table);
        return std::nullopt;
    }
    if (!data::APPENDSIMPLESDF(*tmp, file, cp::CodePage::CP850, data::SdfLayout::FixedWidth)) {
        app::CLOSEDB(tmp.get());
        (void)app::EXCHANGEFILENOTOPENED(owner, file, gui::MB_OK | gui::MB_ICONERROR);
        return std::nullopt;
    }
    std::vector<std::string> lines;
    for (tmp->goTop(); !tmp->eof(); tmp->skip(1))
        if (!tmp->deleted()) lines.push_back(tmp->getString("FELD"));
    app::CLOSEDB(tmp.get());
    return lines;
}

}  // namespace tamo::tender::legacy
