// A drawing's quantity file (TQF) taken into the bill of materials as the
// evaluation takes it: every line's sort number, material, design, product
// code and quantity summed into the rows of the bill, here a table in memory
// that keeps what it is given.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "boards/oxattribs.h"
#include "drawings/oxdwg.h"
#include "fuzz/fuzzsupport.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Run run;
    drawings::OXDWG entry;
    entry._XCID = "TQF";
    entry._XCMATFILE = fuzz::put("PLAN.TQF", data, size);
    BillRows rows;
    results::OXM evaluation;
    if (evaluation.TQF2STKL(entry, rows) && rows.size() > 0) fuzz::accepted();
    return 0;
}
