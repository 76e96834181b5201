#include "raceways/rwlist.h"

#include "platform/gui/controls.h"
#include "raceways/rwdata.h"

namespace tamo::raceways {

RWLIST::RWLIST(gui::ComboBox& combo) : combo_(&combo) {}
RWLIST::RWLIST(gui::ListBox& list) : list_(&list) {}

void RWLIST::CLEAR() {
    if (combo_) combo_->clear();
    if (list_) list_->clear();
    values_.clear();
}

int RWLIST::ADDITEM(const std::string& text, RWLISTVALUE value) {
    // A width is also written as the control's own value, so that a caller
    // reading the control directly sees it.
    const std::string valueText =
        std::holds_alternative<double>(value) ? RWSIZETEXT(std::get<double>(value)) : std::string();
    const int no = combo_ ? combo_->addItem(text, valueText) : list_->addItem(text, valueText);
    if (no >= 1) {
        if (static_cast<int>(values_.size()) < no) values_.resize(static_cast<std::size_t>(no));
        values_[static_cast<std::size_t>(no - 1)] = std::move(value);
    }
    return no;
}

int RWLIST::ITEMCOUNT() const { return combo_ ? combo_->itemCount() : list_->itemCount(); }

std::string RWLIST::ITEMTEXT(int no) const { return combo_ ? combo_->itemText(no) : list_->itemText(no); }

int RWLIST::CURRENTITEMNO() const { return combo_ ? combo_->currentItemNo() : list_->currentItemNo(); }

void RWLIST::CURRENTITEMNO(int no) {
    if (combo_)
        combo_->setCurrentItemNo(no);
    else
        list_->setCurrentItemNo(no);
}

const RWLISTVALUE& RWLIST::VALUE(int no) const {
    static const RWLISTVALUE none;
    if (no < 1 || no > static_cast<int>(values_.size()) || no > ITEMCOUNT()) return none;
    return values_[static_cast<std::size_t>(no - 1)];
}

std::shared_ptr<RWFITTING> RWLIST::FITTING(int no) const {
    const auto& v = VALUE(no);
    return std::holds_alternative<std::shared_ptr<RWFITTING>>(v) ? std::get<std::shared_ptr<RWFITTING>>(v) : nullptr;
}

std::shared_ptr<RWPRODUCTVARIANT> RWLIST::VARIANT(int no) const {
    const auto& v = VALUE(no);
    return std::holds_alternative<std::shared_ptr<RWPRODUCTVARIANT>>(v)
               ? std::get<std::shared_ptr<RWPRODUCTVARIANT>>(v)
               : nullptr;
}

double RWLIST::WIDTH(int no) const {
    const auto& v = VALUE(no);
    return std::holds_alternative<double>(v) ? std::get<double>(v) : 0.0;
}

}  // namespace tamo::raceways
