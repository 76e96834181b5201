#include "platform/dbf/ntx.h"

#include "platform/dbf/io.h"
#include "platform/fs/fs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace tamo::dbf::detail {

namespace {

constexpr off_t kLockOffset = 1000000000;
// Pages per index (128 MB at most): an index of a million records of a
// 30-byte key fits, so appends to it do not write and read pages again.
std::size_t gCacheLimit = 131072;
constexpr int kBusyMark = 1023;  // header byte, unused by the format

// Why a header cannot be used; empty when it can.
std::string headerProblem(const unsigned char* h, off_t fileSize) {
    std::uint16_t sig = rd16(h);
    std::uint32_t root = rd32(h + 4);
    int item = rd16(h + 12), klen = rd16(h + 14);
    int maxk = rd16(h + 18), half = rd16(h + 20);
    if ((sig & 0xFF) != 0x06 && (sig & 0xFF) != 0x07) return "not an NTX index (bad signature)";
    if (klen < 1 || klen > 256 || item != klen + 8 || maxk < 2 || 2 + 2 * (maxk + 1) + (maxk + 1) * item > 1024 ||
        half < 1 || half > maxk)
        return "damaged index header";
    if (root < 1024 || root % 1024 != 0 || static_cast<off_t>(root) + 1024 > fileSize)
        return "damaged index header (root page)";
    return {};
}

// Key order (bytes compared unsigned, as memcmp does). Most keys differ in
// their first eight bytes: those are compared as one big-endian word, which
// the binary searches of every descent do many times.
inline int compareKeys(const unsigned char* a, const char* b, std::size_t n) {
    if (n >= 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        if (x != y) return __builtin_bswap64(x) < __builtin_bswap64(y) ? -1 : 1;
        return n == 8 ? 0 : std::memcmp(a + 8, b + 8, n - 8);
    }
    return std::memcmp(a, b, n);
}

// A page's binary search reads a few of its lines in an order nobody can
// guess: asked for all at once, the misses of a large tree overlap.
// The first line (the page's state, the count and the first slots) is read
// at once; the rest is asked for here.
// `page`: the start of a page's cache slot (64-byte aligned, its bytes behind its state).
inline void prefetchPage(const void* page) {
    const auto* line = static_cast<const char*>(page);
    for (int i = 64; i < Ntx::kPage + 64; i += 64) __builtin_prefetch(line + i);
}

// Where a full page splits: of its `total` entries (the new one at `at`
// among them) entry `mid` moves up, those before it go to the left page,
// those after it to the right one. In the middle, unless the new key lands
// right after the key inserted into the page before it (`follows`): keys in
// ascending order, or appends to a run of one value, which go after all of
// its keys. The keys after such a run's place get no more keys and neither
// do those before it, so the split is made just behind the new key: the run
// goes on at the end of a page of its own and the pages it leaves stay full
// instead of half empty (an index of a few hundred names over a million
// appends takes half the pages).
int splitPoint(int total, int at, bool follows) { return std::clamp(follows ? at + 1 : total / 2, 1, total - 2); }

int maxKeysFor(int keyLen) {
    int m = 1022 / (keyLen + 10) - 1;
    if (m % 2 != 0) --m;
    return m;
}

}  // namespace

Ntx::~Ntx() { close(); }

std::size_t Ntx::setCacheLimit(std::size_t pages) {
    const std::size_t old = gCacheLimit;
    gCacheLimit = std::max<std::size_t>(pages, 16);
    return old;
}

bool Ntx::fail(const std::string& msg) {
    if (error_.empty()) error_ = msg + " (" + path_ + ")";
    cursorValid_ = false;
    depth_ = 0;
    return false;
}

bool Ntx::failWrite(const std::string& msg) {
    if (error_.empty()) writeError_ = lastWriteError();
    return fail(msg);
}

bool Ntx::damage(const std::string& msg) {
    if (error_.empty()) corrupt_ = true;
    return fail(msg);
}

bool Ntx::unfinishedHeader(const unsigned char* h) {
    const int item = rd16(h + 12), klen = rd16(h + 14);
    return rd16(h) == 0 && klen >= 1 && klen <= 250 && item == klen + 8 && h[22] != 0 &&
           std::memchr(h + 22, 0, 256) != nullptr;
}

bool Ntx::unfinishedKey(const std::string& path, std::string& expr, bool& unique) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    unsigned char h[kPage];
    const bool read = preadAll(fd, h, kPage, 0);
    ::close(fd);
    if (!read || !unfinishedHeader(h)) return false;
    expr.assign(reinterpret_cast<const char*>(h + 22));
    unique = h[278] != 0;
    return true;
}

bool Ntx::headerValid(const std::string& path, std::string* why) {
    auto answer = [&](const std::string& problem) {
        if (why) *why = problem;
        return problem.empty();
    };
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return answer(std::string("cannot open index: ") + std::strerror(errno));
    unsigned char h[kPage];
    struct stat st {};
    bool read = ::fstat(fd, &st) == 0 && preadAll(fd, h, kPage, 0);
    ::close(fd);
    if (!read) return answer("index file too short for its header");
    return answer(headerProblem(h, st.st_size));
}

