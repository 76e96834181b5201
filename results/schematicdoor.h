#pragma once
// The schematic generator behind the result manager's doors
// (SchematicGeneratorDoor and SchematicLogDoor of resultlinks.h).
#include <memory>

namespace tamo::boards::schematic {
class OXDIAG;
}

namespace tamo::results {

class SchematicGeneratorDoor;

// Installs the generator's data step and its error log in the door.
void installSchematicGenerator();

// Registers the diagram output dialog the result manager's "Übersichts-Schema ..."
// opens with {called-by-CAD flag, OXDIAGOUTARGS}.
void installSchematicOutputDialog();

// The generator a door holds after its first data step; nullptr before.
std::shared_ptr<boards::schematic::OXDIAG> schematicGenerator(const SchematicGeneratorDoor& door);

}  // namespace tamo::results
