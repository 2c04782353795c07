// TSuperFocusProgramRunner: takes a super-focus series: drives the focus from the near point A to the far
// point B in equal shares and takes a picture at every share, with the background-removal sets on two
// shots of the series when background removal is on.
#pragma once

#include "core/object.h"
#include "core/records.h"
#include "core/uievent_listener.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TBackgroundRemovalRunner;
class TUIModel;

class TSuperFocusProgramRunner : public TObject, public IUIEventListener {
public:
    using TNotify = std::function<void(TSuperFocusProgramRunner& sender)>;
    static constexpr int BackToAWaitPerStep = 150; // ms
    static constexpr int StepWaitPerStep = 50;     // ms, per step of the whole distance

    TSuperFocusProgramRunner(TUIModel& uiModel, std::shared_ptr<TBackgroundRemovalRunner> backgroundRemoval);

    // The two shots of a series that take a background-removal set: RoundUp(Shots / 3) and
    // RoundUp(2 Shots / 3).
    static std::pair<std::int32_t, std::int32_t> SetShots(std::int32_t shots);
    // Distance / (Shots - 1) in four decimals (value x 10000, halves to even).
    static std::int64_t StepSizeOf(std::int32_t shots, std::int32_t distance);
    // The focus steps after shot I: Round(StepSize x I) - Round(StepSize x (I - 1)), halves rounded up.
    static std::int32_t StepAfterShot(std::int64_t stepSize, std::int32_t shot);

    // Starts a series with the focus standing at B.
    void StartProgram(std::int32_t shots, std::int32_t distance, const std::string& picturePath,
                      const std::string& pictureName);
    // ByUser: the stop button, before the series' end.
    void StopProgram(bool byUser = false);
    void SetCurrentShot(std::int32_t value);
    void SetMovingFocus(bool value);

    void ProcessEvent(const TUIEvent& event) override;

    TNotify OnShotChange;
    TNotify OnMovingFocusChange;
    TNotify OnStart;
    TNotify OnAllShotsTaken;
    TNotify OnFinished;
    TNotify OnTakingPictures;

    bool Running = false;
    // The last series was stopped by the user before its end.
    bool StoppedByUser = false;
    std::int32_t Shots = 0;
    std::int32_t Distance = 0;
    std::int64_t StepSize = 0;
    std::int32_t CurrentShot = 0;
    std::int32_t SavedCount = 0;
    std::string PicturePath;
    std::string PictureName;
    bool MovingFocus = false;
    // One record a shot (index CurrentShot - 1) while a series runs with background removal; sized by the
    // toolbar before the start and emptied by the stacking step.
    std::vector<TBackgroundRemovalInfo> ShotInfos;

    const std::shared_ptr<TBackgroundRemovalRunner>& BackgroundRemovalRunner() const { return backgroundRemoval_; }

private:
    static void Fire(const TNotify& handler, TSuperFocusProgramRunner& sender);
    bool IsSetShot() const;
    void MoveToNextShot();

    TUIModel& uiModel_;
    std::shared_ptr<TBackgroundRemovalRunner> backgroundRemoval_;
};
