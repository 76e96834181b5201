/*
 * Builds the whole exchange file in a memory buffer and replaces the target only once the last
 * record is in it. The entry function opens the revision's tables and writes the records in the
 * order 01, 02, 10, titles and positions, 99. MorvenWalk turns the row under the positions cursor
 * into one record 20, one 21 and a 25 per long text line. The caller moves that cursor, while the
 * walk moves the quantities cursor itself. A false from any step ends the run before the buffer is
 * put in place, and tooWide tells a refused number from a failed write.
 */
#include "tender/filters/morvenexport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oxbasedialog.h"
#include "app/values/appvalues.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "tender/filters/kxfilters.h"
#include "tender/filters/morven.h"
#include "tender/filters/morvenimport.h"
#include "tender/gaeb90/gaeb90writer.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/lv.h"
#include "tender/model/lvtitel.h"
#include "tender/model/massen.h"
#include "tender/model/revisiontables.h"

namespace tamo::tender::filters {

namespace {

std::string mxFile(const std::string& dir, const std::string& name) {
    return (std::filesystem::path(dir) / name).string();
}

// A text shorter than the prefix never matches, but an empty prefix matches every text, so callers
// must rule that out.
bool mxStartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The output, gathered in memory and put in place whole when it is done: a
// stopped export or a full disk leaves the file before, never a cut one.
class MorvenOut {
public:
    explicit MorvenOut(std::string name) : name_(std::move(name)), file_(::open_memstream(&buffer_, &size_)) {}
    // The stream is closed before the buffer is freed, because fclose still flushes into it and
    // may move it.
    ~MorvenOut() {
        if (file_) (void)std::fclose(file_);
        std::free(buffer_);
    }
    // The stream holds the addresses of buffer_ and size_, and the destructor frees the buffer, so
    // a copy would free it twice.
    MorvenOut(const MorvenOut&) = delete;
    MorvenOut& operator=(const MorvenOut&) = delete;
    bool opened() const { return file_ != nullptr; }
    [[nodiscard]] bool write(const MORVENEXPORTREC& rec) { return rec.WRITEREC(file_); }
    // Written aside and renamed over the file.
    [[nodiscard]] bool close() {
        std::FILE* f = file_;
        // Cleared first so the destructor does not close the stream again; a second close()
        // returns false.
        file_ = nullptr;
        // Only after fclose are buffer_ and size_ final, so the file is written from them
        // afterwards.
        if (!f || std::fclose(f) != 0) return false;
        fs::clearWriteFailure();
        return fs::writeFileAtomic(fs::resolvePath(std::string_view(name_)), std::string_view(buffer_, size_));
    }

private:
    std::string name_;
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    // Declared last: opening the stream needs buffer_ and size_ already initialised, or their
    // initialisers would overwrite what it stored.
    std::FILE* file_;
};

// Borrows the cursors, the output and the mask, so it must not outlive the export call.
struct MorvenWalk {
    app::OXDBSERVER& positions;
    app::OXDBSERVER* quantities;
    MorvenOut& out;
    const classification::OZMASKE& mask;
    bool openOnly, measuredOnly, boqQuantity;
    std::string tooWide;  // "OZ field" of a value refused

