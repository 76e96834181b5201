#pragma once
// The import framework: the fields of an import, their ordered lists and the
// import base that keeps the configuration (which field comes from which
// worksheet column, first and last row), records each row's status and
// messages on its list item, writes the error log "IMPLOG.DAT" and reads and
// writes the import template files (".IMP").
//
// The base knows neither the source nor the target of the data: the Excel
// reading and the tendering imports derive from it.
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gui/controls.h"

namespace tamo::tender {

// One data field of an import.
class IMPFIELD {
public:
    IMPFIELD(std::int16_t code, std::string header, std::string lvName, std::int16_t lvSize, std::int16_t lvMargin,
             bool readOnly = false);

    std::string _XCHEADER;          // display name, already translated
    std::int16_t _XSICODE = 0;      // unique within one import; the key of every lookup
    std::string _XSLVNAME;          // its column in the data list view
    std::int16_t _XSILVSIZE = 0;    // column width in characters
    std::int16_t _XSILVMARGIN = 0;  // 0 left, 1 right
    std::string _XCCOL;             // worksheet column letters; empty until configured
    bool _XLREADONLY = false;       // compulsory: configured by the import itself
    std::any _XUVALUE;              // free for the imports
};

using IMPFIELDPTR = std::shared_ptr<IMPFIELD>;

// An ordered list of fields. It holds references: one field can stand in
// several lists.
class IMPREC {
public:
    void ADDFIELD(const IMPFIELDPTR& field);
    // Removes the member with the field's code; nothing when there is none.
    void DELFIELD(const IMPFIELD& field);
    int GETFIELDINDEX(const IMPFIELD& field) const;  // 1-based, 0 none
    IMPFIELDPTR GETFIELD(const IMPFIELD& field) const;
    IMPFIELDPTR GETFIELDBYINDEX(int n) const;  // 1-based; null out of range
    int IHOWMANYFIELDS() const { return static_cast<int>(_XAFIELDS.size()); }
    // The first member whose column text is exactly this one.
    IMPFIELDPTR GETFIELDBYCOL(const std::string& column) const;
    IMPFIELDPTR GETFIELDBYCODE(int code) const;
    int GETFIELDINDEXBYCODE(int code) const;
    void SORTFIELDS();
    // One entry per member (text the header, value the code), the first selected.
    bool FIELDS2LB(gui::ListBox& lb) const;
    // Lays out the data list view for these fields.
    void SETUPDATALV(gui::ListView& lv) const;

    std::vector<IMPFIELDPTR> _XAFIELDS;
};

// One message of a record: its status and its line.
using IMPMESSAGE = std::pair<int, std::string>;
using IMPMESSAGES = std::vector<IMPMESSAGE>;

// The messages a record holds (the value of its status column); empty when none.
IMPMESSAGES impMessages(const gui::ListViewItem& item);

// A list-view column width given in characters of the list's font, in pixels.
int impColumnPixels(const gui::ListView& lv, int chars);

class IMP {
public:
    virtual ~IMP() = default;

    // Record status: the item's state image number.
    static constexpr int KSTATUSOK = 1;
    static constexpr int KSTATUSWARNING = 2;
    static constexpr int KSTATUSERROR = 3;
    // Import result: the item's image number.
    static constexpr int KIMPORTNONE = 1;
    static constexpr int KIMPORTOK = 2;
    static constexpr int KIMPORTERROR = 3;
    static std::string KSTATUSOKSTRING();
    static std::string KSTATUSWARNINGSTRING();
    static std::string KSTATUSERRORSTRING();

    // Columns of the data and the configuration list views.
    static constexpr const char* kStatusColumn = "IMPDATA_STATUS";
    static constexpr const char* kRowColumn = "IMPDATA_ROW";
    static constexpr const char* kConfFieldColumn = "IMPCONF_FIELD";
    static constexpr const char* kConfColColumn = "IMPCONF_COL";

    // Creates the empty configured list, then the import's fields.
    virtual void INIT();
    // Base: the empty free list. An import adds its fields to the free list
    // and configures its compulsory ones with their default columns.
    virtual void SETUPFIELDS();

    void SETUPCONFLV(gui::ListView& lv) const;
    bool FIELDS2LB(gui::ListBox& lb) const { return _XOFREEFIELDS.FIELDS2LB(lb); }
    // One item per configured field (the field its value), then
    // selects item `row` (0: the last; beyond the count: the last).
    void FIELDS2CONFLV(gui::ListView& lv, int row = 0) const;
    // Moves a free field to the end of the configured list.
    void ADDFIELD(const IMPFIELDPTR& field);
    // True when no configured field has exactly this column.
    bool CHECKCOL(const std::string& column) const;
    // Keeps both lists, every field's column and the first and last row, so
    // that CANCELEDIT brings the configuration back as it was (the callers
    // expect that, also for columns changed in between).
    void STARTEDIT();
    void CANCELEDIT();
    // Moves a configured field back to the free list (sorted by code); the
    // field keeps its column.
    void DELFIELD(const IMPFIELDPTR& field);
    void SETUPDATALV(gui::ListView& lv) const { _XOIMPFIELDS.SETUPDATALV(lv); }

    // Base: nothing, TRUE.
    virtual bool VALIDATEFIELD(const IMPFIELD& field, const std::string& text, gui::ListViewItem& item);
    virtual bool GETDATA(gui::ListView& lv);
    virtual bool IMPORTDATA(gui::ListView& lv, bool importWarnings);
    virtual void DESTROY() {}

    // Adds the message (when not empty) to the record and raises its
    // status; true when the status was raised. A status is never lowered.
    bool DISPLAYSTATUS(int status, gui::ListViewItem& item, const IMPFIELD* field, const std::string& message);

    // The error log's path: "IMPLOG.DAT" in the exchange folder.
    static std::string logFilePath();
    // The log's bytes (cp1252, CR LF) for the records of the list.
    std::string logText(const gui::ListView& lv) const;
    // Writes the log; false (after the message) when it cannot be written,
    // and the caller then does not open it.
    [[nodiscard]] bool CREATELOGFILE(const gui::ListView& lv) const;
    // Opens the log in the desktop's text viewer.
    bool LAUNCHLOGFILE() const;

    // Reads a template file into the configuration; a rejected file leaves
    // lists, columns and rows as they were and answers false. Besides what
    // names no field, a first or last row beyond 0 to 32767 rejects it.
    bool LOADFROMIMPFILE(const std::string& file);
    // Writes the configuration to a template file; false when it cannot.
    [[nodiscard]] bool SAVE2IMPFILE(const std::string& file) const;

    std::int16_t _XSIRC = 0;
    IMPREC _XOFREEFIELDS;
    IMPREC _XOIMPFIELDS;
    IMPREC _XOFREEFIELDSSAVED;
    IMPREC _XOIMPFIELDSSAVED;
    std::int16_t _XSISTARTROW = 1;
    std::int16_t _XSISTOPROW = 100;
    std::string _XCIMPNAME;

private:
    std::vector<std::pair<IMPFIELDPTR, std::string>> savedColumns_;
    std::int16_t savedStartRow_ = 1;
    std::int16_t savedStopRow_ = 100;
};

}  // namespace tamo::tender
