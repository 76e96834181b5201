/*
 * Reads the group list that a shortcut names, and labels and checks the item dialogs of a
 * two-level tree. GETGROUPS refills _XAGROUPS part by part and stops at the first faulty part. The
 * dialog call-backs are static and keep no state: they take the level from the dialog, where 1 is
 * a central unit and 2 a group.
 */
#include "editions/ruduraz/qyobserver.h"

#include "app/values/inputcheck.h"
#include "classification/oyobs.h"
#include "common/strings.h"

namespace tamo::editions {

namespace {

bool blank(const std::string& text) { return common::trimSpaces(text).empty(); }

// A range may name at most this many groups, and a number at most nine
// digits: a mistyped "1>99999999" would otherwise fill the memory.
constexpr long long kMaxRangeGroups = 10000;
constexpr std::size_t kMaxGroupDigits = 9;

// The blank test comes first, so a range with an open end such as "3>" is refused. With nine
// digits at most, the bounds and their difference stay well inside a long long.
bool wholeNumber(const std::string& part) {
    if (blank(part) || !app::IS_THIS_STRING_AN_INTEGER(part)) return false;
    std::size_t digits = 0;
    for (char c : part) digits += c >= '0' && c <= '9';
    return digits <= kMaxGroupDigits;
}

// The value of a part that passed the integer test: its digits, the
// thousands separator passed over; a lone "-" counts as 0.
long long numberOf(const std::string& part) {
    const std::string t = common::trimSpaces(part);
    long long v = 0;
    for (char c : t)
        if (c >= '0' && c <= '9') v = v * 10 + (c - '0');
    return !t.empty() && t.front() == '-' ? -v : v;
}

}  // namespace

// A blank text is a valid list without groups. "1,3>5" gives 1, 3, 4 and 5, in the order written;
// duplicates are kept.
bool QYOBSERVER::GETGROUPS(const std::string& text) {
    _XAGROUPS.clear();
    if (blank(text)) return true;
    // Compared untrimmed and only as the whole text: inside a list, as in "1,Z", it is a faulty
    // part.
    if (text == "Z") {
        _XAGROUPS.push_back("Z");
        return true;
    }
    for (const std::string& part : common::GETSTRWORDSDELIMITERALLOWEMPTY(text, ',')) {
        if (blank(part)) return false;
        // A single number stays text and is not expanded, so the digit limit does not apply to it.
        if (app::IS_THIS_STRING_AN_INTEGER(part)) {
            _XAGROUPS.push_back(common::trimSpaces(part));
            continue;
        }
        const auto range = common::GETSTRWORDSDELIMITERALLOWEMPTY(part, '>');
        if (range.size() != 2 || !wholeNumber(range[0]) || !wholeNumber(range[1])) return false;
        const long long first = numberOf(range[0]), last = numberOf(range[1]);
        // Tested before the loop adds anything: "1>10000" has the difference 9999 and passes,
        // "1>10001" is refused.
        if (last - first >= kMaxRangeGroups) return false;
        for (long long n = first; n <= last; ++n) _XAGROUPS.push_back(std::to_string(n));
    }
    return true;
}

bool QYOBSERVER::OSYSTEMCALLBACKMODE(classification::OBITEMDIALOG& dialog) {
    const int level = dialog.ISTUFIG();
    // Only new items get the preset "1"; an existing item keeps its values. Either field may be
    // absent from a dialog, hence the null test.
    if (dialog.newItem()) {
        for (classification::OBDIALOGFIELD* f : {dialog.ODCSLEHOWMANY(), dialog.ODCSLESTEPSIZE()}) {
            if (!f) continue;
            f->setText("1");
            f->enable(level == 2);
        }
    }
    if (classification::OBDIALOGFIELD* advanced = dialog.OCCPBADVANCED()) advanced->show(false);
    // An empty caption also disables the label, so levels other than 1 and 2 show no active
    // labels.
    const auto label = [](classification::OBDIALOGFIELD& f, const char* text) {
        f.setText(text);
        f.enable(*text != '\0');
    };
    label(dialog.ODCCBTEXT(), level == 1 ? "Zentrale:" : level == 2 ? "Gruppe:" : "");
    dialog.ODCSLEDESCR().enable(true);
    label(dialog.ODCCBSHORTCUT(), level == 2 ? "KKS-Basiswert:" : "");
    dialog.ODCSLESHORTCUT().enable(level == 2);
    label(dialog.ODCCBMACRO(), level == 2 ? "Makro:" : "");
    // The macro field is opened for groups and otherwise left as the dialog set it.
    if (level == 2) dialog.ODCSLEMACRO().enable(true);
    return true;
}

// Items of other levels pass unchecked.
bool QYOBSERVER::OSYSTEMCALLBACKCHECK(classification::OBITEMDIALOG& dialog) {
    const int level = dialog.ISTUFIG();
    if ((level == 1 || level == 2) && blank(dialog.ODCSLEDESCR().text())) {
        dialog.ERRMSG(level == 1 ? "Keine Zentrale angegeben." : "Keine Gruppe angegeben.");
        dialog.ODCSLEDESCR().setFocus();
        return false;
    }
    return true;
}

bool QYOBSERVER::SETUPOBS(classification::OYOBS& tree) {
    tree._XLNOMACROS = false;
    return true;
}

}  // namespace tamo::editions
