#pragma once
// Internal: one Clipper NTX index file: 1024-byte pages, a B-tree whose
// branch pages hold real keys, a page cache, and a cursor.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dbf/blockcache.h"
#include "platform/dbf/io.h"

namespace tamo::dbf::detail {

class Ntx {
public:
    static constexpr int kPage = 1024;
    // Leaves a walk through a shared index keeps cached (see the page cache below).
    static constexpr std::size_t kWalkedKept = 256;
    // Leaves written through a shared handle that stay cached on trial (see below).
    static constexpr std::size_t kWrittenOnTrial = 256;

    Ntx() = default;
    ~Ntx();
    Ntx(const Ntx&) = delete;
    Ntx& operator=(const Ntx&) = delete;

    bool open(const std::string& path, bool readOnly, bool shared);
    // Pages each index keeps cached (at least 16); returns the old limit.
    static std::size_t setCacheLimit(std::size_t pages);
    // True when the file starts with a usable index header; else why not.
    static bool headerValid(const std::string& path, std::string* why = nullptr);
    // The key of an index whose rebuild was stopped half way (its header
    // cleared but for the key): false where the file holds no such header.
    static bool unfinishedKey(const std::string& path, std::string& expr, bool& unique);
    // Writes `bytes` (a whole index file kept earlier) back into the file in
    // place, under the index lock, with the update counter moved on from the
    // one on disk: handles other processes hold open see a change and read
    // the pages anew. Cut off, it leaves an index marked unfinished.
    static bool putBack(const std::string& path, std::string_view bytes);
    // Writes a new index file holding the given keys in key order: the i-th
    // is entry order[i] (entry i without an order) of keys (keyLen bytes
    // each) and recnos. The file is written as it is laid out.
    bool build(const std::string& path, std::string_view expr, int keyLen, int keyDec, bool unique, bool shared,
               const char* keys, const std::uint32_t* recnos, std::size_t count, const std::uint32_t* order = nullptr);
    void close();

    const std::string& path() const { return path_; }
    const std::string& expression() const { return expr_; }
    int keyLen() const { return keyLen_; }
    int keyDec() const { return keyDec_; }
    bool unique() const { return unique_; }
    const std::string& error() const { return error_; }

    // Shared files: reads and changes happen inside these brackets, which take
    // the index lock and notice other processes' changes.
    bool beginRead();
    void endRead();
    // lookedAt: the caller has just looked at the file (checkFile) for this
    // write, so an exclusive handle need not look again.
    bool beginWrite(bool lookedAt = false);
    bool endWrite();

    // Cursor. Each returns false at the end (or on error: see error()).
    bool first();
    bool last();
    bool next();
    bool prev();
    // First key >= key, comparing len bytes.
    bool seek(const char* key, int len);
    // The entry (key, recno); looks through the whole run of equal keys.
    bool find(const char* key, std::uint32_t recno);
    bool positioned() const { return depth_ > 0 && cursorValid_; }
    std::uint32_t recno() const;
    const char* key() const;
    void invalidateCursor() { cursorValid_ = false; }
    bool cursorValid() const { return cursorValid_ && depth_ > 0; }

    // Writes the unfinished mark to the file at once (see interrupted()); it
    // stays until the changed pages and the header are written.
    bool markBusy();
    // The same, written by the flush only when it writes more than one page
    // or a new root or free list (a split or a merge); a single page goes to
    // the file in one write.
    void markBusyLater();
    // Takes back the mark of a change that has not touched a page yet.
    void unmark();
    // The table's records are about to move under the index (PACK, ZAP):
    // pending changes are written, then the unfinished mark, which stays
    // until a rebuild writes a new header, so that an index left behind by a
    // kill between the table's change and its rebuild is rebuilt, not
    // trusted. keep() takes the mark back where the table did not change.
    [[nodiscard]] bool markStale();
    void keep();
    // Identity of the file (device, inode): the order in which a writer
    // takes the locks of several indexes.
    std::pair<unsigned long long, unsigned long long> fileId() const { return {dev_, ino_}; }
    // True once the handle found its file changed by another program: it
    // writes nothing more and answers with errors until it is opened again.
    bool foreign() const { return foreign_; }
    // Exclusive use: false (the handle's error) when the file is no longer
    // the one the handle opened; see stillOurs.
    // Forced, the look is taken however short the pause (see IdleCheck).
    // `now`: idleClock() as the caller read it for this write (0: read it here).
    bool checkFile(bool force = false, std::int64_t now = 0) {
        if (force) idle_.reset();
        return shared_ || fd_ < 0 || stillOurs(now);
    }

