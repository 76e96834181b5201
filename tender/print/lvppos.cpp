// The block of one position: kind notes, the line with the OZ and the data,
// the unit-price shares, the sub-description and code lines and the text.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "classification/ozmaske.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "tender/gaeb90/gaeb90records.h"
#include "tender/gaeb90/gaeb90writer.h"
#include "tender/model/kxpreis.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/lv.h"
#include "tender/print/lvp.h"

namespace tamo::tender {

namespace {

// Builds the printed block of the record the position table stands on; GENPOS runs the steps and
// the others append to the block or fill its last line. That makes their order binding: quantity
// and prices go into the OZ line just added, or into a line of their own at the end, and code or
// text may continue an open line whose text item is still empty. GENPOS also sets the locked lines
// and the keep line that the page-break rule reads. Steps that move the table to look at
// neighbouring records return to the position afterwards.
bool lvpPosBegins(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

// Splits a quantity into the two texts printed side by side. With two decimals 12.5 gives "12" and
// ",50", and -0.25 gives "-0" and ",25". Whole numbers leave the decimal text empty, but 2.999 is
// not whole and rounds to "3" and ",00".
bool LVPSPLITMENGE(double quantity, int decimals, std::string& wholeText, std::string& decimalText) {
    decimalText.clear();
    if (quantity == 0) {
        wholeText = "0";
        return true;
    }
    if (quantity == std::trunc(quantity)) {
        wholeText = app::OXSTR(quantity, 0);
        return true;
    }
    const double rounded = common::OYROUND(quantity, decimals);
    long long whole = 0, digits = 0;
    (void)SPLITFLOAT(rounded, 15, decimals, whole, digits);
    wholeText = app::OXSTR(static_cast<double>(whole), 0);
    // A quantity between -1 and 0 has the whole part 0: the sign goes with it.
    if (whole == 0 && rounded < 0) wholeText = "-" + wholeText;
    // The digits may come out negative for a negative quantity; the sign belongs to the whole part
    // alone. LEAD0 keeps leading zeros, so 1.05 gives ",05" and not ",5".
    decimalText = "," + common::LEAD0(digits < 0 ? -digits : digits, decimals);
    return true;
}

bool LVPSPLITMENGE(double quantity, std::string& wholeText, std::string& decimalText) {
    const app::OYSETUP* setup = app::appObject();
    // Without an application object two decimals are used.
    return LVPSPLITMENGE(quantity, setup ? setup->SIDECIMALS() : 2, wholeText, decimalText);
}

LVP& LVP::GENPOS(app::OYINIFILE& layout, OYWPOBJECT& block, double quantity) {
    app::OXDBSERVER& db = *_XOLV.ODB();
    const std::string code = db.getString("LB_UB");
    const std::string kind = common::trimSpaces(db.getString("POSART1"));
    const bool sub = lvpPosBegins(code, "UB");
    GENPOSART(layout, block);
    if (block.ILINES() > 0) block.ADDLINE(_XOLINESPACER);
    if (kind != "H" && !sub) {
        GENPOSDATAOZ(layout, block);
        // Must directly follow GENPOSDATAOZ, because GENPOSDATA writes into the last line of the
        // block, which has to be the OZ line.
        if (!_XLOPTIONPOSDATAATEND) GENPOSDATA(layout, block, quantity);
    }
    // With the data at the end no spacer is added here, so the OZ line stays last and the code or
    // the first text line can still go onto it.
    if (!_XLOPTIONPOSDATAATEND && block.ILINES() > 0) block.ADDLINE(_XOLINESPACER);
    const int textSource = GETLBTYPE(db.getString("MATCODE"));
    const bool printCode = std::find(_XAMATCODES.begin(), _XAMATCODES.end(), textSource) != _XAMATCODES.end() ||
                           _XLOPTIONPRINTFREECODE;
    if (printCode || sub) GENPOSMATCODE(layout, block, printCode);
    // Everything so far is the head of the block. It is locked together with two text lines, or
    // with six if there is no head, limited to the lines that exist.
    const int locked = block.ILINES();
    const int extra = locked == 0 ? 6 : 2;
    GENPOSTEXT(layout, block, textSource == 1 || textSource == 2);
    if (_XLOPTIONPOSDATAATEND) {
        const std::uint32_t rec = db.recNo();
        // Headings and lead descriptions get no data line of their own. For LB with two UB
        // records, only the second UB prints the data, using the quantity of LB.
        bool data = !(kind == "H" || lvpPosBegins(code, "LB"));
        double atEnd = quantity;
        if (sub) {
            // Only the last sub-description of a group carries the data,
            // with the quantity of the group's lead description.
            db.skip(1);
            data = db.eof() || !lvpPosBegins(db.getString("LB_UB"), "UB");
            db.goTo(rec);
            if (data) {
                // Stops at the lead description, at the start of the table or when the skip fails.
                // The check after the loop cancels the data if no lead description was reached.
                while (!lvpPosBegins(db.getString("LB_UB"), "LB") && db.skip(-1) && !db.bof()) {
                }
                atEnd = db.getNumber("MENGE");
                data = lvpPosBegins(db.getString("LB_UB"), "LB");
            }
        }
        if (data) {
            block.ADDLINE(_XOLINESPACER);
            block._XIDONTSEP = static_cast<std::int16_t>(block.ILINES() - 1);
            // Only the quantity comes from the lead description; unit, prices and kind are read
            // from the position itself.
            db.goTo(rec);
            GENPOSDATA(layout, block, atEnd);
        }
        db.goTo(rec);
    }
    block._XILOCKEDLINES = std::min(locked + extra, block.ILINES());
    return *this;
}

LVP& LVP::GENPOSART(app::OYINIFILE&, OYWPOBJECT& block) {
    app::OXDBSERVER& db = *_XOLV.ODB();
    const std::string kind = common::trimSpaces(db.getString("POSART1"));
    const std::string contingency = common::trimSpaces(db.getString("POSART2"));
    const std::string zz = db.getString("ZZ");
    std::vector<std::string> notes;
    if (common::trimSpaces(db.getString("PSTATUS")) == "N")
        notes.push_back("Nachtragsposition " + common::trimSpaces(db.getString("PSTATDESCR")));
    if (kind == "G") notes.push_back("Grundposition ZZ " + zz);
    // The base position is named by replacing the fifth character of ZZ with 0: "00012" refers to
    // "00010". The tests are independent, so one position can get several notes.
    if (kind == "A") notes.push_back("Wahlposition ZZ " + zz + " zu ZZ " + zz.substr(0, 4) + "0");
    if (contingency == "E") notes.push_back("Bedarfsposition ohne GB");
    if (contingency == "M") notes.push_back("Bedarfsposition mit GB");
    for (const std::string& note : notes) {
        OYWPLINEPTR line = copyLine(_XOLINEPOSART);
        line->ADDDATA(KKNR, "***");
        line->ADDDATA(KLANGTEXT, note);
        block.ADDLINE(line);
    }
    return *this;
}

LVP& LVP::GENPOSDATAOZ(app::OYINIFILE&, OYWPOBJECT& block) {
    OYWPLINEPTR line = copyLine(_XOLINEPOSDATA);
    line->ADDDATA(KOZ, _XOOZMASKE.OZINTERN2EXTERN(common::rtrimSpaces(_XOLV.ODB()->getString("OZ"))));
    block.ADDLINE(line);
    return *this;
}

LVP& LVP::GENPOSDATA(app::OYINIFILE&, OYWPOBJECT& block, double quantity) {
    app::OXDBSERVER& db = *_XOLV.ODB();
    // With the data at the top this is the OZ line already in the block, otherwise a fresh line
    // without an OZ. It is fetched before the share lines are added, since back() would then be a
    // share line.
    OYWPLINEPTR line = _XLOPTIONPOSDATAATEND || block._XALINES.empty() ? copyLine(_XOLINEPOSDATA)
                                                                       : block._XALINES.back();
    std::string whole, decimals;
    (void)LVPSPLITMENGE(quantity, whole, decimals);
    line->ADDDATA(KMENGE1, whole);
    line->ADDDATA(KMENGE2, decimals);
    line->ADDDATA(KEINHEIT, db.getString("EINHEIT"));
    // A skipped position shows its description in place of the unit price, an empty total where
    // one would print, and no price shares.
    const bool skipped = _XOLV.SKIPPOS();
    if (_XLOPTIONPREISE)
        line->ADDDATA(KEP, skipped ? _XOLV.SKIPPOSDESCR() : _XOLV.FORMATEINHEITSPREIS(KXEURO(_XOLV.EP(), _XOPA)));
    else
        line->ADDDATA(KEP, _XCEPLINE);
    const std::string kind = common::trimSpaces(db.getString("POSART1"));
    // Kind A and contingency E never show a total, whether prices are printed or not.
    if (kind == "A" || common::trimSpaces(db.getString("POSART2")) == "E")
        line->ADDDATA(KGB, "nur Einh-Preis");
    else if (_XLOPTIONPREISE)
        line->ADDDATA(KGB, skipped ? std::string() : _XOLV.FORMATGESAMTBETRAG(_XOLV.GB(quantity)));
    else
        line->ADDDATA(KGB, _XCGBLINE);

    const bool shareOn[4] = {_XOPA._XLEPAN1, _XOPA._XLEPAN2, _XOPA._XLEPAN3, _XOPA._XLEPAN4};
    const std::string* labels[4] = {&_XOPA._XCBEZEPAN1, &_XOPA._XCBEZEPAN2, &_XOPA._XCBEZEPAN3, &_XOPA._XCBEZEPAN4};
    const double prices[4] = {_XOLV.EP1(), _XOLV.EP2(), _XOLV.EP3(), _XOLV.EP4()};
    for (int k = 0; k < 4; ++k) {
        if (!shareOn[k] || skipped) continue;
        OYWPLINEPTR share = copyLine(_XOLINEPOSDATAEPS);
        share->ADDDATA(KEPTEXT, *labels[k]);
        share->ADDDATA(KEP, _XLOPTIONPREISE ? _XOLV.FORMATEINHEITSPREIS(KXEURO(prices[k], _XOPA)) : _XCEPLINE);
        block.ADDLINE(share);
    }
    // At the end the data line goes below its price shares; at the top it already stands above
    // them.
    if (_XLOPTIONPOSDATAATEND) block.ADDLINE(line);
    return *this;
}

LVP& LVP::GENPOSMATCODE(app::OYINIFILE& layout, OYWPOBJECT& block, bool printCode) {
    app::OXDBSERVER& db = *_XOLV.ODB();
    const std::string code = db.getString("LB_UB");
    // The sub-description number starts after the third character: "UB 02" gives "02". Without a
    // positive number no quantity line is printed.
    const std::string number = common::trimSpaces(code.size() > 3 ? code.substr(3) : std::string());
    if (num::val(number) > 0) {
        OYWPLINEPTR line = newLine(layout, KPOSDATA_UB);
        std::string whole, decimals;
        (void)LVPSPLITMENGE(db.getNumber("MENGE"), whole, decimals);
        line->ADDDATA(KKNR, number);
        line->ADDDATA(KMENGE1, whole);
        line->ADDDATA(KMENGE2, decimals);
        line->ADDDATA(KEINHEIT, db.getString("EINHEIT"));
        line->ADDDATA(KLANGTEXT, "");
        block.ADDLINE(line);
    }
    OYWPLINEPTR target;
    // With the data at the end the code can share the OZ line if its text is still empty. The text
    // item then has to change to the code font.
    if (_XLOPTIONPOSDATAATEND && !block._XALINES.empty() && block._XALINES.back()->_XCID == KPOSDATA &&
        block._XALINES.back()->GETDATA(KLANGTEXT).empty()) {
        target = block._XALINES.back();
        target->SEEKITEM(KLANGTEXT)->_XIFONT = _XIPOSDATAMATCODEFONT;
    }
    const bool reused = target != nullptr;
    if (!reused) target = copyLine(_XOLINEPOSDATAMATCODE);
    std::string text;
    if (printCode) {
        const std::string matcode = db.getString("MATCODE");
        switch (GETLBTYPE(matcode)) {
        case 1:
        case 2:
            // For example, JJ "98" with code "01212345" prints "StL-Nr 98 012/12345".
            text = "StL-Nr " + db.getString("JJ") + " " + matcode.substr(0, 3) + "/" +
                   (matcode.size() > 3 ? matcode.substr(3) : std::string());
            break;
        case 3: text = "ZVEH " + matcode; break;
        default: text = matcode;
        }
    }
    // If the code is not to be printed the text stays empty, which lets GENPOSTEXT put its first
    // line here.
    target->ADDDATA(KLANGTEXT, text);
    if (!reused) block.ADDLINE(target);
    return *this;
}

LVP& LVP::GENPOSTEXT(app::OYINIFILE&, OYWPOBJECT& block, bool keyNumbers) {
    app::OXDBSERVER& db = *_XOLV.ODB();
    const std::string kind = common::trimSpaces(db.getString("POSART1"));
    auto lines = [&db](const char* field) { return KXGAEBWRITER::textLines(db.getMemo(field)); };
    std::vector<std::string> texts, keys;
    // Kinds H and V print their long text whatever text option is set.
    if (kind == "H" || kind == "V" || _XSIOPTIONLANG == KLANG) {
        texts = lines("LANGTEXT");
        keys = lines("KNRLT");
    } else if (_XSIOPTIONLANG == KKURZ) {
        texts = lines("KURZTEXT");
        keys = lines("KNRKT");
    } else {
        texts = lines("KURZTEXT");
        if (!texts.empty()) {
            keys = lines("KNRKT");
            texts.emplace_back();
            // The blank line between short and long text gets an empty key too, so the keys of the
            // long text stay level with its lines if both short lists are equally long.
            keys.emplace_back();
        }
        for (std::string& t : lines("LANGTEXT")) texts.push_back(std::move(t));
        for (std::string& k : lines("KNRLT")) keys.push_back(std::move(k));
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // A line without a matching entry in the key list is printed without a key number.
        std::string key = keyNumbers && i < keys.size() ? common::rtrimSpaces(keys[i]) : std::string();
        if (!key.empty()) key = "(" + key + ")";
        OYWPLINEPTR target;
        // Only a first line without a key number may continue the open line, because the reused
        // line never gets its KKNR item filled here. It takes the long-text font in place of its
        // own.
        if (i == 0 && key.empty() && !block._XALINES.empty()) {
            const OYWPLINEPTR& last = block._XALINES.back();
            if ((last->_XCID == KPOSDATA || last->_XCID == KPOSDATA_MATCODE) && last->GETDATA(KLANGTEXT).empty()) {
                target = last;
                target->SEEKITEM(KLANGTEXT)->_XIFONT = _XIPOSDATALANGTEXTFONT;
            }
        }
        const bool reused = target != nullptr;
        if (!reused) {
            target = copyLine(_XOLINEPOSDATALANGTEXT);
            target->ADDDATA(KKNR, key);
        }
        target->ADDDATA(KLANGTEXT, common::rtrimSpaces(texts[i]));
        if (!reused) block.ADDLINE(target);
    }
    return *this;
}

}  // namespace tamo::tender
