// The device list of the result manager engine: the addressed devices at
// the ends of the cable run list's cables, once per line ("GL.DBF"), and
// per line summed by symbol text and product code ("GLS.DBF"), and the same
// devices by board for the board equipment list ("OXSTKLUV.DBF").
#include <algorithm>
#include <cstdint>
#include <map>

#include "app/tables/oopendbf.h"
#include "app/values/appvalues.h"
#include "classification/oyobs.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/docmanlinks.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/fs/fs.h"
#include "results/boardloads.h"
#include "results/oxkltables.h"
#include "results/oxm.h"
#include "results/resultlinks.h"

namespace tamo::results {

namespace {

using objects::OXI;

struct GlGroup {
    std::string sym, pcode;
    int count = 0;
    double conval = 0, conval2 = 0, length = 0;
    double firstLength = 0;
    std::string kabel;
    double vgtype = 0, phase = 0;
};

// One line's groups, in the order they were created; only the first row
// carries the line's first length and cable. FALSE when a row could not be
// written.
bool glWriteGroups(app::OXDBSERVER& gls, const std::string& dist, const std::string& line,
                   const std::vector<GlGroup>& groups) {
    bool first = true;
    for (const auto& g : groups) {
        bool ok = gls.appendBlank() && gls.putString("DIST", dist) && gls.putString("LINENR", line) &&
                  gls.putString("SYM", g.sym) && gls.putString("PCODE", g.pcode) && gls.putNumber("MENGE", g.count) &&
                  gls.putNumber("CONVAL", g.conval) && gls.putNumber("CONVAL2", g.conval2) &&
                  gls.putNumber("CLENGTH", g.length) && gls.putNumber("VGTYPE", g.vgtype) &&
                  gls.putNumber("PHASE", g.phase);
        if (first) ok = ok && gls.putNumber("CLENGTH1", g.firstLength) && gls.putString("KABEL", g.kabel);
        if (!(ok && gls.commit())) return false;
        first = false;
    }
    return true;
}

}  // namespace

const dbf::Structure& boardEquipmentLayout() {
    static const dbf::Structure s = {{"UV", 'C', 35, 0},     {"PDESCR", 'C', 128, 0}, {"PCODE", 'C', 20, 0},
                                     {"MOD_ID", 'C', 20, 0}, {"AUSF", 'C', 80, 0},    {"MENGE", 'N', 10, 2},
                                     {"CONVAL", 'N', 10, 3}};
    return s;
}

const dbf::Structure& glLayout() {
    static const dbf::Structure s = {{"DIST", 'C', 35, 0},    {"LINENR", 'C', 35, 0}, {"CLENGTH", 'N', 9, 2},
                                     {"CLENGTH1", 'N', 9, 2}, {"KABEL", 'C', 75, 0},  {"SYM", 'C', 128, 0},
                                     {"PCODE", 'C', 20, 0},   {"ORT", 'C', 20, 0},    {"HWADR", 'C', 20, 0},
                                     {"SWADR", 'C', 20, 0},   {"VGTYPE", 'N', 3, 0},  {"PHASE", 'N', 1, 0},
                                     {"SYMOZ", 'C', 20, 0},   {"MENGE", 'N', 9, 0},   {"CONVAL", 'N', 10, 3},
                                     {"CONVAL2", 'N', 10, 3}, {"OBJ", 'M', 10, 0}};
    return s;
}

namespace {

// The device list, step by step: the spare symbols read, the tables made
// afresh, the cables' whole lengths, the device rows with the board
// equipment, then the summed rows. A step that answers false has closed the
// tables and named the one not written.
class DeviceList {
public:
    explicit DeviceList(std::string& notSaved) : notSaved_(notSaved) {}

    // Makes the three lists afresh and opens the cable run list.
    bool openTables() {
        const std::string uvIndex = app::projectFile("OXSTKLUV.IX1");
        const bool created =
            RECREATEINTERMEDIATEDBF(app::projectFile("GL.DBF"), glLayout(), {}, gl_) &&
            RECREATEINTERMEDIATEDBF(app::projectFile("GLS.DBF"), glLayout(), {}, gls_) &&
            RECREATEINTERMEDIATEDBF(app::projectFile("OXSTKLUV.DBF"), boardEquipmentLayout(), {uvIndex}, uv_) &&
            uv_->createIndex(fs::resolvePath(fs::normalizeSeparators(uvIndex)).string(), "UV + PDESCR + PCODE") &&
            app::OOPEN_DBF(app::projectFile("OXKL.DBF"), "", true, kl_);
        if (!created) {
            for (auto* t : {gl_.get(), gls_.get(), kl_.get(), uv_.get()})
                if (t) app::CLOSEDB(t);
            return false;
        }
        return true;
    }