    bool insert(const char* key, std::uint32_t recno);
    bool remove(const char* key, std::uint32_t recno);
    [[nodiscard]] bool flush();
    // True when the file was left in the middle of changes (a crash).
    bool interrupted();
    bool damaged() const { return !error_.empty(); }
    // Pages held in the cache now (between operations at most the limit).
    std::size_t cachedPages() const { return slots_.size() - freeSlots_.size(); }
    // True when the last error came from the file's contents, not from the system.
    bool corrupt() const { return corrupt_; }
    // The errno of the write, sync or truncation behind the last error (0:
    // the error had another reason).
    int writeError() const { return writeError_; }
    void clearError() {
        error_.clear();
        corrupt_ = false;
        writeError_ = 0;
    }

private:
    // The page's state comes first, in the cache line that also holds the
    // key count and the first slot offsets: every visit reads that line
    // anyway, so marking the page used costs no line of its own.
    struct alignas(64) Page {
        std::uint32_t off = 0;  // 0: the slot holds no page
        std::uint32_t slot = 0;
        bool dirty = false;
        bool used = false;         // visited since the eviction sweep last passed
        bool walked = false;       // read by a walk and used by nothing else since
        bool onTrial = false;      // a written leaf in trial_
        bool again = false;        // used again since it was put on trial
        std::int16_t lastAt = -1;  // where the last key inserted into the page went (-1: unknown)
        unsigned char b[kPage];
    };
    struct Ent {
        std::uint32_t child;
        std::uint32_t rec;
        const unsigned char* key;  // into scratch_
    };
    struct Level {
        std::uint32_t page;
        int idx;
    };

    int fd_ = -1;
    bool readOnly_ = false;
    bool shared_ = false;
    std::string path_, expr_, error_;
    int writeError_ = 0;
    bool pagesLost_ = false;  // a page write failed: the busy mark stays
    int keyLen_ = 0, keyDec_ = 0, itemSize_ = 0, maxKeys_ = 0, half_ = 0;
    bool unique_ = false;
    bool corrupt_ = false;
    unsigned long long dev_ = 0, ino_ = 0;
    std::uint16_t version_ = 0;
    std::uint32_t root_ = 0, free_ = 0, fileEnd_ = 0;
    bool headerDirty_ = false;
    bool changed_ = false;
    bool busy_ = false;
    bool busyLater_ = false;
    bool cleanBefore_ = false;  // nothing was changed when the mark was asked for
    bool foreign_ = false;      // another file was copied over the index
    // The file as this handle last read or wrote it: the counter, root and
    // free list of its header, its length and modification time; and when
    // the handle last used it.
    unsigned char diskHead_[12] = {};
    off_t diskSize_ = -1;
    long long diskMtimeNs_ = 0;
    IdleCheck idle_;
    // After each write of ours: the length and time the file has now.
    void noteWritten();
    unsigned char header_[kPage];
    HeaderMap map_;  // shared use: the header page as other processes see it
    // Page cache: slots that keep their buffers, found through the page
    // number; pages leave by second chance (a page visited since the sweep
    // last passed stays one more round). On a shared index a walk through
    // the keys (next, prev) keeps the first kWalkedKept leaves it reads; a
    // leaf read by the walk beyond them leaves the cache as the walk moves
    // off it, unless something else used it meanwhile, so that one pass over
    // a large index holds no more than that. The branch pages stay. A shared
    // walk takes the index lock at every step and loses its cache to every
    // change of another process, so reading a leaf again costs it little; an
    // exclusive handle keeps what it walked, for the next pass.
    std::vector<Page*> slots_;  // in arena_
    ChunkArena arena_{sizeof(Page)};
    std::vector<std::uint32_t> freeSlots_;
    std::vector<Page*> pageOf_;  // page number -> its slot's page; null = not cached
    std::size_t hand_ = 0;       // where the sweep goes on
    std::vector<Page*> dirty_;   // pages to write, each once
    // Written leaves of a shared handle on trial, oldest first: each one
    // leaves the cache once kWrittenOnTrial later ones are behind it, unless
    // it was used again meanwhile (then it gets one more round). A leaf read
    // again after it left is kept from then on. So a pass that changes every
    // key once (each leaf written in a short run of changes, then never
    // again) holds no more than the trial, while changes that come back to
    // their leaves keep them, for the price of one read each.
    struct Trial {
        Page* page;
        std::uint32_t off;
    };
    std::vector<Trial> trial_;  // a queue: trialHead_ is its front
    std::size_t trialHead_ = 0;
    // Per page number: 0 nothing known, kLeft let go after its trial, kKept
    // read again after that (it stays).
    static constexpr std::uint8_t kLeft = 1, kKept = 2;
    std::vector<std::uint8_t> history_;
    bool walking_ = false;    // the pages read now are read by a walk
    std::size_t walked_ = 0;  // pages cached with their walked mark
    Level stack_[64];
    int depth_ = 0;
    // The leaf the last inserted key went to and the keys that bound it in
    // the branches above (the nearest one at or below it, the nearest one
    // above): a key within them descends to that leaf again, so an insert
    // there goes straight to it. Only while the branch pages stay as they
    // were: whatever changes them (a split, a removal, a page taken or
    // freed, the cache dropped, the header read anew) moves treeEpoch_ on.
    struct LeafHint {
        std::uint32_t page = 0;  // 0: none
        std::uint64_t epoch = 0;
        bool hasLow = false, hasHigh = false;
        std::vector<unsigned char> low, high;
    };
    LeafHint hint_;
    std::uint64_t treeEpoch_ = 1;
    void branchesChanged() { ++treeEpoch_; }
    // The leaf of the hint when `key` belongs there and it has room; else null.
    Page* hintedLeaf(const char* key);
    bool cursorValid_ = false;
    std::vector<unsigned char> scratch_;

