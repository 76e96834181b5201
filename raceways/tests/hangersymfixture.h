#pragma once
// What the symbol hanger, hanger height and line-up tests share on top of
// the hanger fixture: opening a service with its dialog class answered by
// the test, symbols of the CAD side, the hanger texts handed back and
// stored, and the answer file as the CAD side reads it.
#include "objects/oxidataipc.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "raceways/tests/hangerfixture.h"
#include "testsupport/testsupport.h"

namespace tamo::raceways::hangertest {

class HangerSymFixture : public HangerFixture {
protected:
    void SetUp() override {
        HangerFixture::SetUp();
        if (HasFatalFailure()) return;
        standardHeights();
        drawing();
    }

    // Opens `service` as the CAD side does; `work` answers dialog class `cls`.
    template <class D>
    cadsim::Exchange openAs(int service, const std::string& cls, std::function<void(D&)> work) {
        shown_ = 0;
        gui::test::onDialog(cls, [this, work](gui::Dialog& d) {
            ++shown_;
            work(dynamic_cast<D&>(d));
        });
        sim_->writeRequest("CALL_INITIAL", {});
        auto c = sim_->service(service);
        EXPECT_TRUE(c.wait(10000));
        EXPECT_FALSE(c.isError()) << c.errorText();
        return sim_->readAnswer();
    }

    static Props symbol(const std::string& handle, const Props& more = {}) {
        Props p{{1, "oxISym"}, {2, handle}};
        p.insert(p.end(), more.begin(), more.end());
        return p;
    }
    // The handed-back objects as handle, 411, 412, 413, 414.
    static std::vector<Strings> handedBackSym() {
        std::vector<Strings> out;
        for (auto s : handedBack()) {
            s.resize(5);
            out.push_back(s);
        }
        return out;
    }
    std::string answerFile() const {
        const auto bytes = fs::readFile((dir_ / "temp/OXICAD.IPC").string());
        return bytes ? cp::toUtf8(*bytes, cp::CodePage::CP1252) : std::string("<none>");
    }
    bool answerWritten() const { return stdfs::exists(dir_ / "temp/OXICAD.IPC"); }
    // Styles beyond the fixture's two, in the copied catalogue.
    void moreStyles(const std::vector<std::pair<std::string, std::vector<Strings>>>& styles) {
        const std::string file = catalogue();
        int no = 2;
        for (const auto& [descr, refs] : styles) {
            const std::string p = "STYLE" + std::to_string(++no);
            EXPECT_TRUE(profile::writeString(file, "STYLES", p + "_DESCR", descr));
            EXPECT_TRUE(profile::writeString(file, "STYLES", p + "_HOWMANY", std::to_string(refs.size())));
            for (std::size_t r = 0; r < refs.size(); ++r) {
                const std::string k = p + "_" + std::to_string(r + 1) + "_";
                const char* keys[] = {"HANGER", "ALIGNMENT", "OFFSETX", "OFFSETY"};
                for (std::size_t i = 0; i < refs[r].size() && i < 4; ++i)
                    EXPECT_TRUE(profile::writeString(file, "STYLES", k + keys[i], refs[r][i]));
            }
        }
        EXPECT_TRUE(profile::writeString(file, "STYLES", "HowMany", std::to_string(no)));
    }

    static bool checked(gui::Dialog& d, const std::string& name) { return d.get<gui::Button>(name).isChecked(); }
    static bool enabled(gui::Dialog& d, const std::string& name) { return d.control(name)->isEnabled(); }
    static std::string error(gui::Dialog& d) { return d.control("ERRMSG")->caption(); }
    static std::string text(gui::Dialog& d, const std::string& name) { return d.get<gui::Edit>(name).text(); }
    static bool focused(gui::Dialog& d, const std::string& name) {
        return d.window()->focusWidget() == d.control(name)->widget();
    }
};

}  // namespace tamo::raceways::hangertest