    // Takes the symbol library and its types for the connected values.
    void openLibrary() {
        objects::OXIDOCMANAGER* dm = objects::docManager();
        library_ = dm ? dm->GETSLOBJECT() : nullptr;
        types_ = library_ ? library_->types() : nullptr;
        loads_ = BoardLoads(library_, types_);
        loads_.readSpares();
        notSaved_.clear();
    }

    // A cable that passes drawing transitions stands in several counted
    // rows that follow each other, one a part (its drawings' parts and the
    // riser's): the device at its end takes the whole cable's length, the
    // sum of its parts.
    void sumCableLengths() {
        std::string cable;
        std::vector<std::uint32_t> parts;
        double total = 0;
        auto close = [&] {
            for (const std::uint32_t r : parts) cableLengths_[r] = total;
            parts.clear();
            total = 0;
        };
        for (kl_->goTop(); !kl_->eof(); kl_->skip()) {
            if (kl_->deleted() || !kl_->getLogical("KUM")) continue;
            const std::string number = common::trimSpaces(kl_->getString("KNR"));
            const std::string key = kl_->getString("DIST") + kl_->getString("LINENR") + number;
            if (number.empty() || key != cable) close();
            cable = number.empty() ? std::string() : key;
            parts.push_back(kl_->recNo());
            total += kl_->getNumber("LAENGE");
        }
        close();
    }

    // What each board's circuits carry. A feeder's row carries that for a
    // board whose load was never entered.
    void sumCircuitLoads() { loads_.read(*kl_); }

    // Device rows: the devices at both ends of each counted cable, each
    // once per line.
    bool writeDeviceRows() {
        std::string currentLine = "-1";
        std::vector<std::string> listed;
        for (kl_->goTop(); !kl_->eof(); kl_->skip()) {
            if (kl_->deleted() || !kl_->getLogical("KUM")) continue;
            const std::string key = kl_->getString("DIST") + kl_->getString("LINENR");
            if (key != currentLine) {
                listed.clear();
                currentLine = key;
            }
            for (const char* end : {"VON", "NACH"})
                if (!writeDeviceEnd(end, listed)) return false;
        }
        return true;
    }

    // Summed rows, one run of groups per uninterrupted line. The lengths
    // stay the sums of the device rows in every configuration: the run list
    // already holds US-metric lengths converted.
    bool writeSummedRows() {
        std::string currentLine = "-1";
        std::string dist, line;
        std::vector<GlGroup> groups;
        for (gl_->goTop(); !gl_->eof(); gl_->skip()) {
            const std::string rowDist = gl_->getString("DIST"), rowLine = gl_->getString("LINENR");
            const std::string key = rowDist + rowLine;
            if (key != currentLine) {
                if (currentLine != "-1" && !glWriteGroups(*gls_, dist, line, groups)) return fail(*gls_);
                groups.clear();
                currentLine = key;
                dist = rowDist;
                line = rowLine;
            }
            addToGroup(groups);
        }
        if (currentLine != "-1" && !glWriteGroups(*gls_, dist, line, groups)) return fail(*gls_);
        return true;
    }

    // Writes the board equipment out and closes the tables.
    bool finish() {
        if (!uv_->flush()) return fail(*uv_);
        for (auto* t : {gl_.get(), gls_.get(), kl_.get(), uv_.get()}) app::CLOSEDB(t);
        return true;
    }

private:
    // Names the table not written and closes them all; false.
    bool fail(const app::OXDBSERVER& table) {
        notSaved_ = table.path();
        for (auto* t : {gl_.get(), gls_.get(), kl_.get(), uv_.get()}) app::CLOSEDB(t);
        return false;
    }

    // The device at one end ("VON" or "NACH") of the current cable, unless
    // it is no device of the line, a spare or listed already: its row and
    // its board equipment row.
    bool writeDeviceEnd(const std::string& e, std::vector<std::string>& listed) {
        objects::OXIOBJECT o;
        o.READFROMOBJECTDATA(kl_->getMemo(e + "OBJ"), kl_->getString("DWG", true));
        // An end without a software address is no device of the line (its
        // board, a drawing transition), but for a board at the far end
        // of a cable: the board its feeder feeds.
        if (common::trimSpaces(kl_->getString(e + "SWADR")) == "-----" && !(e == "NACH" && BoardLoads::isBoard(o)))
            return true;
        const std::string symOz = o.GETPROPVALUE(OXI::KPROPSYMOZ);
        if (loads_.isSpare(o)) return true;
        const std::string handle = o.GETUNIQUEHANDLE();
        if (std::find(listed.begin(), listed.end(), handle) != listed.end()) return true;
        listed.push_back(handle);

        const objects::SymbolRecordPtr sym = library_ ? library_->GETSYM(symOz) : nullptr;
        classification::OYOBPTR type;
        const std::string typeOz = o.GETPROPVALUE(OXI::KPROPTYPE);
        if (types_ && !typeOz.empty()) type = types_->SEEKOB(typeOz);
        const double conval = loads_.load(o);
        if (!writeDeviceRow(e, o, symOz, sym, conval)) return fail(*gl_);
        if (!writeEquipmentRow(e, o, type, conval)) return fail(*uv_);
        return true;
    }