bool Ntx::open(const std::string& path, bool readOnly, bool shared) {
    close();
    path_ = path;
    error_.clear();
    readOnly_ = readOnly;
    shared_ = shared;
    // Written through a link only where writers may (fs::writeTarget).
    std::string why;
    const auto target = readOnly ? std::optional<tamo::fs::Path>(path) : tamo::fs::writeTarget(path, &why);
    if (!target) return fail("cannot open index: " + why);
    path_ = target->string();
    fd_ = ::open(path_.c_str(), (readOnly ? O_RDONLY : O_RDWR | O_NOFOLLOW) | O_CLOEXEC);
    if (fd_ < 0) return fail(std::string("cannot open index: ") + std::strerror(errno));
    if (!readHeader()) {
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    mapHeader();
    return true;
}

// Shared use only: an exclusive handle reads and writes the header seldom.
// Where the file cannot be mapped the header is read and written with
// pread/pwrite, as every process may do; both see the same bytes.
void Ntx::mapHeader() {
    if (shared_) map_.map(fd_, fileSystemType(fd_), kPage, !readOnly_);
}

bool Ntx::readHeader() {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return fail("cannot stat index");
    if (!map_.read(fd_, header_, kPage, 0)) return damage("index file too short for its header");
    fileEnd_ = static_cast<std::uint32_t>(st.st_size);
    diskSize_ = st.st_size;
    diskMtimeNs_ = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    std::memcpy(diskHead_, header_, sizeof diskHead_);
    idle_.touch();
    dev_ = st.st_dev;
    ino_ = st.st_ino;
    std::uint16_t version = rd16(header_ + 2);
    std::uint32_t root = rd32(header_ + 4), freeHead = rd32(header_ + 8);
    int item = rd16(header_ + 12), klen = rd16(header_ + 14), kdec = rd16(header_ + 16);
    int maxk = rd16(header_ + 18), half = rd16(header_ + 20);
    if (std::string problem = headerProblem(header_, st.st_size); !problem.empty()) return damage(problem);
    if (freeHead % kPage != 0 || (freeHead != 0 && freeHead + kPage > fileEnd_)) freeHead = 0;
    bool changed = version != version_ || root != root_ || freeHead != free_ || klen != keyLen_;
    version_ = version;
    root_ = root;
    free_ = freeHead;
    keyLen_ = klen;
    keyDec_ = kdec;
    itemSize_ = item;
    maxKeys_ = maxk;
    half_ = half;
    const char* e = reinterpret_cast<const char*>(header_ + 22);
    expr_.assign(e, strnlen(e, 256));
    unique_ = header_[278] != 0;
    if (changed) dropCache();
    branchesChanged();
    return true;
}

// Shared files: the full header is read again only when another process
// changed the index (its update counter, root or free list moved).
// A header whose key is not the one this handle opened is another file
// copied over the index: the handle answers with an error from then on.
bool Ntx::refreshHeader() {
    static const char kForeign[] = "index file changed by another program while open";
    if (foreign_) return fail(kForeign);
    unsigned char h[16];
    if (!map_.read(fd_, h, sizeof h, 0)) return fail("cannot read index header");
    if (rd16(h + 2) == version_ && rd32(h + 4) == root_ && rd32(h + 8) == free_ && rd16(h + 12) == itemSize_ &&
        rd16(h + 14) == keyLen_)
        return true;
    const int keyLen = keyLen_, keyDec = keyDec_;
    const bool unique = unique_;
    const std::string expr = expr_;
    if (!readHeader()) return false;
    if (keyLen_ == keyLen && keyDec_ == keyDec && expr_ == expr) return true;
    // The handle's own key stays: a rebuild from the table builds the
    // table's index, not the other file's.
    keyLen_ = keyLen;
    keyDec_ = keyDec;
    unique_ = unique;
    expr_ = expr;
    foreign_ = true;
    return fail(kForeign);
}

// An exclusive handle keeps its header and pages in memory, so before it
// writes it looks whether the file is still the index it opened: a program
// that ignores our locks may have cut it or copied another over it, another
// index of the same key among them, whose header and length may well be the
// same as ours. The file must be exactly as this handle last left it: its
// length and modification time, and the counter, root and free list its
// header had when the handle last read or wrote them, besides the key's
// layout and expression. When the look is due, see IdleCheck.
bool Ntx::stillOurs(std::int64_t now) {
    static const char kForeign[] = "index file changed by another program while open";
    if (foreign_) return fail(kForeign);
    if (!idle_.due(now != 0 ? now : idleClock())) return true;
    struct stat st {};
    unsigned char h[kPage];
    const std::size_t len = 23 + expr_.size();
    if (::fstat(fd_, &st) != 0 || st.st_size != diskSize_ || st.st_ino != ino_ || st.st_size < kPage ||
        st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec != diskMtimeNs_ || !preadAll(fd_, h, len, 0) ||
        std::memcmp(h, diskHead_, sizeof diskHead_) != 0 || rd16(h + 12) != itemSize_ || rd16(h + 14) != keyLen_ ||
        rd16(h + 16) != keyDec_ || rd16(h + 18) != maxKeys_ || rd16(h + 20) != half_ ||
        std::memcmp(h + 22, expr_.data(), expr_.size()) != 0 || h[22 + expr_.size()] != 0) {
        foreign_ = true;
        return fail(kForeign);
    }
    return true;
}

void Ntx::noteWritten() {
    if (shared_) return;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        diskSize_ = -1;  // the next check finds the file changed
        return;
    }
    diskSize_ = st.st_size;
    diskMtimeNs_ = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
}

bool Ntx::writeHeader() {
    if (readOnly_) return true;
    ++version_;
    wr16(header_ + 2, version_);
    wr32(header_ + 4, root_);
    wr32(header_ + 8, free_);
    // Without the mark on disk only the counter, root and free list differ.
    const std::size_t len = busy_ ? kPage : 12;
    header_[kBusyMark] = 0;
    if (!map_.write(fd_, header_, len, 0)) return failWrite("cannot write index header");
    std::memcpy(diskHead_, header_, sizeof diskHead_);
    noteWritten();
    headerDirty_ = false;
    busy_ = false;
    return true;
}

// Before the first changed page can reach the disk, the header says that
// changes are under way; the header written after the pages clears it. An
// index left marked was interrupted and is rebuilt, not trusted.
bool Ntx::markBusy() {
    if (!changed_) cleanBefore_ = dirty_.empty() && !headerDirty_;
    changed_ = true;
    if (busy_ || busyLater_) return true;
    const unsigned char one = 1;
    if (!map_.write(fd_, &one, 1, kBusyMark)) return failWrite("cannot write index header");
    header_[kBusyMark] = 1;
    busy_ = true;
    noteWritten();
    return true;
}

void Ntx::markBusyLater() {
    if (!changed_) cleanBefore_ = dirty_.empty() && !headerDirty_;
    changed_ = true;
    if (!busy_) busyLater_ = true;
}

// A change let go before it touched a page (its record could not be
// written) leaves the file as it found it: the mark is taken back and the
// update counter stays.
void Ntx::unmark() {
    if (foreign_) return;  // the file is not ours to write
    if (!changed_ || !cleanBefore_ || !dirty_.empty() || headerDirty_) return;
    if (busy_) {
        const unsigned char zero = 0;
        if (!map_.write(fd_, &zero, 1, kBusyMark)) return;
        noteWritten();
        header_[kBusyMark] = 0;
        busy_ = false;
    }
    busyLater_ = false;
    changed_ = false;
}

bool Ntx::interrupted() {
    unsigned char b = 0;
    return fd_ >= 0 && map_.read(fd_, &b, 1, kBusyMark) && b != 0;
}

void Ntx::touch(Page* p) {
    if (p->dirty) return;
    p->dirty = true;
    dirty_.push_back(p);
}

// Every cached page leaves; the buffers stay for the pages read next.
void Ntx::dropCache() {
    branchesChanged();
    dirty_.clear();
    freeSlots_.clear();
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Page* p = slots_[i];
        if (p->off != 0 && p->off / kPage < pageOf_.size()) pageOf_[p->off / kPage] = nullptr;
        p->off = 0;
        p->dirty = p->used = p->walked = p->onTrial = p->again = false;
        freeSlots_.push_back(static_cast<std::uint32_t>(i));
    }
    trial_.clear();
    trialHead_ = 0;
    walked_ = 0;
    cursorValid_ = false;
}

