#pragma once
// A revision to print: positions with every field the print reads, titles
// with both lines, discounts, the shipped layout file (or one with another
// page length), a window that records its error line, and a text dump of
// the page model.
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "cmake/testpaths.h"
#include "common/value.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/model/lvnachl.h"
#include "tender/model/lvtitel.h"
#include "tender/print/lvp.h"
#include "tender/revisionlinks.h"
#include "tender/tests/positions_testenv.h"

namespace lvprint_test {

// One record of the position table.
struct LvpRow {
    std::string oz = "";
    std::string lbub = "";
    std::string posart1 = "N";
    std::string posart2 = "N";
    double menge = 0;
    double ep = 0;
    std::string kurz = "";
    std::string lang = "";
    std::string upos = "000";
    std::string zz = "";
    std::string pstatus = "A";
    std::string pstatdescr = "";
    std::string matcode = "";
    std::string jj = "";
    std::string knrkt = "";
    std::string knrlt = "";
    std::string einheit = "St";
};

// The owner window: its error line and its revision list.
class LvpOwnerFake : public tamo::tender::LVPOWNER {
public:
    void ERRMSG(const std::string& text) override { messages.push_back(text); }
    const tamo::tender::ProjectRevisions* OREVS() override { return revs.get(); }
    // Revision `number` with that tax rate in the list.
    void revision(int number, double vatRate) {
        if (!revs) revs = std::make_unique<tamo::tender::ProjectRevisions>();
        tamo::tender::KXREVENTRY e(tamo::tender::kRevEntrySize, tamo::Value(std::string()));
        e[0] = tamo::Value(1.0);
        e[2] = tamo::Value(static_cast<double>(number));
        e[13] = tamo::Value(vatRate);
        revs->AREVS.push_back(e);
    }
    std::vector<std::string> messages;
    std::unique_ptr<tamo::tender::ProjectRevisions> revs;
};

class LvPrintEnv : public tender_test::RevisionEnv {
protected:
    void SetUp() override {
        RevisionEnv::SetUp();
        setup->_XODEFAULTS = std::make_unique<tamo::app::OYDEFAULTS>(setup.get());
        pa._XCCURBASE = pa._XCCURCUR = "EUR";
        ASSERT_TRUE(tamo::tender::CHECKKXLVPOS(posTable()));
        ASSERT_TRUE(tamo::tender::CHECKKXLVTITEL(titleTable()));
        ASSERT_TRUE(tamo::tender::CHECKKXNACHL(in("3__KXNACHL.DBF")));
        owner.revision(3, 19);
    }

