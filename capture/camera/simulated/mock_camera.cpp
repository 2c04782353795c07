#include "camera/simulated/mock_camera.h"

#include "bgra/qt/bgra_canvas.h"
#include "camera/camera_command_executor.h"
#include "camera/camera_manager.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/picture_files.h"
#include "core/text_helpers.h"
#include "core/ui_model.h"
#include "core/uievents.h"
#include "imaging/jpeg_codec.h"

#include <QPainter>
#include <QTimer>

#include <array>
#include <chrono>
#include <stdexcept>

namespace {

struct TGeometry {
    int Width;
    int Height;
    int SquareTop;    // A
    int SquareBottom; // B
    int CircleLimit;  // D
};

// By image size index; the fourth entry, "Fail", has no picture.
constexpr std::array<TGeometry, 3> Geometries = {{
    {1072, 712, 100, 200, 500},
    {4288, 2848, 400, 800, 2000},
    {6432, 4272, 600, 1200, 3000},
}};

constexpr std::array<const char*, 4> ImageSizes = {"Small", "Large", "Hyper", "Fail"};
constexpr std::array<const char*, 4> ISOSpeeds = {"AUTO", "100", "200", "400"};
constexpr std::array<const char*, 19> ShutterSpeeds = {
    "1/10", "1/10", "1/13", "1/15", "1/20",  "1/20",  "1/25",  "1/30",  "1/40", "1/45",
    "1/50", "1/60", "1/80", "1/90", "1/100", "1/125", "1/160", "1/180", "1/200"};
constexpr std::array<const char*, 17> Apertures = {"10", "11", "13", "13", "14", "16", "18", "19", "20",
                                                   "22", "25", "27", "29", "32", "36", "38", "40"};

template <std::size_t N> TPropertyList ListOf(const std::array<const char*, N>& texts) {
    TPropertyList list;
    for (std::size_t i = 0; i < N; ++i) {
        list.push_back({texts[i], static_cast<std::int64_t>(i)});
    }
    return list;
}

std::string EntryText(const TPropertyList& list, std::int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size()
               ? list[static_cast<std::size_t>(index)].Text
               : std::string();
}

std::mt19937::result_type TickSeed() {
    return static_cast<std::mt19937::result_type>(
        std::chrono::steady_clock::now().time_since_epoch().count());
}

int RandomBelow(std::mt19937& random, int limit) {
    return limit <= 1 ? 0 : std::uniform_int_distribution<int>(0, limit - 1)(random);
}

TBGRAPixel RandomColor(std::mt19937& random) {
    const auto channel = [&] { return static_cast<std::uint8_t>(RandomBelow(random, 255)); };
    const std::uint8_t red = channel();
    const std::uint8_t green = channel();
    const std::uint8_t blue = channel();
    return BGRA(red, green, blue);
}

QColor ToQColor(TBGRAPixel pixel) {
    return QColor(pixel.red, pixel.green, pixel.blue, pixel.alpha);
}

} // namespace

// ---- the camera ----

TMockCamera::TMockCamera(TCameraManager* owner)
    : TCamera(owner), cameraId_(NewGUIDString()), jpegWriter_(std::make_unique<TVyxWriterJPEG>()),
      random_(TickSeed()) {
    jpegWriter_->CompressionQuality = 100;
    shapeColor1_ = RandomColor(random_);
    shapeColor2_ = RandomColor(random_);
    shapeColor3_ = RandomColor(random_);
}

TMockCamera::~TMockCamera() = default;

void TMockCamera::FillPropertyLists() {
    ISOSpeedList = ListOf(ISOSpeeds);
    ShutterSpeedList = ListOf(ShutterSpeeds);
    ApertureList = ListOf(Apertures);
}

void TMockCamera::GetCameraMode(TCameraModeRec& mode) {
    mode = TCameraModeRec{"Manual", TCameraModeRec::KindManual, 0};
    ModeKind = mode.Kind;
    ModeName = mode.Name;
    TCameraFocusInfo focus;
    focus.Count = 1;
    focus.Points[0] = TCameraFocusPoint{50, 50, 50, 50, 0};
    DispatchUIEvent(std::make_unique<TCameraPictureFocusInfoUIEvent>(this, focus));
}

TBytes TMockCamera::EncodePicture() const {
    return jpegWriter_->ImageWrite(picture_);
}

