// The publishing features' resources: the presentation viewer's script bundle "QuillaneScripts", built
// from the viewer script and the desktop's jQuery and jQuery UI files.
#pragma once

// Registers the program's embedded resources and puts the built bundle in place of the placeholder;
// later calls do nothing.
void RegisterPublishingResources();
