/*
 * Turns the values of one lighting calculation into lines of text, stores each line as a record of
 * a print table, then reads that table back and lays it out as a paged text file. LEUPRINT makes
 * the lines and closes the table before OXLT_OUT opens it again by name, so the table file is all
 * the two halves share besides the print type. OXLT_OUT builds the page header once, then asks
 * OXLTPR_CHECKPOS for each block how much of it stays on the current page. The whole text is
 * gathered in memory as UTF-8 and converted when it is written.
 */
#include "results/output/leuprint.h"

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/progresswin.h"
#include "app/values/appvalues.h"
#include "app/values/usunits.h"
#include "common/date.h"
#include "common/findfile.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "results/output/textsys.h"
#include "tender/model/kxprojektangaben.h"

namespace tamo::results {

namespace {

constexpr const char* kPrintTable = "PRINT.TMP";
constexpr const char* kPrintText = "PRINT.TXT";
// As wide as kRule72. OXLTPR_WRITEHEADER keeps 68 characters of the first header line and adds the
// page number in 4 places, which makes 72 again.
constexpr int kHeaderWidth = 72;
// Lines a block keeps together on either side of a page break.
constexpr int kMinBeforeBreak = 2;
constexpr int kMinAfterBreak = 2;

// Padded with blanks, or cut, to `width` characters.
std::string fit(const std::string& text, std::size_t width) {
    // Widths count characters, not bytes: an umlaut takes two bytes in UTF-8 but one column in the
    // print, so size() would shift whatever follows it.
    const std::size_t n = cp::utf8Length(text);
    if (n >= width) return cp::utf8Left(text, width);
    return text + std::string(width - n, ' ');
}

// A value padded to its column, never cut: a longer one pushes its unit on.
std::string padded(const std::string& text, std::size_t width) {
    const std::size_t n = cp::utf8Length(text);
    return n >= width ? text : text + std::string(width - n, ' ');
}

// The unit of the room's lengths as the dialog showed them: feet and inches
// in the US editions' imperial mode, metres everywhere else.
std::string lengthUnit() { return app::USUNITS::mode() == app::USUNITS::Mode::Imperial ? " ft:in" : " m"; }

std::string rightAligned(const std::string& text, std::size_t width) {
    const std::size_t n = cp::utf8Length(text);
    return n >= width ? text : std::string(width - n, ' ') + text;
}

const std::string kRule72(72, '-');
const std::string kRule65(65, '-');

// The two lines of each pair are stacked: "Menge " starts at offset 26 and takes 6 places, so
// "Material-Code" and the "Leistungsposition" below it both start at offset 32. A changed blank in
// one line needs the same change in the other.
const char* const kColumnsA[] = {"Verteiler     Strom       Menge Material-Code",
                                 "Raum          kreis             Leistungsposition"};
const std::string kColumnsB[] = {"Verteiler                 Menge Material-Code",
                                 std::string(32, ' ') + "Leistungsposition"};
const std::string kColumnsC[] = {std::string(26, ' ') + "Menge Material-Code",
                                 std::string(32, ' ') + "Leistungsposition"};
const std::string kColumnsD[] = {"Raum                      Menge Material-Code",
                                 std::string(32, ' ') + "Leistungsposition"};

// A text of the print in the edition's language (the German one as it is).
std::string printText(const std::string& german) { return app::_T(german, "PRINT_TEXT"); }

// "<label>: " with the label padded to the labels' column.
std::string label(const std::string& german) {
    // The padding is measured on the translated text. "Leuchtenabhängung" has exactly 17
    // characters and gets no blanks, "Breite" gets 11, so both colons stand in the same column; a
    // longer translation is kept whole and pushes its value to the right.
    std::string text = printText(german);
    const std::size_t n = cp::utf8Length(text);
    if (n < 17) text.append(17 - n, ' ');
    return text + ": ";
}

// A heading "<text>:" and its underline as long as it.
void heading(std::vector<std::string>& l, const std::string& german) {
    const std::string text = printText(german) + ":";
    l.push_back(text);
    l.push_back(std::string(cp::utf8Length(text), '-'));
}

// The LiTG records in order; the first is the block's start.
std::vector<std::string> litgLines(const LEUPRINTVALUES& v) {
    // LEUPRINT makes the first line the block's start and the others its further lines, so the
    // calculation is one block for the page layout, however many proposals it has.
    const std::string m = lengthUnit();
    std::vector<std::string> l = {printText("Raum") + ":", v.room, kRule72, "", ""};
    heading(l, "Raumdaten");
    l.push_back(label("Breite") + padded(v.width, 5) + m);
    l.push_back(label("Tiefe") + padded(v.depth, 5) + m);
    l.push_back(label("Höhe") + padded(v.height, 5) + m);
    l.push_back("");
    l.push_back(label("Raumindex k") + padded(v.roomIndex, 10));
    l.insert(l.end(), {"", "", ""});
    heading(l, "Beleuchtungsdaten");
    l.push_back(label("Leuchtenabhängung") + padded(v.suspension, 5) + m);
    l.push_back(label("Reflexionsgrade") + v.reflectances);
    l.push_back(label("Lichtfarbe") + v.colour);
    l.push_back(label("Leuchtenart") + v.luminaireType);
    l.insert(l.end(), {"", "", ""});
    if (v.kind == 1) {
        heading(l, "Ist-Berechnung");
        l.push_back(label("Anzahl Leuchten") + common::trimSpaces(v.count));
        l.push_back(label("Bestückung") + v.equipment);
        l.push_back("");
        heading(l, "Ist-Wert");
        // heading() has pushed two lines, so the last but one is the heading's text. The underline
        // was measured before the blank is added and keeps the length of the text alone.
        l[l.size() - 2] += " ";
        l.push_back(padded(v.actual, 5) + " lx");
        l.push_back("========");
    } else if (v.kind == 2) {
        heading(l, "Soll-Berechnung");
        l.push_back(label("Sollwert") + padded(v.target, 5) + " lx");
        l.insert(l.end(), {"", printText("Bestückungsvorschlag") + ": ", kRule65,
                           printText("Bestückung [W] Lichtstrom [lm]  eta-R    eta-LB    Soll-Anzahl je")});
        l.insert(l.end(), v.proposals.begin(), v.proposals.end());
        l.push_back(kRule65);
    } else {
        l.push_back("");
    }
    return l;
}

// A column header line: its leading blanks kept, its words in the edition's language.
std::string columnLine(const std::string& german) {
    // Only the part after the indent is looked up for translation. The first line of kColumnsC
    // keeps its 26 blanks and is looked up as "Menge Material-Code"; blanks between words stay
    // part of the looked-up text. A line of blanks alone comes back as it is.
    const std::size_t words = german.find_first_not_of(' ');
    if (words == std::string::npos) return german;
    return german.substr(0, words) + printText(german.substr(words));
}

}  // namespace

bool NEWPRINTREC(app::OXDBSERVER& table, int kind) {
    // Each step runs only when the one before it succeeded. The new record stays the current one,
    // which LEUPRINT relies on when it fills in "ZEILE" afterwards and commits a second time.
    return table.appendBlank() && table.putNumber("SATZART", kind) && table.commit();
}

bool LEUPRINT(const LEUPRINTVALUES& values) {
    const std::string file = app::projectFile(kPrintTable);
    // An OEM table, as other programs reading the print table expect.
    const bool ansi = dbf::ansi();
    // The setting outlives this call, so the former value is put back right after the table is
    // created; otherwise tables created later would be OEM as well.
    dbf::setAnsi(false);
    data::CREATEDBF(file, {{"SATZART", 'N', 2, 0}, {"ZEILE", 'C', 80, 0}});
    dbf::setAnsi(ansi);
    app::OXDBSERVERPTR table;
    if (!app::OOPEN_DBF(file, "", false, table)) return false;
    const auto lines = litgLines(values);
    // The first line must be a block start, since OXLT_OUT prints further lines only as part of a
    // block. The first record that fails ends the run, and nothing is printed then.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!NEWPRINTREC(*table, i == 0 ? kPrintBlockStart : kPrintLine) || !table->putString("ZEILE", lines[i]) ||
            !table->commit()) {
            app::CLOSEDB(table.get());
            return app::NOTSAVED(app::OYPARENTWINDOW(), file);
        }
    }
    app::CLOSEDB(table.get());
    table.reset();
    // A kind other than 1 and 2 gives print type 0, for which OXLTPR_HEADER has no title.
    const int type = values.kind == 1 ? kPrintLitgActual : values.kind == 2 ? kPrintLitgTarget : 0;
    app::CALLPROGRESWIN progress(app::ownWidgetOf(app::OYPARENTWINDOW()), app::_T("Erstelle Ausdruck ..."), "");
    progress.MESSAGE("");
    progress.show();
    const bool done = OXLT_OUT(type, &progress);
    progress.hide();
    return done;
}

