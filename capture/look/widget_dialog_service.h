// The programs' dialog service: message boxes and information windows as Qt widgets.
#pragma once

#include "core/message_box.h"

class TWidgetDialogService : public IDialogService {
public:
    int MessageBox(const std::string& text, const std::string& caption, int flags) override;
    int ShowInfoWindow(const TInfoWindowRequest& request) override;
    void SetWaitCursor(bool on) override;
};

// Registers a TWidgetDialogService for the program; the finalisation restores the headless one.
void InitDialogService();
void FinalizeDialogService();
