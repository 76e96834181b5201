#pragma once
// How many message boxes this process has shown (answered ones under the
// test driver included): a step that refuses can tell whether it already
// said why.

namespace tamo::gui {

unsigned long messageBoxesShown();

}  // namespace tamo::gui