Ntx::Page* Ntx::cached(std::uint32_t off) const {
    const std::size_t n = off / kPage;
    return n < pageOf_.size() ? pageOf_[n] : nullptr;
}

// A slot for the page at off (not cached yet), its buffer as it was.
Ntx::Page* Ntx::take(std::uint32_t off) {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back(new (arena_.take()) Page());
        slots_.back()->slot = slot;
    }
    const std::size_t n = off / kPage;
    if (n >= pageOf_.size()) pageOf_.resize(std::max<std::size_t>(n + 1, pageOf_.size() * 2), nullptr);
    Page* p = slots_[slot];
    pageOf_[n] = p;
    p->off = off;
    p->dirty = false;
    p->used = true;
    p->walked = p->onTrial = p->again = false;
    p->lastAt = -1;
    return p;
}

void Ntx::evict(Page* p, std::size_t slot) {
    unwalk(p);
    pageOf_[p->off / kPage] = nullptr;
    p->off = 0;
    p->used = p->onTrial = p->again = false;
    freeSlots_.push_back(static_cast<std::uint32_t>(slot));
}

void Ntx::unwalk(Page* p) {
    if (!p->walked) return;
    p->walked = false;
    --walked_;
}

void Ntx::leftByWalk(Page* p) {
    if (!shared_ || p == nullptr || !p->walked || p->dirty || walked_ <= kWalkedKept || child(p, 0) != 0) return;
    evict(p, p->slot);
}

std::uint8_t& Ntx::historyOf(std::uint32_t off) {
    const std::size_t n = off / kPage;
    if (n >= history_.size()) history_.resize(std::max<std::size_t>(n + 1, history_.size() * 2), 0);
    return history_[n];
}

bool Ntx::underCursor(std::uint32_t off) const {
    for (int i = 0; i < depth_; ++i)
        if (stack_[i].page == off) return true;
    return false;
}

void Ntx::putOnTrial(Page* p) {
    // Leaves and free pages; the branch pages stay.
    if (p->onTrial || (child(p, 0) != 0 && count(p) != 0) || historyOf(p->off) == kKept) return;
    p->onTrial = true;
    p->again = false;
    trial_.push_back({p, p->off});
}

void Ntx::endTrials() {
    while (trial_.size() - trialHead_ > kWrittenOnTrial) {
        const Trial t = trial_[trialHead_++];
        Page* p = t.page;
        if (p->off != t.off || !p->onTrial) continue;  // gone meanwhile
        if (p->again) {
            p->again = false;
            trial_.push_back(t);
            continue;
        }
        p->onTrial = false;
        if (p->dirty || underCursor(p->off)) continue;
        evict(p, p->slot);
        historyOf(t.off) = kLeft;
    }
    if (trialHead_ >= 4 * kWrittenOnTrial) {
        trial_.erase(trial_.begin(), trial_.begin() + static_cast<std::ptrdiff_t>(trialHead_));
        trialHead_ = 0;
    }
}

// Between operations only. Pages visited since the sweep last passed get a
// second chance, so the upper levels of the tree, visited by every descent,
// stay; so do the pages under the cursor. Changed pages are written before.
void Ntx::trimCache() {
    if (cachedPages() < gCacheLimit) return;
    // Pages that could not be written stay cached; the failure is the index's error.
    if (!dirty_.empty() && !flush()) return;
    const std::size_t keep = gCacheLimit - gCacheLimit / 8;
    // Two rounds clear every mark; a third finds what may leave.
    for (std::size_t steps = 3 * slots_.size(); steps > 0 && cachedPages() > keep; --steps) {
        if (hand_ >= slots_.size()) hand_ = 0;
        const std::size_t slot = hand_++;
        Page* p = slots_[slot];
        if (p->off == 0 || p->dirty || underCursor(p->off)) continue;
        if (p->used) {
            p->used = false;
            continue;
        }
        evict(p, slot);
    }
}

void Ntx::close() {
    if (fd_ >= 0) {
        // A failed write is kept as the index's error for the table to report;
        // what is left goes to the file only after a full look at it.
        idle_.reset();
        (void)flush();
        map_.unmap();
        ::close(fd_);
    }
    fd_ = -1;
    branchesChanged();
    foreign_ = false;
    busy_ = busyLater_ = false;
    dirty_.clear();
    trial_.clear();
    trialHead_ = 0;
    history_.clear();
    slots_.clear();
    arena_.clear();
    freeSlots_.clear();
    pageOf_.clear();
    hand_ = 0;
    walked_ = 0;
    walking_ = false;
    corrupt_ = false;
    writeError_ = 0;
    pagesLost_ = false;
    depth_ = 0;
    cursorValid_ = false;
    version_ = 0;
    root_ = free_ = 0;
    keyLen_ = 0;
}

bool Ntx::markStale() {
    if (fd_ < 0 || readOnly_) return fail("cannot mark a closed or read-only index");
    if (!flush()) return false;
    const unsigned char one = 1;
    if (!map_.write(fd_, &one, 1, kBusyMark)) return failWrite("cannot write index header");
    noteWritten();
    header_[kBusyMark] = 1;
    return true;
}

void Ntx::keep() {
    if (fd_ < 0 || readOnly_ || foreign_ || header_[kBusyMark] == 0 || busy_) return;
    const unsigned char zero = 0;
    if (map_.write(fd_, &zero, 1, kBusyMark)) {
        header_[kBusyMark] = 0;
        noteWritten();
    }
}

