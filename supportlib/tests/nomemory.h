#pragma once
// Memory running out on the test's own thread: every allocation there fails while a
// NoMemory lives, other threads (the GUI's, the bus's) go on as before.

namespace oxtest {

class NoMemory {
public:
    NoMemory();
    ~NoMemory();
    NoMemory(const NoMemory&) = delete;
    NoMemory& operator=(const NoMemory&) = delete;
};

}  // namespace oxtest
