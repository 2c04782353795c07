// The kinds of edit command (0 to 21) and the notifications of the edit history (22 to 27).
#pragma once

#include <cstdint>

enum TUndoRedoAction : std::int32_t {
    udaRotate,
    udaTransparent,
    udaObjectDetection,
    udaAdjust,
    udaCrop,
    udaResize,
    udaTextAndWatermark,
    udaGamma,
    udaShape,
    udaBrushColor,
    udaSpray,
    udaCloneStamp,
    udaSmudge,
    udaEraser,
    udaImageDiff,
    udaBackgroundType,
    udaGhost,
    udaMaskAndPicture,
    udaBackgroundRemoval,
    udaShadow,
    udaTexture,
    udaReflection,
    udaUndo,
    udaRedo,
    udaClear,
    udaSetUndoLevel,
    udaAddOriginalBitmap,
    udaReloadCommandsDescription
};
static_assert(udaReloadCommandsDescription == 27, "28 members");

// The member's name as written above ("udaRotate"); empty outside the enumeration.
inline const char* UndoRedoActionName(TUndoRedoAction action) {
    static const char* const names[] = {"udaRotate",
                                        "udaTransparent",
                                        "udaObjectDetection",
                                        "udaAdjust",
                                        "udaCrop",
                                        "udaResize",
                                        "udaTextAndWatermark",
                                        "udaGamma",
                                        "udaShape",
                                        "udaBrushColor",
                                        "udaSpray",
                                        "udaCloneStamp",
                                        "udaSmudge",
                                        "udaEraser",
                                        "udaImageDiff",
                                        "udaBackgroundType",
                                        "udaGhost",
                                        "udaMaskAndPicture",
                                        "udaBackgroundRemoval",
                                        "udaShadow",
                                        "udaTexture",
                                        "udaReflection",
                                        "udaUndo",
                                        "udaRedo",
                                        "udaClear",
                                        "udaSetUndoLevel",
                                        "udaAddOriginalBitmap",
                                        "udaReloadCommandsDescription"};
    return action >= 0 && action <= udaReloadCommandsDescription ? names[action] : "";
}
