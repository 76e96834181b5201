// The searches of the fitting generator in its device table: the fitting of
// a node, the straight of a run, a fitting by its ID string, the connection
// data of the router's fitting, and the pass that completes the found parts.
#include <algorithm>
#include <cctype>
#include <limits>

#include "app/tables/oopendbf.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "raceways/oxtrdbgen.h"
#include "raceways/oxtrsearch.h"
#include "raceways/rwdata.h"

namespace tamo::raceways {

namespace {

// The first eight characters of an OZ name its group: two numbers of four digits each, as
// GETFITTINGDATA builds them. A shorter text is returned whole.
std::string searchFirst8(const std::string& text) { return text.substr(0, std::min<std::size_t>(8, text.size())); }

std::string searchLeftZeros(const std::string& text, std::size_t width) {
    // Trims before filling, so " 12" with width 4 becomes "0012". A text that is already long
    // enough is not cut: "12345" stays as it is.
    const std::string t = common::trimSpaces(text);
    return t.size() >= width ? t : std::string(width - t.size(), '0') + t;
}

// The values of the record the seek or the scan stands on.
struct SearchRecord {
    // Holds references only, so each call reads the record the table stands on at that moment.
    // After a skip the same object answers for the next record.
    app::OXDBSERVER& db;
    const RwDeviceFields& at;
    std::string oz() const { return db.getString(at.oz); }
    int connects() const { return static_cast<int>(num(at.connects)); }
    int group() const { return static_cast<int>(num(at.group)); }
    std::string idString() const { return text(at.idString); }

