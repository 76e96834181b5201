/*
 * Records the active routines while the error is being built, because they have already unwound by
 * the time a handler catches it.
 */
#include "common/error.h"

#include "common/trace.h"

namespace tamo {

Error::Error(const std::string& description, std::string subsystem, std::string operation, int code,
             std::string argument)
    : std::runtime_error(description),
      description_(description),
      subsystem_(std::move(subsystem)),
      operation_(std::move(operation)),
      code_(code),
      argument_(std::move(argument)),
      callStack_(trace::stackTexts()) {}

}  // namespace tamo
