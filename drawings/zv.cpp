#include "drawings/zv.h"

namespace tamo::drawings {

ZV::~ZV() = default;

bool ZV::SEEKDWGNR(const std::string&) { return false; }

}  // namespace tamo::drawings