    // Position 0 stands for a field the table does not have. It reads as zero here and as empty in
    // text(), so a table lacking an optional column can still be searched.
    double num(int pos) const { return pos == 0 ? 0.0 : db.getNumber(pos); }
    // Character or memo, without surrounding blanks; empty for a missing field.
    std::string text(int pos) const {
        if (pos == 0) return {};
        return common::trimSpaces(db.field(pos).type == 'M' ? db.getMemo(pos) : db.getString(pos));
    }
};

// The fields of the record that every found part takes.
void searchFillCommon(const RwDeviceRecord& record, const OXTRNODE& node, OXTRDEVICE& device,
                      const std::vector<OXTRNODECONNECTOR>& connectors) {
    // Values come from two sides: the place, type and model from the node, the part data from the
    // record. The insertion angle is not set here.
    device._XINODEID = node._XIID;
    device._XCDESCR = record.descr;
    device._XCDRAWING = record.drawing;
    device._XCINSPOINT = node._XCINSPOINT;
    device._XCINSPOINTCAD = node._XCINSPOINTCAD;
    device._XIRECNO = static_cast<int>(record.recNo);
    device._XCPARTID = record.oz;
    device._XCPRODUCTCODE = record.productCode;
    device.COPYCONNECTORS(connectors);
    device._XCUNIT = record.unit;
    device.INFOLINEMEMO2ARRAY(record.infoLines);
    device._XFQUANTITY = record.quantity;
    device._XITYPE = node._XITYPE;
    device._XIMODEL = node._XIMODEL;
    // The record's own ID string wins; the node's is kept only when the record has none.
    device._XCIDSTRING = record.idString.empty() ? node._XCIDSTRING : record.idString;
    device._XC2DDRAWING = record.drawing2d;
}

// The record the table stands on, whole.
RwDeviceRecord searchReadRecord(const SearchRecord& at, std::string rawOz) {
    // Copies every value out of the table, so the result stays valid when the table moves on.
    // rawOz keeps the untrimmed OZ the caller has already read, while oz is trimmed.
    const RwDeviceFields& f = at.at;
    RwDeviceRecord r;
    r.recNo = at.db.recNo();
    r.rawOz = std::move(rawOz);
    r.connects = at.connects();
    r.group = at.group();
    r.quantity = at.num(f.quantity);
    r.oz = at.text(f.oz);
    r.idString = at.text(f.idString);
    r.props = at.text(f.props);
    r.descr = at.text(f.descr);
    r.drawing = at.text(f.drawing);
    r.drawing2d = at.text(f.drawing2d);
    r.productCode = at.text(f.productCode);
    r.unit = at.text(f.unit);
    r.infoLines = at.text(f.infoLines);
    r.attribs = at.text(f.attribs);
    return r;
}

// Copies the insertion angle, so it has to run after the last change to it, such as the half turn
// for offsets in SEARCHDEVICESINDB.
void searchFill2D(OXTRDEVICE& device) {
    device._XC2DINSERTPOINT = OXTRDBGEN::SETZZERO(device._XCINSPOINT);
    device._XF2DINSERTANGLE = device._XFINSERTANGLE;
    device._XL2DSTRAIGHT = false;
}

}  // namespace

// Turns the PROPS memo into connectors, one per line, with the meaning of the fields set by
// `form`. False means the record is unusable, and `out` may then hold the lines read before the
// bad one. An empty memo is no error: it gives true and no connectors, so callers that need a
// first one must test for it.
bool searchReadConnectors(const std::string& memo, SearchPropsForm form, double scale,
                          std::vector<OXTRNODECONNECTOR>& out) {
    out.clear();
    std::vector<std::string> lines = common::MEMO2ARRAYCRLF(memo);
    // The table's generator ends every line with a line break: what follows
    // the last one is no further line.
    while (!lines.empty() && common::trimSpaces(lines.back()).empty()) lines.pop_back();
    // Straight lines carry width, height and length; Hinge2D lines carry angle, width and height.
    // The other forms need a fourth field, the offset.
    const std::size_t least = form == SearchPropsForm::Straight || form == SearchPropsForm::Hinge2D ? 3 : 4;
    for (const std::string& line : lines) {
        // A line the table's generator would not write: the record is no
        // candidate rather than a part with a connector made up of zeros.
        if (common::trimSpaces(line).empty()) return false;
        const auto fields = common::GETSTRWORDSDELIMITER(line, ',');
        if (fields.size() < least) return false;
        auto value = [&](std::size_t k) { return num::val(common::trimSpaces(fields[k])); };
        OXTRNODECONNECTOR c;
        if (form == SearchPropsForm::Straight) {
            // With a scale of 2 the line "0.3,0.1,3" gives width 0.3, height 0.1 and offset 6.
            // Only the offset is scaled; for a straight it is the length, which SEARCHTRAYSINDB
            // takes from here.
            c._XFWIDTH = value(0);
            c._XFHEIGHT = value(1);
            c._XFOFFSET = value(2) * scale;
        } else {
            c._XFANGLE = value(0);
            c._XFWIDTH = value(1);
            c._XFHEIGHT = value(2);
            if (form == SearchPropsForm::Fitting) {
                c._XFOFFSET = value(3) * scale;
                // The slope is an optional fifth field, so lines with four fields remain valid and
                // count as level.
                c._XFSLOPE = fields.size() > 4 ? value(4) : 0.0;
            } else if (form == SearchPropsForm::Hinge) {
                c._XFOFFSET = value(3) * scale;
            } else if (form == SearchPropsForm::Unscaled) {
                // The router's fitting takes the offset as the table has it, so the scale passed
                // in has no effect for this form.
                c._XFOFFSET = value(3);
            }
        }
        out.push_back(c);
    }
    // Connectors of equal angle keep their line order.
    if (form == SearchPropsForm::Fitting || form == SearchPropsForm::Hinge || form == SearchPropsForm::Hinge2D)
        std::stable_sort(out.begin(), out.end(), [](const OXTRNODECONNECTOR& a, const OXTRNODECONNECTOR& b) {
            // Lines with the angles 180, 0, 90 come out as 0, 90, 180. Straight and Unscaled keep
            // the order of the memo, because their callers read the first connector as the one on
            // the first line.
            return a._XFANGLE < b._XFANGLE;
        });
    return true;
}

// Answers the records from the place the key leads to up to the end of its group, or null without
// a table or a hit. While groups are held, misses are remembered too, so the same failed seek is
// not repeated.
RwDeviceGroup OXTRDBGEN::deviceGroup(const std::string& key) {
    if (holdDeviceGroups_) {
        // The whole key is looked up, not just its group: the key of a default device may start in
        // the middle of a group and then gives a shorter list than the group's own key.
        const auto held = deviceGroups_.find(key);
        if (held != deviceGroups_.end()) return held->second;
    }
    std::shared_ptr<std::vector<RwDeviceRecord>> records;
    if (app::OXDBSERVER* db = _XODBDEVICES.get()) {
        db->setOrder(KDEVICEORDEROZ);
        if (db->seek(key)) {
            records = std::make_shared<std::vector<RwDeviceRecord>>();
            const std::string group = searchFirst8(key);
            const SearchRecord record{*db, deviceFields(*db)};
            // The index order keeps a group together, so the first OZ with other leading
            // characters ends it.
            for (; !db->eof(); db->skip()) {
                std::string oz = record.oz();
                if (searchFirst8(oz) != group) break;
                records->push_back(searchReadRecord(record, std::move(oz)));
            }
        }
    }
    if (holdDeviceGroups_) deviceGroups_.emplace(key, records);
    return records;
}

// Finds the fitting whose connectors suit the node's edges and adds the node's device to the
// result. When records exist but none fits, the device is still added, with its default values,
// and the answer is true.
bool OXTRDBGEN::SEARCHDEVICESINDB(OXTRNODE& node, bool usePreferences) {
    if (!node._XODEVICE) node._XODEVICE = std::make_shared<OXTRDEVICE>();
    const OXTRDEVICEPTR device = node._XODEVICE;
    device->SETFITTINGDEFAULT(node);
    // A join needs no part from the table: its device goes into the result at once.
    if (CHECKJOIN(node)) {
        ADDRESULT(device);
        return false;
    }
    const bool withDefault = !node._XCDEFAULTDEVICE.empty();
    std::string key = node._XCOZ;
    if (withDefault) {
        key = node._XCDEFAULTDEVICE;
        // Fills the key up to 20 characters with blanks, so a 14-character default gets six; a
        // longer one is not cut.
        if (key.size() < 20) key.resize(20, ' ');
    }
    const RwDeviceGroup records = deviceGroup(key);
    if (!records) {
        ADDRESULT(device);
        return false;
    }
    const std::string defaultDevice = common::trimSpaces(node._XCDEFAULTDEVICE);
    const std::string wanted = common::trimSpaces(node._XCIDSTRING);
    // With an ID string the first pass accepts only records that carry it. If none of them fits, a
    // second pass takes the first fitting record of any ID. Without an ID string there is just the
    // second kind of pass.
    bool idMode = !wanted.empty();
    std::vector<OXTRNODECONNECTOR> connectors;
    // Points into `records`, which keeps the list alive until the method returns. The connectors
    // of the match stay in `connectors`, because the loop stops before reading another record.
    const RwDeviceRecord* matched = nullptr;
    for (;;) {
        for (const RwDeviceRecord& record : *records) {
            // The default device's own records are over: the next part of
            // its kind is not taken in its place.
            if (withDefault && common::trimSpaces(record.rawOz) != defaultDevice) return false;
            // The cheap comparisons come first, so the memo is taken apart only for records with
            // the right number of connections and the right group.
            if (record.connects != node.IHOWMANYEDGES() || record.group != KDEVICEGROUPCOMMON) continue;
            if (idMode && record.idString != wanted) continue;
            if (!searchReadConnectors(record.props, SearchPropsForm::Fitting, _XFSCALEFACTOR, connectors)) continue;
            if (ANGLESTUCTUREEQUAL(node._XAEDGES, connectors, *device)) {
                matched = &record;
                break;
            }
        }
        if (matched || !idMode) break;
        idMode = false;
    }

    if (matched) {
        const std::string& recordId = matched->idString;
        // A preference counts only when the match was not found by its ID. If another ID is
        // preferred, the search starts again with that one; the false argument rules out a third
        // round. The inner call adds the device to the result, so this one returns without doing
        // so.
        if (!idMode && usePreferences && _XOPREFERENCES) {
            const std::string preferred = _XOPREFERENCES->GETIDSTRING(node._XITYPE, recordId);
            if (!preferred.empty() &&
                common::upperAscii(common::trimSpaces(preferred)) != common::upperAscii(recordId)) {
                node._XCIDSTRING = preferred;
                device->_XAEDGES.clear();
                SEARCHDEVICESINDB(node, false);
                return true;
            }
        }
        searchFillCommon(*matched, node, *device, connectors);
        // The router builds offsets of 180 degrees or more the other way round.
        if (ISOFFSET(node._XCIDSTRING) && node._XFROTATION >= 180.0)
            device->_XFINSERTANGLE = NORMANGLE(device->_XFINSERTANGLE + 180.0);
        // Stands after the half turn above, so the 2D view gets the final angle.
        searchFill2D(*device);
    }
    // Applies to parts with a single connection, counted either on the device or on the node, and
    // also when no record matched. A default device chosen for the node is left alone.
    if (!withDefault && (device->_XACONNECTORS.size() == 1 || node.IHOWMANYEDGES() == 1)) device->NOSTOPEND();
    ADDRESULT(device);
    return true;
}

// Fills the device of a run with the first straight of the wanted width. A found straight is not
// added to the result here; only a missing group adds the device, unfilled.
bool OXTRDBGEN::SEARCHTRAYSINDB(const OXTRDEVICEPTR& device, double width, bool usePreferences) {
    if (!device) return false;
    const RwDeviceGroup records = deviceGroup(GETOZ(*device));
    if (!records) {
        ADDRESULT(device);
        return false;
    }
    const std::string wanted = common::trimSpaces(device->_XCIDSTRING);
    bool idMode = !wanted.empty();
    std::vector<OXTRNODECONNECTOR> connectors;
    for (;;) {
        for (const RwDeviceRecord& record : *records) {
            if (record.connects != 2 || record.group != KDEVICEGROUPTRAYS) continue;
            const std::string& id = record.idString;
            if (idMode && id != wanted) continue;
            // The preference is looked up before the width is compared, so the first straight of
            // the group that has another ID preferred to its own starts the second search. That
            // one runs without preferences and cannot come back here.
            if (!idMode && usePreferences && _XOPREFERENCES) {
                const std::string preferred = _XOPREFERENCES->GETIDSTRING(device->_XITYPE, id);
                if (!preferred.empty() && common::upperAscii(common::trimSpaces(preferred)) != common::upperAscii(id)) {
                    device->_XCIDSTRING = preferred;
                    SEARCHTRAYSINDB(device, width, false);
                    return true;
                }
            }
            // The first connector line decides: it must exist, and its width must equal the
            // requested one within the tolerance of FLOATSEQUAL.
            if (!searchReadConnectors(record.props, SearchPropsForm::Straight, _XFSCALEFACTOR, connectors) ||
                connectors.empty() || !FLOATSEQUAL(connectors.front()._XFWIDTH, width))
                continue;
            OXTRDEVICE& d = *device;
            d._XCDRAWING = record.drawing;
            d._XC2DDRAWING = record.drawing2d;
            d._XCDESCR = record.descr;
            d._XIRECNO = static_cast<int>(record.recNo);
            d._XCPARTID = record.oz;
            d._XCPRODUCTCODE = record.productCode;
            d.COPYCONNECTORS(connectors);
            d._XFWIDTH = connectors.front()._XFWIDTH;
            d._XFHEIGHT = connectors.front()._XFHEIGHT;
            // In the Straight form the offset holds the length, already scaled.
            d._XFLENGTH = connectors.front()._XFOFFSET;
            d._XCUNIT = record.unit;
            d.INFOLINEMEMO2ARRAY(record.infoLines);
            d._XFQUANTITY = record.quantity;
            // A record without an ID leaves the device's own in place.
            if (!id.empty()) d._XCIDSTRING = id;
            d.GETATTRIBS(record.attribs);
            return true;
        }
        if (!idMode) return false;
        idMode = false;
    }
}

// Selects by ID string alone: neither the number of connections nor the angles are compared with
// the node. It reads the table directly and not through deviceGroup, so it moves the table's
// position and sets its order. The device is added to the result only when the seek fails.
bool OXTRDBGEN::SEARCHDEVICEBYIDSTRING(OXTRNODE& node) {
    if (!node._XODEVICE) node._XODEVICE = std::make_shared<OXTRDEVICE>();
    const OXTRDEVICEPTR device = node._XODEVICE;
    device->SETFITTINGDEFAULT(node);
    const bool withDefault = !node._XCDEFAULTDEVICE.empty();
    std::string key = node._XCOZ;
    if (withDefault) {
        key = node._XCDEFAULTDEVICE;
        if (key.size() < 20) key.resize(20, ' ');
    }
    app::OXDBSERVER* db = _XODBDEVICES.get();
    if (db) db->setOrder(KDEVICEORDEROZ);
    if (!db || !db->seek(key)) {
        ADDRESULT(device);
        return false;
    }
    const std::string group = searchFirst8(key);
    const std::string defaultDevice = common::trimSpaces(node._XCDEFAULTDEVICE);
    const std::string wanted = common::trimSpaces(node._XCIDSTRING);
    const SearchRecord record{*db, deviceFields(*db)};
    std::vector<OXTRNODECONNECTOR> connectors;
    // The first record of the group in index order carrying the ID string.
    for (; !db->eof() && searchFirst8(record.oz()) == group; db->skip()) {
        if (withDefault && common::trimSpaces(record.oz()) != defaultDevice) return false;
        if (record.group() != KDEVICEGROUPCOMMON || record.idString() != wanted) continue;
        if (!searchReadConnectors(record.text(record.at.props), SearchPropsForm::Fitting, _XFSCALEFACTOR, connectors))
            continue;
        // The whole record is read only for the hit; the loop tests single fields until then.
        searchFillCommon(searchReadRecord(record, record.oz()), node, *device, connectors);
        searchFill2D(*device);
        return true;
    }
    return false;
}

const RwDeviceFields& OXTRDBGEN::deviceFields(const app::OXDBSERVER& table) const {
    // Field positions are looked up by name once per table and then reused, because the searches
    // need them for every record. Another table object triggers a new lookup.
    if (deviceFieldsOf_ == &table) return deviceFields_;
    RwDeviceFields& f = deviceFields_;
    f.oz = table.fieldPos("OZ");
    f.connects = table.fieldPos("CONNECTS");
    f.group = table.fieldPos("DEV_GROUP");
    f.idString = table.fieldPos("IDSTRING");
    f.descr = table.fieldPos("DESCR");
    f.drawing = table.fieldPos("DRAWING");
    f.drawing2d = table.fieldPos("DRAWING_2D");
    f.productCode = table.fieldPos("PROD_CODE");
    f.unit = table.fieldPos("UNIT");
    f.infoLines = table.fieldPos("ILINES");
    f.quantity = table.fieldPos("QUANT");
    f.props = table.fieldPos("PROPS");
    f.attribs = table.fieldPos("ATTRIBS");
    deviceFieldsOf_ = &table;
    return f;
}

OXTRDEVICEPTR OXTRDBGEN::GETDEVICEBYID(int nodeId) const {
    // Devices without an object never match: their key is one no node has.
    const std::size_t at = resultByNode_.find(
        _XARESULT, nodeId, [](const OXTRDEVICEPTR& d) { return d ? d->_XINODEID : std::numeric_limits<int>::min(); });
    // The smallest int is the key given to empty entries, so asking for it must not count as a hit
    // on one of them.
    if (at == FirstIndex<int>::npos || nodeId == std::numeric_limits<int>::min()) return nullptr;
    return _XARESULT[at];
}

bool OXTRDBGEN::GETFITTINGDATA(RWFITTING& fitting) {
    app::OXDBSERVER* db = _XODBDEVICES.get();
    if (!db || !fitting._XOPRODUCTVARIANT) return false;
    const RWPRODUCTVARIANT& variant = *fitting._XOPRODUCTVARIANT;
    // The order in use is remembered and set back at the end, so a search running in another order
    // finds it unchanged. The early return above comes before any change and needs no reset.
    const int before = db->order();
    db->setOrder(KDEVICEORDEROZIDSTRING);
    // The IDs "12" and "7" give the prefix "00120007"; with the tag "t90" the seek goes to
    // "00120007T90".
    const std::string prefix = searchLeftZeros(variant._XCID, 4) + searchLeftZeros(variant._XCPRODUCTID, 4);
    const std::string tag = common::upperAscii(common::trimSpaces(fitting._XCTAG));
    bool matched = false;
    if (db->seek(prefix + tag)) {
        const SearchRecord record{*db, deviceFields(*db)};
        std::vector<OXTRNODECONNECTOR> connectors;
        // Prefix and tag are both part of the index order, so the first record that differs in one
        // of them ends the loop. It does not stop at a hit: if several records fit, the last one's
        // values remain.
        for (; !db->eof() && searchFirst8(record.oz()) == prefix && record.idString() == tag; db->skip()) {
            if (!searchReadConnectors(record.text(record.at.props), SearchPropsForm::Unscaled, 1.0, connectors) ||
                connectors.empty())
                continue;
            // The variant's size is compared with the first connector only.
            if (!FLOATSEQUAL(connectors.front()._XFWIDTH, variant._XFWIDTH) ||
                !FLOATSEQUAL(connectors.front()._XFHEIGHT, variant._XFHEIGHT))
                continue;
            matched = true;
            fitting._XICONNECTIONS = static_cast<int>(connectors.size());
            double* angles[] = {&fitting._XFANGLE1, &fitting._XFANGLE2, &fitting._XFANGLE3, &fitting._XFANGLE4};
            double* offsets[] = {&fitting._XFOFFSET1, &fitting._XFOFFSET2, &fitting._XFOFFSET3, &fitting._XFOFFSET4};
            // The fitting has room for four connections. With three connectors the fourth pair is
            // left as it was; _XICONNECTIONS holds the full count even above four.
            for (std::size_t k = 0; k < 4 && k < connectors.size(); ++k) {
                *angles[k] = connectors[k]._XFANGLE;
                *offsets[k] = connectors[k]._XFOFFSET;
            }
        }
    }
    db->setOrder(before);
    return matched;
}

// Completes the listed devices in place, so the rows kept by ADDRESULT do not change. It has to
// run before the scripts are written, since they read the info lines and continue points set here.
bool OXTRDBGEN::GETEXTENDEDDATA() {
    for (const OXTRDEVICEPTR& device : _XARESULT) {
        if (!device || device->UNKNOWN()) continue;
        // Hinges get no info lines or continue point from here, but like the others they receive
        // their 2D data below.
        if (!ISHINGE(device->_XCIDSTRING)) {
            // A temporary fitting carries the data: it gets the insertion point first, is filled
            // by BUILDINFOLINES, and its lines and continue point are then copied back to the
            // device.
            RWFITTING fitting;
            fitting._XCINSERTPOINT = device->CINSERTPOINTWITHOFFSET();
            BUILDINFOLINES(*device, fitting);
            COPYINFOLINES(fitting, *device);
            device->_XCCONTINUEPOINT = fitting._XCCONTINUEPOINT;
        }
        GET2DEXTENDS(*device, device->_XCIDSTRING);
    }
    return true;
}

}  // namespace tamo::raceways