bool Ntx::flush() {
    if (fd_ < 0 || readOnly_) return true;
    // Nothing goes into a file another program put in the index's place.
    if (!shared_ && (dirty_.size() > 0 || changed_ || headerDirty_) && !stillOurs()) return false;
    if (busyLater_) {
        busyLater_ = false;
        if ((dirty_.size() > 1 || headerDirty_) && !markBusy()) return false;
    }
    // Pages side by side in the file (a split, a page taken at the end) go
    // in one write; their order does not matter, the busy mark covers them.
    if (dirty_.size() > 1)
        std::sort(dirty_.begin(), dirty_.end(), [](const Page* a, const Page* b) { return a->off < b->off; });
    constexpr std::size_t kRun = 16;
    bool ok = true;
    for (std::size_t i = 0; i < dirty_.size();) {
        std::size_t j = i + 1;
        while (j < dirty_.size() && j - i < kRun && dirty_[j]->off == dirty_[j - 1]->off + kPage) ++j;
        bool run = false;
        if (j - i > 1) {
            iovec iov[kRun];
            for (std::size_t k = i; k < j; ++k) iov[k - i] = {dirty_[k]->b, kPage};
            run = pwriteVector(fd_, iov, static_cast<int>(j - i), dirty_[i]->off) ==
                  static_cast<ssize_t>((j - i) * kPage);
        }
        // One page, or a run cut short: page by page.
        for (std::size_t k = i; k < j; ++k) {
            Page* p = dirty_[k];
            if (run || pwriteAll(fd_, p->b, kPage, p->off)) {
                p->dirty = false;
                if (shared_) putOnTrial(p);
            } else {
                ok = false;
            }
        }
        i = j;
    }
    const bool wrotePages = !dirty_.empty();
    dirty_.clear();
    // A page that did not reach the file leaves the index marked unfinished
    // for good (until it is built anew): the header that clears the mark
    // would make a wrong index trusted.
    if (!ok) pagesLost_ = true;
    if (pagesLost_) return failWrite("cannot write index pages");
    if (changed_ || headerDirty_) {
        if (!writeHeader()) ok = false;
        changed_ = false;
    } else if (wrotePages) {
        noteWritten();
    }
    if (!ok) return failWrite("cannot write index pages");
    return true;
}

bool Ntx::lockIndex(short type) {
    if (!setLock(fd_, type, kLockOffset, 1, true))
        return fail(std::string("cannot lock index: ") + std::strerror(errno));
    return true;
}

// The index lock is the only lock held through this file description:
// releasing the whole file is the same and the cheaper call.
void Ntx::unlockIndex() { setLock(fd_, F_UNLCK, 0, 0, false); }

bool Ntx::beginRead() {
    if (fd_ < 0) return fail("index not open");
    return begin(F_RDLCK);
}

void Ntx::endRead() {
    if (shared_ && fd_ >= 0) unlockIndex();
}

bool Ntx::beginWrite(bool lookedAt) {
    if (fd_ < 0) return fail("index not open");
    if (readOnly_) return fail("index opened read-only");
    return begin(F_WRLCK, lookedAt);
}

bool Ntx::begin(short lockType, bool lookedAt) {
    if (!shared_) {
        if (lockType == F_WRLCK && !lookedAt && !stillOurs()) return false;
        trimCache();
        return error_.empty();
    }
    if (!lockIndex(lockType)) return false;
    if (!refreshHeader()) {
        unlockIndex();
        return false;
    }
    trimCache();
    return true;
}

bool Ntx::endWrite() {
    if (!shared_) return error_.empty();
    bool ok = flush();
    if (ok) endTrials();
    unlockIndex();
    return ok;
}

// ---------------------------------------------------------------- pages

Ntx::Page* Ntx::load(std::uint32_t off) {
    if (Page* hit = cached(off)) {
        prefetchPage(hit);
        hit->used = true;
        if (hit->onTrial) hit->again = true;
        if (!walking_) unwalk(hit);
        return hit;
    }
    if (off < kPage || off % kPage != 0 || off + kPage > fileEnd_) {
        damage("damaged index: page pointer out of range");
        return nullptr;
    }
    Page* p = take(off);
    const std::size_t slot = p->slot;
    auto refuse = [&](bool corrupt, const char* msg) -> Page* {
        evict(p, slot);
        if (corrupt)
            damage(msg);
        else
            fail(msg);
        return nullptr;
    };
    if (!preadAll(fd_, p->b, kPage, off)) return refuse(false, "cannot read index page");
    if (rd16(p->b) > maxKeys_) return refuse(true, "damaged index page (key count)");
    const int lo = 2 + 2 * (maxKeys_ + 1);
    for (int i = 0; i <= maxKeys_; ++i) {
        int o = rd16(p->b + 2 + 2 * i);
        if (o < lo || o + itemSize_ > kPage) return refuse(true, "damaged index page (slot offset)");
    }
    if (walking_) {
        p->walked = true;
        ++walked_;
    }
    // A written leaf read again after its trial is one the handle comes back to.
    if (shared_)
        if (std::uint8_t& h = historyOf(off); h == kLeft) h = kKept;
    return p;
}

Ntx::Page* Ntx::fresh(std::uint32_t off) {
    Page* p = cached(off);
    if (p) {
        p->used = true;
        if (p->onTrial) p->again = true;
        unwalk(p);
    } else {
        p = take(off);
    }
    initPage(p);
    touch(p);
    return p;
}

int Ntx::count(const Page* p) const { return rd16(p->b); }
int Ntx::slotOff(const Page* p, int i) const { return rd16(p->b + 2 + 2 * i); }
std::uint32_t Ntx::child(const Page* p, int i) const { return rd32(p->b + slotOff(p, i)); }
std::uint32_t Ntx::rec(const Page* p, int i) const { return rd32(p->b + slotOff(p, i) + 4); }
const unsigned char* Ntx::keyAt(const Page* p, int i) const { return p->b + slotOff(p, i) + 8; }
void Ntx::setChild(Page* p, int i, std::uint32_t c) { wr32(p->b + slotOff(p, i), c); }

void Ntx::initPage(Page* p) {
    p->lastAt = -1;
    initPage(p->b);
}

void Ntx::initPage(unsigned char* b) const {
    std::memset(b, 0, kPage);
    const int base = 2 + 2 * (maxKeys_ + 1);
    for (int i = 0; i <= maxKeys_; ++i) wr16(b + 2 + 2 * i, static_cast<unsigned>(base + i * itemSize_));
}

void Ntx::writeEntries(Page* p, const std::vector<Ent>& ents, std::uint32_t right) {
    initPage(p);
    const int n = static_cast<int>(ents.size());
    wr16(p->b, static_cast<unsigned>(n));
    for (int i = 0; i < n; ++i) {
        unsigned char* s = p->b + slotOff(p, i);
        wr32(s, ents[static_cast<std::size_t>(i)].child);
        wr32(s + 4, ents[static_cast<std::size_t>(i)].rec);
        std::memcpy(s + 8, ents[static_cast<std::size_t>(i)].key, static_cast<std::size_t>(keyLen_));
    }
    setChild(p, n, right);
    touch(p);
}

void Ntx::decode(const Page* p, std::vector<Ent>& ents, std::uint32_t& right, unsigned char* keys) {
    const int n = count(p);
    ents.clear();
    for (int i = 0; i < n; ++i) {
        unsigned char* k = keys + static_cast<std::size_t>(i) * static_cast<std::size_t>(keyLen_);
        std::memcpy(k, keyAt(p, i), static_cast<std::size_t>(keyLen_));
        ents.push_back({child(p, i), rec(p, i), k});
    }
    right = child(p, n);
}

