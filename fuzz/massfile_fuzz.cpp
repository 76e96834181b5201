// A drawing's mass file (a board schematic's blocks with their attributes)
// taken into the bill of materials as the evaluation takes it: each block's
// symbol, position and attribute lines read and its materials (devices,
// terminals by the cable's conductor size) summed into the rows of the bill,
// here a table in memory that keeps what it is given. The attribute
// definitions and terminal rules are a small fixed set, as the schematic
// master data give them.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "boards/oxattribs.h"
#include "boards/schematicdata.h"
#include "drawings/oxdwg.h"
#include "fuzz/fuzzsupport.h"
#include "fuzz/installation.h"
#include "results/oxm.h"

using namespace tamo;

namespace {

class BillRows : public boards::STKLTABLE {
public:
    std::string KEY(const std::string& sortNr, const std::string& material, const std::string& pcode,
                    const std::string& design) const override {
        return sortNr + '\x1f' + material + '\x1f' + pcode + '\x1f' + design;
    }
    bool SEEK(const std::string& key) override {
        found_ = rows_.find(key);
        key_ = key;
        return FOUND();
    }
    bool FOUND() const override { return found_ != rows_.end(); }
    bool APPEND() override {
        found_ = rows_.emplace(key_ + '\x1e' + std::to_string(rows_.size()), Row{}).first;
        return true;
    }
    std::string GETTEXT(const std::string& field) override { return FOUND() ? found_->second.texts[field] : ""; }
    bool PUTTEXT(const std::string& field, const std::string& value) override {
        if (!FOUND()) return false;
        found_->second.texts[field] = value;
        return true;
    }
    double GETNUM(const std::string& field) override { return FOUND() ? found_->second.numbers[field] : 0; }
    bool PUTNUM(const std::string& field, double value) override {
        if (!FOUND()) return false;
        found_->second.numbers[field] = value;
        return true;
    }
    std::size_t size() const { return rows_.size(); }

private:
    struct Row {
        std::map<std::string, std::string> texts;
        std::map<std::string, double> numbers;
    };
    std::map<std::string, Row> rows_;
    std::map<std::string, Row>::iterator found_ = rows_.end();
    std::string key_;
};

// A contactor, a row terminal, an attribute without material and a terminal
// counted by its cable; the cable in attribute 20, conductors up to 2.5 on
// terminals of size 4.
class FixedSchematicData : public boards::SCHEMATICDATALINKS {
public:
    std::shared_ptr<boards::OXVMATKL> makeTerminalRules() override {
        return std::make_shared<boards::OXVMATKL>(
            std::vector<boards::OXVMATKLDIM>{{0, 2.5, boards::OXVMATKL::KTYPESTANDARD, "4"}}, 20, 0, 0);
    }
    std::shared_ptr<boards::OXATTDEFS> makeAttDefs() override {
        boards::OXATTDEF contactor, rowTerminal, other, terminal;
        contactor._XSIATTCODE = 10;
        contactor._XLMATERIAL = true;
        contactor._XCMATDESCR = "Schütz";
        contactor._XSIMATMETHOD = 1;
        rowTerminal._XSIATTCODE = 11;
        rowTerminal._XLMATERIAL = true;
        rowTerminal._XCMATDESCR = "Reihenklemme";
        rowTerminal._XSIMATMETHOD = 3;
        other._XSIATTCODE = 12;
        terminal._XSIATTCODE = 13;
        terminal._XLMATERIAL = true;
        terminal._XCMATDESCR = "Klemme";
        terminal._XSIMATMETHOD = 2;
        return std::make_shared<boards::OXATTDEFS>(
            std::vector<boards::OXATTDEF>{contactor, rowTerminal, other, terminal});
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FixedSchematicData schematic;
    boards::setSchematicData(&schematic);
    // The schematic settings are read from, and kept beside, the master data.
    const fuzz::Installation& inst = fuzz::installation();
    fuzz::Run run;
    fuzz::freshInstallation(inst);
    drawings::OXDWG entry;
    entry._XCID = "3P";
    entry._XCMATFILE = fuzz::put("3P-0001.MAS", data, size);
    BillRows rows;
    results::OXM evaluation;
    if (evaluation.MASFILE2STKL(entry, rows) && rows.size() > 0) fuzz::accepted();
    return 0;
}
