/*
 * Carries cable data over to symbols that were copied in a drawing. Two passes over tables in the
 * project folder add the copied boards and transitions to their structures and collect old/new
 * pairs. A handle file is then loaded into an indexed transfer table, and cable records are
 * duplicated with the help of that table and the pairs. That pass in turn collects the copied
 * symbols with a new transition, which are finally written to the drawing database and handed to
 * the CAD side. The steps share the member lists, so their order matters: a cable pass without the
 * pairs would find no new line.
 */
#include "cables/oxtrans.h"

#include <memory>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "cables/cmtable.h"
#include "cables/oxcm.h"
#include "cadlink/dispatchtable.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/strings.h"
#include "objects/oxi.h"
#include "objects/oxidataipc.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"

namespace tamo::cables {

namespace {

// Marks the copied entries' descriptions; the boards' macros get it as well, unless they are
// empty.
constexpr const char* kCopyPrefix = "<Kopie> ";

std::string projectFile(const char* name) { return fs::join(app::currentProjectDirectory(), name).string(); }

std::string masterFile(const char* name) {
    const auto* setup = app::appObject();
    return fs::join(setup ? setup->CSOFT2() : std::string(), name).string();
}

// The characters from the fourth on: the item OZ of a full OZ.
std::string itemOzOf(const std::string& fullOz) {
    return fullOz.size() > 3 ? common::trimSpaces(fullOz.substr(3)) : std::string();
}

// Columns `from` (0-based) for `width` characters of a handle-file line.
std::string column(const std::string& line, std::size_t from, std::size_t width) {
    // substr throws when the start lies beyond the end, so a short line must be caught first. A
    // line of 10 characters gives an empty text for the new handle, which starts at offset 31.
    return from < line.size() ? line.substr(from, width) : std::string();
}

// Null when there is no document manager or it has no document; callers have to check.
objects::OXIDOC* openDrawingDatabase() {
    objects::OXIDOCMANAGER* docs = objects::docManager();
    return docs ? docs->_XODOC : nullptr;
}

}  // namespace

OXTRANS::~OXTRANS() { CLEANUP(); }

// Leaves the pointer empty, so that repeated calls are harmless: DESTROY, the destructor and
// OPENDBS all come through here.
void OXTRANS::CLEANUP() {
    if (!_XOTRANSDB) return;
    app::CLOSEDB(_XOTRANSDB.get());
    _XOTRANSDB.reset();
}

// Texts are collected in order whether shown or not. Most structure problems go in silently, so
// that a long table does not raise a box per row.
bool OXTRANS::ERROR(const std::string& text, bool show) {
    _XAERRORS.push_back(text);
    if (show) app::MBOX(0, text, "Info", gui::MB_OK | gui::MB_ICONINFORMATION | gui::MB_TASKMODAL);
    return true;
}

void OXTRANS::PROCESS() {
    (void)CHECKCMOBS();
    (void)CHECKLINKOBS();
    // Without the transfer table or an open drawing no cable is duplicated
    // and no object changed; the CAD side still gets its (empty) object list.
    if (OPENDBS() && openDrawingDatabase()) (void)UPDATECMDATA();
    (void)UPDATEEDB();
}

// ---- structures

bool OXTRANS::CHECKCMOBS() {
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(projectFile(kBoardFile), "", true, db)) return false;
    classification::OYOSYSTEMS systems(masterFile("OXCM.INI"));
    std::string current;
    std::unique_ptr<classification::OYOBS> tree;
    const std::string structure = projectFile("CMSTRUCT.DBF");
    // Does nothing until a first tree is loaded. A failed save is reported, but the pass goes on
    // and the pairs collected so far stay valid for the cable pass.
    const auto save = [&] {
        if (tree && !tree->SAVE2DB()) (void)app::NOTSAVED(0, structure);
    };
    for (db->goTop(); !db->eof(); db->skip()) {
        if (db->deleted()) continue;
        const std::string oldOz = common::trimSpaces(db->getString("OZOLD"));
        const std::string newOz = common::trimSpaces(db->getString("OZNEW"));
        const std::string system = oldOz.substr(0, std::min<std::size_t>(3, oldOz.size()));
        // A tree holds one system, the first three characters of the OZ. It is kept while
        // consecutive rows share that system; rows that alternate between systems cost a save and
        // a reload at each change.
        if (system != current) {
            auto definition = systems.GETOSYSTEMBYOZ(system);
            if (!definition) {
                // The previous tree and its system stay in place, so a later row of that system
                // can go on with it.
                ERROR("Unbekanntes Ordnungssystem: " + system);
                continue;
            }
            // Must come before the next tree is built: both work on the same structure file, and
            // the new tree should be loaded from a file that already holds the previous
            // insertions.
            save();
            tree = std::make_unique<classification::OYOBS>(structure, definition);
            current = system;
        }
        const std::string itemOz = itemOzOf(oldOz);
        // The test for an empty item also guards the tree pointer. A blank OZOLD in the first row
        // equals the initial empty system, so no tree has been loaded yet.
        const classification::OYOBPTR old = itemOz.empty() ? nullptr : tree->SEEKOB(itemOz);
        if (!old) {
            ERROR("Unbekannter Ordnungsbegriff: " + itemOz);
            continue;
        }
        // The full OZ is kept, system included, because GETNEWLINE compares it with system and
        // line number joined. The pair is noted even if the new OZ already exists in the tree.
        _XAOZPAIRS.emplace_back(oldOz, newOz);
        // The descendants as they were before the copy joins the tree.
        const auto children = tree->GETCHILDRENFAST(itemOz);
        auto copy = std::make_shared<classification::OYOB>(
            tree->_XOOSYSTEM, newOz, kCopyPrefix + old->_XCDESCR, old->_XCSHORTCUT,
            old->_XCMACRO.empty() ? std::string() : kCopyPrefix + old->_XCMACRO, false, old->_XUDATA);
        // An entry already there is left as it is, so a repeated run does not add a second copy.
        if (!tree->THISOBEXISTS(copy->_XCOZ)) (void)tree->INSERTOB(copy, true, false);
        for (const auto& child : children) {
            const std::string full = common::trimSpaces(child->_XCOBOZ);
            auto item = std::make_shared<classification::OYOB>(
                tree->_XOOSYSTEM, newOz + (full.size() > newOz.size() ? full.substr(newOz.size()) : std::string()),
                child->_XCDESCR, child->_XCSHORTCUT, child->_XCMACRO, false, child->_XUDATA);
            if (!tree->THISOBEXISTS(item->_XCOZ)) (void)tree->INSERTOB(item, true, false);
        }
    }
    // The loop saves a tree only on a change of system; the last one is saved here.
    save();
    app::CLOSEDB(db.get());
    return true;
}