bool OXLTPR_HEADER(std::vector<std::string>& lines, int printType) {
    // The edition's settings table ("PROJECT.DBF" in the English editions);
    // a project without one prints its header lines blank instead of asking.
    std::string description, client;
    const std::string settings = app::projectFile(tender::GETKXSET());
    if (common::FINDFILE(settings)) {
        tender::KXPROJEKTANGABEN project(settings);
        if (project._XSIRC != -1) description = project._XCPROJEKTBEZ, client = project.CAUFTRAGGEBER();
    }
    lines.clear();
    // The description fills 52 characters and two blanks follow, so the page label starts at
    // offset 54, right above the date label, whose client text is fitted to 54. The rest of the
    // line is blank up to 72, where OXLTPR_WRITEHEADER puts the page number.
    lines.push_back(fit(fit(description, 52) + "  " + printText("Seite") + " :", kHeaderWidth));
    lines.push_back(fit(client, 54) + printText("Datum") + " :   " + dtoc(Date::today()));
    // Stays null for types without a sum layout. The kColumnsA types are picked by a flag further
    // down, because that array holds char pointers and this pointer cannot refer to it.
    const std::string* columns = nullptr;
    std::vector<std::string> titles;
    switch (printType) {
    case 1: titles = {"S t ü c k l i s t e", "nach Verteiler, Stromkreis, Raum"}; break;
    case 2: titles = {"S t ü c k l i s t e", "nach Material-Code, Verteiler, Stromkreis, Raum"}; break;
    case 3: titles = {"S t ü c k l i s t e", "Summe je Verteilerbereich"}, columns = kColumnsB; break;
    case 4: titles = {"S t ü c k l i s t e", "Summe je Material-Gruppe"}, columns = kColumnsC; break;
    case 5: titles = {"S t ü c k l i s t e", "Summe gesamt"}, columns = kColumnsC; break;
    case 6: titles = {"R a u m b u c h", "nach Raum, Verteiler, Stromkreis"}; break;
    case 7: titles = {"R a u m b u c h", "Summe je Raum"}, columns = kColumnsD; break;
    case 8: titles = {"Ist-Beleuchtungsberechnung LiTG"}; break;
    case 9: titles = {"Soll-Beleuchtungsberechnung LiTG"}; break;
    case 10:
        titles = {"M a t e r i a l l i s t e   r a u m w e i s e", "nach Material-Code, Verteiler, Stromkreis, Raum"};
        break;
    case 11: titles = {"S t ü c k l i s t e", "Summe je Stromkreis"}; break;
    default: break;
    }
    for (const auto& title : titles) lines.push_back(printText(title));
    lines.push_back(kRule72);
    const bool columnsA = printType == 1 || printType == 2 || printType == 6 || printType == 10 || printType == 11;
    if (columnsA) {
        for (const char* line : kColumnsA) lines.push_back(columnLine(line));
    } else if (columns) {
        lines.push_back(columnLine(columns[0]));
        lines.push_back(columnLine(columns[1]));
    }
    if (printType != kPrintLitgActual && printType != kPrintLitgTarget) lines.push_back(kRule72);
    return true;
}

