// The progress window that long steps of the publishing features show, as the logic sees it; the
// window closes when the object goes.
#pragma once

#include <functional>
#include <memory>
#include <string>

class IPleaseWait {
public:
    virtual ~IPleaseWait() = default;
    // Line 0 or 1.
    virtual void ShowMessage(const std::string& text, int line) = 0;
    // Shows the bar from 0 to Max.
    virtual void SetRange(int max) = 0;
    virtual void SetProgress(int position) = 0;
};

// Makes and shows a window; null (or a factory that answers null) shows nothing.
using TPleaseWaitFactory = std::function<std::unique_ptr<IPleaseWait>()>;
