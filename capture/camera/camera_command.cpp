#include "camera/camera_command.h"

#include "camera/camera.h"

TCameraTakePictureCommand::TCameraTakePictureCommand(TCamera* camera, bool isSample)
    : TCameraCommand(camera) {
    Camera->SamplePicture = isSample;
    SetKind(isSample ? TCameraCommandResult::KindTakeSamplePicture : TCameraCommandResult::KindTakePicture);
}

void TCameraTakePictureCommand::Execute(TCameraCommandResult& result) {
    Camera->ClearDownloadedPicture();
    result.Kind = Kind();
}
