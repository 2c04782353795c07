// The first-run questions and the update check as the main window starts them; the program shows its
// dialogs and reaches the update server, tests answer for them.
#pragma once

#include <string>

class QWidget;
class TUIModel;

class IStartUpQuestions {
public:
    virtual ~IStartUpQuestions() = default;
    // The folder of the user's pictures; false when the user declined.
    virtual bool AskPicturesPath(QWidget* owner, std::string& folder) = 0;
    // The camera vendor, written into the model; false when the user declined.
    virtual bool AskCameraVendor(QWidget* owner, TUIModel& model) = 0;
    // Starts the update check on its own thread; its result goes into the model.
    virtual void StartUpdateCheck(TUIModel& model) = 0;
    // One update check on the calling thread.
    virtual void RunUpdateCheck(TUIModel& model) = 0;
};

// The program's: the picture-folder dialog, the settings dialog on its camera page, the update server.
class TStartUpQuestions : public IStartUpQuestions {
public:
    bool AskPicturesPath(QWidget* owner, std::string& folder) override;
    bool AskCameraVendor(QWidget* owner, TUIModel& model) override;
    void StartUpdateCheck(TUIModel& model) override;
    void RunUpdateCheck(TUIModel& model) override;
};
