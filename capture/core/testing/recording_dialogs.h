// For tests: a dialog service that records the boxes and windows it is asked to show and gives set answers.
#pragma once

#include "core/message_box.h"

#include <memory>
#include <string>
#include <vector>

class TRecordingDialogs : public IDialogService {
public:
    struct TBox {
        std::string Text;
        std::string Caption;
        int Flags = 0;
    };

    int MessageBox(const std::string& text, const std::string& caption, int flags) override {
        Boxes.push_back({text, caption, flags});
        return Answer;
    }
    int ShowInfoWindow(const TInfoWindowRequest& request) override {
        Windows.push_back(request);
        return Answer;
    }
    void SetWaitCursor(bool on) override { WaitCursor = on; }

    int Answer = IDOK;
    bool WaitCursor = false;
    std::vector<TBox> Boxes;
    std::vector<TInfoWindowRequest> Windows;
};

// Registers a TRecordingDialogs for the life of the object.
class TDialogsRecorder {
public:
    TDialogsRecorder() : dialogs_(std::make_shared<TRecordingDialogs>()) { SetDialogService(dialogs_); }
    ~TDialogsRecorder() { SetDialogService(nullptr); }
    TDialogsRecorder(const TDialogsRecorder&) = delete;
    TDialogsRecorder& operator=(const TDialogsRecorder&) = delete;
    TRecordingDialogs* operator->() const { return dialogs_.get(); }

private:
    std::shared_ptr<TRecordingDialogs> dialogs_;
};
