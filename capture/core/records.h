// The records and enumerations that travel between the devices, the image engine and the user interface.
// All are plain values, copied by value (strings included) wherever they are passed or stored.
#pragma once

#include "core/geometry.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The bytes of a picture, a live-view frame or another file held in memory.
using TBytes = std::vector<std::uint8_t>;

// One entry of a camera's value list: the text shown and the value it stands for (the value code
// for Canon cameras, the entry's position for the others).
struct TPropertyListItem {
    std::string Text;
    std::int64_t Value = 0;
};
using TPropertyList = std::vector<TPropertyListItem>;

// One picture or movie item.
struct TPictureInfo {
    std::string Name;              // a name pattern
    std::int32_t PictureType = 0;  // picture type code, see PictureTypeExtensions
    std::string Folder;            // destination folder
    std::int32_t Width = 0;        // pixels; 0 for movies and raw pictures
    std::int32_t Height = 0;
};

// The outcome of one camera command run.
struct TCameraCommandResult {
    static constexpr std::int32_t ExceptionResultCode = -999999;

    // Kinds that the user interface tells apart; drivers add their own.
    static constexpr std::int32_t KindOrdinary = 0;
    static constexpr std::int32_t KindTakePicture = 1;
    static constexpr std::int32_t KindTakeSamplePicture = 3;
    static constexpr std::int32_t KindDownloadPicture = 4;

    std::int32_t ResultCode = 0; // the driver's code; ExceptionResultCode when the command raised
    std::string ErrorText;
    std::int32_t Kind = KindOrdinary;
};

// The focus points of a camera picture; entries 0 to Count - 1 are valid.
struct TCameraFocusPoint {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    std::int32_t State = 0;
};

struct TCameraFocusInfo {
    static constexpr std::int32_t MaxPoints = 128;

    std::int32_t Count = 0;
    std::array<TCameraFocusPoint, MaxPoints> Points{};
};

// The white-balance shift's grid: steps and the scales of its two axes.
struct TCameraWhiteBalanceResolution {
    std::int32_t Steps = 0;
    std::int64_t ScaleA = 0;
    std::int64_t ScaleB = 0;
};

// The white-balance shift on the blue-amber (A) and green-magenta (B) axis.
struct TCameraWhiteBalanceShift {
    std::int32_t ShiftA = 0;
    std::int32_t ShiftB = 0;
    bool NotAvailable = false;
};

// The outcome of one turntable command; Code 0 is success.
struct TPlatformCommandResult {
    std::int32_t Code = 0;
    std::string Message;
};

// The camera maker whose detector the program starts.
enum TCameraVendor : std::int32_t { cvNone, cvCanon, cvNikon };

enum TPlatformFamily : std::int32_t { pfRX, pfGrando, pfSpinel, pfK, pfDuetto, pfLumio, pfBoomtrak };

// Which background-removal tool runs: the first (brtQev) or the second generation (brtNew).
enum TBackgroundRemovalType : std::int32_t { brtQev = 0, brtNew = 1 };

enum TBackgroundRemovalProduct : std::int32_t {
    brpDefault = 0,
    brpTransparent = 1,
    brpExtraEdges = 2,
    brpGlasses = 3,
    brpBottles = 4
};

enum TBackgroundRemovalMode : std::int32_t { brmFast, brmStandard };

enum TBackgroundRemovalTurntable : std::int32_t { brtDefault, brtGlass, brtShadow };

// One colour argument: a value, which may be unset, and two further numbers.
struct TAdjustValue {
    std::optional<std::int32_t> Value;
    std::int32_t Extra1 = 0;
    std::int32_t Extra2 = 0;
};

// The user's background-removal settings.
struct TBackgroundRemovalParams {
    TBackgroundRemovalMode Mode = brmFast;
    TBackgroundRemovalTurntable Turntable = brtDefault;
    TBackgroundRemovalProduct Product = brpDefault;
    bool UseDefaultParams = false;
    std::int32_t Opacity = 0;
    std::int32_t Density = 0;
    std::int32_t Smooth = 0;
    bool HDetector = false;
    std::string ExtraParams;
};

