// The main window's pictures: tool icons, live-view overlays, program controls, lights and placeholders,
// drawn by the program and registered as resources under the names the look loads them by.
#pragma once

// Adds every picture that the resources do not hold yet; needs the GUI application. Later calls add nothing.
void RegisterMainWindowArtwork();
