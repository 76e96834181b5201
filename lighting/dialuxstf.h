#pragma once
// The DIALux room file (".STF", an INI-form text): one room with its outline,
// height and luminaire positions goes out; the luminaires planned in DIALux
// come back as luminaire records. Keys of an existing file are updated in
// place. The shift that moved the outline to the origin is kept in the
// project's defaults under the room name, so that the import can undo it.
#include <string>
#include <vector>

#include "lighting/dlxmatchsym.h"
#include "lighting/lxi.h"
#include "platform/profile/profile.h"

namespace tamo::objects {
class OXIDATAIPC;
}

namespace tamo::lighting {

// Numbers of the STF file: up to 6 decimals, trailing zeros removed ("135", "2.5").
std::string stfNumber(double value);

bool DIALUXNORMPOINTS(const OUTLINE& outline, OUTLINE& normalised, double& shiftX, double& shiftY);
std::vector<std::string> POINTS2STRING(const OUTLINE& points, const std::string& separator = " ");
// The room (and the luminaires `lums` gathered by DIALUXEXPORTLUMS) into the
// project file, in one replacement of the file: FALSE when it could not be
// written, and the file is then as it was.
bool DIALUXEXPORT(const std::string& file, const std::string& roomName, const std::vector<std::string>& points,
                  double shiftX, double shiftY, const std::string& height, bool forceHeight,
                  const std::vector<profile::Entry>& lums = {});
// The luminaires' keys: written into the file, or, given `gathered`, added
// to it for DIALUXEXPORT to write with the room.
bool DIALUXEXPORTLUMS(const std::string& file, const objects::OXIDATAIPC& objects, double offsetX, double offsetY,
                      std::vector<profile::Entry>* gathered = nullptr);
// False when the file does not describe its luminaires completely. The
// rotation entries of the luminaires read are rewritten, all in one
// replacement of the file; given `rewrites`, they are added there instead for
// the caller's own write. False too when that write fails: the file is as it
// was, the failure noted and `notSaved` (when given) set.
bool DIALUXIMPORT(const std::string& file, std::vector<DIALUXSYMPTR>& luminaires, const std::string& roomName,
                  bool* notSaved = nullptr, std::vector<profile::Entry>* rewrites = nullptr);

bool STR2BOX(const std::string& text, double& width, double& length, double& depth);
common::OXGPOINT3D STR2POINT(const std::string& text);
double STR2ZROT(const std::string& text);
// Removes the middle dot "·" (code 183 of the Windows code page).
std::string DIALUXFIXCHAR(const std::string& text);

}  // namespace tamo::lighting
