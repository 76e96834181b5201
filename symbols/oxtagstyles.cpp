/*
 * Loads a numbered list of styles from an INI file, writes single styles back, and lets a dialog
 * edit one of them. The constructor reads the list once; after that the list in memory and the
 * file are kept in step by ADDSTYLE, EDITSTYLE and DELETETAGSTYLE. A style's index is its position
 * from 1 and also the number in its section name. The dialog changes only the style object, so its
 * caller has to store the result.
 */
#include "symbols/oxtagstyles.h"

#include <filesystem>

#include "app/text/translator.h"
#include "app/values/countedread.h"
#include "app/values/oyinifile.h"
#include "common/strings.h"
#include "platform/gui/controls.h"
#include "symbols/symlinks.h"

namespace tamo::symbols {

namespace {
std::string section(int i) { return "STYLE" + std::to_string(i); }
}  // namespace

OXTAGSTYLES::OXTAGSTYLES()
    : file_((std::filesystem::path(symbolSettings().masterDataDirectory()) / "OXTAGS.INI").string()) {
    app::OYINIFILE ini(file_);
    const int n = app::COUNTEDENTRIES(ini, "TAGSTYLES", "HowMany", [](int i) {
        return app::COUNTEDENTRY{"Style" + std::to_string(i), {}};
    });
    for (int i = 1; i <= n; ++i) {
        auto style = std::make_shared<OXTAGSTYLE>();
        style->_XIINDEX = i;
        style->_XCNAME = common::trimSpaces(ini.GETSTRINGVALUE("Style" + std::to_string(i), "Name"));
        style->_XLROTATEWITHSYMBOL = ini.GETBOOLVALUE("Style" + std::to_string(i), "RotateWithSymbol", false);
        styles_.push_back(style);
    }
}

// The comparison is exact, including case; the first match wins, and 0 means the name is free.
int OXTAGSTYLES::SEEKNAME(const std::string& name) const {
    for (const auto& s : styles_)
        if (s->_XCNAME == name) return s->_XIINDEX;
    return 0;
}

OXTAGSTYLEPTR OXTAGSTYLES::GETSTYLEBYINDEX(int position) const {
    if (position < 1 || position > IHOWMANY()) return nullptr;
    return styles_[static_cast<std::size_t>(position - 1)];
}

// With three styles, 2 stays 2, while 5 becomes 0, which stands for no style.
int OXTAGSTYLES::CHECKSTYLE(int position) const { return position > IHOWMANY() ? 0 : position; }

void OXTAGSTYLES::writeStyle(const OXTAGSTYLE& style) {
    app::OYINIFILE ini(file_);
    ini.SETSTRINGVALUE(section(style._XIINDEX), "Name", style._XCNAME);
    ini.SETSTRINGVALUE(section(style._XIINDEX), "RotateWithSymbol", style._XLROTATEWITHSYMBOL ? "1" : "0");
}

void OXTAGSTYLES::ADDSTYLE(const OXTAGSTYLEPTR& style) {
    styles_.push_back(style);
    // The index is taken after the append, so the third style gets 3 and is written to section
    // "STYLE3".
    style->_XIINDEX = IHOWMANY();
    app::OYINIFILE(file_).SETSTRINGVALUE("TAGSTYLES", "HowMany", std::to_string(IHOWMANY()));
    writeStyle(*style);
}

void OXTAGSTYLES::EDITSTYLE(const OXTAGSTYLE& style) { writeStyle(style); }

void OXTAGSTYLES::DELETETAGSTYLE() {
    if (styles_.empty()) return;
    styles_.pop_back();
    // Lowering the count is enough to drop the style; the next ADDSTYLE reuses its number and
    // overwrites both keys.
    app::OYINIFILE(file_).SETSTRINGVALUE("TAGSTYLES", "HowMany", std::to_string(IHOWMANY()));
}

void OXTAGSTYLES::STYLES2LB(gui::Control& list, const std::string& select) const {
    // Item 1 is "<ohne>", so it stays selected when no style bears the wanted name.
    int current = 1;
    const auto fill = [&](auto& box) {
        box.clear();
        box.addItem(app::_T("<ohne>"), "0");
        for (const auto& s : styles_) {
            const int no = box.addItem(s->_XCNAME, std::to_string(s->_XIINDEX));
            if (s->_XCNAME == select) current = no;
        }
        box.setCurrentItemNo(current);
    };
    if (auto* combo = dynamic_cast<gui::ComboBox*>(&list))
        fill(*combo);
    else if (auto* box = dynamic_cast<gui::ListBox*>(&list))
        fill(*box);
}

OXTAGSTYLEDIALOG::OXTAGSTYLEDIALOG(QWidget* owner, bool calledByCad, OXTAGSTYLES& styles, OXTAGSTYLE& style, bool isNew)
    : OXTAGSTYLEWIN(owner, calledByCad), styles_(styles), style_(style), new_(isNew) {
    setClassName("OXTAGSTYLEDIALOG");
    setErrorLine(control("ERRMSG"));
    get<gui::Edit>("SLENAME").setCaption(style._XCNAME);
    get<gui::Button>("CKROTATE").setChecked(style._XLROTATEWITHSYMBOL);
    CLEARERRMSG();
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
}

bool OXTAGSTYLEDIALOG::CHECKINPUT() {
    auto& edit = get<gui::Edit>("SLENAME");
    const std::string name = common::trimSpaces(edit.text());
    if (name.empty()) {
        ERRMSG("Ungueltiger Wert.");
        edit.setFocus();
        return false;
    }
    // An unchanged name must pass here, because CHECKNAME would find the edited style itself and
    // report a duplicate.
    if (!new_ && name == style_._XCNAME) return true;
    if (styles_.CHECKNAME(name)) {
        CLEARERRMSG();
        return true;
    }
    ERRMSG("Dieser Name existiert bereits.");
    edit.setFocus();
    return false;
}

void OXTAGSTYLEDIALOG::PBOK() {
    // Nothing is copied into the caller's style before the input has passed, so a rejected name
    // leaves it untouched and the dialog open.
    if (!CHECKINPUT()) return;
    style_._XCNAME = common::trimSpaces(get<gui::Edit>("SLENAME").text());
    style_._XLROTATEWITHSYMBOL = get<gui::Button>("CKROTATE").isChecked();
    ENDDIALOG(0);
}

}  // namespace tamo::symbols
