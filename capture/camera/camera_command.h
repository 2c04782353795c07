// One operation on a camera, run by the camera's command executor: TCameraCommand and the take-picture base.
#pragma once

#include "core/object.h"
#include "core/records.h"

#include <cstdint>

class TCamera;

class TCameraCommand : public TObject {
public:
    static constexpr std::int32_t StatePending = 0;
    static constexpr std::int32_t StateExecuting = 1;
    static constexpr std::int32_t StateDone = 2;

    explicit TCameraCommand(TCamera* camera) : Camera(camera) {}

    // Performs the operation and fills the result; may throw (the executor turns it into a failure).
    virtual void Execute(TCameraCommandResult& result) = 0;

    std::int32_t Kind() const { return kind_; }
    std::int32_t State() const { return state_; }
    void SetKind(std::int32_t value) { kind_ = value; }
    void SetState(std::int32_t value) { state_ = value; }

    TCamera* const Camera; // not owned

private:
    std::int32_t kind_ = 0; // copied into the result by picture commands and by the executor
    std::int32_t state_ = StatePending;
};

// Base of every driver's take-picture command. Subclasses run Execute first and then take the picture,
// filling ResultCode and ErrorText.
class TCameraTakePictureCommand : public TCameraCommand {
public:
    // Marks the camera's next download as a sample picture (shown, not stored) or an ordinary one.
    TCameraTakePictureCommand(TCamera* camera, bool isSample);

    void Execute(TCameraCommandResult& result) override;
};
