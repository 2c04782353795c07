// For the history tests: a command that writes its tag into the next free pixel of a row, so that a
// picture tells which commands were applied in which order.
#pragma once

#include "imageview/undo_redo.h"

#include <memory>
#include <string>

inline constexpr TEditCommandKind StepKind1{udaResize, "Step", "Step", "", 1, false};
inline constexpr TEditCommandKind StepKind3{udaRotate, "Step", "Step", "", 3, false};
inline constexpr TEditCommandKind StepKind5{udaReflection, "Step", "Step", "", 5, false};
inline constexpr TEditCommandKind StepKindUndoable{udaCloneStamp, "Step", "Step", "", 6, true};

class TStepCommand : public TURBaseCommand {
public:
    TStepCommand(char tag, const TEditCommandKind& kind = StepKind3, const std::string& id = std::string(),
                 std::int16_t order = -1)
        : TURBaseCommand(kind, false, id, order), Tag(tag) {}

    char Tag;
    int Executed = 0;
    int UnExecuted = 0;

    std::string GetName() const override { return std::string(1, Tag); }
    void Execute(TBGRABitmap& bitmap, std::int64_t) override {
        ++Executed;
        for (int x = 0; x < bitmap.Width(); ++x) {
            if (bitmap.GetPixel(x, 0).alpha == 0) {
                bitmap.SetPixel(x, 0, BGRA(uint8_t(Tag), 0, 0));
                return;
            }
        }
    }
    // Takes its tag off again (only kinds that can be undone in place are asked to).
    void UnExecute(TBGRABitmap& bitmap) override {
        ++UnExecuted;
        for (int x = bitmap.Width() - 1; x >= 0; --x) {
            if (bitmap.GetPixel(x, 0).alpha != 0) {
                bitmap.SetPixel(x, 0, BGRAPixelTransparent);
                return;
            }
        }
    }
    TJSONObject SaveToJSON() override { return TJSONObject{{"Name", GetName()}}; }
    void LoadFromJSON(const TJSONObject&) override {}
};

inline std::shared_ptr<TStepCommand> Step(char tag, const TEditCommandKind& kind = StepKind3,
                                          const std::string& id = std::string()) {
    return std::make_shared<TStepCommand>(tag, kind, id);
}

// The tags a picture holds, in order.
inline std::string Tags(const TBGRABitmap* bitmap) {
    std::string tags;
    for (int x = 0; bitmap && x < bitmap->Width() && bitmap->GetPixel(x, 0).alpha != 0; ++x)
        tags += char(bitmap->GetPixel(x, 0).red);
    return tags;
}

// The names of a command list.
inline std::string Names(const TURCommandList& list) {
    std::string names;
    for (const TURCommandPtr& command : list)
        names += command->GetName();
    return names;
}
