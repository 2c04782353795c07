// The program's progress window behind the publishing logic's IPleaseWait.
#pragma once

#include "publish/please_wait.h"

class QWidget;

// A factory of progress windows over Owner's window.
TPleaseWaitFactory MakePleaseWaitFactory(QWidget* owner);