bool OXTRANS::CHECKLINKOBS() {
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(projectFile(kLinkFile), "", true, db)) return false;
    classification::OYOSYSTEMS systems(masterFile("OXI.INI"));
    const std::string structure = projectFile("CMLINKS.DBF");
    const classification::OYOSYSTEMPTR system = systems.GETOSYSTEMBYOZ("004");
    if (!system) {
        app::CLOSEDB(db.get());
        // ERROR answers true, so an unknown system also ends this step with true; the difference
        // shows only in the collected texts.
        return ERROR("Unbekanntes Ordnungssystem: 004");
    }
    // Loaded as the cable engine loads it: descriptions as stored.
    classification::OYOBS tree(structure, system, false, true);
    for (db->goTop(); !db->eof(); db->skip()) {
        if (db->deleted()) continue;
        const std::string oldOz = common::trimSpaces(db->getString("OZOLD"));
        const std::string newOz = common::trimSpaces(db->getString("OZNEW"));
        const std::string itemOz = itemOzOf(oldOz);
        const classification::OYOBPTR old = itemOz.empty() ? nullptr : tree.SEEKOB(itemOz);
        if (!old) {
            ERROR("Unbekannter Zeichnungsübergang: " + itemOz);
            continue;
        }
        // Both sides are kept without the system prefix, unlike the board pairs, because the link
        // fields of the cable records are looked up by the item OZ alone. With 004A1 copied to
        // 004A2 the pair is A1 and A2.
        _XALINKPAIRS.emplace_back(itemOz, itemOzOf(newOz));
        auto copy = std::make_shared<classification::OYOB>(tree._XOOSYSTEM, newOz, kCopyPrefix + old->_XCDESCR,
                                                           old->_XCSHORTCUT, old->_XCMACRO, false, old->_XUDATA);
        if (!tree.THISOBEXISTS(copy->_XCOZ)) (void)tree.INSERTOB(copy, false, false);
    }
    if (!tree.SAVE2DB()) (void)app::NOTSAVED(0, structure);
    app::CLOSEDB(db.get());
    return true;
}

// ---- handle transfer table