void TMockCamera::PaintTestPicture(bool forLiveView) {
    const std::int32_t row = forLiveView ? 0 : ImageSizeIndex;
    if (row < 0 || row >= static_cast<std::int32_t>(Geometries.size())) {
        throw std::runtime_error("Error taking picture");
    }
    const TGeometry& g = Geometries[static_cast<std::size_t>(row)];
    random_.seed(TickSeed());

    picture_.SetSize(g.Width, g.Height);
    picture_.Fill(BGRA(255, 255, 255));
    {
        TBGRACanvas canvas(picture_);
        QPainter& painter = canvas.Painter();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));

        const int side = g.SquareBottom - g.SquareTop;
        painter.setBrush(ToQColor(shapeColor1_));
        painter.drawRect(g.Width / 2 - side / 2, g.SquareTop, side, side);
        for (const TBGRAPixel color : {shapeColor2_, shapeColor3_}) {
            const int x = RandomBelow(random_, g.Width);
            const int y = RandomBelow(random_, g.Height);
            const int diameter = RandomBelow(random_, g.CircleLimit);
            painter.setBrush(ToQColor(color));
            painter.drawEllipse(x, y, diameter, diameter);
        }

        TBGRAFont font;
        font.Height = 30;
        TBGRATextStyle centred;
        centred.Alignment = TTextAlignment::taCenter;
        centred.Layout = TTextLayout::tlCenter;
        const std::string lights = UIModel() ? UIModel()->PlatformLightsState() : std::string();
        const struct {
            int centre;
            std::string text;
        } lines[] = {
            {20, FORMAT("%s [Port %d] %s", StatusText, GetPortNumber(),
                        FormatLogTime(std::chrono::system_clock::now()))},
            {50, FORMAT("Focus: %d, Shutter: %s, Aperture: %s, ISO: %s", FocusPosition,
                        EntryText(ShutterSpeedList, ShutterSpeedIndex),
                        EntryText(ApertureList, ApertureIndex), EntryText(ISOSpeedList, ISOSpeedIndex))},
            {80, FORMAT("Lights: %s", lights)},
        };
        for (const auto& line : lines) {
            canvas.TextRect(TRect{0, line.centre - 15, g.Width, line.centre + 15}, line.text, centred, font,
                            BGRA(0, 0, 0));
        }
    }

    if (ZoomRect.Left == -1) {
        ZoomRect = TRect{g.Width / 2 - 50, g.Height / 2 - 50, g.Width / 2 + 50, g.Height / 2 + 50};
    }
    DispatchUIEvent(std::make_unique<TCameraPictureZoomInfoUIEvent>(this, ZoomRect.Left, ZoomRect.Top,
                                                                    ZoomRect.Width(), ZoomRect.Height()));
    DispatchUIEvent(std::make_unique<TCameraPictureSizeInfoUIEvent>(this, g.Width, g.Height));
    if (!forLiveView) {
        PictureStream = EncodePicture();
    }
}

void TMockCamera::DownloadLiveViewImage() {
    if (!CanDownloadLiveViewImage()) {
        return;
    }
    PaintTestPicture(true);
    DispatchUIEvent(std::make_unique<TLiveViewUIEvent>(this, EncodePicture()));
}

// ---- the listener ----

