// The device search of the fitting generator on device tables written
// through the table layer: fittings of nodes, straights of runs, fittings by
// their ID string, the router's connection data, the completed run.
#include "raceways/oxtrsearch.h"
#include "app/tables/oopendbf.h"
#include "raceways/rwdata.h"
#include "raceways/tests/searchfixture.h"

using namespace tamo;
using namespace tamo::raceways;
using namespace search_test;

namespace {

// Each line of these memos is one connector: angle in degrees, width, height and offset. The
// offset is stored in thousandths of the drawing unit, so 150 reads back as 0.15.
const char* kSearchBend = "0,300,60,150\r\n90,300,60,150\r\n";
const char* kSearchTee = "0,300,60,150\r\n90,300,60,150\r\n180,300,60,150\r\n";
// The skew tee has the same number of connectors and the same widths as the tee above, but gaps of
// 120 degrees. It passes a comparison by connector count and fails the one by angles, so it serves
// as the near miss in the tee searches.
const char* kSearchSkewTee = "0,300,60,150\r\n120,300,60,150\r\n240,300,60,150\r\n";
// Two opposite connectors of equal width have the very structure of a join. A node of that shape
// has to carry an offset's name before the search will take this record.
const char* kSearchStraightOn = "0,300,60,150\r\n180,300,60,150\r\n";

class DeviceSearch : public SearchEnv {
protected:
    // The devices of nodes in the result list, in order.
    static std::vector<OXTRDEVICEPTR> fittings(const OXTRDBGEN& engine) {
        // The result list can hold other parts than those of nodes, so the IFC class picks the
        // fittings out. An index into the returned list is therefore not an index into the
        // engine's result list.
        std::vector<OXTRDEVICEPTR> out;
        for (const auto& d : engine._XARESULT)
            if (d->_XCIFCCLASS == "IfcCableCarrierFittingType") out.push_back(d);
        return out;
    }
};

// The form decides what the fields of a line mean. In the fitting form the fourth field is the
// offset, while in the straight form the three fields are width, height and length, and the length
// lands in the offset: 3000 gives 3 with the angle left at 0.
TEST_F(DeviceSearch, ConnectorLinesOfARecord) {
    struct Case {
        const char* what;
        std::string memo;
        SearchPropsForm form;
        bool candidate;
        // angle, width, height, offset, slope of each connector
        std::vector<std::vector<double>> connectors;
    };
    // Two rules are easy to break here. Sorting by angle has to be stable, since connectors are
    // matched by position: of the two 90 degree lines, the one with height 1 stays ahead of the
    // one with height 3. The unscaled form neither sorts nor scales, and it drops the fifth field,
    // so the slope of 20 reads as 0. An empty memo is a candidate without connectors, whereas a
    // line with too few fields rejects the whole record.
    const std::vector<Case> cases = {
        {"four fields: slope 0", "90,300,60,150", SearchPropsForm::Fitting, true, {{90, 300, 60, 0.15, 0}}},
        {"two commas in a row count as one",
         "90,,300,60,150",
         SearchPropsForm::Fitting,
         true,
         {{90, 300, 60, 0.15, 0}}},
        {"fifth field: slope; sorted by angle",
         "180,200,60,100,30\r\n0,300,60,150,-5\r\n",
         SearchPropsForm::Fitting,
         true,
         {{0, 300, 60, 0.15, -5}, {180, 200, 60, 0.1, 30}}},
        {"equal angles keep their line order",
         "90,300,1,1\r\n0,300,2,2\r\n90,200,3,3\r\n",
         SearchPropsForm::Fitting,
         true,
         {{0, 300, 2, 0.002, 0}, {90, 300, 1, 0.001, 0}, {90, 200, 3, 0.003, 0}}},
        {"blanks around fields", " 90 , 300 ,60, 150 ", SearchPropsForm::Fitting, true, {{90, 300, 60, 0.15, 0}}},
        {"three fields: no candidate", "90,300,60\r\n", SearchPropsForm::Fitting, false, {}},
        {"empty line between: no candidate",
         "0,300,60,150\r\n\r\n90,300,60,150\r\n",
         SearchPropsForm::Fitting,
         false,
         {}},
        {"line breaks after the last line",
         "0,300,60,150\r\n\r\n",
         SearchPropsForm::Fitting,
         true,
         {{0, 300, 60, 0.15, 0}}},
        {"hinge: no slope read", "0,300,100,150,30", SearchPropsForm::Hinge, true, {{0, 300, 100, 0.15, 0}}},
        {"hinge in plan: three fields, offset 0", "0,300,100", SearchPropsForm::Hinge2D, true, {{0, 300, 100, 0, 0}}},
        {"straight: width, height, length",
         "300,60,3000\r\n300,60,3000",
         SearchPropsForm::Straight,
         true,
         {{0, 300, 60, 3, 0}, {0, 300, 60, 3, 0}}},
        {"straight with two fields: no candidate", "300,60", SearchPropsForm::Straight, false, {}},
        {"unscaled, in line order",
         "90,300,60,150,20\r\n0,300,60,250",
         SearchPropsForm::Unscaled,
         true,
         {{90, 300, 60, 150, 0}, {0, 300, 60, 250, 0}}},
        {"empty memo: no connectors", "", SearchPropsForm::Fitting, true, {}},
    };
    for (const Case& c : cases) {
        // The list starts with one stale connector, so the reader has to replace what it is given
        // and not append to it. The empty memo shows this best, as it expects a size of 0.
        std::vector<OXTRNODECONNECTOR> out = {OXTRNODECONNECTOR{}};
        EXPECT_EQ(searchReadConnectors(c.memo, c.form, 0.001, out), c.candidate) << c.what;
        // For a rejected memo the answer alone is fixed. What the list then holds is left open, so
        // a caller should not rely on it.
        if (!c.candidate) continue;
        ASSERT_EQ(out.size(), c.connectors.size()) << c.what;
        for (std::size_t k = 0; k < out.size(); ++k) {
            const auto& e = c.connectors[k];
            EXPECT_EQ(out[k]._XFANGLE, e[0]) << c.what;
            EXPECT_EQ(out[k]._XFWIDTH, e[1]) << c.what;
            EXPECT_EQ(out[k]._XFHEIGHT, e[2]) << c.what;
            // Only the offset is multiplied by the factor 0.001, which has no exact binary form,
            // so it is compared with a tolerance. The other values come straight from the text and
            // must match exactly.
            EXPECT_NEAR(out[k]._XFOFFSET, e[3], 1e-12) << c.what;
            EXPECT_EQ(out[k]._XFSLOPE, e[4]) << c.what;
        }
    }
}

TEST_F(DeviceSearch, AJoinIsRecognisedBeforeTheTableIsRead) {
    // This record would fit two opposite runs of equal width. If the table were consulted for the
    // join, the drawing would be ON and not unknown.
    table({{.oz = "02000001001", .props = kSearchStraightOn, .id = "STRAIGHT_ON", .drawing = "ON"}});
    star({{0}, {180}});
    OXTRDBGEN engine(folders());
    OXTRNODE join = firstNode(engine);
    // The answer is false although an entry is listed: the join's own device goes into the result
    // list, still marked as unknown, and the node and the list share that one object.
    EXPECT_FALSE(engine.SEARCHDEVICESINDB(join));
    ASSERT_EQ(engine._XARESULT.size(), 1u);
    EXPECT_EQ(engine._XARESULT[0], join._XODEVICE);
    EXPECT_EQ(join._XODEVICE->_XCDRAWING, "unknown");

    // The record fits the node: named an offset, the node is searched and takes it.
    star({{0}, {180}}, "OFFSET_X");
    OXTRDBGEN named(folders());
    OXTRNODE offset = firstNode(named);
    EXPECT_TRUE(named.SEARCHDEVICESINDB(offset));
    EXPECT_EQ(offset._XODEVICE->_XCDRAWING, "ON");
}

TEST_F(DeviceSearch, NoRecordOfTheNodesStructure) {
    // Each record misses the node of two runs by one property: the connector count, the group (3,
    // then 2), or the model digits of the OZ. The last three carry the bend memo, which would fit
    // by angles and widths, so dropping any one of these filters shows up as a wrong drawing.
    table({{.oz = "02000001001", .connects = 3, .props = kSearchTee, .drawing = "TEE"},
           {.oz = "02000001002", .group = 3, .props = kSearchBend, .drawing = "HINGE"},
           {.oz = "02000001003", .group = 2, .props = kSearchBend, .drawing = "STRAIGHT"},
           {.oz = "02000002001", .props = kSearchBend, .drawing = "OTHER MODEL"}});
    star({{0}, {90}});
    OXTRDBGEN engine(folders());
    OXTRNODE node = firstNode(engine);
    // The answer is true although nothing fitted, because the kind does have records. Further down
    // the same outcome for a kind without records answers false. A caller must look at the device
    // itself to learn whether a part was found.
    EXPECT_TRUE(engine.SEARCHDEVICESINDB(node));
    ASSERT_EQ(engine._XARESULT.size(), 1u);
    EXPECT_EQ(node._XODEVICE->_XCDESCR, "unknown");
    EXPECT_EQ(node._XODEVICE->_XCDRAWING, "unknown");
    EXPECT_TRUE(node._XODEVICE->_XACONNECTORS.empty());
    // The search has to leave the table ordered by OZ, whatever order it used while looking for
    // records with the right number of connectors.
    EXPECT_EQ(engine._XODBDEVICES->order(), OXTRDBGEN::KDEVICEORDEROZ);

    // A kind without any record: the unknown device, and false.
    graph({{1, pt(0, 0), toward(0), 150, 150, 7}, {2, pt(0, 0), toward(90), 150, 150, 7}}, {{pt(0, 0), {1, 2}}});
    OXTRDBGEN none(folders());
    OXTRNODE lonely = firstNode(none);
    EXPECT_FALSE(none.SEARCHDEVICESINDB(lonely));
    EXPECT_EQ(none._XARESULT.size(), 1u);
}

TEST_F(DeviceSearch, IdStringFirstThenAnyRecordThenThePreferredOne) {
    // The fitting tee stands between two skew ones. A search that stopped at the first record with
    // three connectors would return skew A, and one that kept the last would return skew C.
    const std::vector<Row> rows = {
        {.oz = "02000001001", .connects = 3, .props = kSearchSkewTee, .id = "TEE_A", .descr = "skew A"},
        {.oz = "02000001002",
         .connects = 3,
         .props = kSearchTee,
         .id = "TEE_B",
         .descr = "tee B",
         .drawing = "TB",
         .drawing2d = "TB2D",
         .prodCode = " P-B ",
         .unit = "pc",
         .quant = 2,
         .ilines = "[BEGIN]\r\n0,0,0\r\n100,0,0\r\n1\r\n2\r\n3\r\n4\r\n[END]\r\n"},
        {.oz = "02000001003", .connects = 3, .props = kSearchSkewTee, .id = "TEE_C", .descr = "skew C"},
    };
    struct Case {
        const char* what;
        bool withRightTeeC;
        bool preferC;
        std::string device, nodeId, deviceId;
    };
    // The flags are, in order, whether a fitting TEE_C record is added and whether C is preferred.
    // In the second row the preference turns the node's ID string into TEE_C, the one TEE_C record
    // is skew, and the device of the earlier pass stays. Node and device then carry different ID
    // strings, TEE_C and TEE_B.
    const std::vector<Case> cases = {
        {"the node's ID string fits no record: the second pass", false, false, "tee B", "TEE_A", "TEE_B"},
        {"preferred TEE_C does not fit: TEE_B again", false, true, "tee B", "TEE_C", "TEE_B"},
        {"preferred TEE_C fits", true, true, "tee C", "TEE_C", "TEE_C"},
    };
    for (const Case& c : cases) {
        std::vector<Row> withC = rows;
        if (c.withRightTeeC)
            withC.push_back({.oz = "02000001004", .connects = 3, .props = kSearchTee, .id = "TEE_C", .descr = "tee C"});
        table(withC);
        star({{0}, {90}, {180}}, "TEE_A");
        OXTRDBGEN engine(folders());
        // The preference is set after the engine is made and before the search. Type 200, kind TEE
        // and variant C together lead to the ID string TEE_C.
        if (c.preferC) engine._XOPREFERENCES->_XAPREFERENCES = {{200, "TEE", "C"}};
        OXTRNODE node = firstNode(engine);
        EXPECT_TRUE(engine.SEARCHDEVICESINDB(node)) << c.what;
        ASSERT_EQ(engine._XARESULT.size(), 1u) << c.what;
        const OXTRDEVICE& d = *node._XODEVICE;
        // The pointer comparison matters: the preferred device must take the place of the earlier
        // one in the list as well as in the node, leaving one entry and not two.
        EXPECT_EQ(engine._XARESULT[0].get(), &d) << c.what;
        EXPECT_EQ(d._XCDESCR, c.device) << c.what;
        EXPECT_EQ(node._XCIDSTRING, c.nodeId) << c.what;
        EXPECT_EQ(d._XCIDSTRING, c.deviceId) << c.what;
        // Connector k belongs to the k-th edge of this list. The runs at 0, 90 and 180 degrees
        // meet connectors at the same angles, so the order is 1, 2, 3.
        EXPECT_EQ(d._XAEDGES, (std::vector<int>{1, 2, 3})) << c.what;
        EXPECT_EQ(d._XACONNECTORS.size(), 3u) << c.what;
    }

    // What the found record gives the device.
    table(rows);
    star({{0}, {90}, {180}}, "TEE_B");
    OXTRDBGEN engine(folders());
    OXTRNODE node = firstNode(engine);
    // The insertion point is changed by hand after the import, to show that the device takes it
    // from the node at search time. The plan insertion point is the same text with the height set
    // to zero.
    node._XCINSPOINT = "1,2,3";
    EXPECT_TRUE(engine.SEARCHDEVICESINDB(node));
    const OXTRDEVICE& d = *node._XODEVICE;
    EXPECT_EQ(d._XCDRAWING, "TB");
    EXPECT_EQ(d._XC2DDRAWING, "TB2D");
    EXPECT_EQ(d._XCPARTID, "02000001002");
    // The stored product code has blanks around it, which the search trims.
    EXPECT_EQ(d._XCPRODUCTCODE, "P-B");
    EXPECT_EQ(d._XCUNIT, "pc");
    EXPECT_EQ(d._XFQUANTITY, 2);
    // Record numbers count from 1, so the second row of the table is number 2.
    EXPECT_EQ(d._XIRECNO, 2);
    EXPECT_EQ(d._XCINSPOINT, "1,2,3");
    EXPECT_EQ(d._XC2DINSERTPOINT, "1,2,0");
    EXPECT_EQ(d._XITYPE, 200);
    EXPECT_EQ(d._XIMODEL, 1);
    ASSERT_EQ(d._XAINFOLINES.size(), 1u);
    // The last of the seven lines between the block markers is the second offset of the info line.
    // Reading it back as 4 shows that all of the block's fields were taken in their order.
    EXPECT_EQ(d._XAINFOLINES[0]->_XFOFFSET2, 4);
    EXPECT_NEAR(d._XACONNECTORS[2]._XFOFFSET, 0.15, 1e-12);
    EXPECT_EQ(engine.GETDEVICEBYID(node._XIID), node._XODEVICE);
    EXPECT_EQ(engine.GETDEVICEBYID(node._XIID + 1), nullptr);
}

TEST_F(DeviceSearch, DefaultDeviceAndTheRecordAfterIt) {
    // Type 0001, model 0002.
    struct Case {
        const char* what;
        std::vector<Row> rows;
        bool answer;
        std::size_t entries;
        std::string drawing;
    };
    const Row tee1{.oz = "00010002001", .connects = 3, .props = kSearchTee, .drawing = "TEE"};
    // The node is a bend, and the default device is looked up by its OZ first. When it is there
    // but does not fit, the record after it decides: the same type and model, 0001 and 0002, gives
    // false and no entry, while another model or the end of the table gives the unknown device and
    // true. When the default device has no record at all, the unknown device is listed but the
    // answer is false.
    const std::vector<Case> cases = {
        {"the default device fits", {{.oz = "00010002001", .props = kSearchBend, .drawing = "BEND"}}, true, 1, "BEND"},
        {"next record of the same kind: no entry",
         {tee1, {.oz = "00010002002", .props = kSearchBend, .drawing = "B2"}},
         false,
         0,
         ""},
        {"next record of another model: the unknown device",
         {tee1, {.oz = "00010003001", .props = kSearchBend, .drawing = "B2"}},
         true,
         1,
         "unknown"},
        {"table end: the unknown device", {tee1}, true, 1, "unknown"},
        {"no record of the default device",
         {{.oz = "00010002002", .props = kSearchBend, .drawing = "B2"}},
         false,
         1,
         "unknown"},
        {"a longer OZ is another part: the key is padded",
         {{.oz = "00010002001X", .props = kSearchBend, .drawing = "BX"}},
         false,
         1,
         "unknown"},
    };
    for (const Case& c : cases) {
        table(c.rows);
        star({{0}, {90}}, {}, "00010002001");
        OXTRDBGEN engine(folders());
        OXTRNODE node = firstNode(engine);
        EXPECT_EQ(engine.SEARCHDEVICESINDB(node), c.answer) << c.what;
        EXPECT_EQ(engine._XARESULT.size(), c.entries) << c.what;
        // With no entry in the list there is no found device to look at, so the drawing is checked
        // for the other cases only.
        if (c.entries) {
            EXPECT_EQ(node._XODEVICE->_XCDRAWING, c.drawing) << c.what;
        }
    }
}

TEST_F(DeviceSearch, EndsGetNoStopEnd) {
    // A record with one connector fits the node of a single run, which is where a run ends.
    const Row end{.oz = "02000001001",
                  .connects = 1,
                  .props = "0,300,60,150",
                  .descr = "End cap",
                  .drawing = "CAP",
                  .prodCode = "EC-1"};
    struct Case {
        const char* what;
        std::vector<Row> rows;
        std::string device;
        std::string descr, drawing;
        double offset;
    };
    // Without a default device the found end cap keeps its description, part ID and product code
    // but loses its drawing, and its offset of 0.15 becomes 0, so the run is not shortened for a
    // part that is not drawn. The record in the last row has two connectors and fits no end, and
    // even the drawing text unknown is emptied.
    const std::vector<Case> cases = {
        {"found: description and number kept", {end}, "", "End cap", "", 0},
        {"with a default device the stop end stays", {end}, "02000001001", "End cap", "CAP", 0.15},
        {"nothing fits: no drawing either", {{.oz = "02000001001", .props = kSearchBend}}, "", "unknown", "", -1},
    };
    for (const Case& c : cases) {
        table(c.rows);
        star({{0}}, {}, c.device);
        OXTRDBGEN engine(folders());
        OXTRNODE node = firstNode(engine);
        EXPECT_TRUE(engine.SEARCHDEVICESINDB(node)) << c.what;
        const OXTRDEVICE& d = *node._XODEVICE;
        EXPECT_EQ(d._XCDESCR, c.descr) << c.what;
        EXPECT_EQ(d._XCDRAWING, c.drawing) << c.what;
        // A negative offset marks the case without a found record, which has no product code, part
        // ID or connector to compare.
        if (c.offset >= 0) {
            EXPECT_EQ(d._XCPRODUCTCODE, "EC-1") << c.what;
            EXPECT_EQ(d._XCPARTID, "02000001001") << c.what;
            ASSERT_EQ(d._XACONNECTORS.size(), 1u) << c.what;
            EXPECT_NEAR(d._XACONNECTORS[0]._XFOFFSET, c.offset, 1e-12) << c.what;
        }
        EXPECT_EQ(engine._XARESULT.size(), 1u) << c.what;
    }
}

TEST_F(DeviceSearch, SingleFittingRunTurnsOffsetsForTheRouter) {
    table({{.oz = "02000001001", .props = kSearchStraightOn, .id = "OFFSET_U", .drawing = "OFF"}});
    star({{0}, {180}}, "OFFSET_U");
    // This run hands its result over in memory. The result file of an earlier run has to survive
    // it unchanged, which is checked at the end.
    testsupport::writeAll(temp_ / "CSSGEN.DB", "earlier result");
    // The three angles lie around 180: 179.9 gives an insertion angle of 0, while 180 and 200 both
    // give 180. The boundary value itself therefore belongs to the turned side.
    for (const auto& [angle, turned] : std::vector<std::pair<double, double>>{{200, 180}, {179.9, 0}, {180, 180}}) {
        OXTRDBGEN engine(folders());
        // The list of processed edges belongs to the caller's run. The single fitting must leave
        // it exactly as it was, so it starts with a number that the graph does not contain.
        engine._XAEDGESPROCESSED = {4};
        RWFITTING fitting;
        fitting._XFANGLE = angle;
        EXPECT_TRUE(engine.GENFITTINGDATA(fitting));
        ASSERT_EQ(engine._XARESULT.size(), 1u) << angle;
        EXPECT_EQ(engine._XARESULT[0]->_XCDRAWING, "OFF") << angle;
        EXPECT_NEAR(engine._XARESULT[0]->_XFINSERTANGLE, turned, 1e-9) << angle;
        EXPECT_NEAR(engine._XARESULT[0]->_XF2DINSERTANGLE, turned, 1e-9) << angle;
        EXPECT_EQ(engine._XAEDGESPROCESSED, std::vector<int>{4}) << angle;
    }
    EXPECT_EQ(testsupport::readAll(temp_ / "CSSGEN.DB"), "earlier result");
}

// An engine asked again answers the second run's rows only.
TEST_F(DeviceSearch, SecondFittingRunAnswersItsOwnRowsOnly) {
    table({{.oz = "02000001001", .props = kSearchStraightOn, .id = "OFFSET_U", .drawing = "OFF"}});
    star({{0}, {180}}, "OFFSET_U");
    // One engine serves both runs here, in contrast to the test above. Leftover rows of the first
    // run would turn up as row 2 or as the old angle in row 1.
    OXTRDBGEN engine(folders());
    for (const auto& [angle, turned] : std::vector<std::pair<double, double>>{{200, 180}, {179.9, 0}}) {
        engine._XAEDGESPROCESSED = {4};
        RWFITTING fitting;
        fitting._XFANGLE = angle;
        EXPECT_TRUE(engine.GENFITTINGDATA(fitting));
        OXTRDEVICE row;
        ASSERT_TRUE(engine.GETRESULTDATABYINDEX(1, row)) << angle;
        EXPECT_EQ(row._XCDRAWING, "OFF") << angle;
        EXPECT_NEAR(row._XFINSERTANGLE, turned, 1e-9) << angle;
        // Row numbers start at 1, and a number beyond the end answers false.
        EXPECT_FALSE(engine.GETRESULTDATABYINDEX(2, row)) << angle;
    }
}

TEST_F(DeviceSearch, StraightsByWidth) {
    // The first record has the right width but is no straight, and the second is a straight 200
    // wide. For a width of 300 the search has to pass both and take record 3, the first of three
    // straights that fit.
    table({{.oz = "02000001000", .props = "300,60,3000\r\n300,60,3000", .descr = "fitting"},
           {.oz = "02000001001", .group = 2, .props = "200,60,3000\r\n200,60,3000", .descr = "S200"},
           {.oz = "02000001002",
            .group = 2,
            .props = "300,60,3000\r\n300,60,3000\r\n",
            .id = "STRAIGHT_A",
            .descr = "S300 first",
            .drawing = "S3",
            .unit = "m",
            .quant = 3,
            .attribs = "1\r\n4\r\n"},
           {.oz = "02000001003", .group = 2, .props = "300,60,2000\r\n300,60,2000", .descr = "S300 second"},
           {.oz = "02000001004",
            .group = 2,
            .props = "300,60,1000\r\n300,60,1000",
            .id = "STRAIGHT_B",
            .descr = "S300 B"}});
    OXTRDBGEN engine(folders());
    auto straight = [](int model) {
        auto d = std::make_shared<OXTRDEVICE>();
        d->_XITYPE = 200;
        d->_XIMODEL = model;
        // The description serves as a marker: as long as it reads before, the search has not
        // written to the device.
        d->_XCDESCR = "before";
        return d;
    };
    const auto s300 = straight(1);
    EXPECT_TRUE(engine.SEARCHTRAYSINDB(s300, 300));
    EXPECT_EQ(s300->_XCDESCR, "S300 first");
    EXPECT_EQ(s300->_XCDRAWING, "S3");
    EXPECT_EQ(s300->_XIRECNO, 3);
    EXPECT_EQ(s300->_XCPARTID, "02000001002");
    EXPECT_EQ(s300->_XFWIDTH, 300);
    EXPECT_EQ(s300->_XFHEIGHT, 60);
    // The length is scaled like an offset, from 3000 to 3, while the width and height above keep
    // their stored values.
    EXPECT_NEAR(s300->_XFLENGTH, 3, 1e-12);
    EXPECT_EQ(s300->_XACONNECTORS.size(), 2u);
    EXPECT_EQ(s300->_XCUNIT, "m");
    EXPECT_EQ(s300->_XFQUANTITY, 3);
    EXPECT_EQ(s300->_XCIDSTRING, "STRAIGHT_A");
    EXPECT_EQ(s300->GETATTRIB(1), "4");
    // A straight that is found is written into the caller's device and not added to the result
    // list.
    EXPECT_TRUE(engine._XARESULT.empty());

    const auto s400 = straight(1);
    // The kind has straights, but none 400 wide. The answer is false, the device is untouched and
    // nothing is listed.
    EXPECT_FALSE(engine.SEARCHTRAYSINDB(s400, 400));
    EXPECT_EQ(s400->_XCDESCR, "before");
    EXPECT_TRUE(engine._XARESULT.empty());

    const auto other = straight(5);
    // Model 5 has no record at all. This also answers false, but here the caller's own device is
    // put into the result list, so the two failures differ in their side effect.
    EXPECT_FALSE(engine.SEARCHTRAYSINDB(other, 300));
    ASSERT_EQ(engine._XARESULT.size(), 1u);
    EXPECT_EQ(engine._XARESULT[0], other);

    // An ID string of no record: any straight of the width.
    const auto named = straight(1);
    named->_XCIDSTRING = "STRAIGHT_X";
    EXPECT_TRUE(engine.SEARCHTRAYSINDB(named, 300, false));
    EXPECT_EQ(named->_XCDESCR, "S300 first");

    // The preferred kind instead of the first one of the width.
    engine._XOPREFERENCES->_XAPREFERENCES = {{200, "STRAIGHT", "B"}};
    // Type 200, kind STRAIGHT and variant B lead to STRAIGHT_B. It is the last of the three
    // matching records, so the preference overrides the table order.
    const auto preferred = straight(1);
    EXPECT_TRUE(engine.SEARCHTRAYSINDB(preferred, 300));
    EXPECT_EQ(preferred->_XCDESCR, "S300 B");
    EXPECT_EQ(preferred->_XCIDSTRING, "STRAIGHT_B");
    EXPECT_EQ(engine._XODBDEVICES->order(), OXTRDBGEN::KDEVICEORDEROZ);
}

TEST_F(DeviceSearch, FittingByItsIdStringAlone) {
    // All three records share one ID string. The first is a hinge by its group and has to be
    // skipped, and of the other two the earlier one wins.
    table({{.oz = "02000001000", .group = 3, .props = kSearchBend, .id = "BEND_A", .descr = "hinge"},
           {.oz = "02000001001", .connects = 3, .props = kSearchTee, .id = "BEND_A", .descr = "first"},
           {.oz = "02000001002", .props = kSearchBend, .id = "BEND_A", .descr = "second"}});
    OXTRDBGEN engine(folders());
    // This node is filled by hand and has no edges, so there is no structure to compare and the
    // tee is accepted by name alone. The blanks around the ID string are trimmed, and the eight
    // digits of the OZ name type 200 and model 1.
    OXTRNODE node;
    node._XCIDSTRING = " BEND_A ";
    node._XCOZ = "02000001";
    node._XCINSPOINT = "1,2,3";
    node._XODEVICE->_XFINSERTANGLE = 45;
    EXPECT_TRUE(engine.SEARCHDEVICEBYIDSTRING(node));
    const OXTRDEVICE& d = *node._XODEVICE;
    EXPECT_EQ(d._XCDESCR, "first");
    EXPECT_EQ(d._XACONNECTORS.size(), 3u);
    EXPECT_EQ(d._XCINSPOINT, "1,2,3");
    // The angle of 45 set beforehand is reset, since no runs were compared that could give a new
    // one.
    EXPECT_EQ(d._XFINSERTANGLE, 0);
    EXPECT_TRUE(d._XAEDGES.empty());
    EXPECT_TRUE(engine._XARESULT.empty());

    OXTRNODE other;
    other._XCIDSTRING = "BEND_Z";
    other._XCOZ = "02000001";
    // The kind has records but none with this ID string, so the answer is false and nothing is
    // listed. The node below asks for a kind without records and does get the unknown device into
    // the list.
    EXPECT_FALSE(engine.SEARCHDEVICEBYIDSTRING(other));
    EXPECT_TRUE(engine._XARESULT.empty());

    OXTRNODE missing;
    missing._XCIDSTRING = "BEND_A";
    missing._XCOZ = "09990001";
    EXPECT_FALSE(engine.SEARCHDEVICEBYIDSTRING(missing));
    ASSERT_EQ(engine._XARESULT.size(), 1u);
    EXPECT_EQ(missing._XODEVICE->_XCDRAWING, "unknown");
}

TEST_F(DeviceSearch, ConnectionDataOfTheRoutersFitting) {
    // The variant 12 of product 7 gives the OZ prefix 00120007. The first two records match. The
    // others miss by width 200, by the ID string TEE_X and by the model digits 0070, and their odd
    // offsets 999, 888 and 777 would show which one slipped through.
    table(
        {{.oz = "00120007001", .connects = 3, .props = "0,300,60,150\r\n90,300,60,150\r\n180,300,60,150", .id = "TEE"},
         {.oz = "00120007002", .connects = 3, .props = "0,300,60,250\r\n90,300,60,250\r\n180,300,60,250", .id = "TEE"},
         {.oz = "00120007003", .connects = 3, .props = "0,200,60,999\r\n90,200,60,999\r\n180,200,60,999", .id = "TEE"},
         {.oz = "00120007004", .connects = 2, .props = "0,300,60,888\r\n90,300,60,888", .id = "TEE_X"},
         {.oz = "00120070001", .connects = 2, .props = "0,300,60,777\r\n90,300,60,777", .id = "TEE"}});
    OXTRDBGEN engine(folders());
    auto variant = std::make_shared<RWPRODUCTVARIANT>();
    variant->_XCID = "12";
    variant->_XCPRODUCTID = "7";
    variant->_XFWIDTH = 300;
    variant->_XFHEIGHT = 60;
    RWFITTING fitting;
    fitting._XOPRODUCTVARIANT = variant;
    fitting._XCTAG = " tee ";
    // The fourth angle and offset start at -1 because the records have three connectors. Values
    // beyond the connector count have to stay as the caller left them.
    fitting._XFANGLE4 = -1;
    fitting._XFOFFSET4 = -1;
    // The order is set to something other than the OZ order, so that the call must restore what it
    // found, both when it succeeds and when it fails.
    engine._XODBDEVICES->setOrder(OXTRDBGEN::KDEVICEORDERCONNECTS);
    EXPECT_TRUE(engine.GETFITTINGDATA(fitting));
    EXPECT_EQ(engine._XODBDEVICES->order(), OXTRDBGEN::KDEVICEORDERCONNECTS);
    EXPECT_EQ(fitting._XICONNECTIONS, 3);
    EXPECT_EQ(std::vector<double>({fitting._XFANGLE1, fitting._XFANGLE2, fitting._XFANGLE3, fitting._XFANGLE4}),
              std::vector<double>({0, 90, 180, -1}));
    // The later matching record's values, as stored.
    EXPECT_EQ(std::vector<double>({fitting._XFOFFSET1, fitting._XFOFFSET2, fitting._XFOFFSET3, fitting._XFOFFSET4}),
              std::vector<double>({250, 250, 250, -1}));

    RWFITTING bend;
    bend._XOPRODUCTVARIANT = variant;
    bend._XCTAG = "BEND";
    // No record of this kind has the ID string BEND, so the connection count stays 0, which tells
    // the router that nothing was found.
    EXPECT_FALSE(engine.GETFITTINGDATA(bend));
    EXPECT_EQ(bend._XICONNECTIONS, 0);
    EXPECT_EQ(engine._XODBDEVICES->order(), OXTRDBGEN::KDEVICEORDERCONNECTS);

    // The variant is shared, so the new height applies to the next fitting. Width and tag still
    // match the first two records, but their height of 60 does not match 100.
    variant->_XFHEIGHT = 100;
    RWFITTING high;
    high._XOPRODUCTVARIANT = variant;
    high._XCTAG = "TEE";
    EXPECT_FALSE(engine.GETFITTINGDATA(high));
    EXPECT_EQ(high._XICONNECTIONS, 0);
}

TEST_F(DeviceSearch, TheRunCompletesFoundParts) {
    table({{.oz = "02000001001", .props = kSearchBend, .id = "BEND_90", .drawing = "BEND"},
           {.oz = "02000001002", .connects = 1, .props = "0,300,60,0", .drawing = "CAP"}});
    // The runs leave the middle node at 180 degrees, back to the origin, and at 90 degrees. The
    // bend's connectors at 0 and 90 fit when it is turned by 90, which is the insertion angle
    // expected below.
    graph({{1, pt(0, 0), pt(1, 0)}, {2, pt(1, 0), pt(1, 1)}}, {{pt(0, 0), {1}}, {pt(1, 0), {1, 2}}, {pt(1, 1), {2}}});
    OXTRDBGEN engine(folders());
    EXPECT_TRUE(engine.GENDATA());
    const auto found = fittings(engine);
    ASSERT_EQ(found.size(), 3u);
    const OXTRDEVICE& bend = *found[1];
    EXPECT_EQ(bend._XCDRAWING, "BEND");
    EXPECT_NEAR(bend._XFINSERTANGLE, 90, 1e-9);
    // One info line per connector, each starting at the node. The first goes 0.15 up to (1, 0.15),
    // the second goes back along the incoming run to (0.85, 0), which is also the continue point.
    ASSERT_EQ(bend._XAINFOLINES.size(), 2u);
    EXPECT_EQ(bend._XAINFOLINES[0]->_XOLINE._XOP1.ASSTRING(), "1,0,0");
    const OXGPOINT3D up = bend._XAINFOLINES[0]->_XOLINE._XOP2;
    EXPECT_NEAR(up._XFX, 1, 1e-9);
    EXPECT_NEAR(up._XFY, 0.15, 1e-9);
    const OXGPOINT3D back = parsed(bend._XCCONTINUEPOINT);
    EXPECT_NEAR(back._XFX, 0.85, 1e-9);
    EXPECT_NEAR(back._XFY, 0, 1e-9);
    // The ends have no stop end: nothing to complete.
    for (const std::size_t k : {0u, 2u}) {
        EXPECT_EQ(found[k]->_XCDRAWING, "") << k;
        EXPECT_TRUE(found[k]->_XAINFOLINES.empty()) << k;
    }
}

}  // namespace
