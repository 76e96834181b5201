#pragma once
// Named shared-memory blocks between programs of one user. A name is made
// per user (the user id goes into the system name), the block is created
// with mode 0600, and a block whose owner is another user is treated as not
// there. The creator holds a lock on the block for its life, so others can
// tell a living block from one left behind.
#include <cstddef>
#include <string>
#include <string_view>

namespace tamo::shm {

// The system name of a block name for this user (and, when the environment
// names one, for the namespace in TAMO_SHM_NAMESPACE, which keeps test runs
// on one machine apart).
std::string systemName(std::string_view name);

class Block {
public:
    Block() = default;
    ~Block();
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    // Creates the block and becomes its creator; a block left behind by a
    // creator that has ended is replaced. When a living block of the name
    // exists: EEXIST with `failIfExists`, else it is joined. 0 or an errno.
    int create(std::string_view name, std::size_t size, bool failIfExists);
    // Opens an existing block. ENOENT when there is none, or when it belongs
    // to another user. 0 or an errno.
    int open(std::string_view name);
    void close();

    bool isOpen() const { return data_ != nullptr; }
    bool isCreator() const { return creator_; }
    std::size_t size() const { return size_; }
    unsigned char* data() { return static_cast<unsigned char*>(data_); }
    const unsigned char* data() const { return static_cast<const unsigned char*>(data_); }

    // True while the block's creator (any process) still holds it.
    bool creatorAlive() const;
    // A creator that closes its block removes the name, as the block goes
    // with its creator; one that ends without closing leaves it behind
    // (stale), which create and creatorAlive recognise.

private:
    int map(int fd);

    std::string systemName_;
    int fd_ = -1;
    void* data_ = nullptr;
    std::size_t size_ = 0;
    bool creator_ = false;
};

}  // namespace tamo::shm
