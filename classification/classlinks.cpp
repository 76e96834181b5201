/*
 * Provides the default answers to what the item trees ask of the rest of the program, and holds
 * the hooks by which other subsystems plug in. classificationLinks() gives the installed object or
 * else the built-in one, whose methods read the settings, open a progress window or forward to a
 * hook. The hooks are variables shared by the whole program; while one is unset, the method
 * relying on it answers false or null.
 */
#include "classification/classlinks.h"

#include "app/text/translator.h"
#include "app/ui/progresswin.h"
#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"

namespace tamo::classification {

ProgressWindow::~ProgressWindow() = default;
ClassificationLinks::~ClassificationLinks() = default;

std::string ClassificationLinks::translate(const std::string& text, const std::string& category) {
    return app::_T(text, category);
}

namespace {

class StandardProgress : public ProgressWindow {
public:
    StandardProgress(QWidget* owner, const std::string& caption, const std::string& text) : win_(owner, caption, text) {
        win_.show();
    }
    void setMessage(const std::string& text) override { win_.MESSAGE(text); }
    void setPosition(int percent) override {
        // Passes on changes only: 0, 0, 5 updates the window twice. last_ starts at -1 so that a
        // first 0 still gets through.
        if (percent != last_) win_.PERCENT(static_cast<double>(percent));
        last_ = percent;
    }
    // Only hides the window; it is destroyed together with this object.
    void close() override { win_.hide(); }

private:
    app::CALLPROGRESWIN win_;
    int last_ = -1;
};

}  // namespace

std::unique_ptr<ProgressWindow> ClassificationLinks::openProgress(QWidget* owner, const std::string& caption,
                                                                  const std::string& text) {
    return std::make_unique<StandardProgress>(owner, caption, text);
}

namespace {
RegionTest gRegionTest;
}  // namespace

bool ClassificationLinks::hasRegion(const std::string& dataText) { return gRegionTest && gRegionTest(dataText); }

Value::ObjectPtr ClassificationLinks::createAttributeSet() {
    const auto& create = itemObjectLinks().createAttributeSet;
    return create ? create() : nullptr;
}

std::string ClassificationLinks::workstationName() {
    const auto* setup = app::appObject();
    // Without an application object there is no ini file to ask, and the name is empty.
    if (!setup) return {};
    app::OYINIFILE ini(setup->CINIFILE());
    return ini.GETSTRINGVALUE("Login", "STATIONID");
}

Value ClassificationLinks::getDefault(const std::string& key, const Value& def) {
    auto* setup = app::appObject();
    // Without the setup or its defaults object the caller's default goes back and nothing is
    // stored.
    if (!setup || !setup->_XODEFAULTS) return def;
    return setup->_XODEFAULTS->GETDEFAULT(key, def);
}

namespace {
ClassificationLinks gBuiltIn;
// Not owned: an installed object must outlive its use here, or be taken out with nullptr before it
// is destroyed.
ClassificationLinks* gLinks = nullptr;

ItemObjectLinks gObjectLinks;
ExplorerRequestMaker gRequestMaker;
}  // namespace

ClassificationLinks& classificationLinks() { return gLinks ? *gLinks : gBuiltIn; }
void setClassificationLinks(ClassificationLinks* links) { gLinks = links; }

void setRegionTest(RegionTest test) { gRegionTest = std::move(test); }

const ItemObjectLinks& itemObjectLinks() { return gObjectLinks; }
void setItemObjectLinks(ItemObjectLinks links) { gObjectLinks = std::move(links); }

const ExplorerRequestMaker& explorerRequestMaker() { return gRequestMaker; }
void setExplorerRequestMaker(ExplorerRequestMaker maker) { gRequestMaker = std::move(maker); }

}  // namespace tamo::classification
