// For the capture programs' tests: a dialog service that answers the boxes in turn and keeps their texts.
#pragma once

#include "core/message_box.h"

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class TScriptedDialogs : public IDialogService {
public:
    // Answers the next scripted answer, then IDOK.
    int MessageBox(const std::string& text, const std::string& caption, int) override {
        Texts.push_back(text);
        Captions.push_back(caption);
        return Next();
    }
    int ShowInfoWindow(const TInfoWindowRequest& request) override {
        Windows.push_back(request);
        // What arrives while a modal window waits for its answer; once.
        if (std::function<void()> whileShown = std::exchange(WhileShown, nullptr)) {
            whileShown();
        }
        return Next();
    }
    void SetWaitCursor(bool) override {}

    std::deque<int> Answers;
    std::function<void()> WhileShown;
    std::vector<std::string> Texts;
    std::vector<std::string> Captions;
    std::vector<TInfoWindowRequest> Windows;

private:
    int Next() {
        if (Answers.empty()) {
            return IDOK;
        }
        const int answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
};