std::uint32_t Ntx::allocPage() {
    branchesChanged();
    if (free_ != 0) {
        std::uint32_t off = free_;
        Page* p = load(off);
        if (p && count(p) == 0) {
            std::uint32_t next = child(p, 0);
            free_ = (next % kPage == 0 && next + kPage <= fileEnd_) ? next : 0;
            headerDirty_ = true;
            fresh(off);
            if (shared_) historyOf(off) = 0;  // another page from now on
            return off;
        }
        error_.clear();  // a damaged free list is dropped, not fatal
        free_ = 0;
    }
    std::uint32_t off = fileEnd_;
    fileEnd_ += kPage;
    fresh(off);
    return off;
}

void Ntx::freePage(std::uint32_t off) {
    branchesChanged();
    if (shared_) historyOf(off) = 0;
    Page* p = fresh(off);
    setChild(p, 0, free_);
    free_ = off;
    headerDirty_ = true;
}

bool Ntx::push(std::uint32_t page, int idx) {
    if (depth_ >= 64) return damage("damaged index: tree too deep");
    stack_[depth_++] = {page, idx};
    return true;
}

// ---------------------------------------------------------------- cursor

bool Ntx::settle(bool walk) {
    while (depth_ > 0) {
        Level& t = stack_[depth_ - 1];
        Page* p = load(t.page);
        if (!p) return false;
        if (t.idx < count(p)) return true;
        --depth_;
        if (walk) leftByWalk(p);
    }
    return false;
}

bool Ntx::settlePrev(bool walk) {
    Page* left = walk ? cached(stack_[depth_ - 1].page) : nullptr;
    --depth_;
    leftByWalk(left);
    while (depth_ > 0) {
        Level& t = stack_[depth_ - 1];
        if (t.idx > 0) {
            --t.idx;
            return true;
        }
        --depth_;
    }
    return false;
}

bool Ntx::leftmost(std::uint32_t page) {
    while (true) {
        Page* p = load(page);
        if (!p || !push(page, 0)) return false;
        std::uint32_t c = child(p, 0);
        if (c == 0) return true;
        page = c;
    }
}

bool Ntx::rightmost(std::uint32_t page) {
    while (true) {
        Page* p = load(page);
        if (!p) return false;
        int n = count(p);
        if (!push(page, n)) return false;
        std::uint32_t c = child(p, n);
        if (c == 0) {
            stack_[depth_ - 1].idx = n - 1;
            return true;
        }
        page = c;
    }
}

bool Ntx::first() {
    depth_ = 0;
    cursorValid_ = true;
    if (!leftmost(root_)) return false;
    return settle();
}

bool Ntx::last() {
    depth_ = 0;
    cursorValid_ = true;
    if (!rightmost(root_)) return false;
    if (stack_[depth_ - 1].idx >= 0) return true;
    return settlePrev();
}

namespace {

// Marks the pages a step of a walk reads as read by the walk.
struct Walking {
    explicit Walking(bool& flag) : flag_(flag) { flag_ = true; }
    ~Walking() { flag_ = false; }
    Walking(const Walking&) = delete;
    Walking& operator=(const Walking&) = delete;
    bool& flag_;
};

}  // namespace

bool Ntx::next() {
    if (depth_ == 0) return false;
    const Walking walk(walking_);
    Level& t = stack_[depth_ - 1];
    Page* p = load(t.page);
    if (!p) return false;
    std::uint32_t c = child(p, t.idx + 1);
    ++t.idx;
    if (c != 0 && !leftmost(c)) return false;
    return settle(true);
}

bool Ntx::prev() {
    if (depth_ == 0) return false;
    const Walking walk(walking_);
    Level& t = stack_[depth_ - 1];
    Page* p = load(t.page);
    if (!p) return false;
    std::uint32_t c = child(p, t.idx);
    if (c != 0) {
        if (!rightmost(c)) return false;
        if (stack_[depth_ - 1].idx >= 0) return true;
        return settlePrev(true);
    }
    --t.idx;
    if (t.idx >= 0) return true;
    return settlePrev(true);
}