    void rows(const std::vector<LvpRow>& list) {
        tamo::dbf::Table t;
        ASSERT_TRUE(t.open(posTable(), tamo::dbf::Share::Exclusive));
        for (const LvpRow& r : list) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", r.oz));
            EXPECT_TRUE(t.putString("LB_UB", r.lbub));
            EXPECT_TRUE(t.putString("UPOS", r.upos));
            EXPECT_TRUE(t.putString("POSART1", r.posart1));
            EXPECT_TRUE(t.putString("POSART2", r.posart2));
            EXPECT_TRUE(t.putString("PSTATUS", r.pstatus));
            EXPECT_TRUE(t.putString("PSTATDESCR", r.pstatdescr));
            EXPECT_TRUE(t.putString("ZZ", r.zz));
            EXPECT_TRUE(t.putString("EINHEIT", r.einheit));
            EXPECT_TRUE(t.putString("MATCODE", r.matcode));
            EXPECT_TRUE(t.putString("JJ", r.jj));
            EXPECT_TRUE(t.putNumber("MENGE", r.menge));
            EXPECT_TRUE(t.putNumber("EP", r.ep));
            EXPECT_TRUE(t.putMemo("KURZTEXT", r.kurz));
            EXPECT_TRUE(t.putMemo("LANGTEXT", r.lang));
            EXPECT_TRUE(t.putMemo("KNRKT", r.knrkt));
            EXPECT_TRUE(t.putMemo("KNRLT", r.knrlt));
            EXPECT_TRUE(t.commit());
        }
    }
    void titleRows(const std::vector<tamo::tender::TITEL>& list) {
        tamo::dbf::Table t;
        ASSERT_TRUE(t.open(titleTable(), tamo::dbf::Share::Exclusive));
        for (const auto& r : list) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", r.OZ));
            EXPECT_TRUE(t.putString("TITELZ1", r.Z1));
            EXPECT_TRUE(t.putString("TITELZ2", r.Z2));
            EXPECT_TRUE(t.commit());
        }
    }

    // The shipped layout, with another page length when asked ("" drops the
    // key) and each {from, to} text replaced.
    std::string layoutFile(const std::string& linesPerPage = "60",
                           const std::vector<std::pair<std::string, std::string>>& replace = {}) {
        std::ifstream source(std::string(TAMO_SOURCE_DIR) + "/resources/masterdata/ARIAL11.OYW");
        std::stringstream text;
        text << source.rdbuf();
        std::string body = std::regex_replace(text.str(), std::regex("LinesPerPage=60"),
                                              linesPerPage.empty() ? std::string() : "LinesPerPage=" + linesPerPage);
        for (const auto& [from, to] : replace) {
            const auto at = body.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos) body.replace(at, from.size(), to);
        }
        std::string file = in(("layout" + std::to_string(++layouts_) + ".OYW"));
        std::ofstream out(file, std::ios::binary);
        // Settings files are in the Windows code page, as the master data ships them.
        out << tamo::cp::fromUtf8(body, tamo::cp::CodePage::CP1252);
        return file;
    }

    // Opens the tables with the mask (the two-level one unless given).
    void open(tamo::classification::OZMASKE* withMask = nullptr) {
        tamo::classification::OZMASKE& m = withMask ? *withMask : mask;
        lv = std::make_unique<tamo::tender::LV>(posTable(), posIndex(), m, pa, false);
        ASSERT_EQ(lv->_XSIRC, 0);
        titel = std::make_unique<tamo::tender::LVTITEL>(titleTable(), m);
        nachl = std::make_unique<tamo::tender::LVNACHL>(in("3__KXNACHL.DBF"), in("3__KXNACHL.NTX"), m, *titel);
    }
    // A job with the first print's options and the given layout.
    std::unique_ptr<tamo::tender::LVP> job(const std::string& layout = {}) {
        auto j = std::make_unique<tamo::tender::LVP>(&owner, pa, *titel, *lv, *nachl);
        j->LOADOPTIONS();
        j->_XCOPTIONOYWFILE = layout.empty() ? layoutFile() : layout;
        return j;
    }

    // The page model as text: "== kind section pPAGE text" per header,
    // "-- locked L keep K" per block, then its lines ("^" before a line
    // with a page break) with the items that carry text.
    static std::string dump(const tamo::tender::LVP& job) {
        std::string out;
        for (const auto& entry : job._XAOBJECTS) {
            if (const auto* h = std::get_if<tamo::tender::OYWPHEADER>(&entry)) {
                out += "== " + h->_XCID + " " + std::to_string(h->_XISECTION) + " p" + std::to_string(h->_XIPAGE) +
                       " " + h->_XCSECTION + "\n";
                continue;
            }
            const auto& block = std::get<tamo::tender::OYWPOBJECT>(entry);
            out += "-- locked " + std::to_string(block._XILOCKEDLINES) + " keep " + std::to_string(block._XIDONTSEP) +
                   "\n";
            for (const auto& line : block._XALINES) out += lineText(*line) + "\n";
        }
        return out;
    }
    static std::string lineText(const tamo::tender::OYWPLINE& line) {
        std::string out = (line._XLPAGEBREAK ? "^" : " ") + line._XCID;
        for (const auto& item : line._XAITEMS)
            if (!item._XCTEXT.empty()) out += " " + item._XCTYPE + "=" + rtrim(item._XCTEXT);
        return out;
    }
    static std::string rtrim(std::string text) {
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }
    static std::string blockText(const tamo::tender::OYWPOBJECT& block) {
        std::string out;
        for (const auto& line : block._XALINES) out += lineText(*line) + "\n";
        return out;
    }

    LvpOwnerFake owner;
    std::unique_ptr<tamo::tender::LV> lv;
    std::unique_ptr<tamo::tender::LVTITEL> titel;
    std::unique_ptr<tamo::tender::LVNACHL> nachl;

private:
    int layouts_ = 0;
};

}  // namespace lvprint_test
