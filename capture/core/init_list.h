// The program's process-wide objects, created in a fixed order after the application object exists and
// freed in reverse order before it goes.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TInitList {
public:
    using TStep = std::function<void()>;

    TInitList() = default;
    // Finalises the steps that ran, last first.
    ~TInitList();
    TInitList(const TInitList&) = delete;
    TInitList& operator=(const TInitList&) = delete;

    // Appends a step; finalize may be empty.
    void Add(std::string name, TStep initialize, TStep finalize = {});

    // Runs the steps in order. A step that throws stops the start: the steps before it are finalised,
    // the failure is written to standard error, and the result is false.
    bool Run();
    // The failure of the step that stopped the last Run ("<step> failed: <reason>"); empty otherwise.
    const std::string& FailureText() const { return failure_; }
    // Runs the finalisations of the steps that ran, last first; a second call does nothing.
    void Finalize();

private:
    struct TEntry {
        std::string name;
        TStep initialize;
        TStep finalize;
    };
    std::vector<TEntry> steps_;
    std::size_t ran_ = 0;
    std::string failure_;
};
