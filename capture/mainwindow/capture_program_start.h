// The capture program's start: its process-wide objects in the order main creates them.
#pragma once

#include <memory>

class IDialogService;
class TInitList;

// Adds the capture program's process-wide objects to Program, in the order they are created. The
// start's messages go through Dialogs (null: the program's message windows), which is set up first.
void AddCaptureProgramStart(TInitList& program, std::shared_ptr<IDialogService> dialogs = nullptr);
