// The main window's pictures: tool icons, live-view overlays, program controls, lights and placeholders,
// drawn by the program and registered as resources under the names the look loads them by.
#pragma once

// Adds every picture that the resources do not hold yet or hold only as the placeholder; needs the GUI
// application. Later calls change nothing.
void RegisterMainWindowArtwork();
