/*
 * Fills a combo box or a list box and keeps a typed value for each entry, entry number n at index
 * n - 1 of values_. add() writes the text to the control and stores the value under the number the
 * control returns; the getters go back by that number. Each constructor sets one of the two
 * pointers, and the control is not owned, so it must outlive the binding. Emptying goes through
 * clear(), which keeps control and values in step.
 */
#include "raceways/rwlist.h"

#include <cmath>

#include <fmt/format.h>
#include "common/numtext.h"
#include "platform/gui/controls.h"

namespace tamo::raceways {

RacewayList::RacewayList(gui::ComboBox& combo) : combo_(&combo) {}
RacewayList::RacewayList(gui::ListBox& list) : list_(&list) {}

void RacewayList::clear() {
    if (combo_) combo_->clear();
    if (list_) list_->clear();
    values_.clear();
}

int RacewayList::add(const std::string& text, RacewayListValue entry) {
    // A width is also written as the control's own value, so that a caller
    // reading the control directly sees it.
    const std::string valueText = std::holds_alternative<double>(entry) ? racewaySizeText(std::get<double>(entry))
                                                                        : std::string();
    const int no = combo_ ? combo_->addItem(text, valueText) : list_->addItem(text, valueText);
    // A number below 1 means no entry to attach a value to. If the control returns 4 while values_
    // is empty, the resize leaves indexes 0 to 2 without a value and the entry goes to index 3.
    if (no >= 1) {
        if (static_cast<int>(values_.size()) < no) values_.resize(static_cast<std::size_t>(no));
        values_[static_cast<std::size_t>(no - 1)] = std::move(entry);
    }
    return no;
}

int RacewayList::itemCount() const { return combo_ ? combo_->itemCount() : list_->itemCount(); }

std::string RacewayList::itemText(int no) const { return combo_ ? combo_->itemText(no) : list_->itemText(no); }

int RacewayList::currentItemNo() const { return combo_ ? combo_->currentItemNo() : list_->currentItemNo(); }

void RacewayList::setCurrentItemNo(int no) {
    if (combo_)
        combo_->setCurrentItemNo(no);
    else
        list_->setCurrentItemNo(no);
}

const RacewayListValue& RacewayList::value(int no) const {
    static const RacewayListValue none;
    // The control's own count is checked too, so a value left behind after the control shrank is
    // not handed out. The static empty value keeps the returned reference valid.
    if (no < 1 || no > static_cast<int>(values_.size()) || no > itemCount()) return none;
    return values_[static_cast<std::size_t>(no - 1)];
}

std::shared_ptr<RWFITTING> RacewayList::fitting(int no) const {
    const auto& v = value(no);
    return std::holds_alternative<std::shared_ptr<RWFITTING>>(v) ? std::get<std::shared_ptr<RWFITTING>>(v) : nullptr;
}

std::shared_ptr<RWPRODUCTVARIANT> RacewayList::variant(int no) const {
    const auto& v = value(no);
    return std::holds_alternative<std::shared_ptr<RWPRODUCTVARIANT>>(v) ? std::get<std::shared_ptr<RWPRODUCTVARIANT>>(v)
                                                                        : nullptr;
}

double RacewayList::width(int no) const {
    const auto& v = value(no);
    return std::holds_alternative<double>(v) ? std::get<double>(v) : 0.0;
}

// Tries 0, 1, 2 and more decimals until the text reads back equal: 12.5 fails as "12" and returns
// "12.5", 300 returns "300" at once. Infinity and NaN have no such text and become "0".
std::string racewaySizeText(double width) {
    if (!std::isfinite(width)) return "0";
    std::string text;
    for (int decimals = 0; decimals <= 17; ++decimals) {
        text = fmt::format("{:.{}f}", width, decimals);
        if (num::val(text) == width) return text;
    }
    return text;
}

}  // namespace tamo::raceways