bool TMockCameraEventListener::ProcessEvent(const TCameraEvent& event) {
    const bool result = TCameraEventListener::ProcessEvent(event);
    auto* camera = static_cast<TMockCamera*>(Camera);
    TCameraCommandExecutor* executor = camera->CommandExecutor();
    const auto queue = [executor](std::unique_ptr<TCameraCommand> command) {
        if (executor) {
            executor->AddCommand(std::move(command));
        }
    };
    switch (event.EventType) {
    case CEV_TAKE_PICTURE:
    case CEV_TAKE_PICTURE_NOAF:
        queue(std::make_unique<TMockCameraTakePicture>(camera, false));
        break;
    case CEV_TAKE_SAMPLE_PICTURE:
        queue(std::make_unique<TMockCameraTakePicture>(camera, true));
        break;
    case CEV_START_LIVE_VIEW:
        queue(std::make_unique<TMockCameraStartLiveViewCommand>(camera));
        break;
    case CEV_GET_CAMERA_PROPERTIES:
        queue(std::make_unique<TMockCameraGetCameraPropertiesCommand>(camera));
        break;
    case CEV_SET_CAMERA_SHUTTER_SPEED:
        queue(std::make_unique<TMockCameraSetProperty>(camera, event.Value,
                                                       TMockCameraSetProperty::ShutterSpeed));
        break;
    case CEV_SET_CAMERA_IMAGE_SIZE:
        queue(
            std::make_unique<TMockCameraSetProperty>(camera, event.Value, TMockCameraSetProperty::ImageSize));
        break;
    case CEV_SET_CAMERA_APERTURE_VALUE:
        queue(
            std::make_unique<TMockCameraSetProperty>(camera, event.Value, TMockCameraSetProperty::Aperture));
        break;
    case CEV_SET_CAMERA_ISO_SPEED:
        queue(
            std::make_unique<TMockCameraSetProperty>(camera, event.Value, TMockCameraSetProperty::ISOSpeed));
        break;
    case CEV_SET_CAMERA_FOCUS_NEAR:
        queue(std::make_unique<TMockCameraSetFocusNearCommand>(camera, event.Value));
        break;
    case CEV_SET_CAMERA_FOCUS_FAR:
        queue(std::make_unique<TMockCameraSetFocusFarCommand>(camera, event.Value));
        break;
    case CEV_SET_CAMERA_FOCUS_NEAR_MULTI:
        queue(std::make_unique<TMockCameraSetFocusNearMultiCommand>(camera, event.Value));
        break;
    case CEV_SET_CAMERA_FOCUS_FAR_MULTI:
        queue(std::make_unique<TMockCameraSetFocusFarMultiCommand>(camera, event.Value));
        break;
    case CEV_ZOOM_RESET:
        queue(std::make_unique<TMockCameraZoomResetCommand>(camera));
        break;
    case CEV_ZOOM_MOVE_TO:
        if (const auto* moveTo = dynamic_cast<const TCameraZoomMoveToEvent*>(&event)) {
            queue(std::make_unique<TMockCameraZoomMoveToCommand>(camera, moveTo->Target.Left,
                                                                 moveTo->Target.Top));
        }
        break;
    case CEV_AUTOFOCUS_START:
        queue(std::make_unique<TMockCameraAutofocusStartCommand>(camera));
        break;
    case CEV_APPLICATION_CLOSE:
        camera->DispatchUIEvent(std::make_unique<TApplicationCloseUIEvent>(camera));
        break;
    case CEV_INITIALIZE_VIDEO_RECORDING:
        queue(std::make_unique<TMockCameraInitializeVideoRecording>(camera));
        break;
    case CEV_FINALIZE_VIDEO_RECORDING:
        queue(std::make_unique<TMockCameraFinalizeVideoRecording>(camera));
        break;
    case CEV_START_VIDEO_RECORDING:
        queue(std::make_unique<TMockCameraStartVideoRecording>(camera));
        break;
    case CEV_STOP_VIDEO_RECORDING:
        queue(std::make_unique<TMockCameraStopVideoRecording>(camera));
        break;
    default:
        break; // only what the base listener does
    }
    return result;
}

// ---- the commands ----

void TMockCameraStartLiveViewCommand::Execute(TCameraCommandResult&) {
    Mock->LiveViewTimer().start();
    Mock->SetLiveView(true);
}

void TMockCameraTakePicture::Execute(TCameraCommandResult& result) {
    TCameraTakePictureCommand::Execute(result);
    Mock->PaintTestPicture(false);
    Mock->DispatchUIEvent(std::make_unique<TCameraTakePictureSuccessUIEvent>(Mock));
    if (TCameraCommandExecutor* executor = Mock->CommandExecutor()) {
        executor->AddCommand(std::make_unique<TMockCameraDownloadPictureCommand>(Mock));
    }
}

