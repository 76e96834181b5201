// The conversions of LuxomaVLT: arithmetic, paths, number texts, the export
// to the Luxoma XML file and the result back into an answer file.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "converter/core/dom.h"
#include "converter/core/fileops.h"
#include "converter/core/luxomatovlt.h"
#include "converter/core/lxicomserver.h"
#include "converter/core/vltmath.h"
#include "converter/core/vlttoluxoma.h"
#include "lxiapi/lxiapi.h"
#include "lxiapi/lxitext.h"
#include "testsupport/runtool.h"
#include "testsupport/testsupport.h"

using namespace vlt;
namespace stdfs = std::filesystem;

namespace {

// path is initialised from folder.path(), so folder has to stay declared before it. Members are
// built in the order of declaration.
struct TempDir {
    tamo::testsupport::TempFolder folder{"vlt"};
    const stdfs::path path = folder.path();
    std::string file(const std::string& name) const { return (path / name).string(); }
    // Returns the full path so that a call can be nested in the reader's argument. The unnamed
    // stream is destroyed at the end of its statement, so the content is flushed and closed before
    // that path is used. Binary mode keeps line ends as given.
    std::string write(const std::string& name, const std::string& content) const {
        std::ofstream(path / name, std::ios::binary) << content;
        return file(name);
    }
    // A missing file gives the empty string, the same as an empty file, so a test that must tell
    // the two apart asks stdfs::exists instead. Binary mode keeps the "\r\n" that the answer file
    // checks search for.
    std::string text(const std::string& name) const {
        std::ifstream in(path / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// What a tool prints on stdout, started without a shell.
std::string run(const std::vector<std::string>& argv) { return tamo::testsupport::runTool(argv).output; }

// The tolerance is absolute, which suits values around 1: the single precision cosine of 90
// degrees, about -4.4e-08, passes as 0. A NaN compares false and so fails.
bool near(float a, float b) { return std::fabs(a - b) < 1e-6f; }

// Entries run row by row, so entry 5 in a message is m23. The check does not stop at the first
// mismatch; a wrong matrix shows each of its wrong entries.
void expectMatrix(const Matrix3x3& m, const std::array<float, 9>& want) {
    const float got[9] = {m.m11, m.m12, m.m13, m.m21, m.m22, m.m23, m.m31, m.m32, m.m33};
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(near(got[i], want[i])) << "entry " << i << ": " << got[i] << " vs " << want[i];
}

}  // namespace

// -------------------------------------------------------------- arithmetic

TEST(VltMath, VectorsAndNormalisation) {
    struct Case {
        Vector3D v;
        bool degenerate;
        Vector3D want;
    };
    // The limit for a zero length lies between 1e-8 and 1e-7. Below it the vector comes back
    // unchanged and flagged, not zeroed: the tolerance of 1e-12 would tell 1e-8 from 0.
    for (const Case& c : {Case{{0, 0, 0}, true, {0, 0, 0}}, Case{{1e-8, 0, 0}, true, {1e-8, 0, 0}},
                          Case{{1e-7, 0, 0}, false, {1, 0, 0}}, Case{{3, 4, 0}, false, {0.6, 0.8, 0}}}) {
        // Starts as the opposite of the expected flag, so a function that never sets it fails in
        // both directions.
        bool degenerate = !c.degenerate;
        const Vector3D n = VectorNormalizeD(c.v, degenerate);
        EXPECT_EQ(degenerate, c.degenerate) << c.v.X;
        EXPECT_NEAR(n.X, c.want.X, 1e-12);
        EXPECT_NEAR(n.Y, c.want.Y, 1e-12);
    }
    // Fixes the handedness: X cross Y is +Z. Swapped operands would give -1.
    const Vector3D z = VectorCrossD({1, 0, 0}, {0, 1, 0});
    EXPECT_EQ(z.X, 0);
    EXPECT_EQ(z.Y, 0);
    EXPECT_EQ(z.Z, 1);
    // Division by 0 hands the vector back unchanged instead of giving infinities.
    EXPECT_EQ(VectorDivideD({2, 4, 6}, 0).Y, 4);
    // Adding and subtracting (1, 1, 1) leaves (1, 2, 2), whose length is the root of 1 + 4 + 4,
    // exactly 3.
    EXPECT_EQ(VectorLengthD(VectorSubtractD(VectorAddD({1, 2, 2}, {1, 1, 1}), {1, 1, 1})), 3);
    EXPECT_EQ(VectorScaleD({1, 2, 3}, 2).Z, 6);
}

TEST(VltMath, RotationsAndTheirProduct) {
    // Angles are in degrees and the rows are the turned axes: after 90 degrees about Z the first
    // row, the old X axis, points along Y.
    expectMatrix(RotationZ(90), {0, 1, 0, -1, 0, 0, 0, 0, 1});
    const Matrix3x3 r = RotationX(30);
    const Matrix3x3 i = IdentityMatrix();
    expectMatrix(MatrixMultiply(i, r), {r.m11, r.m12, r.m13, r.m21, r.m22, r.m23, r.m31, r.m32, r.m33});
    expectMatrix(MatrixMultiply(r, i), {r.m11, r.m12, r.m13, r.m21, r.m22, r.m23, r.m31, r.m32, r.m33});
    // (A, B) is B·A: with A = RotationX(90) and B = RotationZ(90), B·A's first row is (0, 0, 1).
    const Matrix3x3 ba = MatrixMultiply(RotationX(90), RotationZ(90));
    // The two orders differ here, so a swapped product is noticed: A·B would have (0, 1, 0) as its
    // first row.
    expectMatrix(ba, {0, 0, 1, -1, 0, 0, 0, -1, 0});
}

TEST(VltMath, AnglesOfDirections) {
    const float pi = static_cast<float>(kPi);
    struct Case {
        float y, x, want;
    };
    // The argument order is y, x. The cases cover the places where a plain arc tangent of y/x
    // fails: x = 0, both 0 (which gives 0), and the left half plane, where (0, -1) gives +pi and
    // (-1, -1) gives -3pi/4 rather than pi/4.
    for (const Case& c : {Case{0, 0, 0}, Case{0, -1, pi}, Case{-1, 0, -pi / 2}, Case{1, 0, pi / 2}, Case{1, 1, pi / 4},
                          Case{-1, -1, -3 * pi / 4}})
        EXPECT_TRUE(near(Atan2(c.y, c.x), c.want)) << c.y << "," << c.x << " -> " << Atan2(c.y, c.x);
    EXPECT_TRUE(near(ArcSin(0.5f), pi / 6));
    // The end value 1 itself is refused, although its angle is 90 degrees. Code that turns an axis
    // into an angle therefore needs its own way for an upright axis, as the import tests below
    // expect from LCSToRotations.
    EXPECT_THROW(ArcSin(1.0f), std::domain_error);
}

// ------------------------------------------------------------------- paths

TEST(VltPaths, TakingPathsApartAndTogether) {
    struct Case {
        const char* what;
        std::string got;
        const char* want;
    };
    // The calls run while the table is built; the loop below only compares. The rows fix the edge
    // rules: a point in a folder name is no extension, an extension may be given with or without
    // its point, one that differs in case counts as present and keeps its spelling, a name without
    // a folder is returned whole, and blanks alone become empty rather than a lone backslash.
    const Case cases[] = {
        {"folder point", ChangeExtension("C:\\a.b\\file", "lvx"), "C:\\a.b\\file.lvx"},
        {"change", ChangeExtension("C:\\dir\\file.LXI", ".lvx"), "C:\\dir\\file.lvx"},
        {"same in other case", AddExtension("C:\\dir\\file.LVX", "lvx"), "C:\\dir\\file.LVX"},
        {"empty extension", AddExtension("C:\\dir\\file", ""), "C:\\dir\\file"},
        {"final point", StripExtension("C:\\dir\\file."), "C:\\dir\\file"},
        {"extension", GetExtension("C:\\dir\\file.lxi"), "LXI"},
        {"no extension", GetExtension("C:\\dir.x\\file"), ""},
        {"folder of a name", GetFolder("file.lxi"), "file.lxi"},
        {"folder of a rooted name", GetFolder("\\file.lxi"), "\\file.lxi"},
        {"folder", GetFolder("C:\\dir\\file.lxi"), "C:\\dir\\"},
        {"folder with slashes", GetFolder("/tmp/x/file.lxi"), "/tmp/x/"},
        {"padded", AddBackslash("  C:\\dir  "), "C:\\dir\\"},
        {"has one", AddBackslash("C:\\dir\\"), "C:\\dir\\"},
        {"empty", AddBackslash(""), ""},
        {"blanks", AddBackslash("   "), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;

    TempDir d;
    d.write("a.lxi", "x");
    d.write(".hidden.lxi", "x");
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FileExists(d.path.string()));
    // The file is there, yet a name starting with a point is not reported.
    EXPECT_FALSE(FileExists(d.file(".hidden.lxi")));
    // Only a.lxi exists in this spelling, so the lookup ignores case. The next line shows that a
    // pattern counts as existing when some file matches it.
    EXPECT_TRUE(FileExists(d.file("A.LXI")));
    EXPECT_TRUE(FileExists(d.file("*.lxi")));
    EXPECT_FALSE(FileExists(d.file("*.lvx")));
}

// ----------------------------------------------------------- number texts

TEST(VltDom, NumberTextsDoNotFollowTheLocale) {
    // Float and double arguments are mixed on purpose. 2.8f widened to double is 2.79999995..., so
    // "2.8" comes out only if the text is formed at the precision of the argument. The other
    // values mark where the exponent form begins: 0.0001 is written plainly, 1e-5 and 1e15 are
    // not.
    auto texts = [] {
        return std::vector<std::string>{
            ValueToXmlText(0.5),  ValueToXmlText(-0.25),         ValueToXmlText(12.5), ValueToXmlText(3),
            ValueToXmlText(1e-5), ValueToXmlText(0.0001f),       ValueToXmlText(2.8f), ValueToXmlText(1e15),
            ValueToXmlText(0.0),  ValueToXmlText(-4.371139e-08f)};
    };
    const std::vector<std::string> want{"0.5",    "-0.25", "12.5",  "3", "1E-05",
                                        "0.0001", "2.8",   "1E+15", "0", "-4.371139E-08"};
    EXPECT_EQ(texts(), want);
    // Has to be an ASSERT: with the locale missing, setlocale changes nothing and the second
    // comparison would pass without having met a decimal comma.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "scripts/setup makes this locale";
    EXPECT_EQ(texts(), want);
    // The locale belongs to the whole process, so it is put back for the tests that run after this
    // one.
    std::setlocale(LC_ALL, "C");
}

// ------------------------------------------------------------------ export

namespace {

// POINT4 repeats POINT1 and closes the outline. The four luminaires cover the rotation cases:
// none, one about axis 2 (Z), one with the axis number 3, which names no axis, and three about
// axes 1, 2 and 0 (Y, Z, X). They name their type by its position, LUMTYPE_1, not by its ID DL.
const char* kRequest =
    "[General]\nVersion=3.2\nIssuedBy=0\nUnits=1\nRooms=1\n"
    "[ROOM]\nName=Office|O1\nType=0\nHEIGHT=2.8\nPOINTS=4\nPOINT1=0.5,-0.25,0\nPOINT2=5,0,0\nPOINT3=5,4,0\n"
    "POINT4=0.5,-0.25,0\nReflectance=1\nReflectance_Floor=0.2\nReflectance_Wall=0.5\nReflectance_Ceiling=0.7\n"
    "Lumtypes=1\nLumType1ID=DL\nLumtype1SCHEDULE=C:\\s.vsc\nLums=4\n"
    "Lum1ID=LUMTYPE_1\nLum1Coordinate=1,2,2.8\nLum1Rotations=0\n"
    "Lum2ID=LUMTYPE_1\nLum2Coordinate=3,2,2.8\nLum2Rotations=1\nLum2Rot1Axis=2\nLum2Rot1Angle=90\n"
    "Lum3ID=LUMTYPE_1\nLum3Coordinate=4,2,2.8\nLum3Rotations=1\nLum3Rot1Axis=3\nLum3Rot1Angle=10\n"
    "Lum4ID=LUMTYPE_1\nLum4Coordinate=4,3,2.8\nLum4Rotations=3\nLum4Rot1Axis=1\nLum4Rot1Angle=30\n"
    "Lum4Rot2Axis=2\nLum4Rot2Angle=20\nLum4Rot3Axis=0\nLum4Rot3Angle=10\n";

// Leaves request.lxi in the folder, which some callers read again. The returned text is whatever
// request.lvx holds afterwards: the new export, an earlier file if the conversion refused the
// request, or nothing. The log pointer may be null.
std::string exportOf(const TempDir& d, const std::string& request, std::vector<std::string>* log = nullptr) {
    LXICOMSERVER server;
    EXPECT_TRUE(server.ReadFromFile(d.write("request.lxi", request)));
    cVLTtoLuxoma convert([log](const std::string& s) {
        if (log) log->push_back(s);
    });
    convert.ConvertFile(d.file("request.lvx"), server);
    // Checked here so that it covers refused requests as well: the room index must be back at 0
    // however the conversion ended.
    EXPECT_EQ(convert.roomIndex(), 0);
    return d.text("request.lvx");
}

}  // namespace

TEST(VltExport, GoldenXmlFromARequest) {
    TempDir d;
    const std::string xml = exportOf(d, kRequest);
    // The matrix of the fourth luminaire is computed, since its digits are not round.
    // MatrixMultiply(a, b) is b·a, so this is RotationX(10)·RotationZ(20)·RotationY(30), built in
    // the order in which the request lists the rotations.
    const std::string lcs = [] {
        std::string s;
        auto row = [](const char* n, float x, float y, float z) {
            return std::string("<") + n + " X=\"" + ValueToXmlText(x) + "\" Y=\"" + ValueToXmlText(y) + "\" Z=\"" +
                   ValueToXmlText(z) + "\"/>";
        };
        const Matrix3x3 m = MatrixMultiply(MatrixMultiply(RotationY(30), RotationZ(20)), RotationX(10));
        s = "<LCS>" + row("i", m.m11, m.m12, m.m13) + row("j", m.m21, m.m22, m.m23) + row("k", m.m31, m.m32, m.m33) +
            "</LCS>";
        return s;
    }();
    // Compared as one text, so element order, attribute order and number form all count. The
    // Version is 2.0 although the request says 3.2, and the closing point is gone, leaving three
    // vertices. -4.371139E-08 is the single precision cosine of 90 degrees, written as it is, and
    // the axis number 3 gives a matrix of zeros, not the identity.
    const std::string want =
        "<VLTLighting><General><Version>2.0</Version><IssuedBy>0</IssuedBy><Units>1</Units></General>"
        "<Room><ID>Office|O1</ID><Height>2.8</Height><Type>0</Type>"
        "<Reflectances Ceiling=\"0.7\" Wall=\"0.5\" Floor=\"0.2\"/>"
        "<Polygon><Vertex X=\"0.5\" Y=\"-0.25\" Z=\"0\"/><Vertex X=\"5\" Y=\"0\" Z=\"0\"/>"
        "<Vertex X=\"5\" Y=\"4\" Z=\"0\"/></Polygon>"
        "<LuminaireType><ID>DL</ID><ScheduleFilePath>C:\\s.vsc</ScheduleFilePath>"
        "<Luminaire><Insertion X=\"1\" Y=\"2\" Z=\"2.8\"/><LCS><i X=\"1\" Y=\"0\" Z=\"0\"/>"
        "<j X=\"0\" Y=\"1\" Z=\"0\"/><k X=\"0\" Y=\"0\" Z=\"1\"/></LCS></Luminaire>"
        "<Luminaire><Insertion X=\"3\" Y=\"2\" Z=\"2.8\"/><LCS><i X=\"-4.371139E-08\" Y=\"1\" Z=\"0\"/>"
        "<j X=\"-1\" Y=\"-4.371139E-08\" Z=\"0\"/><k X=\"0\" Y=\"0\" Z=\"1\"/></LCS></Luminaire>"
        "<Luminaire><Insertion X=\"4\" Y=\"2\" Z=\"2.8\"/><LCS><i X=\"0\" Y=\"0\" Z=\"0\"/>"
        "<j X=\"0\" Y=\"0\" Z=\"0\"/><k X=\"0\" Y=\"0\" Z=\"0\"/></LCS></Luminaire>"
        "<Luminaire><Insertion X=\"4\" Y=\"3\" Z=\"2.8\"/>" +
        lcs +
        "</Luminaire>"
        "</LuminaireType></Room></VLTLighting>";
    EXPECT_EQ(xml, want);

    // An independent XML reader sees the same structure.
    std::ofstream(d.path / "read.py") << "import sys,xml.etree.ElementTree as E\n"
                                         "r=E.parse(sys.argv[1]).getroot()\n"
                                         "print(r.tag,[c.tag for c in r.find('Room')])\n"
                                         "print(len(r.findall('./Room/Polygon/Vertex')),"
                                         "r.find('./Room/Reflectances').attrib)\n";
    // run hands back just the output, no exit code. XML that the reader rejects still fails here,
    // because the two lines are then not printed.
    EXPECT_EQ(run({"python3", d.file("read.py"), d.file("request.lvx")}),
              "VLTLighting ['ID', 'Height', 'Type', 'Reflectances', 'Polygon', 'LuminaireType']\n"
              "3 {'Ceiling': '0.7', 'Wall': '0.5', 'Floor': '0.2'}\n");
}

TEST(VltExport, RoomChecksWriteNothingAndKeepAnEarlierFile) {
    struct Case {
        const char* what;
        std::string request;
        const char* description;
    };
    // Ends before the height and the points, so each case below adds the one value that is refused
    // and keeps the other valid.
    const std::string head = "[General]\nVersion=3.2\nIssuedBy=0\nUnits=1\nRooms=1\n[ROOM]\nName=R\nType=0\n";
    // In the first case the third point repeats the first and is dropped as the closing one, so 2
    // remain, too few for an outline. The geometry case has neither height nor points, yet the
    // type alone is reported: the conversion stops at the first check that fails.
    const Case cases[] = {
        {"three points", head + "HEIGHT=2.8\nPOINTS=3\nPOINT1=0,0,0\nPOINT2=1,0,0\nPOINT3=0,0,0\n",
         "VLT.getRoomPoints() returned 2"},
        {"height 0", head + "HEIGHT=0\nPOINTS=4\nPOINT1=0,0,0\nPOINT2=1,0,0\nPOINT3=1,1,0\nPOINT4=0,0,0\n",
         "VLT.getRoomHeight() returned 0"},
        {"geometry", "[General]\nIssuedBy=0\nRooms=1\n[ROOM]\nName=R\nType=4\n",
         "VLT.getRoomGeomType() returned 4, expected kRoomGeomTypeSIMPLE_EXTRUSION"},
    };
    for (const Case& c : cases) {
        TempDir d;
        // Written under the name the export uses, so the text read back shows whether that file
        // was touched.
        d.write("request.lvx", "earlier");
        std::vector<std::string> log;
        EXPECT_EQ(exportOf(d, c.request, &log), "earlier") << c.what;
        EXPECT_EQ(log, std::vector<std::string>{c.description}) << c.what;
    }
    TempDir d;
    // No rooms is a valid request, unlike a room that fails its checks: the file is written with
    // its General part alone.
    EXPECT_EQ(exportOf(d, "[General]\nVersion=3.2\nIssuedBy=0\nUnits=1\nRooms=0\n"),
              "<VLTLighting><General><Version>2.0</Version><IssuedBy>0</IssuedBy><Units>1</Units></General>"
              "</VLTLighting>");
    // An empty path: the conversion runs, nothing is saved.
    LXICOMSERVER server;
    ASSERT_TRUE(server.ReadFromFile(d.file("request.lxi")));
    // The export just above created this file. Without removing it, the last check could not show
    // that the empty path wrote nothing.
    stdfs::remove(d.path / "request.lvx");
    cVLTtoLuxoma().ConvertFile("", server);
    EXPECT_FALSE(stdfs::exists(d.path / "request.lvx"));
}

// ------------------------------------------------------------ and back

namespace {

// boxes holds the message boxes as "caption: text", log the log lines. The answer sits behind a
// pointer, so it keeps its address when a Back is moved.
struct Back {
    bool result = false;
    std::vector<std::string> boxes;
    std::vector<std::string> log;
    std::unique_ptr<LXI> answer = std::make_unique<LXI>();
};

// Reads the request, converts the result XML into the server and reads the
// answer the server writes with the interchange library.
Back back(const TempDir& d, const std::string& request, const std::string& xml) {
    Back b;
    LXICOMSERVER server;
    EXPECT_TRUE(server.ReadFromFile(d.write("request.lxi", request)));
    // Comes after reading and before converting. The rooms of the request remain as places to
    // fill, but their old content does not: a refused result later shows the name LXI_NIL, not the
    // R of the request.
    server.Reset();
    // Both callbacks hold b by reference, so the converter must not be used beyond this function.
    cLuxomatoVLT convert(
        [&](const std::string& caption, const std::string& text) { b.boxes.push_back(caption + ": " + text); },
        [&](const std::string& s) { b.log.push_back(s); });
    b.result = convert.ConvertFile(d.write("result.lvx", xml), server);
    // Written even when the conversion failed, because the tests also check what a refused result
    // leaves in the answer.
    EXPECT_TRUE(server.writeToFile(d.file("CAD-IMPORT.LXI")));
    EXPECT_EQ(b.answer->readFromFile(lxi::fromUtf8(d.file("CAD-IMPORT.LXI")).c_str()), 1);
    return b;
}

// n counts from 1. Choosing the room changes the active room of lxi itself, so later calls on lxi
// that depend on it refer to room n.
LXIRoom* roomOf(LXI& lxi, int n) {
    LXIRoom* r = nullptr;
    lxi.setActiveRoom(n);
    lxi.getRoom(&r);
    return r;
}

// A name that was never set reads "LXI_NIL", while one set to nothing reads as the empty string.
// The tests rely on that difference.
std::string nameOf(LXIRoom* r) {
    char16_t buf[kLXITextLength];
    r->getRoomName(buf);
    return lxi::toUtf8(buf);
}

// n counts from 1 within the type. A luminaire that is not found gives a default set rather than a
// failure, so a caller has to check the count or the angles.
RotationSet rotationsOf(LXIRoom* r, const char16_t* id, int n) {
    LXILum* l = nullptr;
    RotationSet s;
    if (!r->getLumByTypeandIndex(id, n, &l, 0)) return s;
    LXILum_Rotation a[3];
    std::int32_t count = 0;
    // The angles go straight into the set. Axes and count pass through locals because their types
    // differ from the set's 16-bit fields.
    l->getRotations(&a[0], &s.angle1, &a[1], &s.angle2, &a[2], &s.angle3, &count);
    s.axis1 = static_cast<std::int16_t>(a[0]), s.axis2 = static_cast<std::int16_t>(a[1]),
    s.axis3 = static_cast<std::int16_t>(a[2]);
    s.count = static_cast<std::int16_t>(count);
    return s;
}

const char* kOneRoom = "[General]\nVersion=3.2\nIssuedBy=0\nRooms=1\n[ROOM]\nName=R\n";
// The first section carries no number and the following ones count from 2. The calculation zones
// of the answer are numbered in the same way.
const char* kThreeRooms =
    "[General]\nVersion=3.2\nIssuedBy=0\nRooms=3\n[ROOM]\nName=A\n[ROOM2]\nName=B\n[ROOM3]\nName=C\n";

// version is the whole content of General, so a test can leave the version out or add other
// elements. The root is named Luxoma here and VLTLighting in the round trip below; the import
// takes both.
std::string result(const std::string& version, const std::string& body) {
    return "<Luxoma><General>" + version + "</General>" + body + "</Luxoma>";
}

}  // namespace

TEST(VltImport, VersionGate) {
    struct Case {
        const char* version;
        bool accepted;
    };
    // The major number decides: 2.0 to 2.9 pass, 1.9 and 3.0 do not, and a result without a
    // version is refused like a wrong one.
    for (const Case& c : {Case{"<Version>2.0</Version>", true}, Case{"<Version>2.5</Version>", true},
                          Case{"<Version>2.9</Version>", true}, Case{"<Version>3.0</Version>", false},
                          Case{"<Version>1.9</Version>", false}, Case{"", false}}) {
        TempDir d;
        Back b = back(d, kOneRoom, result(c.version, "<Room><ID>Lit</ID></Room>"));
        EXPECT_EQ(b.result, c.accepted) << c.version;
        EXPECT_EQ(nameOf(roomOf(*b.answer, 1)), c.accepted ? "Lit" : "LXI_NIL") << c.version;
        if (!c.accepted) {
            ASSERT_EQ(b.log.size(), 1u);
            EXPECT_EQ(b.log[0].rfind("ConvertRoot() failed. Version not supported: ", 0), 0u) << b.log[0];
        }
    }
    TempDir d;
    LXICOMSERVER server;
    // A file that is not there and one that is not well-formed both end in a plain false; an
    // exception would fail the test.
    EXPECT_FALSE(cLuxomatoVLT({}).ConvertFile(d.file("missing.lvx"), server));
    EXPECT_FALSE(cLuxomatoVLT({}).ConvertFile(d.write("broken.lvx", "<a><b></a>"), server));
}

// A luminaire's axes come back as its rotations, the third axis too: it
// gives the turn about X, and about X as well where the second rotation stands upright.
TEST(VltImport, TheThirdAxisOfALuminaireIsRead) {
    TempDir d;
    // The first luminaire is turned 30 degrees about X: 0.8660254 and 0.5 are its cosine and sine.
    // The second has i.Y = 1, its second rotation being 90 degrees. Its i and j show no further
    // turn, so the 40 degrees, with sine 0.6427876 and cosine 0.7660444, can come only from k.
    const std::string xml = result("<Version>2.0</Version>",
                                   "<Room><Type>0</Type><LuminaireType><ID>A</ID>"
                                   "<Luminaire><Insertion X='1' Y='2' Z='2.5'/><LCS><i X='1' Y='0' Z='0'/>"
                                   "<j X='0' Y='0.8660254' Z='0.5'/><k X='0' Y='-0.5' Z='0.8660254'/></LCS></Luminaire>"
                                   "<Luminaire><Insertion X='3' Y='2' Z='2.5'/><LCS><i X='0' Y='1' Z='0'/>"
                                   "<j X='-1' Y='0' Z='0'/><k X='0.6427876' Y='0' Z='0.7660444'/></LCS></Luminaire>"
                                   "</LuminaireType></Room>");
    Back b = back(d, kOneRoom, xml);
    ASSERT_TRUE(b.result);
    LXIRoom* room = roomOf(*b.answer, 1);
    const RotationSet turned = rotationsOf(room, u"A", 1);
    EXPECT_EQ(turned.count, 3);
    EXPECT_NEAR(turned.angle3, 30, 1e-3);
    const RotationSet upright = rotationsOf(room, u"A", 2);
    // With the second rotation at 90 degrees the first and the third turn about the same line and
    // cannot be told apart. The whole turn goes into the first angle and the count drops to 2.
    EXPECT_EQ(upright.count, 2);
    EXPECT_NEAR(upright.angle1, 40, 1e-3);
    EXPECT_NEAR(upright.angle2, 90, 1e-3);
}

TEST(VltImport, RoomsTypesAndLuminaires) {
    TempDir d;
    // A comma ends a number: '1,5' is read as 1, both in the vertex and in the insertion point,
    // whatever the locale. The third luminaire has no LCS, type A no Load and no Dimensions, to
    // show what stands in for missing elements.
    const std::string xml = result(
        "<Version>2.0</Version><ScheduleFilePath>C:\\sched.vsc</ScheduleFilePath>",
        "<Room><Type>0</Type>"
        "<LuminaireType><ID>A</ID><GeometricType>0.5</GeometricType><PhotometricFile>a.ies</PhotometricFile>"
        "<Polygon><Vertex X='0' Y='0' Z='0'/><Vertex X='1' Y='0' Z='0'/><Vertex X='1' Y='1' Z='0'/>"
        "<Vertex X='0' Y='1' Z='0'/></Polygon>"
        "<Polygon><Vertex X='2' Y='0' Z='0'/><Vertex X='3' Y='0' Z='0'/><Vertex X='2' Y='1,5' Z='0'/></Polygon>"
        "<Luminaire><Insertion X='1' Y='2' Z='2.5'/><LCS><i X='1' Y='0' Z='0'/><j X='0' Y='1' Z='0'/>"
        "<k X='0' Y='0' Z='1'/></LCS></Luminaire>"
        "<Luminaire><Insertion X='3' Y='2' Z='2.5'/><LCS><i X='0' Y='1' Z='0'/><j X='-1' Y='0' Z='0'/>"
        "<k X='0' Y='0' Z='1'/></LCS></Luminaire>"
        "<Luminaire><Insertion X='1,5' Y='2' Z='2.5'/></Luminaire>"
        "</LuminaireType>"
        "<LuminaireType><ID>B</ID><Load>36</Load><LightLossFactor>0.8</LightLossFactor>"
        "<Dimensions X='0.6' Y='1.2' Z='0.1'/><GeometricType>1.5</GeometricType><Manufacturer>M</Manufacturer>"
        "</LuminaireType></Room>");
    Back b = back(d, kOneRoom, xml);
    ASSERT_TRUE(b.result);
    EXPECT_TRUE(b.boxes.empty());
    LXIRoom* room = roomOf(*b.answer, 1);
    EXPECT_EQ(nameOf(room), "");  // no ID: an empty name
    // Starts at -1 so that values left unset would not add up to 0.
    double f = -1, w = -1, c = -1;
    ASSERT_EQ(room->getReflectance(&f, &w, &c), 1);  // no Reflectances: 0, 0, 0
    EXPECT_EQ(f + w + c, 0);
    char16_t schedule[kLXIPathLength];
    b.answer->getLumSchedule(schedule);
    EXPECT_EQ(lxi::toUtf8(schedule), "C:\\sched.vsc");

    // Type A: halves to even give geometry 0, two polylines of 4 and 3 points.
    const std::string answer = d.text("CAD-IMPORT.LXI");
    // The line end is part of the search, so a longer number cannot match by its beginning. Type
    // B's 1.5 becomes geometry 2, again rounded to the even neighbour, and the Load that type A
    // lacks is written as 0.
    for (const char* line :
         {"LumType1GeomType=0", "LumType1PolyLines=2", "LumType1Poly_1_Points=4", "LumType1Poly_2_Points=3",
          "LumType1Poly_2_3=2.000000,1.000000,0.000000", "LumType1IESFile=a.ies", "LumType1Load=0.000000",
          "LumType1Dimension1=0.000000", "LumType2GeomType=2", "LumType2Load=36.000000", "LumType2Dimension2=1.200000",
          "LumType2LightFactor=0.800000", "Lum3Coordinate=1.000000,2.000000,2.500000"})
        EXPECT_NE(answer.find(std::string(line) + "\r\n"), std::string::npos) << line;

    struct Want {
        int n;
        std::int16_t count;
        double a1, a2, a3;
        std::int16_t axis1, axis2, axis3;
    };
    // The missing LCS of luminaire 3 counts as unturned, the same as the identity of luminaire 1.
    // Luminaire 2 is the upright case with count 2; its third axis is still filled in.
    for (const Want& want :
         {Want{1, 3, 0, 0, 0, 1, 2, 0}, Want{2, 2, 0, 90, 0, 1, 2, 0}, Want{3, 3, 0, 0, 0, 1, 2, 0}}) {
        const RotationSet r = rotationsOf(room, u"A", want.n);
        EXPECT_EQ(r.count, want.count) << want.n;
        EXPECT_NEAR(r.angle1, want.a1, 1e-4) << want.n;
        EXPECT_NEAR(r.angle2, want.a2, 1e-4) << want.n;
        EXPECT_NEAR(r.angle3, want.a3, 1e-4) << want.n;
        EXPECT_EQ(r.axis1, want.axis1);
        EXPECT_EQ(r.axis2, want.axis2);
        EXPECT_EQ(r.axis3, want.axis3);
    }
}

TEST(VltImport, RotationsComeBackWithinSinglePrecision) {
    // The axes stand in the order 1, 2, 0, the one LCSToRotations hands back. The same orientation
    // described in another order would return with other angles.
    RotationSet r;
    r.count = 3;
    r.axis1 = 1, r.angle1 = 30;
    r.axis2 = 2, r.angle2 = 20;
    r.axis3 = 0, r.angle3 = 10;
    const RotationSet back = cLuxomatoVLT::LCSToRotations(cVLTtoLuxoma::RotationsToLCS(r));
    EXPECT_EQ(back.count, 3);
    EXPECT_EQ(back.axis1, 1);
    EXPECT_NEAR(back.angle1, 30, 1e-3);
    EXPECT_EQ(back.axis2, 2);
    EXPECT_NEAR(back.angle2, 20, 1e-3);
    EXPECT_EQ(back.axis3, 0);
    EXPECT_NEAR(back.angle3, 10, 1e-3);
    // i.Y beyond 1: the arc sine cannot be formed, no rotation.
    Matrix3x3 bad;
    bad.m12 = 1.5f;
    EXPECT_EQ(cLuxomatoVLT::LCSToRotations(bad).count, 0);
}

// The exported LCS applies as many rotations as the set counts: the second
// of two is applied, a third beyond the count is not.
TEST(VltExport, TheLcsAppliesTheCountedRotations) {
    // third is set whatever the count, so a set of two can carry an angle that must be ignored.
    const auto lcs = [](std::int16_t count, double third) {
        RotationSet r;
        r.count = count;
        r.axis1 = 1, r.angle1 = 30;
        r.axis2 = 2, r.angle2 = 90;
        r.axis3 = 0, r.angle3 = third;
        return cVLTtoLuxoma::RotationsToLCS(r);
    };
    // Hides the near above for this test: it takes whole matrices and allows 1e-5 per entry, since
    // the entries are products of rounded sines and cosines.
    const auto near = [](const Matrix3x3& a, const Matrix3x3& b) {
        const float d[] = {a.m11 - b.m11, a.m12 - b.m12, a.m13 - b.m13, a.m21 - b.m21, a.m22 - b.m22,
                           a.m23 - b.m23, a.m31 - b.m31, a.m32 - b.m32, a.m33 - b.m33};
        return std::all_of(std::begin(d), std::end(d), [](float x) { return std::fabs(x) < 1e-5f; });
    };
    // A third turn by 0 changes nothing, so a set of two that ignores its 45 degrees must equal
    // it. The next two lines keep this from passing for a wrong reason: the second rotation does
    // matter, and so would the 45 degrees if they were counted.
    EXPECT_TRUE(near(lcs(2, 45), lcs(3, 0)));
    EXPECT_FALSE(near(lcs(2, 45), lcs(1, 0)));
    EXPECT_FALSE(near(lcs(2, 45), lcs(3, 45)));
}

TEST(VltImport, AFailingPolylinePointShowsOneBoxAndTheNextTypeIsWritten) {
    TempDir d;
    std::string vertices;
    // One more than a polyline takes: points 1 to 100 are stored and number 101 is refused.
    for (int i = 0; i < 101; ++i) vertices += "<Vertex X='" + std::to_string(i) + "' Y='0' Z='0'/>";
    Back b = back(
        d, kOneRoom,
        result("<Version>2.0</Version>", "<Room><ID>R</ID><LuminaireType><ID>BIG</ID><Polygon>" + vertices +
                                             "</Polygon><Manufacturer>lost</Manufacturer><Luminaire/></LuminaireType>"
                                             "<LuminaireType><ID>NEXT</ID><Manufacturer>kept</Manufacturer><Luminaire/>"
                                             "</LuminaireType></Room>"));
    ASSERT_EQ(b.boxes.size(), 1u);
    EXPECT_EQ(b.boxes[0],
              "LuxomaVLT: Error -2147221404 VLT.addLumTypePolyPoint() failed. RoomIndex = 1, LumTypeID = BIG, "
              "PolyIndex = 1, VertexIndex = 101");
    const std::string answer = d.text("CAD-IMPORT.LXI");
    // What was stored before the failure stays. The rest of that type is given up, its
    // manufacturer and its luminaire, while the next type is converted in full.
    EXPECT_NE(answer.find("LumType1Poly_1_Points=100\r\n"), std::string::npos);
    EXPECT_NE(answer.find("LumType1Manufacturer=LXI_NIL\r\n"), std::string::npos);
    EXPECT_NE(answer.find("LumType2Manufacturer=kept\r\n"), std::string::npos);
    EXPECT_EQ(roomOf(*b.answer, 1)->getLumCount(u"BIG", 0), 0);
    EXPECT_EQ(roomOf(*b.answer, 1)->getLumCount(u"NEXT", 0), 1);
}

TEST(VltImport, ThreeRoomsThenTwoZones) {
    TempDir d;
    // Zones stand before, between and after the rooms, so this works only if rooms and zones are
    // counted separately.
    Back b = back(d, kThreeRooms,
                  result("<Version>2.0</Version>",
                         "<CalculationZone><Name>Z1</Name><Origin X='0' Y='0' Z='0.85'/>"
                         "<Point X='1' Y='1' Z='0.85' Value='500'/><Point X='2' Y='1' Z='0.85' Value='480.5'/>"
                         "</CalculationZone><Room><ID>One</ID></Room><Room><ID>Two</ID></Room>"
                         "<CalculationZone><Name>Z2</Name></CalculationZone><Room><ID>Three</ID></Room>"
                         "<Room><ID>Four</ID></Room>"));
    // A room that finds no place is reported in a box but does not turn the result to false.
    EXPECT_TRUE(b.result);
    EXPECT_EQ(nameOf(roomOf(*b.answer, 1)), "One");
    EXPECT_EQ(nameOf(roomOf(*b.answer, 3)), "Three");
    // A fourth room has no room of the request to go into: one box, nothing overwritten.
    ASSERT_EQ(b.boxes.size(), 1u);
    EXPECT_EQ(b.boxes[0], "LuxomaVLT: Error -2147221404 VLT.setRoomName() failed. Index = 4");
    const std::string answer = d.text("CAD-IMPORT.LXI");
    EXPECT_NE(answer.find("CalcZones=2\r\n"), std::string::npos);
    EXPECT_LT(answer.find("[CALCZONE]\r\nName=Z1"), answer.find("[CALCZONE2]\r\nName=Z2"));
    EXPECT_NE(answer.find("PointVal2=480.500000\r\n"), std::string::npos);
}

// A luminaire named by a type's ID belongs to the first type of that ID
// only; one named by its position to the type at that position.
TEST(VltRoundTrip, ALuminaireNamedByIDGoesToTheFirstTypeOfThatID) {
    TempDir d;
    // Both types are called T5, so the first luminaire's ID fits either of them, and it must not
    // be exported twice. The second luminaire reaches the second type by position, although the
    // shared ID would lead to the first.
    const std::string request =
        "[General]\nVersion=3.2\nIssuedBy=0\nUnits=1\nRooms=1\n"
        "[ROOM]\nName=R\nType=0\nHEIGHT=2.8\nPOINTS=4\nPOINT1=0,0,0\nPOINT2=5,0,0\nPOINT3=5,4,0\nPOINT4=0,0,0\n"
        "Lumtypes=2\nLumType1ID=T5\nLumtype1SCHEDULE=a.vsc\nLumType2ID=T5\nLumtype2SCHEDULE=b.vsc\n"
        "Lums=2\nLum1ID=T5\nLum1Coordinate=1,1,0\nLum1Rotations=0\n"
        "Lum2ID=LUMTYPE_2\nLum2Coordinate=9,9,0\nLum2Rotations=0\n";
    const std::string xml = exportOf(d, request);
    const auto first = xml.find("<ScheduleFilePath>a.vsc</ScheduleFilePath>");
    const auto second = xml.find("<ScheduleFilePath>b.vsc</ScheduleFilePath>");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    // The schedule path comes before a type's luminaires, so each part holds the luminaires of one
    // type. The start of the second type that trails in typeA has none yet.
    const std::string typeA = xml.substr(first, second - first), typeB = xml.substr(second);
    EXPECT_NE(typeA.find("<Insertion X=\"1\" Y=\"1\""), std::string::npos);
    EXPECT_EQ(typeA.find("<Insertion X=\"9\""), std::string::npos);
    EXPECT_NE(typeB.find("<Insertion X=\"9\" Y=\"9\""), std::string::npos);
    EXPECT_EQ(typeB.find("<Insertion X=\"1\""), std::string::npos);
}

// Types of a request that share an ID keep their own luminaires through the
// export and back, instead of the first type's luminaires being read twice.
TEST(VltRoundTrip, TypesSharingAnIDKeepTheirLuminaires) {
    TempDir d;
    // The luminaire of type 2 is listed first, so an assignment that merely followed the order of
    // the list would be noticed.
    const std::string request =
        "[General]\nVersion=3.2\nIssuedBy=0\nUnits=1\nRooms=1\n"
        "[ROOM]\nName=R\nType=0\nHEIGHT=2.8\nPOINTS=4\nPOINT1=0,0,0\nPOINT2=5,0,0\nPOINT3=5,4,0\nPOINT4=0,0,0\n"
        "Lumtypes=2\nLumType1ID=LXI_NIL\nLumtype1SCHEDULE=a.vsc\nLumType2ID=LXI_NIL\nLumtype2SCHEDULE=b.vsc\n"
        "Lums=3\nLum1ID=LUMTYPE_2\nLum1Coordinate=9,9,0\nLum1Rotations=0\n"
        "Lum2ID=LUMTYPE_1\nLum2Coordinate=1,1,0\nLum2Rotations=0\n"
        "Lum3ID=LUMTYPE_1\nLum3Coordinate=2,2,0\nLum3Rotations=0\n";
    const std::string xml = exportOf(d, request);
    const auto first = xml.find("<ScheduleFilePath>a.vsc</ScheduleFilePath>");
    const auto second = xml.find("<ScheduleFilePath>b.vsc</ScheduleFilePath>");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    const std::string typeA = xml.substr(first, second - first), typeB = xml.substr(second);
    EXPECT_NE(typeA.find("<Insertion X=\"1\" Y=\"1\""), std::string::npos);
    EXPECT_NE(typeA.find("<Insertion X=\"2\" Y=\"2\""), std::string::npos);
    EXPECT_EQ(typeA.find("<Insertion X=\"9\""), std::string::npos);
    EXPECT_NE(typeB.find("<Insertion X=\"9\" Y=\"9\""), std::string::npos);
    EXPECT_EQ(typeB.find("<Insertion X=\"1\""), std::string::npos);

    // Back: Luxoma keeps the types as they were exported.
    const std::string resultXml = "<VLTLighting><General><Version>2.0</Version></General>" +
                                  xml.substr(xml.find("<Room>"));
    // A fresh server reads the request.lxi that exportOf left in the folder and is reset before
    // the import, the same order of calls as in back.
    LXICOMSERVER server;
    ASSERT_TRUE(server.ReadFromFile(d.file("request.lxi")));
    server.Reset();
    ASSERT_TRUE(cLuxomatoVLT({}).ConvertFile(d.write("result.lvx", resultXml), server));
    server.setActiveRoom(1);
    std::string id;
    // The types shared one ID in the request. The IDs read here have to differ, or the counts 2
    // and 1 could not both come out.
    ASSERT_TRUE(server.getLumTypeID(1, id));
    EXPECT_EQ(server.getLumCount(id), 2);
    ASSERT_TRUE(server.getLumTypeID(2, id));
    EXPECT_EQ(server.getLumCount(id), 1);
    double x = 0, y = 0, z = 0;
    // id still names the second type here, so its first luminaire is the one at 9, 9.
    ASSERT_TRUE(server.getLumCoordinate(id, 1, x, y, z));
    EXPECT_EQ(x, 9);
    EXPECT_FALSE(server.getLumCoordinate(id, 0, x, y, z));  // index 0 is refused
    ASSERT_TRUE(server.writeToFile(d.file("answer.lxi")));
    const std::string answer = d.text("answer.lxi");
    EXPECT_NE(answer.find("Lums=3\r\n"), std::string::npos);
    // Writing the answer must not leave a file with this added ending beside it.
    EXPECT_FALSE(stdfs::exists(d.path / "answer.lxi.~lxi"));
}
