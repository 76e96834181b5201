// The schematic model: purging and levelling the distribution points, their
// tree order and its messages, lines with chains and stacked sub-lines, sub-
// diagrams and their matrix, row counts and the link table.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "boards/tests/schematic_fixture.h"
#include "common/strings.h"

namespace schematic_test {
namespace {

using tamo::objects::OXI;

constexpr const char* kDwg = "DWG1";

// Type 0 and an empty board leave their property out altogether, so the object looks like one
// where it was never set. The drawing is always DWG1, which makes the unique handle of "T" read
// "DWG1T".
sch::OXDIAGOBJECTPTR obj(const std::string& handle, int uvType = 0, const std::string& symbolOz = "00201010001",
                         const std::string& board = {}) {
    auto o = std::make_shared<sch::OXDIAGOBJECT>();
    std::vector<std::pair<int, std::string>> props;
    if (uvType) props.emplace_back(OXI::KPROPUVTYPE, std::to_string(uvType));
    if (!board.empty()) props.emplace_back(OXI::KPROPCMUV, board);
    o->READFROMOBJECTDATA(objectMemo(handle, symbolOz, props), kDwg);
    return o;
}

sch::OXDIAGCABLEPTR cable(const std::string& knr = "1") { return std::make_shared<sch::OXDIAGCABLE>(knr, "NYM"); }

// A line of the point with these chain objects.
sch::OXDIAGLINEPTR addLine(sch::OXDIAGUV& uv, int number, const std::vector<sch::OXDIAGOBJECTPTR>& chain,
                           const std::string& oz = {}) {
    auto line = std::make_shared<sch::OXDIAGLINE>(number, "L" + std::to_string(number), "", uv._XCHANDLE);
    line->_XCOZ = oz;
    // Each object is connected from the end of the chain so far, or from the point itself when the
    // chain is empty. Naming an earlier object as the origin would stack a sub-line there instead
    // of lengthening the chain. An empty chain is allowed and gives a line without objects.
    for (const auto& o : chain)
        line->ADDCONNECTION(cable(), o,
                            line->_XAOBJECTS.empty() ? uv._XCHANDLE : line->_XAOBJECTS.back()->GETUNIQUEHANDLE(),
                            uv._XOOBJECT);
    uv.ADDLINE(line);
    return line;
}

// The reference stays valid while more points are added, because the list holds each point through
// a shared pointer. Level 1 is preset here; SETUVLEVELS is only called by the cases about levels
// and tree order.
sch::OXDIAGUV& addUv(sch::OXDIAGUVS& uvs, const sch::OXDIAGOBJECTPTR& o, int level = 1) {
    uvs.ADDUV(o->GETUNIQUEHANDLE(), o);
    auto uv = uvs.GETUV(o->GETUNIQUEHANDLE());
    uv->_XILEVEL = level;
    return *uv;
}

// The log's entries as "message@drawing/handle".
std::string logEntries(const std::string& file) {
    // Reads the file of the log rather than the log object, so a case checks what was actually
    // written. A missing file or counter gives an empty text.
    tamo::app::OYINIFILE ini(file);
    std::string out;
    const int n = ini.GETINTVALUE("Errors", "HowMany", 0);
    for (int i = 1; i <= n; ++i) {
        const std::string p = "Error_" + std::to_string(i) + "_";
        out += (i > 1 ? ";" : "") + ini.GETSTRINGVALUE("Errors", p + "Msg");
        // Only an entry with an object has the drawing and handle keys; the others are shown as
        // the bare message.
        if (ini.GETSTRINGVALUE("Errors", p + "Objects") == "1")
            out += "@" + ini.GETSTRINGVALUE("Errors", p + "Object_1_DWG") + "/" +
                   ini.GETSTRINGVALUE("Errors", p + "Object_1_HANDLE");
    }
    return out;
}

std::string handlesOf(const sch::OXDIAGUVS& uvs) {
    std::string out;
    for (const auto& uv : uvs._XAUVS)
        out += (out.empty() ? "" : " ") + uv->_XOOBJECT->GETPROPVALUE(OXI::KPROPCADHANDLE);
    return out;
}

std::string b(bool v) { return v ? "TRUE" : "FALSE"; }

class SchematicModel : public SchematicEnv {};

TEST_F(SchematicModel, Cases) {
    // Each case builds its own model and packs all results into one text, so a failure shows the
    // whole outcome beside the expected one. The fixture is passed in because some cases need its
    // log file.
    struct Case {
        const char* name;
        std::function<std::string(SchematicModel&)> run;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"sort of an empty list",
         [](SchematicModel& t) {
             // No points means no root. SORT fails and the message carries no object, since there
             // is none to point to.
             sch::OXDIAGLOG log(true);
             sch::OXDIAGUVS uvs;
             const bool ok = uvs.SORT(log);
             return b(ok) + "|" + logEntries(t.logFile());
         },
         "FALSE|Fehler in Kabelzug (kein Root-Objekt gefunden)."},
        {"two roots",
         [](SchematicModel& t) {
             // Both points have level 1 from addUv, and SORT cannot choose between them. It writes
             // one message for each, with its drawing and handle, so that both can be found.
             sch::OXDIAGLOG log(true);
             sch::OXDIAGUVS uvs;
             addUv(uvs, obj("A1", 1));
             addUv(uvs, obj("B1", 2));
             const bool ok = uvs.SORT(log);
             return b(ok) + "|" + logEntries(t.logFile());
         },
         "FALSE|Fehler in Kabelzug (Root-Objekt nicht eindeutig).@DWG1/A1;"
         "Fehler in Kabelzug (Root-Objekt nicht eindeutig).@DWG1/B1"},
        {"tree codes in line order, a child right after its parent",
         [](SchematicModel&) {
             // The code of a point is that of its feeder plus four digits for its place among the
             // fed points. The line numbers 2, 5 and 7 do not enter into it: they give 0001, 0002
             // and 0003. S4 hangs below S2 with 000100020001 and so sorts before S3 with 00010003.
             sch::OXDIAGLOG log(true);
             sch::OXDIAGUVS uvs;
             auto r = obj("R", 1), s1 = obj("S1", 2), s2 = obj("S2", 2), s3 = obj("S3", 2), s4 = obj("S4", 2);
             auto& root = addUv(uvs, r);
             addUv(uvs, s1);
             auto& second = addUv(uvs, s2);
             addUv(uvs, s3);
             addUv(uvs, s4);
             addLine(root, 2, {obj("X1"), s1});
             addLine(root, 5, {s2});
             addLine(root, 7, {s3});
             addLine(second, 9, {s4});
             // The levels have to be set before the sort, as addUv has put every point on level 1.
             const bool levelled = uvs.SETUVLEVELS();
             std::string out = b(levelled) + b(uvs.SORT(log));
             for (const auto& uv : uvs._XAUVS)
                 out += " " + uv->_XOOBJECT->GETPROPVALUE(OXI::KPROPCADHANDLE) + "=" +
                        tamo::common::trimSpaces(uv->_XCOZ) + "/" + std::to_string(uv->_XCOZ.size());
             return out;
         },
         "TRUETRUE R=0001/40 S1=00010001/40 S2=00010002/40 S4=000100020001/40 S3=00010003/40"},
        {"a line back to the feeding point",
         [](SchematicModel&) {
             // R feeds S, and the line of S leads through X back to R. Levelling fails and leaves
             // the object that closes the circle, R, in _XOERROBJECT.
             sch::OXDIAGUVS uvs;
             auto r = obj("R", 1), s = obj("S", 2);
             addLine(addUv(uvs, r), 1, {s});
             addLine(addUv(uvs, s), 2, {obj("X"), r});
             const bool ok = uvs.SETUVLEVELS();
             return b(ok) + " " + uvs._XOERROBJECT->GETPROPVALUE(OXI::KPROPCADHANDLE);
         },
         "FALSE R"},
        {"a ring of three points",
         [](SchematicModel&) {
             // No point here leads straight back to its feeder: A feeds B, B feeds C and C feeds
             // A. The circle must be found over all three, and the object reported is B. The null
             // check lets a missing error object show up as "none" in the comparison.
             sch::OXDIAGUVS uvs;
             auto a = obj("A", 1), bb = obj("B", 2), c = obj("C", 2);
             addLine(addUv(uvs, a), 1, {bb});
             addLine(addUv(uvs, bb), 2, {c});
             addLine(addUv(uvs, c), 3, {a});
             const bool ok = uvs.SETUVLEVELS();
             return b(ok) + " " + (uvs._XOERROBJECT ? uvs._XOERROBJECT->GETPROPVALUE(OXI::KPROPCADHANDLE) : "none");
         },
         "FALSE B"},
        {"a ring line of its own point",
         [](SchematicModel&) {
             // A line that ends at the point it started from is allowed, unlike a circle through
             // other points. Levelling succeeds and only this line gets the loop flag; the plain
             // line beside it stays without.
             sch::OXDIAGUVS uvs;
             auto r = obj("R", 1);
             auto& uv = addUv(uvs, r);
             auto ring = addLine(uv, 1, {obj("X"), obj("Y"), r});
             auto plain = addLine(uv, 2, {obj("Z")});
             const bool ok = uvs.SETUVLEVELS();
             return b(ok) + b(ring->_XLLOOP) + b(plain->_XLLOOP);
         },
         "TRUETRUEFALSE"},
        {"purge keeps the first candidate",
         [](SchematicModel&) {
             sch::OXDIAGUVS uvs;
             // This symbol ends in the 09010001 passed to PURGE. F stays all the same because it
             // was added first, while FORCED with the same symbol is dropped even though it has a
             // type.
             auto first = obj("F", 0, "00209010001");
             uvs.ADDUV("F", first);
             uvs.ADDUV("ONE", obj("ONE"));
             // One outgoing line is not enough to keep a point, so ONE is dropped. SUB stays with
             // its type and NAMED with its board name, both without any outgoing line.
             uvs.INCREASEOUT("ONE", "01");
             uvs.ADDUV("TWO", obj("TWO"));
             // The repeated "01" counts as a third outgoing line but adds no new OZ, hence 3 lines
             // and 2 OZs in "out=3/2".
             uvs.INCREASEOUT("TWO", "01").INCREASEOUT("TWO", "02").INCREASEOUT("TWO", "01");
             uvs.ADDUV("SUB", obj("SUB", 2));
             uvs.ADDUV("NAMED", obj("NAMED", 0, "00201010001", "UV 3"));
             uvs.ADDUV("FORCED", obj("FORCED", 1, "00209010001"));
             uvs.PURGE({"09010001"});
             std::string out = handlesOf(uvs);
             for (const auto& uv : uvs._XAUVS) out += " " + std::to_string(uv->_XILEVEL);
             return out + " out=" + std::to_string(uvs.GETUV("TWO")->_XIOUT) + "/" +
                    std::to_string(uvs.GETUV("TWO")->_XALINEOZS.size());
         },
         "F TWO SUB NAMED 1 1 1 1 out=3/2"},
        {"a handle added twice keeps the first object",
         [](SchematicModel&) {
             // The key is "K" in both calls, although the objects differ. The second call changes
             // nothing: the count stays 1 and the first object is still the one stored, compared
             // by pointer.
             sch::OXDIAGUVS uvs;
             auto first = obj("A");
             uvs.ADDUV("K", first);
             uvs.ADDUV("K", obj("B"));
             return std::to_string(uvs.IHOWMANY()) + b(uvs.GETUV("K")->_XOOBJECT == first);
         },
         "1TRUE"},
        {"line order with an unknown OZ and more entries than lines",
         [](SchematicModel&) {
             sch::OXDIAGUV uv("R", obj("R", 1));
             // The number is taken from the count before the line is added, so the three lines get
             // 1, 2 and 3.
             for (const char* oz : {"A", "B", "C"}) addLine(uv, static_cast<int>(uv._XALINES.size()) + 1, {}, oz);
             // Only as many entries count as there are lines, here three. " C " is trimmed and
             // takes place 1, the unknown X uses up place 2, and A takes place 3. B is the fourth
             // entry and no longer counts, so it is left in the middle without the check mark:
             // "C+B-A+".
             uv.REORDERLINES({" C ", "X", "A", "B", "Y"});
             std::string out;
             for (const auto& l : uv._XALINES) out += l->_XCOZ + (l->_XLSORTCHECKED ? "+" : "-");
             return out;
         },
         "C+B-A+"},
        {"a connection appends or stacks a sub-line",
         [](SchematicModel&) {
             auto a = obj("A"), bb = obj("B"), c = obj("C");
             sch::OXDIAGLINE line(3, "L3", "Text", "DWG1R");
             line.ADDCONNECTION(cable("1"), a, "DWG1R", obj("R"));
             // DWG1A is the end of the chain at this point, so B is appended and the line holds
             // two objects and two cables.
             line.ADDCONNECTION(cable("2"), bb, "DWG1A", a);
             // The same origin is no longer the end, since B follows it. C therefore goes into a
             // new sub-line stacked on A, with number 0 and the handle of A as its origin, and the
             // line itself keeps its two objects.
             line.ADDCONNECTION(cable("3"), c, "DWG1A", a);
             std::string out = std::to_string(line._XAOBJECTS.size()) + std::to_string(line._XACABLES.size());
             const auto& sub = a->_XASTACKEDLINES.at(0);
             out += " " + std::to_string(a->ISTACKEDLINES()) + " " + sub->_XCDESCR + "/" + sub->_XCTEXT + "/" +
                    std::to_string(sub->_XILINE) + "/" + sub->_XCUV + " " +
                    sub->_XAOBJECTS.at(0)->GETPROPVALUE(OXI::KPROPCADHANDLE) + sub->_XACABLES.at(0)->_XCKNR +
                    b(sub->_XOROOTOBJECT == a.get());
             return out;
         },
         "22 1 SubLine/Intern/0/DWG1A C3TRUE"},
        {"an object reached twice: a loop only for the analysis",
         [](SchematicModel&) {
             // C can be reached through B and directly from A. That is a loop for the analysis
             // with 999, but placement with 10 accepts it and lists three sub-lines, with C in two
             // of them.
             auto a = obj("A"), bb = obj("B"), c = obj("C");
             a->ADDCONNECTION(cable(), bb);
             bb->ADDCONNECTION(cable(), c);
             a->ADDCONNECTION(cable(), c);
             const bool analysis = a->BUILDSUBDIAG(1, nullptr, 999);
             const bool placement = a->BUILDSUBDIAG(1, nullptr, 10);
             // An object without branches builds successfully even when it starts on the highest
             // level allowed, as there is nothing deeper to place.
             auto leaf = obj("L");
             return b(analysis) + b(placement) + std::to_string(a->_XASUBDIAGOBJECTS.size()) +
                    b(leaf->BUILDSUBDIAG(10, nullptr, 10));
         },
         "FALSETRUE3TRUE"},
        {"sub-diagram matrix of levels 1, 2, 3, 2, 1, 2",
         [](SchematicModel&) {
             auto root = obj("R");
             int n = 0;
             for (int level : {1, 2, 3, 2, 1, 2}) {
                 auto sub = std::make_shared<sch::OXDIAGLINE>(0, "SubLine", "Intern", "");
                 sub->ADDCONNECTION(cable(), obj("S" + std::to_string(++n)), "", nullptr);
                 // The level is set by hand because BUILDSUBDIAG, which would give it, is not run
                 // here. It has to be there before the matrix is built.
                 sub->_XAOBJECTS[0]->_XSILEVEL = static_cast<std::int16_t>(level);
                 root->_XASUBDIAGOBJECTS.push_back(sub);
             }
             // A deeper level stays in the column; the same or a higher one opens the next. Levels
             // 1, 2, 3, 2, 1, 2 so land in columns 1, 1, 1, 2, 3, 3. The rows of the matrix are
             // the levels, which gives S1 . S5, then S2 S4 S6, then S3 and two empty cells.
             root->BUILDSUBDIAGMATRIX();
             std::string out;
             for (const auto& sub : root->_XASUBDIAGOBJECTS) out += std::to_string(sub->_XAOBJECTS[0]->_XSIX);
             out += " " + std::to_string(root->_XSIMAXY) + "x" + std::to_string(root->_XSIMAXX) + " " +
                    std::to_string(root->_XASUBDIAGMATRIX.size()) + "x" +
                    std::to_string(root->_XASUBDIAGMATRIX.at(0).size()) + " ";
             for (const auto& row : root->_XASUBDIAGMATRIX)
                 for (const auto& cell : row)
                     out += cell ? cell->_XAOBJECTS[0]->GETPROPVALUE(OXI::KPROPCADHANDLE) : ".";
             return out;
         },
         "111233 3x3 3x3 S1.S5S2S4S6S3.."},
        {"rows of a line",
         [](SchematicModel&) {
             // Each pair holds two calls, the second with its last flag set. A depth of 11 counts
             // like a depth of 1, with 0 rows and 1 with the flag, while a depth of 4 needs 2 rows
             // in both calls.
             sch::OXDIAGLINE line(1, "L1", "", "R");
             std::string out;
             for (int depth : {11, 1, 4}) {
                 line._XSIMAXY = static_cast<std::int16_t>(depth);
                 out += std::to_string(line.GETROWS(false)) + std::to_string(line.GETROWS(false, 0, 0, false, true)) +
                        " ";
             }
             // This line has no depth set, yet it takes 2 rows in both calls, in contrast to the
             // "01" of the shallow line above.
             sch::OXDIAGLINE t2(2, "T2-7", "", "R");
             out += std::to_string(t2.GETROWS(true)) + std::to_string(t2.GETROWS(true, 1, 3, true, true));
             return out;
         },
         "01 01 22 22"},
        {"zones of a line: the first object carrying each; a chain that grows or turns is walked anew",
         [](SchematicModel&) {
             auto zoned = [](const std::string& handle, const std::string& zone, const std::string& zoneOz) {
                 auto o = std::make_shared<sch::OXDIAGOBJECT>();
                 std::vector<std::pair<int, std::string>> props;
                 if (!zone.empty()) props.emplace_back(OXI::KPROPREGION, zone);
                 if (!zoneOz.empty()) props.emplace_back(OXI::KPROPREGIONOZ, zoneOz);
                 o->READFROMOBJECTDATA(objectMemo(handle, "00201010001", props), kDwg);
                 return o;
             };
             auto text = [](const sch::OXDIAGLINE& l) { return l.zones().first + "/" + l.zones().second; };
             sch::OXDIAGUVS uvs;
             auto& uv = addUv(uvs, obj("R", 1));
             // Name and OZ are looked up separately: X2 has only an OZ and supplies Z2, X3 is the
             // first with a name and supplies Nord. Its own Z3 comes too late. The text is read
             // twice to show that asking again gives the same.
             auto line = addLine(uv, 1, {obj("X1"), zoned("X2", "", "Z2"), zoned("X3", "Nord", "Z3")});
             std::string out = text(*line) + " " + text(*line);
             auto bare = addLine(uv, 2, {obj("Y1")});
             out += " [" + text(*bare) + "]";
             // The zones of this line were already read as empty, so the new object only shows if
             // ADDCONNECTION discards that result.
             bare->ADDCONNECTION(cable(), zoned("Y2", "Süd", "Z7"), bare->_XAOBJECTS.back()->GETUNIQUEHANDLE(),
                                 nullptr);
             out += " " + text(*bare);
             // Reversed onto a new end: the chain Y1 + end, Y2 gone from it.
             bare->REVERSE(zoned("Y0", "West", "Z0"));
             out += " " + text(*bare);
             bare->_XAOBJECTS.clear();
             // The objects were cleared directly in the list, which the line does not notice.
             // Without this call it could still answer with West/Z0 from the earlier walk.
             bare->forgetZones();
             out += " [" + text(*bare) + "]";
             return out;
         },
         "Nord/Z2 Nord/Z2 [/] Süd/Z7 West/Z0 [/]"},
        {"a second build of the sub-diagrams: an object whose branches are gone keeps none",
         [](SchematicModel&) {
             auto a = obj("A"), bb = obj("B");
             a->ADDCONNECTION(cable(), bb);
             bb->ADDCONNECTION(cable(), obj("C"));
             sch::OXDIAGLINE line(1, "L1", "", "R");
             // The chain is assigned directly and has no cables of its own; only the branches of A
             // matter for the shape.
             line._XAOBJECTS = {a, obj("P")};
             auto shape = [&] {
                 return std::to_string(line._XSIMAXY) + "x" + std::to_string(line._XSIMAXX) + "/" +
                        std::to_string(line._XSICOLS) + " " + std::to_string(a->_XSIMAXY) + "x" +
                        std::to_string(a->_XSIMAXX) + "/" + std::to_string(a->_XASUBDIAGOBJECTS.size()) + "/" +
                        std::to_string(a->_XASUBDIAGMATRIX.size());
             };
             // Each build before its shape is read: the operands of + have no order.
             auto build = [&] {
                 const std::string built = b(line.BUILDSUBDIAG(10));
                 return built + " " + shape();
             };
             std::string out = build();
             // A repeated build must replace the earlier result. If it added to it, A would show 4
             // sub-lines instead of 2.
             out += " " + build();
             // With its branches gone, A must lose the sizes, the list and the matrix of the
             // earlier build. The line falls back to 0x0/0 too, and ISSUBDIAG turns false.
             a->_XASTACKEDLINES.clear();
             out += " " + build();
             return out + b(a->ISSUBDIAG());
         },
         "TRUE 2x1/1 2x1/2/2 TRUE 2x1/1 2x1/2/2 TRUE 0x0/0 0x0/0/0FALSE"},
        {"a target entered twice",
         [](SchematicModel&) {
             sch::OXDIAGLINKTABLE table;
             auto target = obj("T"), c1 = obj("C1"), c2 = obj("C2");
             c2->ADDCONNECTION(cable(), obj("Y"));
             // After the build C2 holds one stacked line and one sub-diagram line, so before is 2
             // and there is something for the second entry to remove.
             c2->BUILDSUBDIAG(1, nullptr, 10);
             const auto k1 = cable("K1"), k2 = cable("K2");
             table.ADDENTRY(c1, target, k1);
             const std::size_t before = c2->_XASTACKEDLINES.size() + c2->_XASUBDIAGOBJECTS.size();
             // The target is already in the table, so no second entry is made: C2 and its cable K2
             // join the first one as client 2. C2 also loses its own branches, which is the 2/0 in
             // the result.
             table.ADDENTRY(c2, target, k2);
             const auto& e = *table.entries.at(0);
             return std::to_string(table.entries.size()) + " " + std::to_string(before) + "/" +
                    std::to_string(c2->_XASTACKEDLINES.size() + c2->_XASUBDIAGOBJECTS.size()) + " " +
                    std::to_string(e.IHOWMANYCLIENTS()) + b(e.GETCLIENTBYINDEX(1) == c1) +
                    b(e.GETCLIENTBYINDEX(2) == c2) + e.GETCABLEBYINDEX(1)->_XCKNR + e.GETCABLEBYINDEX(2)->_XCKNR + " " +
                    e.CUNIQUEHANDLE();
         },
         "1 2/0 2TRUETRUEK1K2 DWG1T"},
    };
    for (const Case& c : cases) {
        std::error_code ec;
        // Clears out the log of the previous case. The error code version is used because most
        // cases write no log, and a missing file must not throw.
        stdfs::remove(logFile(), ec);
        EXPECT_EQ(c.run(*this), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace schematic_test