bool OXTRANS::OPENDBS() {
    // A transfer table left open from an earlier run has to be closed before its file is removed.
    CLEANUP();
    const std::string table = projectFile(kTransferTable);
    const std::string index = projectFile(kTransferIndex);
    std::error_code ec;
    // The error code overload keeps a missing file from throwing. Both files go, so that no
    // handles or index entries of an earlier copy are found.
    std::filesystem::remove(table, ec);
    std::filesystem::remove(index, ec);
    {
        // The CAD side reads the table in the DOS code page.
        dbf::Table created;
        const dbf::Structure fields = {{"ID", 'C', 1, 0}, {"H_OLD", 'C', 30, 0}, {"H_NEW", 'C', 30, 0}};
        // The exclusive table object ends with this block, before the file is opened again in
        // shared mode.
        if (!created.create(table, fields, dbf::Share::Exclusive, cp::CodePage::CP850)) return false;
    }
    app::OXDBSERVERPTR db;
    if (!app::OPENDBSHARED(table, {{index, "ID + H_OLD"}}, false, db, true)) return false;
    const auto* setup = app::appObject();
    const auto text = fs::readFile(fs::join(setup ? setup->CTEMP() : std::string(), kHandleFile));
    // A handle file that cannot be read counts as empty: the table then has no rows, the step
    // still succeeds, and the later lookups find nothing.
    for (const std::string& line : common::MEMO2ARRAYCRLF(text.value_or(std::string()))) {
        if (line.empty()) continue;
        // Fixed columns: kind, old key (30), new handle (30).
        if (!(db->appendBlank() && db->putString("ID", column(line, 0, 1)) &&
              db->putString("H_OLD", column(line, 1, kKeyWidth)) &&
              db->putString("H_NEW", column(line, 1 + kKeyWidth, kKeyWidth)) && db->commit())) {
            db->unlock();
            app::CLOSEDB(db.get());
            return app::NOTSAVED(0, table);
        }
        db->unlock();
    }
    // Handed to the member only once the whole file is stored. After a failed row the member stays
    // empty and GETNEWHANDLE answers with an empty text.
    _XOTRANSDB = std::move(db);
    return true;
}

std::string OXTRANS::GETNEWHANDLE(const std::string& key, const std::string& kind) {
    // A key wider than the field cannot have been stored whole.
    if (!_XOTRANSDB || key.size() > kKeyWidth) return {};
    app::OXDBSERVER& db = *_XOTRANSDB;
    const std::string wanted = kind + key;
    if (!db.seek(wanted)) return {};
    for (; !db.eof(); db.skip()) {
        const std::string id = db.getString("ID");
        const std::string old = db.getString("H_OLD");
        // Index keys are in order, so the first row that no longer begins with the wanted text
        // ends the search.
        if ((id + old).rfind(wanted, 0) != 0) break;
        // The prefix test alone would accept longer keys: a search for S and D1-2F also passes
        // D1-2F0. Comparing the trimmed fields demands the whole key.
        if (common::trimSpaces(id) + common::trimSpaces(old) == wanted)
            return common::trimSpaces(db.getString("H_NEW"));
    }
    return {};
}

std::string OXTRANS::GETNEWLINE(const std::string& line) const {
    for (const auto& [oldOz, newOz] : _XAOZPAIRS)
        if (line.compare(0, oldOz.size(), oldOz) == 0)
            return (newOz.size() > 3 ? newOz.substr(3) : std::string()) +
                   line.substr(std::min(oldOz.size(), line.size()));
    return {};
}

std::string OXTRANS::GETNEWLINK(const std::string& link) const {
    if (link.empty()) return {};
    for (const auto& [oldOz, newOz] : _XALINKPAIRS)
        if (oldOz == link) return newOz;
    return {};
}

// ---- cables and objects

