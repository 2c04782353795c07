#include "host/selection_commands.h"

#include "common/general_codecs.hpp"

#include <opencv2/imgcodecs.hpp>

#include <utility>

BaseSelectionCommand::BaseSelectionCommand(QVariantList* points, QVariantList* outline, cv::Mat* selectionMask,
                                           SelectionEngine* engine, std::function<void()> update)
    : points_(points), outline_(outline), selectionMask_(selectionMask), engine_(engine), update_(std::move(update)),
      before_(encode(*selectionMask)) {}

std::vector<uchar> BaseSelectionCommand::encode(const cv::Mat& mask) {
    std::vector<uchar> bytes;
    if (!mask.empty()) {
        // The image library's encoder, loaded at the first selection.
        toolpictures::encodeGeneral(".png", mask, {}, bytes);
    }
    return bytes;
}

void BaseSelectionCommand::decodeInto(const std::vector<uchar>& bytes) {
    if (bytes.empty()) {
        return;
    }
    const cv::Mat decoded = toolpictures::decodeGeneral(bytes, cv::IMREAD_UNCHANGED);
    if (!decoded.empty()) {
        decoded.copyTo(*selectionMask_);
    }
}

void BaseSelectionCommand::finish() {
    engine_->computeSelection(QVariantList(), SelectionTools::Restore, SelectionTools::Replace, SelectionTools::Free);
    points_->clear();
    outline_->clear();
    outline_->append(engine_->outline);
    if (update_) {
        update_();
    }
}

void BaseSelectionCommand::undo() {
    decodeInto(before_);
    finish();
}

AddSelectionComand::AddSelectionComand(QVariantList* points, QVariantList* outline, cv::Mat* selectionMask,
                                       SelectionEngine* engine, std::function<void()> update,
                                       SelectionTools::ToolType tool, SelectionTools::MergeMode merge,
                                       SelectionTools::ShapeModifier modifier)
    : BaseSelectionCommand(points, outline, selectionMask, engine, std::move(update)), tool_(tool), merge_(merge),
      modifier_(modifier) {
    engine_->computeSelection(*points_, tool_, merge_, modifier_);
    after_ = encode(*selectionMask_);
    setText(QString("Add Selection(%1; %2; %3)")
                .arg(SelectionTools::toolTypeName(tool_), SelectionTools::mergeModeName(merge_),
                     SelectionTools::shapeModifierName(modifier_)));
}

void AddSelectionComand::redo() {
    decodeInto(after_);
    finish();
}

ClearSelectionCommand::ClearSelectionCommand(QVariantList* points, QVariantList* outline, cv::Mat* selectionMask,
                                             SelectionEngine* engine, std::function<void()> update,
                                             cv::Mat* clearingMask)
    : BaseSelectionCommand(points, outline, selectionMask, engine, std::move(update)), clearingMask_(clearingMask) {
    setText("Clear Selection");
}

void ClearSelectionCommand::redo() {
    points_->clear();
    if (clearingMask_ != nullptr && !clearingMask_->empty()) {
        clearingMask_->copyTo(*selectionMask_);
    }
    outline_->clear();
    if (update_) {
        update_();
    }
}

AddProductSelectionCommand::AddProductSelectionCommand(QVariantList* points, QVariantList* outline,
                                                       cv::Mat* selectionMask, SelectionEngine* engine,
                                                       std::function<void()> update)
    : BaseSelectionCommand(points, outline, selectionMask, engine, std::move(update)) {
    setText("Product Selection");
}

void AddProductSelectionCommand::redo() {
    engine_->computeSelection(*points_, SelectionTools::Product, SelectionTools::Replace, SelectionTools::Free);
    points_->clear();
    outline_->clear();
    outline_->append(engine_->outline);
    if (update_) {
        update_();
    }
}
