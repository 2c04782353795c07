// The capture program's process-wide objects, in the order its start creates them.
#pragma once

class TInitList;

// Appends the capture program's start-up steps to Program; the program and the road tests run the same
// list.
void AddCaptureProgramObjects(TInitList& program);