    // The device's row of the line, with its cable's whole length.
    bool writeDeviceRow(const std::string& e, const objects::OXIOBJECT& o, const std::string& symOz,
                        const objects::SymbolRecordPtr& sym, double conval) {
        auto& kl = *kl_;
        auto& gl = *gl_;
        return gl.appendBlank() && gl.putString("DIST", kl.getString("DIST")) &&
               gl.putString("LINENR", kl.getString("LINENR")) && gl.putString("KABEL", kl.getString("KABEL")) &&
               gl.putNumber("CLENGTH", cableLengths_[kl.recNo()]) && gl.putString("SYM", kl.getString(e + "SYM")) &&
               gl.putString("ORT", kl.getString(e + "ORT")) && gl.putString("HWADR", kl.getString(e + "ADR")) &&
               gl.putString("SWADR", kl.getString(e + "SWADR")) && gl.putNumber("VGTYPE", kl.getNumber(e + "TYPE")) &&
               gl.putMemo("OBJ", kl.getMemo(e + "OBJ")) && gl.putNumber("MENGE", 1) && gl.putString("SYMOZ", symOz) &&
               gl.putString("PCODE", QYGETPCODEFROMOBJECT(o, true)) && gl.putNumber("CONVAL", conval) &&
               gl.putNumber("CONVAL2", num::val(o.GETPROPVALUE(OXI::KPROPCONVAL2))) &&
               gl.putNumber("PHASE", sym ? sym->_XIPHASE : 0) && gl.commit();
    }

    // The board's equipment: the device by its symbol text, its
    // address on the board as the module and its type as the version.
    bool writeEquipmentRow(const std::string& e, const objects::OXIOBJECT& o, const classification::OYOBPTR& type,
                           double conval) {
        auto& kl = *kl_;
        auto& uv = *uv_;
        return uv.appendBlank() && uv.putString("UV", kl.getString("DIST")) &&
               uv.putString("PDESCR", kl.getString(e + "SYM")) &&
               uv.putString("PCODE", QYGETPCODEFROMOBJECT(o, true)) &&
               uv.putString("MOD_ID", kl.getString(e + "ADR")) &&
               uv.putString("AUSF", type ? type->_XCDESCR : std::string()) && uv.putNumber("MENGE", 1) &&
               uv.putNumber("CONVAL", conval) && uv.commit();
    }

    // Counts the current device row into the group of its symbol text and
    // product code, which the first such row opens.
    void addToGroup(std::vector<GlGroup>& groups) const {
        const std::string sym = gl_->getString("SYM"), pcode = gl_->getString("PCODE");
        auto g = std::find_if(groups.begin(), groups.end(),
                              [&](const GlGroup& x) { return x.sym == sym && x.pcode == pcode; });
        if (g == groups.end()) {
            GlGroup n;
            n.sym = sym;
            n.pcode = pcode;
            n.firstLength = gl_->getNumber("CLENGTH");
            n.kabel = gl_->getString("KABEL");
            groups.push_back(n);
            g = groups.end() - 1;
        }
        g->count += 1;
        g->conval += gl_->getNumber("CONVAL");
        g->conval2 += gl_->getNumber("CONVAL2");
        g->length += gl_->getNumber("CLENGTH");
        g->vgtype = gl_->getNumber("VGTYPE");
        g->phase = gl_->getNumber("PHASE");
    }

    std::string& notSaved_;
    app::OXDBSERVERPTR gl_, gls_, kl_, uv_;
    objects::SymbolLibrary* library_ = nullptr;
    classification::OYOBS* types_ = nullptr;
    std::map<std::uint32_t, double> cableLengths_;
    BoardLoads loads_{nullptr, nullptr};
};

}  // namespace

bool OXM::GL() {
    _XCNOTSAVED.clear();
    // The three lists change together: a run that fails leaves the previous ones.
    return RUNEVALUATIONUNIT(_XCNOTSAVED,
                             {"GL.DBF", "GL.DBT", "GLS.DBF", "GLS.DBT", "OXSTKLUV.DBF", "OXSTKLUV.DBT", "OXSTKLUV.IX1"},
                             {}, [this] {
                                 DeviceList list(_XCNOTSAVED);
                                 if (!list.openTables()) return false;
                                 list.openLibrary();
                                 list.sumCableLengths();
                                 list.sumCircuitLoads();
                                 if (!list.writeDeviceRows() || !list.writeSummedRows()) return false;
                                 return list.finish();
                             });
}

}  // namespace tamo::results