void TMockCameraDownloadPictureCommand::Execute(TCameraCommandResult&) {
    const TCameraDownloadScope downloading(*Mock);
    Mock->DispatchUIEvent(std::make_unique<TCameraItemAvailableUIEvent>(Mock, PictureTypeJpeg));
    Mock->SetPictureInfo(PictureTypeJpeg, std::string(), std::string(), 0, 0);
    if (!Mock->SamplePicture) {
        Mock->SaveDownloadedItem(PictureTypeJpeg);
    } else {
        Mock->DispatchUIEvent(std::make_unique<TCameraDownloadSamplePictureSuccessUIEvent>(Mock));
        Mock->SamplePicture = false;
    }
    Mock->DispatchUIEvent(
        std::make_unique<TCameraDownloadPictureSuccessUIEvent>(Mock, Mock->PictureStream, PictureTypeJpeg));
}

void TMockCameraGetCameraPropertiesCommand::Execute(TCameraCommandResult&) {
    auto sizes = std::make_unique<TPropertyList>(ListOf(ImageSizes));
    Mock->DispatchUIEvent(std::make_unique<TCameraPropertiesListUIEvent>(
        Mock, std::move(sizes), Mock->ImageSizeIndex, UEV_CAMERA_IMAGE_SIZE_LIST));
}

void TMockCameraZoomResetCommand::Execute(TCameraCommandResult& result) {
    result.ResultCode = -2;
    result.ErrorText = "Not supported!";
}

void TMockCameraZoomMoveToCommand::Execute(TCameraCommandResult&) {
    Mock->ZoomRect = TRect{X, Y, X + 100, Y + 100};
}

void TMockCameraSetProperty::Execute(TCameraCommandResult&) {
    const auto value = static_cast<std::int32_t>(Value);
    switch (PropertyKind) {
    case ImageSize:
        Mock->ImageSizeIndex = value;
        break;
    case Aperture:
        Mock->ApertureIndex = value;
        break;
    case ShutterSpeed:
        Mock->ShutterSpeedIndex = value;
        break;
    case ISOSpeed:
        Mock->ISOSpeedIndex = value;
        break;
    default:
        throw std::runtime_error("Unknown property");
    }
}

void TMockCameraInitializeVideoRecording::Execute(TCameraCommandResult&) {
    Mock->StatusText = "VIDEO INITIALIZED";
}

void TMockCameraStartVideoRecording::Execute(TCameraCommandResult&) {
    Mock->StatusText = "VIDEO STARTED";
}

void TMockCameraStopVideoRecording::Execute(TCameraCommandResult&) {
    Mock->StatusText = "VIDEO STOPPED";
    Mock->PostUIEvent(std::make_unique<TCameraItemAvailableUIEvent>(Mock, PictureTypeMp4));
}

void TMockCameraFinalizeVideoRecording::Execute(TCameraCommandResult&) {
    Mock->StatusText = "VIDEO FINALIZED";
    Mock->PostUIEvent(std::make_unique<TCameraDownloadMovieSuccessUIEvent>(Mock, Mock->PicturePath()));
}

void TMockCameraAutofocusStartCommand::Execute(TCameraCommandResult&) {
    Mock->FocusPosition = 0;
}

std::int32_t MockFocusStep(std::int64_t level) {
    switch (level) {
    case 1:
        return 1;
    case 2:
        return 5;
    case 3:
        return 10;
    default:
        return 0;
    }
}

void TMockCameraSetFocusNearCommand::Execute(TCameraCommandResult&) {
    Mock->FocusPosition -= Step;
}

void TMockCameraSetFocusFarCommand::Execute(TCameraCommandResult&) {
    Mock->FocusPosition += Step;
}

namespace {

// Count single steps, each followed by the camera's step delay; stops at the first failure.
template <class TStep> void RunMultiStep(TStep& command, std::int32_t count, TCameraCommandResult& result) {
    TMockCamera& camera = *command.Mock;
    for (std::int32_t i = 0; i < count; ++i) {
        command.TStep::Execute(result);
        if (result.ResultCode != camera.GetOKResultCode()) {
            return;
        }
        if (TCameraCommandExecutor* executor = camera.CommandExecutor()) {
            executor->Sleep(std::chrono::milliseconds(camera.MultiFocusStepDelay));
        }
    }
}

} // namespace

void TMockCameraSetFocusNearMultiCommand::Execute(TCameraCommandResult& result) {
    RunMultiStep<TMockCameraSetFocusNearCommand>(*this, Count, result);
}

void TMockCameraSetFocusFarMultiCommand::Execute(TCameraCommandResult& result) {
    RunMultiStep<TMockCameraSetFocusFarCommand>(*this, Count, result);
}
