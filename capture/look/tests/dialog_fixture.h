// For the dialogs' tests: the theme, the UI model, a temporary home folder, a scripted folder chooser, a
// dialog service that records its boxes, and what reaches the application's exception handler.
#pragma once

#include "core/application_exception.h"
#include "core/embedded_resources.h"
#include "core/message_box.h"
#include "core/testing/temp_home.h"
#include "core/ui_model.h"
#include "look/theme_manager.h"
#include "look/vyx_select_directory_dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class TRecordingDialogs : public IDialogService {
public:
    std::vector<std::string> Boxes; // "<caption>|<text>|<flags>"
    std::vector<TInfoWindowRequest> InfoWindows;
    int Answer = IDOK;

    int MessageBox(const std::string& text, const std::string& caption, int flags) override {
        Boxes.push_back(caption + "|" + text + "|" + std::to_string(flags));
        return Answer;
    }
    int ShowInfoWindow(const TInfoWindowRequest& request) override {
        InfoWindows.push_back(request);
        return IDOK;
    }
    void SetWaitCursor(bool) override {}
};

struct TDialogFixture : ::testing::Test {
    std::unique_ptr<TTempHome> home;
    std::shared_ptr<TRecordingDialogs> dialogs = std::make_shared<TRecordingDialogs>();
    std::optional<std::string> chosenFolder; // what the folder chooser picks; none: cancelled
    std::vector<std::string> chooserCalls;   // "<title>|<initial folder>"
    std::vector<std::string> errors;

    void SetUp() override {
        home = std::make_unique<TTempHome>();
        RegisterEmbeddedResources();
        InitThemeManager();
        InitUIModel();
        SetDialogService(dialogs);
        SetFolderChooser(
            [this](QWidget*, const std::string& title, const std::string& initial, std::string& chosen) {
                chooserCalls.push_back(title + "|" + initial);
                if (!chosenFolder) {
                    return false;
                }
                chosen = *chosenFolder;
                return true;
            });
        SetApplicationExceptionHandler([this](const std::exception_ptr& error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                errors.push_back(e.what());
            }
        });
    }
    void TearDown() override {
        SetApplicationExceptionHandler(nullptr);
        SetFolderChooser(nullptr);
        SetDialogService(nullptr);
        FinalizeUIModel();
        FinalizeThemeManager();
        home.reset();
    }
    std::string Home() const { return home->Path().string(); }
};
