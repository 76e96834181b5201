#pragma once
// Puts the text system behind the own-book editor's links: the configured
// program and its start with the exchange file.
namespace tamo::results {

void installTextBookTextSystem();

}  // namespace tamo::results