    bool fail(const std::string& msg);
    bool damage(const std::string& msg);
    // A write, sync or truncation of the file failed (errno as it left it).
    bool failWrite(const std::string& msg);
    static bool unfinishedHeader(const unsigned char* h);
    Page* cached(std::uint32_t off) const;
    Page* take(std::uint32_t off);
    void evict(Page* p, std::size_t slot);
    void unwalk(Page* p);
    // The walk has moved off the page: a leaf it read itself may leave.
    void leftByWalk(Page* p);
    // A page just written through a shared handle: a leaf goes on trial.
    void putOnTrial(Page* p);
    // Lets the written leaves go whose trial is over (between operations).
    void endTrials();
    std::uint8_t& historyOf(std::uint32_t off);
    bool underCursor(std::uint32_t off) const;
    bool readHeader();
    void mapHeader();
    bool refreshHeader();
    bool writeHeader();
    void dropCache();
    void touch(Page* p);
    void trimCache();
    Page* load(std::uint32_t off);
    Page* fresh(std::uint32_t off);
    bool push(std::uint32_t page, int idx);

    int count(const Page* p) const;
    int slotOff(const Page* p, int i) const;
    std::uint32_t child(const Page* p, int i) const;
    std::uint32_t rec(const Page* p, int i) const;
    const unsigned char* keyAt(const Page* p, int i) const;
    void setChild(Page* p, int i, std::uint32_t c);

    bool settle(bool walk = false);
    bool settlePrev(bool walk = false);
    bool leftmost(std::uint32_t page);
    bool rightmost(std::uint32_t page);
    int compareEntry(const Page* p, int i, const char* key, std::uint32_t recno) const;

    void initPage(Page* p);
    void initPage(unsigned char* b) const;
    void writeEntries(Page* p, const std::vector<Ent>& ents, std::uint32_t right);
    void decode(const Page* p, std::vector<Ent>& ents, std::uint32_t& right, unsigned char* keys);
    std::uint32_t allocPage();
    void freePage(std::uint32_t off);
    // p: the page at stack_[level] when the caller has it at hand.
    bool insertAt(int level, int i, std::uint32_t left, std::uint32_t recno, const unsigned char* key,
                  Page* p = nullptr);
    bool fixEmpty(int level);
    bool lockIndex(short type);
    void unlockIndex();
    // The common part of beginRead and beginWrite.
    bool begin(short lockType, bool lookedAt = false);
    bool stillOurs(std::int64_t now = 0);
};

}  // namespace tamo::dbf::detail