bool OXLTPR_WRITEHEADER(const std::vector<std::string>& header, int& page, int& currentLine, std::string& out,
                        const std::string& leftMargin, int topMargin, bool blankLine) {
    // The caller starts with page 0, so the first header becomes page 1 and gets no form feed; the
    // same counter must be passed on for all pages of a print.
    ++page;
    if (page != 1) out += '\f';
    for (int i = 0; i < topMargin; ++i) out += leftMargin + "\r\n";
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (i == 0)
            out += leftMargin + cp::utf8Left(header[0], 68) + rightAligned(std::to_string(page), 4) + "\r\n";
        else
            out += leftMargin + header[i] + "\r\n";
    }
    if (blankLine) out += "\r\n";
    // Set anew, not added to: the count starts over with each page, and OXLTPR_CHECKPOS measures
    // the room left from it.
    currentLine = topMargin + static_cast<int>(header.size());
    return true;
}

bool OXLTPR_CHECKPOS(app::OXDBSERVER& table, int& blockLength, int& firstPart, int currentLine, int pageLength,
                     int minBefore, int minAfter) {
    const std::uint32_t first = table.recNo();
    // The start record itself counts as the first line. Another block start, a page break record
    // or the end of the table ends the count.
    blockLength = 1;
    for (table.skip(); !table.eof() && static_cast<int>(table.getNumber("SATZART")) == kPrintLine; table.skip())
        ++blockLength;
    // The count has moved the table past the block. The caller prints from the current record on,
    // so without this step back it would begin behind the block.
    table.goTo(first);
    if (currentLine + blockLength <= pageLength) {
        firstPart = blockLength;
        return true;
    }
    // The lines that overflow the page go before the break, as the print has always laid them out.
    firstPart = currentLine + blockLength - pageLength;
    if (currentLine + firstPart > pageLength || firstPart < minBefore || blockLength - firstPart < minAfter)
        firstPart = 0;
    return true;
}

