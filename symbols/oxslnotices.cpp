// The group tree's change notices carried into the symbol table and the
// library folders: deleted, renumbered or moved, and duplicated items.
#include <filesystem>
#include <map>
#include <optional>

#include "classification/ozmaske.h"
#include "common/fileutil.h"
#include "common/findfile.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "platform/fs/fs.h"
#include "symbols/oxslsyms.h"
#include "symbols/symlinks.h"
#include "symbols/symutil.h"

namespace tamo::symbols {

using classification::OYOBNOTIFICATION;
using classification::OYOBNOTIFICATIONPTR;

namespace {

using util::joinPath;

namespace stdfs = std::filesystem;

bool startsWithNonEmpty(std::string_view s, std::string_view prefix) {
    return !prefix.empty() && s.substr(0, prefix.size()) == prefix;
}

bool sameContent(const stdfs::path& a, const stdfs::path& b) {
    std::error_code ec;
    if (stdfs::file_size(a, ec) != stdfs::file_size(b, ec) || ec) return false;
    // A file that cannot be read is not known to have arrived.
    const std::optional<std::string> x = fs::readFile(a);
    const std::optional<std::string> y = fs::readFile(b);
    return x && y && *x == *y;
}

// Moves what is left in the old library folder into the new one. A file the
// new folder already holds with the same content has arrived; one that holds
// a different file of that name keeps the old folder. True when the old
// folder could be removed.
bool moveLibraryFolder(const stdfs::path& from, const stdfs::path& to) {
    std::error_code ec;
    if (!stdfs::is_directory(from, ec)) return true;
    stdfs::create_directories(to, ec);
    bool complete = true;
    for (const auto& entry : stdfs::directory_iterator(from, ec)) {
        if (!entry.is_regular_file()) {
            complete = false;
            continue;
        }
        const stdfs::path target = to / entry.path().filename();
        std::error_code e;
        if (!stdfs::exists(target, e)) {
            stdfs::rename(entry.path(), target, e);
            if (e) {
                stdfs::copy_file(entry.path(), target, e);
                if (!e) stdfs::remove(entry.path(), e);
            }
            if (e) complete = false;
        } else if (sameContent(entry.path(), target)) {
            stdfs::remove(entry.path(), e);
        } else {
            complete = false;
        }
    }
    if (!complete) return false;
    return stdfs::remove(from, ec) && !ec;
}

void deleteLibraryFolder(const stdfs::path& folder) {
    std::error_code ec;
    for (const auto& entry : stdfs::directory_iterator(folder, ec))
        if (entry.is_regular_file()) stdfs::remove(entry.path(), ec);
    stdfs::remove(folder, ec);
}

}  // namespace

bool OXSLSYMS::PROCESSOBNOTIFICATIONS(const std::vector<OYOBNOTIFICATIONPTR>& notices) {
    auto& settings = symbolSettings();
    const std::string symbolDir = settings.symbolFileDirectory();
    const std::string masterDir = settings.masterDataDirectory();
    const auto atLibraryLevel = [this](const OYOBNOTIFICATION& n) {
        return mask_ && mask_->THISTITELSTUFIG(n._XCOZOLD) == 1;
    };

    // Pass 1: cell library and 3D positions of renumbered and duplicated libraries.
    for (const auto& n : notices) {
        if (!n || !atLibraryLevel(*n)) continue;
        if (n->_XSITYPE != OYOBNOTIFICATION::KOZCHANGED && n->_XSITYPE != OYOBNOTIFICATION::KDUPLICATED) continue;
        std::error_code ec;
        stdfs::create_directories(joinPath(symbolDir, n->_XCOZNEW), ec);
        common::COPYFILE32(joinPath(joinPath(symbolDir, n->_XCOZOLD), "vltCells.cel"),
                           joinPath(joinPath(symbolDir, n->_XCOZNEW), "vltCells.cel"), false);
        common::COPYFILE32(joinPath(masterDir, "OXSL" + n->_XCOZOLD + ".INI"),
                           joinPath(masterDir, "OXSL" + n->_XCOZNEW + ".INI"), false);
    }

    // Pass 2: the records, in record order.
    if (!_XODB) return true;
    _XODB->setOrder(0);
    // A copy takes only the notices after the one that made it, so a copy
    // placed under its own source is not copied again.
    std::map<std::uint32_t, std::size_t> firstNotice;
    const auto cellStillUsed = [this, &notices](std::uint32_t self, const std::string& lib, const std::string& cell) {
        const std::uint32_t here = _XODB->recNo();
        bool used = false;
        for (_XODB->goTop(); !_XODB->eof() && !used; _XODB->skip()) {
            if (_XODB->recNo() == self || _XODB->deleted()) continue;
            const std::string oz = common::trimSpaces(_XODB->getString("OZ"));
            if (!startsWithNonEmpty(oz, lib)) continue;
            bool goes = false;
            for (const auto& n : notices)
                if (n && n->_XSITYPE == OYOBNOTIFICATION::KDELETED && startsWithNonEmpty(oz, n->_XCOZOLD)) goes = true;
            if (!goes && common::upperAscii(common::trimSpaces(_XODB->getString("DWG"))) == cell) used = true;
        }
        _XODB->goTo(here);
        return used;
    };
    // A record that cannot be written stops the run before any folder or
    // file is removed: the caller must not take the notices for carried out.
    const auto stop = [this] {
        _XODB->setOrder(1);
        return false;
    };
    for (_XODB->goTop(); !_XODB->eof(); _XODB->skip()) {
        const std::uint32_t recno = _XODB->recNo();
        const auto made = firstNotice.find(recno);
        const std::size_t from = made == firstNotice.end() ? 0 : made->second;
        for (std::size_t i = from; i < notices.size(); ++i) {
            const auto& n = notices[i];
            if (!n) continue;
            const std::string oz = _XODB->getString("OZ");
            if (!startsWithNonEmpty(oz, n->_XCOZOLD)) continue;
            OXSLSYM symbol(*_XODB, mask_);
            const std::string rest = common::trimSpaces(oz.substr(n->_XCOZOLD.size()));
            if (n->_XSITYPE == OYOBNOTIFICATION::KOZCHANGED) {
                const bool ok = _XODB->rlock(recno) && _XODB->putString("OZ", n->_XCOZNEW + rest) && _XODB->commit();
                _XODB->unlock();
                if (!ok) return stop();
                symbol.CHANGEGROUP(n->_XCOZNEW);
            } else if (n->_XSITYPE == OYOBNOTIFICATION::KDELETED) {
                const bool ok = _XODB->rlock(recno) && _XODB->deleteRecord() && _XODB->commit();
                _XODB->unlock();
                if (!ok) return stop();
                const std::string cell = common::upperAscii(common::trimSpaces(symbol._XCDWG));
                if (!cellStillUsed(recno, symbol._XCLIB, cell)) symbol.DELETEFILES();
                break;  // a deleted record takes no further notice
            } else if (n->_XSITYPE == OYOBNOTIFICATION::KDUPLICATED) {
                const auto values = data::DBF2ARRAY(*_XODB);
                if (!_XODB->appendBlank()) return stop();
                const std::uint32_t copy = _XODB->recNo();
                data::ARRAY2DBF(*_XODB, values);
                const bool ok = _XODB->putString("OZ", n->_XCOZNEW + rest) && _XODB->commit();
                _XODB->unlock();
                if (!ok) return stop();
                firstNotice[copy] = i + 1;
                _XODB->goTo(recno);
                symbol.CHANGEGROUP(n->_XCOZNEW);
            }
        }
        _XODB->goTo(recno);
    }
    _XODB->setOrder(1);

    // Pass 3: the folders and 3D files of deleted and renumbered libraries.
    for (const auto& n : notices) {
        if (!n || !atLibraryLevel(*n)) continue;
        const stdfs::path folder = joinPath(symbolDir, n->_XCOZOLD);
        if (n->_XSITYPE == OYOBNOTIFICATION::KDELETED) {
            deleteLibraryFolder(folder);
        } else if (n->_XSITYPE == OYOBNOTIFICATION::KOZCHANGED) {
            // Files the per-symbol copies do not cover (pictures, the cell
            // library's companions) move along; nothing is lost.
            moveLibraryFolder(folder, joinPath(symbolDir, n->_XCOZNEW));
        } else {
            continue;
        }
        const std::string ini = joinPath(masterDir, "OXSL" + n->_XCOZOLD + ".INI");
        if (common::FINDFILE(ini)) common::DELETE_IF_EXIST(ini);
    }
    return true;
}

}  // namespace tamo::symbols
