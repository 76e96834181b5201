#pragma once
// The one runtime error type of the program. The event loop and the service
// dispatch catch it and hand it to the error handler, which logs these fields.
#include <stdexcept>
#include <string>
#include <vector>

namespace tamo {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& description, std::string subsystem = {}, std::string operation = {}, int code = 0,
                   std::string argument = {});

    const std::string& description() const { return description_; }
    const std::string& subsystem() const { return subsystem_; }
    const std::string& operation() const { return operation_; }
    int code() const { return code_; }
    const std::string& argument() const { return argument_; }
    // Active routines when the error was raised, innermost first ("NAME(line)").
    const std::vector<std::string>& callStack() const { return callStack_; }

private:
    std::string description_;
    std::string subsystem_;
    std::string operation_;
    int code_ = 0;
    std::string argument_;
    std::vector<std::string> callStack_;
};

}  // namespace tamo
