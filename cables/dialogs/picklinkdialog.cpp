/*
 * Fills a list box with the non-null symbols it was handed, preselects the position taken last
 * time and ends with the chosen symbol in _XOOBJECT. A click, a double click and the OK button all
 * end in PBOK, which finds the symbol in links_ again through the index kept as the entry's value.
 */
#include "cables/dialogs/picklinkdialog.h"

#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "common/strings.h"
#include "objects/oxi.h"
#include "objects/oxiobject.h"
#include "platform/gui/controls.h"

namespace tamo::cables {

namespace {

constexpr const char* kPickLinksTag = "PICKLINKS";

app::OYDEFAULTS* pickLinkDefaults() {
    app::OYSETUP* s = app::appObject();
    return s ? s->_XODEFAULTS.get() : nullptr;
}

}  // namespace

PICKLINKDIALOG::PICKLINKDIALOG(QWidget* owner, bool calledByCad, std::vector<std::shared_ptr<objects::OXIOBJECT>> links)
    : PICKLINKWIN(owner, calledByCad), links_(std::move(links)) {
    setClassName("PICKLINKDIALOG");
    auto& lb = get<gui::ListBox>("LBLINKS");
    lb.clear();
    // The value of an entry is its position in links_.
    for (std::size_t i = 0; i < links_.size(); ++i)
        if (links_[i]) lb.addItem(entryText(*links_[i]), std::to_string(i));
    // What is remembered is a 1-based list position, not a symbol. If 5 was stored and the list
    // now holds 3 entries, the first one is preselected instead.
    int current = 1;
    if (app::OYDEFAULTS* store = pickLinkDefaults())
        current = static_cast<int>(store->GETDEFAULT(kPickLinksTag, Value(1)).numberOr(1));
    if (current < 1 || current > lb.itemCount()) current = 1;
    if (lb.itemCount() > 0)
        lb.setCurrentItemNo(current);
    else
        get<gui::Button>("PBOK").disable();
    // The handlers are attached only after the preselection above, so setting the initial entry
    // cannot itself take it and close the dialog.
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    // One click on an entry takes it.
    on("LBLINKS", gui::Event::SelectionChanged, [this] { LISTBOXCLICK(); });
    on("LBLINKS", gui::Event::DoubleClicked, [this] { LISTBOXCLICK(); });
}

// A symbol without a designation stays recognisable: it shows the translated placeholder followed
// by its link property.
std::string PICKLINKDIALOG::entryText(const objects::OXIOBJECT& link) {
    const std::string name = common::trimSpaces(link.GETPROPVALUE(objects::OXI::KPROPCMUV));
    if (!name.empty()) return name;
    return app::_T("<unbenannt>") + " " + common::trimSpaces(link.GETPROPVALUE(objects::OXI::KPROPCMLINK));
}

void PICKLINKDIALOG::PBOK() {
    if (!get<gui::Button>("PBOK").isEnabled()) return;
    const auto& lb = get<gui::ListBox>("LBLINKS");
    const int no = lb.currentItemNo();
    if (no < 1) return;
    const std::string value = lb.itemValue(no);
    // An entry without a value maps to links_.size(), which the range check below turns away. The
    // list position cannot be used as index, because null links are left out of the list.
    const std::size_t at = value.empty() ? links_.size() : std::stoul(value);
    if (at >= links_.size()) return;
    _XOOBJECT = links_[at];
    if (app::OYDEFAULTS* store = pickLinkDefaults()) store->SETDEFAULT(kPickLinksTag, Value(no));
    ENDDIALOG(0);
}

void PICKLINKDIALOG::LISTBOXCLICK() { PBOK(); }

}  // namespace tamo::cables