    // FALSE when the file could not be written or a value did not fit.
    bool position() {
        app::OXDBSERVER& db = positions;
        // A row left out counts as success; false would stop the whole export.
        if (openOnly && db.getString("PSTATUS") != "O") return true;
        const std::string lbub = db.getString("LB_UB");
        if (mxStartsWith(lbub, "UB")) return true;
        MORVENPOSITION p;
        p.OZ = db.getString("OZ");
        p.UPOS = db.getString("UPOS");
        double quantity = 0;
        if (boqQuantity) {
            quantity = db.getNumber("MENGE");
        } else {
            // The quantity records of a position lie together under this joined key, so the sum
            // ends at the first row with another key. Rows of 2.5, 4 and a deleted 1 give 6.5.
            const std::string key = p.OZ + lbub + p.UPOS;
            if (quantities && quantities->seek(key) && quantities->found()) {
                while (!quantities->eof() &&
                       quantities->getString("OZ") + quantities->getString("LB_UB") + quantities->getString("UPOS") ==
                           key) {
                    if (!quantities->deleted()) quantity += quantities->getNumber("MENGE");
                    if (!quantities->skip(1)) break;
                }
            }
            // Without measuredOnly the position is still written, with quantity 0.
            if (quantity == 0 && measuredOnly) return true;
        }
        p.MATCODE = db.getString("MATCODE");
        p.KURZTEXT = db.getMemo("KURZTEXT");
        p.EINHEIT = db.getString("EINHEIT");
        p.KG = db.getString("KG");
        p.KOSTEN = db.getNumber("KOSTEN");
        p.MONTAGEM = db.getNumber("MONTAGEM");
        p.MONTAGEH = db.getNumber("MONTAGEH");
        p.EP1 = db.getNumber("EP1");
        p.EP2 = db.getNumber("EP2");

        MORVENEXPORTREC r20, r21;
        r20.INIT("20");
        r20.SA20(p);
        r21.INIT("21");
        std::string field;
        if (!r21.SA21(p, quantity, &field)) {
            tooWide = common::trimSpaces(mask.OZINTERN2EXTERN(p.OZ)) + " " + field;
            return false;
        }
        // Record 21 is filled before either record goes out, so a refused number leaves no record
        // 20 without its 21.
        if (!out.write(r20) || !out.write(r21)) return false;
        for (const std::string& line : KXGAEBWRITER::textLines(db.getMemo("LANGTEXT"))) {
            MORVENEXPORTREC r25;
            r25.INIT("25");
            r25.SA25(p, line);
            if (!out.write(r25)) return false;
        }
        return true;
    }
};

}  // namespace

std::int16_t EXPORTORXGTEMORVEN(app::WindowHandle owner, const std::string& file, bool openOnly, bool measuredOnly,
                                bool boqQuantity) {
    if (file.empty()) {
        // Under any other kind of owner window no text appears and the return value alone reports
        // the missing name.
        if (auto* dlg = dynamic_cast<app::_OXBASEDIALOG*>(gui::Dialog::fromWindow(app::ownWidgetOf(owner))))
            dlg->ERRMSG("Es wurde keine Datei angegeben.");
        return -1;
    }
    const std::string& dir = app::currentProjectDirectory();
    const auto pa = KXGETPA(app::ownWidgetOf(owner), mxFile(dir, GETKXSET()));
    if (!pa) return 1;
    classification::OZMASKE mask(pa->_XCOZMASKE);
    if (mask._XSIRC != 0) return 1;
    tender::RevisionTables tables(dir, common::currentRevisionNumber(), mask, *pa);
    fs::clearWriteFailure();
    if (!tables.open({RevisionTable::Titles, RevisionTable::Positions, RevisionTable::Quantities})) {
        TABLESNOTOPENED(owner);
        return 1;
    }
    const LVTITEL& titles = *tables.titles();
    LV& lv = *tables.positions();
    MASSEN& massen = *tables.quantities();

    MorvenOut out(file);
    if (!out.opened()) {
        EXPORTNOTCREATED(owner, file);
        return 1;
    }
    MorvenWalk walk{*lv.ODB(), massen.ODB(), out, mask, openOnly, measuredOnly, boqQuantity, {}};
    const auto body = [&]() -> bool {
        MORVENEXPORTREC rec;
        rec.INIT("01");
        rec.SA01(std::time(nullptr));
        if (!out.write(rec)) return false;
        // INIT blanks the record again, so nothing of record 01 stays in the reused object.
        rec.INIT("02");
        // Three mask places are added behind the OZ for the sub-position number.
        rec.SA02(pa->_XCOZMASKE + "UUU");
        if (!out.write(rec)) return false;
        rec.INIT("10");
        rec.SA10(pa->_XCPROJEKTNUMMER, pa->_XCBEARBEITER, pa->_XCPROJEKTBEZ);
        if (!out.write(rec)) return false;
        app::OXDBSERVER& db = *lv.ODB();
        if (mask.STUFIG() == 0) {
            // Without title levels there is no title to walk: every position
            // in key order.
            for (db.goTop(); !db.eof();) {
                if (!db.deleted() && !walk.position()) return false;
                if (!db.skip(1)) break;
            }
        } else {
            std::vector<TITEL> sorted = titles.ATITEL();
            // A title whose OZ is the beginning of another's sorts before it, and titles with
            // equal OZ keep their order.
            std::stable_sort(sorted.begin(), sorted.end(), [](const TITEL& a, const TITEL& b) { return a.OZ < b.OZ; });
            for (const TITEL& title : sorted) {
                MORVENEXPORTREC r30;
                r30.INIT("30");
                r30.SA30(title.OZ, title.Z1);
                if (!out.write(r30)) return false;
                // Tested after record 30 is written, so titles that cannot hold positions still
                // appear in the file.
                if (!titles.TITELCANHAVEPOS(title.OZ)) continue;
                const std::string prefix = titles.BUILDTITELSEEKSTRING(title.OZ);
                // An empty prefix would match every row and put all positions under this title.
                if (prefix.empty()) continue;
                (void)db.seek(prefix, true);
                // The result of the seek is not used; this test decides, and a title without
                // positions ends the loop at once.
                while (!db.eof() && mxStartsWith(db.getString("OZ"), prefix)) {
                    if (!db.deleted() && !walk.position()) return false;
                    if (!db.skip(1)) break;
                }
            }
        }
        // Must come last: the import check takes an own export without record 99 for a file cut
        // short.
        rec.INIT("99");
        rec.SA99();
        return out.write(rec);
    };
    const bool written = body();
    // Asked before the write result, since a refused value also makes body() false and would
    // otherwise be reported as a file not created.
    if (!walk.tooWide.empty()) {
        (void)app::MBOX(owner, app::_T("Wert passt nicht in das Feld:", "MBOX") + " " + walk.tooWide,
                        app::_T("Fehler", "MBOX"), gui::MB_OK | gui::MB_ICONERROR);
        return 1;
    }
    // close() runs only after a complete body, so a stopped export leaves the earlier file as it
    // was.
    if (!written || !out.close()) {
        EXPORTNOTCREATED(owner, file);
        return 1;
    }
    return 0;
}

std::int16_t EXPORTORXGTEMORVEN(FILTERCALL& call) {
    return EXPORTORXGTEMORVEN(call.dialog, call.file, call.openOnly, call.measuredOnly, call.mode != 4);
}

void installMorvenFilters() {
    installFilterRoutine(13, [](FILTERCALL& call) { return EXPORTORXGTEMORVEN(call); });
    installFilterRoutine(2, [](FILTERCALL& call) { return IMPORTORXGTEMORVEN(call); });
}

}  // namespace tamo::tender::filters