bool Ntx::seek(const char* key, int len) {
    depth_ = 0;
    cursorValid_ = true;
    if (len > keyLen_) len = keyLen_;
    std::uint32_t page = root_;
    while (true) {
        Page* p = load(page);
        if (!p) return false;
        int lo = 0, hi = count(p);
        while (lo < hi) {
            int mid = (lo + hi) / 2;
            if (compareKeys(keyAt(p, mid), key, static_cast<std::size_t>(len)) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        if (!push(page, lo)) return false;
        std::uint32_t c = child(p, lo);
        if (c == 0) break;
        page = c;
    }
    return settle();
}

int Ntx::compareEntry(const Page* p, int i, const char* key, std::uint32_t recno) const {
    int c = compareKeys(keyAt(p, i), key, static_cast<std::size_t>(keyLen_));
    if (c != 0) return c;
    std::uint32_t r = rec(p, i);
    return r < recno ? -1 : (r > recno ? 1 : 0);
}

bool Ntx::find(const char* key, std::uint32_t recno) {
    // Runs of equal keys are mostly in record order (appends, bulk builds):
    // try the direct descent first.
    depth_ = 0;
    cursorValid_ = true;
    std::uint32_t page = root_;
    while (true) {
        Page* p = load(page);
        if (!p) return false;
        int lo = 0, hi = count(p);
        while (lo < hi) {
            int mid = (lo + hi) / 2;
            if (compareEntry(p, mid, key, recno) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        if (!push(page, lo)) return false;
        if (lo < count(p) && compareEntry(p, lo, key, recno) == 0) return true;
        std::uint32_t c = child(p, lo);
        if (c == 0) break;
        page = c;
    }
    // Keys changed later sit at the end of their run: walk the whole run.
    if (!seek(key, keyLen_)) return false;
    do {
        if (std::memcmp(this->key(), key, static_cast<std::size_t>(keyLen_)) != 0) break;
        if (this->recno() == recno) return true;
    } while (next());
    depth_ = 0;
    return false;
}

std::uint32_t Ntx::recno() const {
    if (depth_ == 0) return 0;
    const Page* p = cached(stack_[depth_ - 1].page);
    return p ? rec(p, stack_[depth_ - 1].idx) : 0;
}

const char* Ntx::key() const {
    static const char blank[257] = {};
    if (depth_ == 0) return blank;
    const Page* p = cached(stack_[depth_ - 1].page);
    return p ? reinterpret_cast<const char*>(keyAt(p, stack_[depth_ - 1].idx)) : blank;
}

// ---------------------------------------------------------------- changes

bool Ntx::insert(const char* key, std::uint32_t recno) {
    if (unique_) {
        if (seek(key, keyLen_) && std::memcmp(this->key(), key, static_cast<std::size_t>(keyLen_)) == 0) {
            cursorValid_ = false;
            return true;
        }
        if (!error_.empty()) return false;
    }
    // A new key goes after every key equal to it, as other xBase engines
    // place it: appends end up in record order, a changed key at the end of its run.
    const auto kl = static_cast<std::size_t>(keyLen_);
    auto upperBound = [&](const Page* p) {
        int lo = 0, hi = count(p);
        while (lo < hi) {
            int mid = (lo + hi) / 2;
            if (compareKeys(keyAt(p, mid), key, kl) <= 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    };
    depth_ = 0;
    Page* p = hintedLeaf(key);
    if (p) {
        if (!push(hint_.page, upperBound(p))) return false;
    } else {
        // The branch entries around the path: the tightest bounds are the deepest ones.
        const unsigned char* low = nullptr;
        const unsigned char* high = nullptr;
        std::uint32_t page = root_;
        while (true) {
            p = load(page);
            if (!p) return false;
            const int lo = upperBound(p);
            if (!push(page, lo)) return false;
            std::uint32_t c = child(p, lo);
            if (c == 0) break;
            if (lo > 0) low = keyAt(p, lo - 1);
            if (lo < count(p)) high = keyAt(p, lo);
            page = c;
        }
        hint_.page = page;
        hint_.epoch = treeEpoch_;
        hint_.hasLow = low != nullptr;
        hint_.hasHigh = high != nullptr;
        if (low) hint_.low.assign(low, low + kl);
        if (high) hint_.high.assign(high, high + kl);
    }
    if (!markBusy()) return false;
    cursorValid_ = false;
    bool ok = insertAt(depth_ - 1, stack_[depth_ - 1].idx, 0, recno, reinterpret_cast<const unsigned char*>(key), p);
    depth_ = 0;
    return ok;
}

Ntx::Page* Ntx::hintedLeaf(const char* key) {
    if (hint_.page == 0 || hint_.epoch != treeEpoch_ || !cached(hint_.page)) return nullptr;
    const auto kl = static_cast<std::size_t>(keyLen_);
    if (hint_.hasLow && compareKeys(hint_.low.data(), key, kl) > 0) return nullptr;
    if (hint_.hasHigh && compareKeys(hint_.high.data(), key, kl) <= 0) return nullptr;
    Page* p = load(hint_.page);
    return p && count(p) < maxKeys_ ? p : nullptr;
}

bool Ntx::insertAt(int level, int i, std::uint32_t left, std::uint32_t recno, const unsigned char* key, Page* p) {
    if (!p) p = load(stack_[level].page);
    if (!p) return false;
    const int n = count(p);
    if (n < maxKeys_) {
        // The slot named after the right-most child is free: take it.
        unsigned char* offs = p->b + 2;
        unsigned freeSlot = rd16(offs + 2 * (n + 1));
        std::memmove(offs + 2 * (i + 1), offs + 2 * i,
                     2 * (static_cast<std::size_t>(n) + 1 - static_cast<std::size_t>(i)));
        wr16(offs + 2 * i, freeSlot);
        unsigned char* s = p->b + freeSlot;
        wr32(s, left);
        wr32(s + 4, recno);
        std::memcpy(s + 8, key, static_cast<std::size_t>(keyLen_));
        wr16(p->b, static_cast<unsigned>(n + 1));
        p->lastAt = static_cast<std::int16_t>(i);
        touch(p);
        return true;
    }
    // Full page: split around a key that moves up (see splitPoint).
    branchesChanged();
    const auto kl = static_cast<std::size_t>(keyLen_);
    std::vector<unsigned char> keys(static_cast<std::size_t>(maxKeys_ + 2) * kl);
    std::vector<Ent> ents;
    ents.reserve(static_cast<std::size_t>(maxKeys_) + 2);
    std::uint32_t right = 0;
    decode(p, ents, right, keys.data());
    unsigned char* nk = keys.data() + static_cast<std::size_t>(maxKeys_ + 1) * kl;
    std::memcpy(nk, key, kl);
    ents.insert(ents.begin() + i, Ent{left, recno, nk});
    const int total = static_cast<int>(ents.size());
    const int mid = splitPoint(total, i, i == p->lastAt + 1);
    std::vector<Ent> leftEnts(ents.begin(), ents.begin() + mid);
    std::vector<Ent> rightEnts(ents.begin() + mid + 1, ents.end());
    const Ent median = ents[static_cast<std::size_t>(mid)];
    std::vector<unsigned char> medKey(median.key, median.key + keyLen_);
    const std::uint32_t origOff = stack_[level].page;
    std::uint32_t newOff = allocPage();
    Page* lp = load(newOff);
    if (!lp) return false;
    writeEntries(lp, leftEnts, median.child);
    p = load(origOff);
    if (!p) return false;
    writeEntries(p, rightEnts, right);
    // The run goes on after the new key in the page that holds it.
    if (i < mid)
        lp->lastAt = static_cast<std::int16_t>(i);
    else if (i > mid)
        p->lastAt = static_cast<std::int16_t>(i - mid - 1);
    if (level == 0) {
        std::uint32_t rootOff = allocPage();
        Page* rp = load(rootOff);
        if (!rp) return false;
        std::vector<Ent> one{Ent{newOff, median.rec, medKey.data()}};
        writeEntries(rp, one, origOff);
        root_ = rootOff;
        headerDirty_ = true;
        return true;
    }
    return insertAt(level - 1, stack_[level - 1].idx, newOff, median.rec, medKey.data());
}

bool Ntx::remove(const char* key, std::uint32_t recno) {
    branchesChanged();
    if (!find(key, recno)) {
        cursorValid_ = false;
        return error_.empty();  // nothing to remove
    }
    if (!markBusy()) return false;
    cursorValid_ = false;
    int level = depth_ - 1;
    Page* p = load(stack_[level].page);
    if (!p) return false;
    int i = stack_[level].idx;
    std::uint32_t c = child(p, i);
    if (c != 0) {
        // A branch key: replace it by its predecessor from the leaf below.
        if (!rightmost(c)) return false;
        Page* leaf = load(stack_[depth_ - 1].page);
        p = load(stack_[level].page);
        if (!leaf || !p) return false;
        int li = stack_[depth_ - 1].idx;
        if (li < 0) return damage("damaged index: empty leaf page");
        unsigned char* s = p->b + slotOff(p, i);
        wr32(s + 4, rec(leaf, li));
        std::memcpy(s + 8, keyAt(leaf, li), static_cast<std::size_t>(keyLen_));
        touch(p);
        level = depth_ - 1;
        p = leaf;
        i = li;
    }
    // Remove slot i from the leaf: its offset moves behind the right-most child's.
    const int n = count(p);
    unsigned char* offs = p->b + 2;
    unsigned saved = rd16(offs + 2 * i);
    std::memmove(offs + 2 * i, offs + 2 * (i + 1), 2 * (static_cast<std::size_t>(n) - static_cast<std::size_t>(i)));
    wr16(offs + 2 * n, saved);
    wr16(p->b, static_cast<unsigned>(n - 1));
    p->lastAt = -1;
    touch(p);
    bool ok = true;
    if (n - 1 == 0 && level > 0) ok = fixEmpty(level);
    depth_ = 0;
    return ok;
}

bool Ntx::fixEmpty(int level) {
    branchesChanged();
    const std::uint32_t eOff = stack_[level].page;
    const std::uint32_t pOff = stack_[level - 1].page;
    const int j = stack_[level - 1].idx;
    Page* e = load(eOff);
    Page* pp = load(pOff);
    if (!e || !pp) return false;
    const std::uint32_t c = child(e, 0);
    const std::size_t kl = static_cast<std::size_t>(keyLen_);
    std::vector<unsigned char> keys(static_cast<std::size_t>(3 * (maxKeys_ + 2) + 2) * kl);
    unsigned char* pk = keys.data();
    unsigned char* sk = pk + static_cast<std::size_t>(maxKeys_ + 2) * kl;
    unsigned char* extra = sk + static_cast<std::size_t>(maxKeys_ + 2) * kl;
    std::vector<Ent> pe, se;
    std::uint32_t pRight = 0, sRight = 0;
    decode(pp, pe, pRight, pk);
    const int pn = static_cast<int>(pe.size());
    if (pn == 0) return damage("damaged index: empty branch page");
    auto childOf = [&](int k) { return k < pn ? pe[static_cast<std::size_t>(k)].child : pRight; };
    auto setChildOf = [&](int k, std::uint32_t v) {
        if (k < pn)
            pe[static_cast<std::size_t>(k)].child = v;
        else
            pRight = v;
    };
    if (j > 0) {
        const std::uint32_t sOff = childOf(j - 1);
        Page* s = load(sOff);
        if (!s) return false;
        decode(s, se, sRight, sk);
        Ent sep = pe[static_cast<std::size_t>(j - 1)];
        if (se.size() >= 2) {
            std::memcpy(extra, sep.key, kl);
            std::vector<Ent> one{Ent{sRight, sep.rec, extra}};
            writeEntries(load(eOff), one, c);
            Ent last = se.back();
            se.pop_back();
            pe[static_cast<std::size_t>(j - 1)].rec = last.rec;
            pe[static_cast<std::size_t>(j - 1)].key = last.key;
            writeEntries(load(pOff), pe, pRight);
            writeEntries(load(sOff), se, last.child);
            return true;
        }
        se.push_back(Ent{sRight, sep.rec, sep.key});
        writeEntries(load(sOff), se, c);
        freePage(eOff);
        setChildOf(j, sOff);
        pe.erase(pe.begin() + (j - 1));
    } else {
        const std::uint32_t rOff = childOf(1);
        Page* r = load(rOff);
        if (!r) return false;
        decode(r, se, sRight, sk);
        Ent sep = pe[0];
        if (se.size() >= 2) {
            std::memcpy(extra, sep.key, kl);
            std::vector<Ent> one{Ent{c, sep.rec, extra}};
            writeEntries(load(eOff), one, se[0].child);
            pe[0].rec = se[0].rec;
            pe[0].key = se[0].key;
            se.erase(se.begin());
            writeEntries(load(pOff), pe, pRight);
            writeEntries(load(rOff), se, sRight);
            return true;
        }
        se.insert(se.begin(), Ent{c, sep.rec, sep.key});
        writeEntries(load(rOff), se, sRight);
        freePage(eOff);
        pe.erase(pe.begin());
    }
    Page* pw = load(pOff);
    if (!pw) return false;
    writeEntries(pw, pe, pRight);
    if (!pe.empty()) return true;
    if (level - 1 == 0) {
        root_ = pRight;
        headerDirty_ = true;
        freePage(pOff);
        return true;
    }
    return fixEmpty(level - 1);
}

// ---------------------------------------------------------------- bulk build

bool Ntx::build(const std::string& path, std::string_view expr, int keyLen, int keyDec, bool unique, bool shared,
                const char* keys, const std::uint32_t* recnos, std::size_t count, const std::uint32_t* order) {
    close();
    error_.clear();
    writeError_ = 0;
    pagesLost_ = false;
    path_ = path;
    if (keyLen < 1 || keyLen > 250) return fail("key length out of range");
    keyLen_ = keyLen;
    keyDec_ = keyDec;
    itemSize_ = keyLen + 8;
    maxKeys_ = maxKeysFor(keyLen);
    half_ = maxKeys_ / 2;
    unique_ = unique;
    readOnly_ = false;
    shared_ = shared;
    std::string why;
    const auto target = tamo::fs::writeTarget(path, &why);
    if (!target) return fail("cannot create index: " + why);
    path_ = target->string();
    // Held exclusively, the file is built aside and put in place whole: a
    // build that fails (a full disk) leaves the old file, or none, never a
    // file cut short. Shared, other handles keep the file open and its
    // header mapped: it is rebuilt in place under its lock.
    std::string aside;
    struct stat before {};
    const bool existed = ::stat(path_.c_str(), &before) == 0;
    if (!shared) {
        aside = asideName(path_);
        fd_ = createFile(aside.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                         existed ? before.st_mode & 07777 : 0666);
    } else {
        fd_ = createFile(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    }
    if (fd_ < 0) return failWrite(std::string("cannot create index: ") + std::strerror(errno));
    if (shared && !lockIndex(F_WRLCK)) return false;
    // A rebuilt file counts on from the old one's update counter, so other
    // processes see that it changed even where the root page stays.
    std::uint16_t version = 1;
    unsigned char old[kPage];
    bool oldRead = false;
    if (aside.empty()) {
        oldRead = preadAll(fd_, old, kPage, 0);
    } else if (existed) {
        const int ofd = ::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        oldRead = ofd >= 0 && preadAll(ofd, old, kPage, 0);
        if (ofd >= 0) ::close(ofd);
    }
    if (oldRead && (old[0] == 0x06 || old[0] == 0x07 || unfinishedHeader(old)))
        version = static_cast<std::uint16_t>(rd16(old + 2) + 1);
    if (version == 0) version = 1;

    // The tree is laid out level by level from the leaves up, each level's
    // pages in key order behind the last one's; the root comes last. The
    // pages are counted first, so that the header can name the root before
    // any page is written.
    const std::size_t mk = static_cast<std::size_t>(maxKeys_);
    auto pagesOf = [mk](std::size_t n) { return (n + 1 + mk) / (mk + 1); };
    std::size_t pages = 1;
    for (std::size_t n = count; n > mk; n = pagesOf(n) - 1) pages += pagesOf(n);
    unsigned char head[kPage] = {};
    wr16(head, 0x06);
    wr16(head + 2, version);
    wr32(head + 4, static_cast<std::uint32_t>(pages * kPage));
    wr32(head + 8, 0);
    wr16(head + 12, static_cast<unsigned>(itemSize_));
    wr16(head + 14, static_cast<unsigned>(keyLen));
    wr16(head + 16, static_cast<unsigned>(keyDec));
    wr16(head + 18, static_cast<unsigned>(maxKeys_));
    wr16(head + 20, static_cast<unsigned>(half_));
    std::memcpy(head + 22, expr.data(), std::min<std::size_t>(expr.size(), 255));
    head[278] = unique ? 1 : 0;
    // Other handles keep the header page mapped: it is cleared, never cut
    // off, and the old pages behind it go. A rebuild stopped half way leaves
    // a file without a usable header, which is rebuilt, not trusted: the
    // cleared header keeps the key (its signature alone is zero), so that a
    // rebuild asked for knows what to build.
    unsigned char cleared[kPage];
    std::memcpy(cleared, head, kPage);
    cleared[0] = cleared[1] = 0;
    bool ok = pwriteAll(fd_, cleared, kPage, 0) && (!aside.empty() || truncateFile(fd_, kPage));

    // Pages go to the file in runs as they are made: only a run and the
    // entries of the levels above the leaves are held, never the file.
    constexpr std::size_t kRunPages = 256;
    std::vector<unsigned char> run;
    run.reserve(kRunPages * kPage);
    std::uint32_t runOff = kPage, nextOff = kPage;
    auto writeRun = [&] {
        if (ok && !run.empty()) ok = pwriteAll(fd_, run.data(), run.size(), runOff);
        runOff += static_cast<std::uint32_t>(run.size());
        run.clear();
    };
    const std::size_t kl = static_cast<std::size_t>(keyLen);
    auto entry = [order](std::size_t pos) { return order ? static_cast<std::size_t>(order[pos]) : pos; };
    // A page of n entries, the i-th at position posOf(first + i) of the key
    // order; children: n + 1 child pages, null on the leaf level.
    auto writePage = [&](std::size_t first, std::size_t n, const auto& posOf, const std::uint32_t* children) {
        if (run.size() == kRunPages * kPage) writeRun();
        run.resize(run.size() + kPage);
        unsigned char* b = run.data() + run.size() - kPage;
        initPage(b);
        wr16(b, static_cast<unsigned>(n));
        for (std::size_t i = 0; i <= n; ++i) {
            unsigned char* slot = b + rd16(b + 2 + 2 * i);
            wr32(slot, children ? children[i] : 0);
            if (i < n) {
                const std::size_t e = entry(posOf(first + i));
                wr32(slot + 4, recnos[e]);
                std::memcpy(slot + 8, keys + e * kl, kl);
            }
        }
        const std::uint32_t off = nextOff;
        nextOff += kPage;
        return off;
    };
    std::vector<std::size_t> ids;         // the level's entries above the leaves: positions in key order
    std::vector<std::uint32_t> children;  // the level's child pages; empty on the leaf level
    bool leaves = true;
    std::size_t n = count;
    while (true) {
        auto posOf = [&](std::size_t i) { return leaves ? i : ids[i]; };
        const std::uint32_t* under = children.empty() ? nullptr : children.data();
        if (n <= mk) {
            writePage(0, n, posOf, under);
            break;
        }
        const std::size_t g = pagesOf(n);
        const std::size_t inPages = n - (g - 1);
        const std::size_t base = inPages / g, extra = inPages % g;
        std::vector<std::size_t> upIds;
        std::vector<std::uint32_t> upChildren;
        upIds.reserve(g - 1);
        upChildren.reserve(g);
        std::size_t pos = 0, cpos = 0;
        for (std::size_t t = 0; t < g; ++t) {
            const std::size_t cnt = base + (t < extra ? 1 : 0);
            upChildren.push_back(writePage(pos, cnt, posOf, under ? under + cpos : nullptr));
            pos += cnt;
            cpos += cnt + 1;
            if (t + 1 < g) upIds.push_back(posOf(pos++));
        }
        ids.swap(upIds);
        children.swap(upChildren);
        n = ids.size();
        leaves = false;
    }
    writeRun();
    ok = ok && pwriteAll(fd_, head, kPage, 0);
    if (!aside.empty()) {
        ok = ok && renameFile(aside.c_str(), path_.c_str());
        if (!ok) {
            const int e = errno;
            ::unlink(aside.c_str());
            errno = e;
        }
    }
    dropCache();
    version_ = 0;
    if (!ok) {
        failWrite("cannot write index file");
        if (shared) unlockIndex();
        if (!aside.empty()) {
            ::close(fd_);
            fd_ = -1;
        }
        return false;
    }
    ok = readHeader();
    if (ok) mapHeader();
    if (shared) unlockIndex();
    if (!ok) return fail("cannot write index file");
    return true;
}

// ---------------------------------------------------------------- put back

bool Ntx::putBack(const std::string& path, std::string_view bytes) {
    if (bytes.size() < static_cast<std::size_t>(kPage) ||
        !headerProblem(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<off_t>(bytes.size())).empty())
        return false;
    const auto target = tamo::fs::writeTarget(path);
    if (!target) return false;
    const int fd = ::open(target->c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    if (!setLock(fd, F_WRLCK, kLockOffset, 1, true)) {
        ::close(fd);
        return false;
    }
    unsigned char now[4] = {};
    const bool haveNow = preadAll(fd, now, sizeof now, 0) && ((now[0] == 0x06 || now[0] == 0x07));
    std::uint16_t version = static_cast<std::uint16_t>(
        haveNow ? rd16(now + 2) + 1 : rd16(reinterpret_cast<const unsigned char*>(bytes.data()) + 2) + 1);
    if (version == 0) version = 1;
    unsigned char head[kPage];
    std::memcpy(head, bytes.data(), kPage);
    wr16(head + 2, version);
    head[kBusyMark] = 0;
    // The mark first, the pages, the header last: the header page is never
    // cut, as other processes may have it mapped.
    const unsigned char one = 1;
    bool ok = pwriteAll(fd, &one, 1, kBusyMark) && pwriteAll(fd, bytes.data() + kPage, bytes.size() - kPage, kPage) &&
              truncateFile(fd, static_cast<off_t>(bytes.size())) && pwriteAll(fd, head, kPage, 0) && syncFile(fd);
    setLock(fd, F_UNLCK, 0, 0, false);
    ok = ::close(fd) == 0 && ok;
    return ok;
}

}  // namespace tamo::dbf::detail
