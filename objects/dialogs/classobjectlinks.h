#pragma once
// The object side of the item trees and the explorer: the user-attribute
// set, the drawing object an item's data text is read into, and the
// attribute-aware item editors.

namespace tamo::objects {

// Sets the classification's item-object links (start-up).
void installClassificationObjectLinks();

}  // namespace tamo::objects
