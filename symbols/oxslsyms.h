#pragma once
// The symbol table of the symbol library: "OXSL.DBF" with its index
// "OXSL.IX1" on OZ, and the symbols of the group listed last.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/tables/oopendbf.h"
#include "classification/oyob.h"
#include "platform/dbf/dbf.h"
#include "symbols/oxslsym.h"

namespace tamo::symbols {

class OXSLSYMS {
public:
    // Reads the settings, brings the table up to its fields and opens it;
    // the caller tests _XSIRC (-1: the table could not be opened).
    OXSLSYMS(OZMASKPTR mask, bool shared);
    ~OXSLSYMS();
    OXSLSYMS(const OXSLSYMS&) = delete;
    OXSLSYMS& operator=(const OXSLSYMS&) = delete;

    const OZMASKPTR& OOZMASK() const { return mask_; }

    // The symbol whose trimmed OZ equals the trimmed text; nullptr for none.
    OXSLSYMPTR GETSYM(std::string_view symbolOz);
    std::string SEEKDWG(std::string_view ozPrefix, std::string_view cellName);
    // List position of the new symbol; 0 when the group could not be rewritten.
    int NEWSYM(const std::string& group, int position);
    long GETNEWNR() const;
    bool ISFREENR(long number) const;
    int INSERTSYMS(const std::vector<OXSLSYMPTR>& symbols, int position, const std::string& group);
    std::vector<OXSLSYMPTR> DELETESYMS(const std::vector<OXSLSYMPTR>& symbols, bool keepFiles = false);
    // Notes and locks the records of the current group list; false, with
    // nothing changed and nothing locked, when a lock is declined.
    bool DELETECURRENTSYMGROUP();
    // Appends the current group list in list order, then deletes the noted
    // records. False, with the table as it was, when a lock is declined or a
    // symbol does not fit its record, or without a DELETECURRENTSYMGROUP before.
    bool WRITECURRENTSYMGROUP();
    std::vector<OXSLSYMPTR> SYMS2ARRAY(const std::string& group);
    bool SYMS2LV(gui::ListView& listView, const std::string& group, int selectPosition = 1,
                 const std::string& selectOz = {});
    bool SETUPLV(gui::ListView& listView, int numberWidth = 5);
    static std::string FORMATDGNAME(std::string_view name);
    // Carries the group tree's change notices into the table, the symbol
    // files, the cell libraries and the 3D position files. FALSE when a
    // record could not be written: the run stops there, no folder removed.
    bool PROCESSOBNOTIFICATIONS(const std::vector<classification::OYOBNOTIFICATIONPTR>& notices);
    // Appends the insertion data of a placed object's symbol for the CAD
    // side's data groups.
    bool ADDDGDATA(const objects::OXIOBJECT& object, std::vector<std::string>& list, OXSL& library);
    void DESTROY();

    // The fields the table is brought up to, in this order.
    static const dbf::Structure& upgradeFields();
    // The structure of a new table: the ten base fields, then the upgrade fields.
    static dbf::Structure newTableStructure();

    std::int16_t _XSIRC = 0;
    bool _XLSHARED = true;
    app::OXDBSERVERPTR _XODB;
    std::vector<OXSLSYMPTR> _XACURRENT;
    std::string _XCBLOCKSEPARATOR;
    std::string _XCCIRCUITATTNAME;

private:
    std::vector<OXSLSYMPTR> collect(const std::string& group, std::vector<std::string>* pictures);
    void rollBack(const std::vector<std::uint32_t>& appended);

    OZMASKPTR mask_;
    // Records noted by DELETECURRENTSYMGROUP for the rewrite in progress.
    std::vector<std::uint32_t> noted_;
    bool rewritePending_ = false;
};

// The picture list SYMS2LV or SETUPLV gave the list view; nullptr for none.
const gui::ImageList* symbolImageList(const gui::ListView& listView);

}  // namespace tamo::symbols