bool OXTRANS::UPDATECMDATA() {
    // Once obtained, the engine has to be destroyed on both ways out, also when it came up without
    // its table.
    auto engine = OXCM::INIT({}, nullptr, nullptr, nullptr, nullptr, nullptr, true);
    if (engine->_XSIRC == -1 || !engine->_XODB) {
        engine->DESTROY();
        return false;
    }
    app::OXDBSERVER& db = *engine->_XODB;
    objects::OXIDOC* doc = openDrawingDatabase();
    const std::string drawing = doc ? doc->_XCLOGICALNAME : std::string();
    const auto tooLong = [&](const char* field, const std::string& value) {
        const int pos = db.fieldPos(field);
        // Counts characters, not UTF-8 bytes, so an umlaut takes one place. A field the table does
        // not have is not reported as too long.
        if (pos <= 0 || cp::utf8Length(value) <= static_cast<std::size_t>(db.field(pos).length)) return false;
        ERROR(app::_T("Der Wert ist für das Feld zu lang und wird nicht gespeichert:") + " " + field + " " + value,
              true);
        return true;
    };
    // Without an active index, so that records appended in the loop do not disturb the pass, which
    // goes by record number.
    db.setOrder(0);
    // Only the records there before the pass: a copy whose key maps again
    // (a self-mapping line or a chain in the handle file) is not copied anew.
    const std::uint32_t last = db.lastRec();
    for (std::uint32_t rec = 1; rec <= last; ++rec) {
        if (!db.goTo(rec) || db.deleted()) continue;
        const std::string dwg = common::trimSpaces(db.getString("DWG"));
        // The key joins drawing and handle: drawing D1 and handle 2F give D1-2F, looked up under
        // kind S. Both ends must have a new handle; a cable with just one end copied is not
        // duplicated.
        const std::string from = GETNEWHANDLE(dwg + "-" + common::trimSpaces(db.getString("HFROM")), "S");
        if (from.empty()) continue;
        const std::string to = GETNEWHANDLE(dwg + "-" + common::trimSpaces(db.getString("HTO")), "S");
        if (to.empty()) continue;
        const std::string oldLine = common::trimSpaces(db.getString("SYSNR")) +
                                    common::trimSpaces(db.getString("LINENR"));
        const std::string line = GETNEWLINE(oldLine);
        if (line.empty()) {
            ERROR("Transformation undefiniert: " + oldLine);
            continue;
        }
        std::vector<std::string> route;
        for (const std::string& h : common::MEMO2ARRAYCRLF(db.getMemo("TR"))) {
            const std::string n = GETNEWHANDLE(dwg + "-" + h, "T");
            // A route handle without a translation is kept, so the route retains its length and
            // order.
            route.push_back(n.empty() ? h : n);
        }
        std::string links[4];
        const char* linkFields[4] = {"LINKFF", "LINKFT", "LINKTF", "LINKTT"};
        for (int i = 0; i < 4; ++i) links[i] = GETNEWLINK(common::trimSpaces(db.getString(linkFields[i])));
        // Checked before the append, so that a value that does not fit leaves no half-filled
        // record behind.
        if (tooLong("DWG", drawing) || tooLong("LINENR", line) || tooLong("HFROM", from) || tooLong("HTO", to))
            continue;

        // The copy starts with the original's contents, and only the changed fields are
        // overwritten. A link without a new transition therefore keeps the value it was copied
        // with.
        bool ok = cmtable::appendCopyOfCurrent(db) && db.putString("DWG", drawing) && db.putString("LINENR", line) &&
                  db.putString("HFROM", from) && db.putString("HTO", to) && db.putMemo("TR", common::ARRAY2MEMO(route));
        for (int i = 0; ok && i < 4; ++i)
            if (!links[i].empty()) ok = db.putString(linkFields[i], links[i]);
        ok = ok && db.commit();
        // Runs on failure as well; otherwise the appended record would stay locked.
        db.unlock();
        if (!ok) {
            (void)app::NOTSAVED(0, db.path());
            continue;
        }
        // Each handle is noted once with its first link. Several cables may end at the same
        // symbol, and UPDATEEDB would otherwise save and list that symbol repeatedly.
        const auto remember = [&](const std::string& handle, const std::string& link) {
            if (link.empty()) return;
            for (const auto& entry : _XALINKSYMS)
                if (entry.first == handle) return;
            _XALINKSYMS.emplace_back(handle, link);
        };
        // Reached only after a successful commit. The from symbol takes the translated LINKFT and
        // the to symbol the translated LINKTF.
        remember(from, links[1]);
        remember(to, links[2]);
    }
    engine->DESTROY();
    return true;
}

bool OXTRANS::UPDATEEDB() {
    objects::OXIDOC* doc = openDrawingDatabase();
    objects::OXIDATAIPC list;
    for (const auto& [handle, link] : _XALINKSYMS) {
        auto object = std::make_shared<objects::OXIOBJECT>();
        object->SETUPOBJECT(objects::OXI::KOBJECTTYPESYM);
        object->SETPROPVALUE(objects::OXI::KPROPCADHANDLE, common::trimSpaces(handle));
        if (!doc || !doc->SEEKOBJECT(*object)) {
            ERROR(app::_T("Objekt nicht gefunden:") + " " + common::trimSpaces(handle), true);
            continue;
        }
        // The stored properties are read before the link is set; the other way round the read
        // could put the old link back.
        object->READFROMDB(*doc);
        object->SETPROPVALUE(objects::OXI::KPROPCMLINK, common::trimSpaces(link));
        if (!doc->SAVEOBJECT(*object, false, true)) {
            (void)app::NOTSAVED(0, objects::drawingDatabaseName());
            continue;
        }
        // Only objects that were really saved join the list, so the CAD side is not told of a link
        // the database does not hold.
        list.ADDOBJECT(object);
    }
    (void)objects::putObjectsForCad(list, 0);
    return true;
}

bool OXTRANSACTION() {
    // A fresh object per call, so pairs and symbols of an earlier copy cannot leak into this one;
    // its destructor closes the transfer table.
    OXTRANS trans;
    trans.PROCESS();
    return true;
}

void installHandleTranslation() {
    cadlink::registerRoutine("OXTRANSACTION", [](cadlink::TAMOCADCOM&) { (void)OXTRANSACTION(); });
}

}  // namespace tamo::cables
