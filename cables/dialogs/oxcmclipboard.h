#pragma once
// The cable page's "Copy", "Cut", "Paste" and "Duplizieren".

namespace tamo::cables {

// Registers the four clipboard buttons of the cable page.
void installCableClipboardCommands();

}  // namespace tamo::cables
