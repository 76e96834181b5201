#include "cables/dialogs/oxpanelexport.h"

#include <filesystem>
#include <system_error>

#include "app/appvalues.h"
#include "app/mbox.h"
#include "app/oydefaults.h"
#include "app/oysetup.h"
#include "app/translator.h"
#include "cables/cmtable.h"
#include "cables/oxcm.h"
#include "cables/oxcmcable.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyobsdb.h"
#include "classification/oyosystem.h"
#include "classification/ozmaske.h"
#include "common/oxzip.h"
#include "data/tablechecks.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/filedialog.h"
#include "platform/profile/profile.h"

namespace tamo::cables {

using cmtable::cmTrim;

namespace {

namespace pfs = std::filesystem;

app::OYDEFAULTS* packageDefaults() {
    app::OYSETUP* s = app::appObject();
    return s ? s->_XODEFAULTS.get() : nullptr;
}

std::string work(const std::string& name) { return (pfs::path(PANELPACKAGE::workFolder()) / name).string(); }

void removeFiles(const std::vector<std::string>& files) {
    std::error_code ec;
    for (const auto& f : files) pfs::remove(f, ec);
}

}  // namespace

const std::vector<std::string>& PANELPACKAGE::packageFiles() {
    static const std::vector<std::string> files = {"VLTP_S.DBF", "VLTP_S.DBT", "VLTP_D.DBF",
                                                   "VLTP_D.DBT", kCellFile,    kInfoFile};
    return files;
}

std::string PANELPACKAGE::workFolder() {
    const app::OYSETUP* s = app::appObject();
    return s ? s->CTEMP() : std::string();
}

bool PANELPACKAGE::SETEXPORTFILE(QWidget* owner) {
    app::OYDEFAULTS* store = packageDefaults();
    std::string folder = app::currentProjectDirectory();
    if (store) {
        const Value v = store->GETDEFAULT(kPathKey, Value(folder));
        if (v.isText() && !v.text().empty()) folder = v.text();
    }
    gui::FileDialogOptions opt;
    opt.caption = app::_T("Verteiler exportieren");
    opt.filters = {{"*.vltPanel", "*.vltPanel"}};
    opt.initialDir = folder;
    opt.fileName = "MyPanel.vltPanel";
    opt.overwritePrompt = true;
    opt.createPrompt = true;
    opt.fileMustExist = false;
    const std::string chosen = gui::saveFileDialog(owner, opt);
    if (chosen.empty()) return false;
    const pfs::path p(chosen);
    _XCFOLDER = p.parent_path().string();
    _XCFILENAME = p.stem().string();
    _XCFILE = (p.parent_path() / _XCFILENAME).string();
    if (store) store->SETDEFAULT(kPathKey, Value(_XCFOLDER));
    return true;
}

bool PANELPACKAGE::SETUPCELFILE() {
    const std::string cell = work(kCellFile);
    const app::OYSETUP* s = app::appObject();
    const pfs::path seed = pfs::path(s ? s->CDATA() : std::string()) / "Seed" / "mvltCellsSeed.cel";
    std::error_code ec;
    pfs::remove(cell, ec);
    if (!pfs::copy_file(seed, cell, ec)) return app::NOTSAVED(0, cell);
    return true;
}

std::vector<std::string> PANELPACKAGE::SAVEDATA(OXCM& engine, const classification::OYOB& board) {
    std::vector<std::string> handles;
    const auto& tree = engine._XOOBS();
    const classification::OYOSYSTEMPTR system = board._XOOSYSTEM;
    if (!tree || !system || !engine._XODB) return handles;
    const std::string panel = cmTrim(board._XCOZ);

    const std::string info = work(kInfoFile);
    std::error_code ec;
    pfs::remove(info, ec);
    const bool infoWritten =
        profile::writeString(info, "Panel", "Name", board._XCDESCR) &&
        profile::writeString(info, "Panel", "NameShort", board._XCSHORTCUT) &&
        profile::writeString(info, "Panel", "SystemID", system->_XCOZ) &&
        profile::writeString(info, "Panel", "SystemIDStructure", system->_XOOZMASK ? system->_XOOZMASK->COZMASKE() : "");
    if (!infoWritten) {
        (void)app::NOTSAVED(0, info);
        return handles;
    }

    removeFiles({work("VLTP_S.DBF"), work("VLTP_S.DBT"), work("VLTP_D.DBF"), work("VLTP_D.DBT")});
    dbf::Table items, cables;
    if (!data::CHECKKXOBS(work("VLTP_S.DBF")) || !items.open(work("VLTP_S.DBF"), dbf::Share::Exclusive)) {
        (void)app::NOTSAVED(0, work("VLTP_S.DBF"));
        return handles;
    }
    // The cable table's fields, in the DOS code page as the item table.
    if (!cables.create(work("VLTP_D.DBF"), engine._XODB->structure(), dbf::Share::Exclusive, cp::CodePage::CP850)) {
        (void)app::NOTSAVED(0, work("VLTP_D.DBF"));
        return handles;
    }
    bool ok = items.appendBlank() && board.SAVE2DB(items);
    app::OXDBSERVER& db = *engine._XODB;
    for (const auto& item : tree->_XAOBLIST) {
        if (!ok) break;
        const std::string oz = cmTrim(item->_XCOZ);
        if (!classification::OBISLINE(item.get()) || oz.rfind(panel, 0) != 0) continue;
        ok = items.appendBlank() && item->SAVE2DB(items);
        for (const auto& cable : engine.CABLE2ARRAY(system->_XCOZ, oz)) {
            if (!ok) break;
            if (!db.goTo(static_cast<std::uint32_t>(cable->_XIRECNO))) continue;
            ok = cables.appendBlank() && classification::copyRecordByName(db, cables) && cables.commit();
            for (const std::string& h : {cmTrim(db.getString("HFROM")), cmTrim(db.getString("HTO"))})
                if (!h.empty() && std::find(handles.begin(), handles.end(), h) == handles.end()) handles.push_back(h);
        }
    }
    if (!ok) (void)app::NOTSAVED(0, work("VLTP_D.DBF"));
    return handles;
}

bool PANELPACKAGE::CREATEZIP(QWidget* owner) {
    const std::string package = _XCFILE + ".VLTPANEL";
    std::error_code ec;
    pfs::remove(package, ec);
    std::vector<std::string> files;
    for (const auto& f : packageFiles()) files.push_back(work(f));
    common::ZEBZIPOWNER zipOwner;
    if (!common::OXZIP(&zipOwner, package, files, false, false)) return app::NOTSAVED(app::handleOf(owner), package);
    removeFiles(files);
    return true;
}

void installPanelPackage() {
    CMDIALOGLINKS links = cmDialogLinks();
    links.makePanelExport = [] { return std::make_unique<PANELPACKAGE>(); };
    setCmDialogLinks(std::move(links));
}

}  // namespace tamo::cables
