/*
 * Keeps a stack of routine names and lines for each thread. A Scope pushes a frame when built and
 * pops it when destroyed, and the readers walk the vector backwards so the innermost routine comes
 * first. Frames hold bare pointers, so a name built at run time has to outlive its frame; intern
 * provides that from one mutex-guarded set shared by the threads.
 */
#include "common/trace.h"

#include <mutex>
#include <set>

namespace tamo::trace {
namespace {
thread_local std::vector<Frame> tlsTraceFrames;
}

Scope::Scope(const char* routine, int line) noexcept {
    try {
        tlsTraceFrames.push_back(Frame{routine ? routine : "", line});
        pushed_ = true;
    } catch (...) {
        // Out of memory: the trace is diagnostics only.
    }
}

Scope::~Scope() {
    // A scope whose push failed must not pop, or it would remove its caller's frame.
    if (pushed_ && !tlsTraceFrames.empty()) tlsTraceFrames.pop_back();
}

const char* intern(const std::string& name) {
    static std::mutex m;
    static std::set<std::string> names;  // nodes never move
    std::lock_guard<std::mutex> lock(m);
    return names.insert(name).first->c_str();
}

void setLine(int line) noexcept {
    if (!tlsTraceFrames.empty()) tlsTraceFrames.back().line = line;
}

std::string currentRoutine() {
    return tlsTraceFrames.empty() ? std::string() : std::string(tlsTraceFrames.back().routine);
}

int currentLine() { return tlsTraceFrames.empty() ? 0 : tlsTraceFrames.back().line; }

std::vector<Frame> stack() { return {tlsTraceFrames.rbegin(), tlsTraceFrames.rend()}; }

std::vector<std::string> stackTexts() {
    std::vector<std::string> out;
    out.reserve(tlsTraceFrames.size());
    for (auto it = tlsTraceFrames.rbegin(); it != tlsTraceFrames.rend(); ++it)
        out.push_back(std::string(it->routine) + "(" + std::to_string(it->line) + ")");
    return out;
}

}  // namespace tamo::trace