bool OXLT_OUT(int printType, app::CALLPROGRESWIN* progress) {
    const std::string tableFile = app::projectFile(kPrintTable);
    app::OXDBSERVERPTR table;
    if (!app::OOPEN_DBF(tableFile, "", true, table)) return false;
    // Preset because the answer of GETTEXTSYSCFG is not looked at: a value it leaves alone is used
    // as it stands here.
    int topMargin = 0, leftMargin = 0, pageLength = 63;
    std::string program;
    (void)GETTEXTSYSCFG(topMargin, leftMargin, pageLength, program);
    const std::string margin(static_cast<std::size_t>(leftMargin), ' ');
    std::vector<std::string> header;
    (void)OXLTPR_HEADER(header, printType);

    std::string out;
    // The counter is kept outside this function and has to start at 0 for each pass.
    app::dbfLoopCounter() = 0;
    auto advance = [&] {
        if (progress) (void)app::DBFLOOPINCREASE(*progress, *table, 50, 100);
    };
    int page = 0, line = 0;
    const bool blankLine = printType != kPrintLitgActual && printType != kPrintLitgTarget;
    (void)OXLTPR_WRITEHEADER(header, page, line, out, margin, topMargin, blankLine);
    table->goTop();
    while (!table->eof()) {
        const int kind = static_cast<int>(table->getNumber("SATZART"));
        if (kind == kPrintPageBreak) {
            (void)OXLTPR_WRITEHEADER(header, page, line, out, margin, topMargin, blankLine);
        } else if (kind == kPrintBlockStart) {
            int length = 1, firstPart = 0;
            (void)OXLTPR_CHECKPOS(*table, length, firstPart, line, pageLength, kMinBeforeBreak, kMinAfterBreak);
            for (int i = 1; i <= length; ++i) {
                if (i > 1) table->skip();
                if (i == firstPart + 1) (void)OXLTPR_WRITEHEADER(header, page, line, out, margin, topMargin, blankLine);
                out += margin + common::rtrimSpaces(table->getString("ZEILE")) + "\r\n";
                ++line;
                advance();
            }
            // One empty line separates blocks; it is counted, so the next block is measured from
            // below it.
            out += margin + "\r\n";
            ++line;
        }
        // The block loop stops on the block's last record, so this one skip leads to the next
        // block, just as it does after a page break record. A further line without a block start
        // before it is passed over unprinted.
        table->skip();
        advance();
    }
    app::CLOSEDB(table.get());
    table.reset();

    const std::string textFile = app::projectFile(kPrintText);
    // The conversion comes last because all widths above are counted on UTF-8 text. The text
    // system is started only once the file has been written.
    if (!fs::writeFileAtomic(textFile, cp::fromUtf8(out, cp::CodePage::CP1252))) {
        return app::NOTSAVED(app::OYPARENTWINDOW(), textFile);
    }
    (void)LAUNCHTEXTSYS(program, textFile, false);
    return true;
}

}  // namespace tamo::results