// A colour as blue, green, red and alpha bytes.
struct TColorBGRA {
    std::uint8_t Blue = 0;
    std::uint8_t Green = 0;
    std::uint8_t Red = 0;
    std::uint8_t Alpha = 0;

    friend bool operator==(const TColorBGRA& a, const TColorBGRA& b) {
        return a.Blue == b.Blue && a.Green == b.Green && a.Red == b.Red && a.Alpha == b.Alpha;
    }
};

// Everything one background-removal run needs and what it returns. Paths are full paths.
struct TBackgroundRemovalInfo {
    std::int32_t ShotNumber = 0; // the next shot of the set under way; 0 none (the capture driver's)
    std::int32_t TakenCount = 0; // take-picture successes of the set (the capture driver's)
    std::string WorkFolder;      // the pictures' folder
    std::string Shot1;
    std::string Shot2;
    std::string Shot3;
    std::string Shot4; // only the first tool gets it
    std::string ShadowShot;
    std::string OutputFile;
    std::string MaskFile;       // set by the command
    std::string ShadowMaskFile; // set by the command
    std::string ParFile;        // set by the command
    std::string GatheredFolder; // set by the command
    double MarginValue = 0;
    double ThresholdValue = 0;
    TBackgroundRemovalType ToolType = brtQev;
    std::int32_t ShotsNeeded = 0; // pictures in the set
    TColorBGRA BackgroundColor; // alpha 0: no background colour
    TRect CropRect;             // picture pixels; all zero: no crop
    std::int32_t CameraRotation = 0; // quarter turns, 0 to 3
    std::int64_t RotationAngle = 0;  // degrees times 10000; 0: none
    bool CropKeepSize = false;
    TAdjustValue Saturation;
    TAdjustValue Brightness;
    TAdjustValue Contrast;
    TAdjustValue Sharpen;
    TAdjustValue GammaRed; // Extra1 and Extra2 carry the gamma range
    TAdjustValue GammaGreen;
    TAdjustValue GammaBlue;
    TBackgroundRemovalParams Params;
    std::int32_t ResetPort = 0;         // the port argument of the record's last reset
    std::uint8_t Marker = 0;            // 1 once the capture driver has reset the record
    bool DeleteTemporaryShots = false;  // the shot files go once they were used
    bool SuperFocusSetShot = false;     // the super-focus shot takes a set (written by the focus runner)
    TPlatformFamily TurntableFamily = pfRX;
    std::string TurntableName; // empty when none is connected
    bool Shadow = false;

    bool HasCrop() const { return CropRect != TRect{}; }
    bool HasBackgroundColor() const { return BackgroundColor.Alpha != 0; }
};

// The capture context of one captured picture; -1 in the series fields outside a series.
struct TImageProgramCommandAdditionalInfo {
    bool SeriesNumbering = false; // the picture belongs to a running turntable program
    bool SeriesFlag2 = false;     // the picture belongs to a super-focus series
    std::int32_t Step = -1;
    std::int32_t Row = -1;
    std::int32_t StepsPerRow = -1;
    std::int32_t Rows = -1;
    std::int32_t CameraRotation = 0;
    TBackgroundRemovalInfo BackgroundRemovalInfo;
};

// One run of the focus-stacking tool: the input groups (group 0 the series to stack, groups 1 to 3 helper
// series aligned like it; empty names are skipped), one output a group, and the tuning values that travel
// with it (kept in the settings under "SuperFocus.*"; not put on the tool's command line).
struct TOstrivaneProperties {
    std::string InputFolder; // the folder the names are relative to; empty when they are full paths
    std::vector<std::vector<std::string>> Inputs;
    std::int32_t Mode = 2;
    std::int32_t NoiseLevel = 65;
    std::int32_t DetailSize = 2;
    std::int32_t DetailFilter = 750;
    std::int32_t MinIslandSize = 5;
    std::int32_t PyramidForeground = 130;
    std::int32_t PyramidBrightness = 112;
    std::int32_t PyramidBackground = 92;
    std::int32_t PyramidLevelNumber = 3;
    std::int32_t PyramidNoiseLevel = 20;
    std::int32_t ContrastDelta = 10;
    bool FSUseGPU = false;
    std::vector<std::string> Outputs;
};
