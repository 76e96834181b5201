#pragma once
// The titles of the legacy bill of quantities ("LVGR.DBF", or its second copy
// "OXLVGR.DBF", in the project folder) as the browser and the title editor
// keep them in memory, and the title editor itself.
//
// A title has one or two levels. In a one-level structure every title has
// level 1 = 0 and its number in level 2; in a two-level structure level 1 is
// 1..99 and the title n/0 heads the titles n/1, n/2 and so on. The table has
// no index: its record order is the order of the titles.
#include <cstdint>
#include <string>
#include <vector>

#include "tender/legacy/oxldialog.h"

class QWidget;

namespace tamo::tender::legacy {

// One title: its display text (level 1 right-aligned in two characters, two
// blanks when it is 0, a tab, level 2 the same way, a tab, title line 1, a
// tab, title line 2, both without trailing blanks) and its values.
struct TitleEntry {
    std::string display;
    int stufe1 = 0;
    int stufe2 = 0;
    std::string titelz1;
    std::string titelz2;
    bool operator==(const TitleEntry&) const = default;
};
using TitleList = std::vector<TitleEntry>;

// The entry of these values (title lines without trailing blanks).
TitleEntry makeTitleEntry(int stufe1, int stufe2, const std::string& titelz1, const std::string& titelz2);
// The first five characters of a display text: level 1, tab, level 2.
std::string titleLevelKey(const std::string& display);

// Reads "LVGR.DBF" (lvgr true) or "OXLVGR.DBF" of the folder in record
// order, asking to retry while it cannot be opened; the number of titles,
// 0 and an empty list when it could not be opened.
int GETLVTITEL(TitleList& titles, const std::string& directory, bool lvgr);
// Puts the entry of the central preliminary remarks (0/0) in front; the new
// number of entries.
int LVTITELZVB(TitleList& titles);
// 1 one level, 2 two levels, -1 mixed. An empty list, and one that holds
// nothing but a leading 0/0 entry, count as one level.
int LVTITELSTUFIG(const TitleList& titles);
// True when every level-1 number of the list begins with its title n/0;
// true for an empty list.
bool CHECK2STUFIG(const TitleList& titles);

class LVTITELWIN : public _OXLDIALOG {
public:
    explicit LVTITELWIN(QWidget* owner);
};

// The title editor. Titles are created, changed and deleted in memory; OK
// writes them in list order into the chosen title table, which is replaced
// as a whole. _XSIRC: 0 after OK, 2 after "Abbruch" or closing.
class LVTITELDIALOG : public LVTITELWIN {
public:
    LVTITELDIALOG(QWidget* owner, bool lvgr);

    void MODECONTROLS();
    void SETEDITCURSOR();
    void CLEAREDITCONTROLS();
    void PUTEDITDATA();
    std::string BUILDTITEL() const;
    bool TITELALREADYEXISTS(const std::string& levelKey) const;
    bool CHECKINPUT(int field);
    void SAVETITEL();
    void LVTITELSTUFIG1NACHSTUFIG2();
    void LVTITELSTUFIG2NACHSTUFIG1();
    void ERRMSG(const std::string& text);
    void CLEARERRMSG();
    void ENDDIALOG(int result = 2);

    void PUSHBUTTON1();  // OK
    void PUSHBUTTON2();  // Abbruch
    void PUSHBUTTON3();  // Speichern
    void PUSHBUTTON4();  // Löschen
    void PBDIN276();
    void BUTTONCLICK(const std::string& button);
    void LISTBOXSELECT();
    void EDITFOCUSCHANGE(const std::string& edit);

    const TitleList& ATITEL() const { return titles_; }
    std::int16_t _XSIRC = 2;

private:
    void cancelRequested() override { PUSHBUTTON2(); }
    bool modeNew() const;
    bool twoLevels() const;
    void fillList(int select);
    int selected() const;

    bool lvgr_;
    TitleList titles_;
    bool twoLevelsShown_ = false;  // the structure before the last click on its buttons
    bool busy_ = false;            // focus changes while a handler runs save nothing
};

}  // namespace tamo::tender::legacy
