#pragma once
// The trace of active routines: every traced routine pushes its name (for
// methods "CLASS:METHOD") and source line for as long as it runs. The
// translator stores it with new terms and the error log lists it.
#include <string>
#include <vector>

namespace tamo::trace {

struct Frame {
    const char* routine;  // static text (a literal)
    int line;
};

class Scope {
public:
    Scope(const char* routine, int line) noexcept;
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    bool pushed_ = false;
};

// A lasting copy of a name made at run time (a dialog class, a command), for
// Scope; the same text always gives the same pointer.
const char* intern(const std::string& name);

// Moves the current routine's line forward (for long routines).
void setLine(int line) noexcept;

// The innermost routine ("" when none) and its line (0 when none).
std::string currentRoutine();
int currentLine();
// The active routines of this thread, innermost first.
std::vector<Frame> stack();
// The same as texts "NAME(line)", innermost first.
std::vector<std::string> stackTexts();

}  // namespace tamo::trace

#define TAMO_TRACE_CAT2(a, b) a##b
#define TAMO_TRACE_CAT(a, b) TAMO_TRACE_CAT2(a, b)
// Traces the enclosing routine: TAMO_TRACE("OXIOBJECT:INIT");
#define TAMO_TRACE(name) ::tamo::trace::Scope TAMO_TRACE_CAT(tamoTraceScope_, __LINE__)((name), __LINE__)
// Traces the enclosing routine under a name made at run time.
#define TAMO_TRACE_NAMED(text) \
    ::tamo::trace::Scope TAMO_TRACE_CAT(tamoTraceScope_, __LINE__)(::tamo::trace::intern(text), __LINE__)
// Records the current source line in the enclosing traced routine.
#define TAMO_TRACE_LINE() ::tamo::trace::setLine(__LINE__)
