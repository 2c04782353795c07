// The undo commands through which every change of the selection mask goes onto the host's undo stack.
#pragma once

#include "host/selection_engine.h"

#include <QUndoCommand>
#include <QVariantList>

#include <opencv2/core.hpp>

#include <functional>
#include <vector>

class BaseSelectionCommand : public QUndoCommand {
public:
    // Remembers the selection mask before the command (as PNG bytes).
    BaseSelectionCommand(QVariantList* points, QVariantList* outline, cv::Mat* selectionMask, SelectionEngine* engine,
                         std::function<void()> update);
    // Puts back the mask from before the command and rebuilds the outline from it.
    void undo() override;
    // The mask that undo puts back, for a command whose change was made to the mask before it was made.
    void setMaskBefore(const cv::Mat& mask) { before_ = encode(mask); }

protected:
    static std::vector<uchar> encode(const cv::Mat& mask);
    void decodeInto(const std::vector<uchar>& bytes);
    // Rebuilds the engine's outline from the mask, hands it to the model's list and tells the model.
    void finish();

    QVariantList* points_;
    QVariantList* outline_;
    cv::Mat* selectionMask_;
    SelectionEngine* engine_;
    std::function<void()> update_;
    std::vector<uchar> before_;
};

class AddSelectionComand : public BaseSelectionCommand {
public:
    // Computes the new selection at once and remembers it.
    AddSelectionComand(QVariantList* points, QVariantList* outline, cv::Mat* selectionMask, SelectionEngine* engine,
                       std::function<void()> update, SelectionTools::ToolType tool, SelectionTools::MergeMode merge,
                       SelectionTools::ShapeModifier modifier);
    void redo() override;

private:
    SelectionTools::ToolType tool_;
    SelectionTools::MergeMode merge_;
    SelectionTools::ShapeModifier modifier_;
    std::vector<uchar> after_;
};

class ClearSelectionCommand : public BaseSelectionCommand {
public:
    ClearSelectionCommand(QVariantList* points, QVariantList* outline, cv::Mat* selectionMask, SelectionEngine* engine,
                          std::function<void()> update, cv::Mat* clearingMask);
    void redo() override;

private:
    cv::Mat* clearingMask_;
};

class AddProductSelectionCommand : public BaseSelectionCommand {
public:
    AddProductSelectionCommand(QVariantList* points, QVariantList* outline, cv::Mat* selectionMask,
                               SelectionEngine* engine, std::function<void()> update);
    void redo() override;
};
