// The workbook's sheets: cleared ranges, hidden, copied and renamed sheets,
// pictures.
#include "platform/office/xlsxparts.h"

#include <algorithm>

namespace tamo::office {

// Empties the cells from column A to lastColumn in the given rows but leaves the cell elements in
// place, so their number format, font and borders stay. Nothing happens without a current sheet or
// with a column name that gives 0.
void Workbook::clearRange(long firstRow, const std::string& lastColumn, long lastRow) {
    const int last = columnNumber(lastColumn);
    if (!current_ || last == 0) return;
    // Comes before any node is fetched, since it may take rows out of the tree and a handle to
    // such a row would no longer hold. Sheets and rows count from 1, so 0, 0 spares no row.
    d->settle(0, 0);
    pugi::xml_node ws = d->sheetRoot(current_);
    pugi::xml_node sd = d->sheetData(ws, false);
    const auto clearRow = [&](pugi::xml_node r) {
        for (auto c : r.children("c")) {
            int col = 0;
            long row = 0;
            // With lastColumn "C", last is 3, so B5 (column 2) is cleared and D5 (column 4) is
            // passed over. A cell without a readable reference is left as it is.
            if (!splitCellRef(c.attribute("r").value(), col, row) || col > last) continue;
            while (c.first_child()) c.remove_child(c.first_child());
            // The type describes the value just removed; a cell left with t="s" and no value would
            // claim a shared string it does not have.
            c.remove_attribute("t");
            if (d->hasStyles && c.attribute("s")) {
                StyleChange ch;
                // Fill 0 is the format's "no fill" entry. The other members of the change stay
                // unset, so restyle keeps the rest of the cell's format.
                ch.fillId = 0;
                d->restyle(ws, r, c, col, ch);
            }
        }
    };
    // The index is null when the rows are not numbered in increasing order; the else branch then
    // scans them. Without sheet data that scan runs over a null node and does nothing.
    if (SheetInfo::RowIndex* index = sd ? d->rowIndexOf(sd) : nullptr) {
        for (auto it = index->rows.lower_bound(firstRow); it != index->rows.end() && it->first <= lastRow; ++it) {
            // Each row is handled in a fixed order: into the tree, cleared, marked as edited, out
            // again. The mark has to come before the row leaves, because a row counted as
            // unchanged still has its old text. Taking each row out at once keeps a long range
            // from filling the tree.
            pugi::xml_node r = Impl::intoTree(*index, it);
            if (!r) continue;
            clearRow(r);
            Impl::edited(*index, it);
            Impl::outOfTree(*index, it->first);
        }
    } else {
        for (auto r : sd.children("row")) {
            const long n = r.attribute("r").as_llong();
            if (n >= firstRow && n <= lastRow) clearRow(r);
        }
    }
    d->touch(current_);
}

bool Workbook::hideSheet(int sheet) {
    if (sheet < 1 || sheet > sheetCount()) return false;
    int shown = 0;
    // Finds the first other visible sheet, which also takes over as the active one if needed.
    // Hiding sheet 1 of three while sheet 2 is hidden gives shown = 3.
    for (int i = 1; i <= sheetCount() && !shown; ++i)
        if (i != sheet && !sheetHidden(i)) shown = i;
    if (!shown) return false;  // a workbook keeps one visible sheet
    const std::string name = sheetName(sheet);
    const bool ok = d->editPart(d->workbookPart, [&](pugi::xml_node wb) {
        for (auto s : wb.child("sheets").children("sheet"))
            if (name == s.attribute("name").value()) setAttribute(s, "state", "hidden");
        if (d->active == sheet) {
            pugi::xml_node view = wb.child("bookViews").child("workbookView");
            // activeTab counts from 0 while sheets here count from 1: shown = 3 is written as "2".
            if (view) setAttribute(view, "activeTab", std::to_string(shown - 1).c_str());
        }
        return true;
    });
    if (!ok) return false;
    // A hidden sheet must not stay marked as a selected tab. This mark is in the sheet's own part,
    // not the workbook's, hence the separate edit and the touch.
    for (auto v : d->sheetRoot(sheet).child("sheetViews").children("sheetView")) v.remove_attribute("tabSelected");
    d->touch(sheet);
    // Changed after the workbook part is stored, because the edit above compares against the old
    // value and a failed edit must leave it alone.
    if (d->active == sheet) d->active = shown;
    return true;
}

// Reads the state from the workbook part on each call, so a change made through editPart shows at
// once. A number out of range or a part that cannot be parsed answers false.
bool Workbook::sheetHidden(int sheet) const {
    if (sheet < 1 || sheet > sheetCount()) return false;
    const std::string name = sheetName(sheet);
    pugi::xml_document wb;
    if (!parse(wb, d->pkg.part(d->workbookPart))) return false;
    for (auto s : wb.document_element().child("sheets").children("sheet"))
        if (name == s.attribute("name").value()) return std::string(s.attribute("state").value()) == "hidden";
    return false;
}

// ---- sheets ---------------------------------------------------------------------------------------

std::string fitSheetName(const std::string& wanted, const std::vector<std::string>& taken) {
    // Names that differ in case alone count as the same, as spreadsheets treat them: "data" is
    // taken when "Data" exists.
    auto folded = [](std::string s) {
        for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    auto used = [&](const std::string& name) {
        for (const auto& t : taken)
            if (folded(t) == folded(name)) return true;
        return false;
    };
    // Cut to n characters without splitting one.
    auto cut = [](const std::string& s, std::size_t n) {
        std::size_t chars = 0, i = 0;
        for (; i < s.size(); ++i) {
            // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. The loop
            // therefore stops just before the first byte of character n + 1, and a two-byte letter
            // cut to 1 keeps both bytes.
            if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
                if (chars == n) break;
                ++chars;
            }
        }
        return s.substr(0, i);
    };
    std::string name = xmlSafe(wanted);
    for (auto& c : name)
        if (std::string(":\\/?*[]").find(c) != std::string::npos) c = '_';
    // Tested after the clean-up, since that may leave nothing of the wanted text.
    if (name.empty()) name = "_";
    // Spreadsheets allow 31 characters in a sheet name.
    name = cut(name, 31);
    if (!used(name)) return name;
    for (int n = 2;; ++n) {
        const std::string tail = " (" + std::to_string(n) + ")";
        // The tail is plain ASCII, so its byte count is its character count. A taken name of 31
        // characters is cut to 27 and gets " (2)", which is 31 again; from " (10)" on it is cut to
        // 26.
        std::string candidate = cut(name, 31 - tail.size()) + tail;
        if (!used(candidate)) return candidate;
    }
}

// Answers the number of the new sheet, which is placed last, or 0 when it fails. The name may
// differ from the one asked for: the source's name is among those taken, so copying "Data" as
// "Data" gives "Data (2)".
int Workbook::copySheet(int index, const std::string& name) {
    if (index < 1 || index > sheetCount()) return 0;
    std::vector<std::string> taken;
    for (int i = 1; i <= sheetCount(); ++i) taken.push_back(sheetName(i));
    const std::string newName = fitSheetName(name, taken);
    const std::string part = d->freePart("xl/worksheets/sheet", ".xml");
    // The copy: cells, merges and print settings; its pictures and the
    // links to the source's other parts stay with the source.
    pugi::xml_document copy;
    {
        // Rows may be held as text outside the tree, so the source is copied from its full written
        // form and not from its nodes.
        const std::string whole = d->sheetText(index);
        pugi::xml_document source;
        if (!source.load_buffer(whole.data(), whole.size(), kRowParse | pugi::parse_declaration, pugi::encoding_utf8))
            return 0;
        copy.append_copy(source.document_element());
    }
    pugi::xml_node ws = copy.document_element();
    // These elements point by id into the source part's relationships. The copy starts with none,
    // so the ids would lead nowhere.
    for (const char* n : {"drawing", "legacyDrawing", "legacyDrawingHF", "picture", "oleObjects", "controls",
                          "tableParts", "hyperlinks"})
        ws.remove_child(n);
    ws.child("pageSetup").remove_attribute("r:id");
    // Two sheets marked as selected would open as a group, where an entry goes into both.
    for (auto v : ws.child("sheetViews").children("sheetView")) v.remove_attribute("tabSelected");
    d->pkg.setPart(part, serialize(copy));
    d->addContentType(part, "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml");
    const std::string folder = partFolder(d->workbookPart);
    // A target inside the workbook's folder is written relative to it: "xl/worksheets/sheet4.xml"
    // becomes "worksheets/sheet4.xml". Any other gets a leading "/", which resolveTarget reads as
    // starting at the package root.
    const std::string target = part.compare(0, folder.size(), folder) == 0 ? part.substr(folder.size()) : "/" + part;
    const std::string rid = d->addRelationship(
        d->workbookPart, "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet", target);
    const std::string oldName = sheetName(index);
    const bool ok = d->editPart(d->workbookPart, [&](pugi::xml_node wb) {
        pugi::xml_node sheets = wb.child("sheets");
        // The new sheetId is one above the highest and not the number of sheets, as the ids may
        // have gaps: 1, 2 and 7 give 8.
        unsigned maxId = 0;
        for (auto s : sheets.children("sheet")) maxId = std::max(maxId, s.attribute("sheetId").as_uint());
        pugi::xml_node s = sheets.append_child("sheet");
        s.append_attribute("name").set_value(newName.c_str());
        s.append_attribute("sheetId").set_value(maxId + 1);
        s.append_attribute("r:id").set_value(rid.c_str());
        // The source's own names, now naming the copy.
        pugi::xml_node names = wb.child("definedNames");
        // localSheetId is a position counted from 0. The copy is not yet in d->sheets, so with
        // three sheets sheetCount() is 3, the position of the fourth. Adding the entry before this
        // edit would shift it by one.
        const std::string from = std::to_string(index - 1), to = std::to_string(sheetCount());
        // Gathered first, so that the copies are not appended to the list while it is being
        // walked.
        std::vector<pugi::xml_node> own;
        for (auto n : names.children("definedName"))
            if (from == n.attribute("localSheetId").value()) own.push_back(n);
        for (auto n : own) {
            pugi::xml_node c = names.append_copy(n);
            c.attribute("localSheetId").set_value(to.c_str());
            std::string text = c.text().get();
            // A formula may write the sheet name in apostrophes or bare. Both spellings end up
            // quoted: Data!$A$1 becomes 'Data (2)'!$A$1.
            for (const std::string& old : {quotedSheet(oldName) + "!", oldName + "!"})
                for (auto at = text.find(old); at != std::string::npos; at = text.find(old, at + 1))
                    text.replace(at, old.size(), quotedSheet(newName) + "!");
            c.text().set(text.c_str());
        }
        return true;
    });
    if (!ok) return 0;
    // The entry starts without a tree and not dirty, as the part stored above already holds the
    // whole sheet.
    SheetInfo info;
    info.name = newName;
    info.part = part;
    d->sheets.push_back(std::move(info));
    return sheetCount();
}

// Answers the name really given, which may differ from the one asked for, or an empty text when
// the index is out of range.
std::string Workbook::renameSheet(int index, const std::string& name) {
    if (index < 1 || index > sheetCount()) return {};
    std::vector<std::string> taken;
    // The sheet's own name is left out, so changing just its case, "data" to "Data", does not add
    // a number.
    for (int i = 1; i <= sheetCount(); ++i)
        if (i != index) taken.push_back(sheetName(i));
    std::string newName = fitSheetName(name, taken);
    const std::string oldName = sheetName(index);
    d->editPart(d->workbookPart, [&](pugi::xml_node wb) {
        for (auto s : wb.child("sheets").children("sheet"))
            if (oldName == s.attribute("name").value()) s.attribute("name").set_value(newName.c_str());
        // Unlike in copySheet, the names of the whole workbook are gone through, since one that
        // belongs to no sheet or to another may still refer to this one.
        for (auto n : wb.child("definedNames").children("definedName")) {
            std::string text = n.text().get();
            for (const std::string& old : {quotedSheet(oldName) + "!", oldName + "!"})
                for (auto at = text.find(old); at != std::string::npos; at = text.find(old, at + 1))
                    text.replace(at, old.size(), quotedSheet(newName) + "!");
            n.text().set(text.c_str());
        }
        return true;
    });
    d->sheets[static_cast<std::size_t>(index - 1)].name = newName;
    return newName;
}

// ---- pictures -------------------------------------------------------------------------------------

bool Workbook::insertPicture(const std::string& ref, const std::string& png, double widthPt, double heightPt,
                             double offsetXPt, double offsetYPt) {
    int col = 0;
    long row = 0;
    if (!current_ || png.empty() || !splitCellRef(ref, col, row)) return false;
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const std::string sheetPart = d->sheets[static_cast<std::size_t>(current_ - 1)].part;
    pugi::xml_node ws = d->sheetRoot(current_);
    // The sheet's drawing, made with the first picture.
    std::string drawingPart;
    // The drawing is found by its relationship id: "../drawings/drawing1.xml" seen from
    // "xl/worksheets/" resolves to "xl/drawings/drawing1.xml".
    if (pugi::xml_node dr = ws.child("drawing")) {
        pugi::xml_document rels;
        if (parse(rels, d->pkg.part(relsOf(sheetPart))))
            for (auto r : rels.document_element().children("Relationship"))
                if (relId(dr) == r.attribute("Id").value())
                    drawingPart = resolveTarget(partFolder(sheetPart), r.attribute("Target").value());
    }
    const std::string xdr = "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
    const std::string a = "http://schemas.openxmlformats.org/drawingml/2006/main";
    // A drawing element whose relationship or part cannot be found is treated like none at all,
    // and a new drawing is made.
    if (drawingPart.empty() || !d->pkg.has(drawingPart)) {
        drawingPart = d->freePart("xl/drawings/drawing", ".xml");
        d->pkg.setPart(drawingPart,
                       "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<xdr:wsDr xmlns:xdr=\"" + xdr +
                           "\" xmlns:a=\"" + a + "\" xmlns:r=\"" + rel + "\"/>");
        d->addContentType(drawingPart, "application/vnd.openxmlformats-officedocument.drawing+xml");
        const std::string rid = d->addRelationship(sheetPart, rel + "/drawing", "/" + drawingPart);
        // An element left from before would be returned by placedChild with its old id, so it goes
        // first.
        ws.remove_child("drawing");
        pugi::xml_node dr = placedChild(ws, "drawing", kSheetOrder);
        // The id below is written with the prefix r, which has to be declared on the sheet's root.
        if (!ws.attribute("xmlns:r")) ws.append_attribute("xmlns:r").set_value(rel.c_str());
        dr.append_attribute("r:id").set_value(rid.c_str());
    }
    const std::string media = d->freePart("xl/media/image", ".png");
    d->pkg.setPart(media, png);
    d->addContentType(".png", "image/png");
    // The relationship belongs to the drawing part and not to the sheet, because r:embed in the
    // anchor is looked up among the drawing's own.
    const std::string imageId = d->addRelationship(drawingPart, rel + "/image", "/" + media);
    constexpr double kEmuPerPt = 12700.0;
    // Drawings measure in whole EMU, 12700 to a point: 72 pt, one inch, gives 914400.
    auto emu = [](double pt) { return std::to_string(std::llround(pt * kEmuPerPt)); };
    const bool ok = d->editPart(drawingPart, [&](pugi::xml_node root) {
        // Starting at 1 and adding one more below makes the id the number of children plus 2: the
        // first picture of an empty drawing gets 2, the next 3.
        int shapes = 1;
        for (auto n : root.children()) {
            (void)n;
            ++shapes;
        }
        const std::string id = std::to_string(shapes + 1);
        // The anchor counts columns and rows from 0, so C5 is written as column 2, row 4. The size
        // is given twice, for the anchor and for the shape, and both come from the same points.
        const std::string xml = "<xdr:oneCellAnchor xmlns:xdr=\"" + xdr + "\" xmlns:a=\"" + a + "\" xmlns:r=\"" + rel +
                                "\">"
                                "<xdr:from><xdr:col>" +
                                std::to_string(col - 1) + "</xdr:col><xdr:colOff>" + emu(offsetXPt) +
                                "</xdr:colOff><xdr:row>" + std::to_string(row - 1) + "</xdr:row><xdr:rowOff>" +
                                emu(offsetYPt) + "</xdr:rowOff></xdr:from><xdr:ext cx=\"" + emu(widthPt) + "\" cy=\"" +
                                emu(heightPt) +
                                "\"/>"
                                "<xdr:pic><xdr:nvPicPr><xdr:cNvPr id=\"" +
                                id + "\" name=\"Picture " + id +
                                "\"/>"
                                "<xdr:cNvPicPr><a:picLocks noChangeAspect=\"1\"/></xdr:cNvPicPr></xdr:nvPicPr>"
                                "<xdr:blipFill><a:blip r:embed=\"" +
                                imageId +
                                "\"/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill>"
                                "<xdr:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"" +
                                emu(widthPt) + "\" cy=\"" + emu(heightPt) +
                                "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></xdr:spPr></xdr:pic>"
                                "<xdr:clientData/></xdr:oneCellAnchor>";
        pugi::xml_document anchor;
        if (!anchor.load_string(xml.c_str())) return false;
        // Copied into the drawing, since the anchor document ends with this function.
        pugi::xml_node n = root.append_copy(anchor.document_element());
        for (const char* ns : {"xmlns:xdr", "xmlns:a", "xmlns:r"}) n.remove_attribute(ns);
        return true;
    });
    // The drawing and image parts are already in the package, but a new drawing element is so far
    // just in the sheet's tree and needs the sheet to be written.
    d->touch(current_);
    return ok;
}

}  // namespace tamo::office
