#include "platform/platform_models.h"

namespace {

// Channel, X, Y and placement of the lights of the RX and the K.
constexpr std::initializer_list<std::array<int, 4>> kRXLightPlaces = {
    {1, 17, 80, 0}, {2, 123, 80, 0}, {3, 31, 53, 0}, {4, 110, 53, 0},
    {5, 71, 63, 0}, {7, 52, 3, 1},   {8, 86, 3, 1}};

// "calibration method: value, default d": the function information's value, d without it.
int CalibrationMethod(const TPlatform& platform, int fallback) {
    return platform.FunctionsInfo ? platform.FunctionsInfo->ExtendedFunctionValue : fallback;
}

} // namespace

TPlatformRX::TPlatformRX(FT_HANDLE DeviceHandle) : TPlatform(DeviceHandle) {
    AddLights<TPlatformRXLight>(kRXLightPlaces);
}
std::string TPlatformRX::GetPlatformName() const {
    return "RX";
}
TPlatformFamily TPlatformRX::GetPlatformFamily() const {
    return pfRX;
}
int TPlatformRX::GetExtendedFunctionValue() const {
    return CalibrationMethod(*this, 0);
}
bool TPlatformRX::CanRunProgram(const TPlatformSettings& settings) const {
    return settings.WorkAngle > 0;
}

TPlatformRX2::TPlatformRX2(FT_HANDLE DeviceHandle) : TPlatform(DeviceHandle) {
    AddLights<TPlatformRX2Light>({{1, 71, 85, 0},
                                  {2, 71, 13, 1},
                                  {3, 28, 80, 0},
                                  {4, 71, 42, 0},
                                  {5, 71, 63, 0},
                                  {7, 113, 80, 0},
                                  {8, 71, -7, 1},
                                  {9, 8, 75, 0},
                                  {6, 133, 75, 0}});
}
std::string TPlatformRX2::GetPlatformName() const {
    return "RX2";
}
TPlatformFamily TPlatformRX2::GetPlatformFamily() const {
    return pfRX;
}
int TPlatformRX2::GetExtendedFunctionValue() const {
    return CalibrationMethod(*this, 0);
}

TPlatformK::TPlatformK(FT_HANDLE DeviceHandle) : TPlatform(DeviceHandle) {
    AddLights<TPlatformKLight>(kRXLightPlaces);
}
std::string TPlatformK::GetPlatformName() const {
    return "K";
}
TPlatformFamily TPlatformK::GetPlatformFamily() const {
    return pfK;
}

std::string TPlatformK2::GetPlatformName() const {
    return "K2";
}

std::string TPlatformSPINEL::GetPlatformName() const {
    return "SPINEL";
}
TPlatformFamily TPlatformSPINEL::GetPlatformFamily() const {
    return pfSpinel;
}
bool TPlatformSPINEL::CanRunProgram(const TPlatformSettings& settings) const {
    return settings.WorkAngle > 0;
}

TPlatformSPINELMini::TPlatformSPINELMini(FT_HANDLE DeviceHandle) : TPlatform(DeviceHandle) {
    AddLights<TPlatformSPINELMiniLight>({{1, 17, 80, 2}, {2, 129, 80, 3}, {4, 71, 33, 0}});
}
std::string TPlatformSPINELMini::GetPlatformName() const {
    return "SPINEL Mini";
}
TPlatformFamily TPlatformSPINELMini::GetPlatformFamily() const {
    return pfSpinel;
}

TPlatformVornLumio::TPlatformVornLumio(FT_HANDLE DeviceHandle) : TPlatform(DeviceHandle) {
    AddLights<TPlatformVornLumioLight>(
        {{3, 2, 6, 1}, {1, 136, 6, 1}, {4, 31, 26, 1}, {2, 108, 26, 1}, {5, 71, 63, 0}});
}
std::string TPlatformVornLumio::GetPlatformName() const {
    return "VORN Lumio";
}
TPlatformFamily TPlatformVornLumio::GetPlatformFamily() const {
    return pfLumio;
}

TPlatformGRANDO::TPlatformGRANDO(FT_HANDLE DeviceHandle) : TPlatform(DeviceHandle) {
    AddLights<TPlatformGRANDOLight>(
        {{5, 71, 63, 0}, {4, 71, 43, 0}, {1, 2, 26, 2}, {2, 136, 26, 3}, {7, 2, 6, 2}, {8, 136, 6, 3}});
}
std::string TPlatformGRANDO::GetPlatformName() const {
    return "GRANDO";
}
TPlatformFamily TPlatformGRANDO::GetPlatformFamily() const {
    return pfGrando;
}
int TPlatformGRANDO::GetExtendedFunctionValue() const {
    return CalibrationMethod(*this, 0);
}

TPlatformGRANDO2::TPlatformGRANDO2(FT_HANDLE DeviceHandle) : TPlatform(DeviceHandle) {
    TPlatformGRANDO2::CreateLights();
}
std::string TPlatformGRANDO2::GetPlatformName() const {
    return "GRANDO2";
}
TPlatformFamily TPlatformGRANDO2::GetPlatformFamily() const {
    return pfGrando;
}
int TPlatformGRANDO2::GetExtendedFunctionValue() const {
    return CalibrationMethod(*this, 0);
}
void TPlatformGRANDO2::CreateLights() {
    AddLights<TPlatformGRANDOLight>(
        {{5, 71, 63, 0}, {4, 71, 43, 0}, {1, 2, 26, 2}, {2, 136, 26, 3}, {8, 71, 6, 1}});
}

TPlatformGRANDO3::TPlatformGRANDO3(FT_HANDLE DeviceHandle) : TPlatformGRANDO2(DeviceHandle) {
    Lights.clear();
    TPlatformGRANDO3::CreateLights();
}
std::string TPlatformGRANDO3::GetPlatformName() const {
    return "GRANDO3";
}
int TPlatformGRANDO3::GetExtendedFunctionValue() const {
    return CalibrationMethod(*this, 1);
}
void TPlatformGRANDO3::CreateLights() {
    AddLights<TPlatformGRANDO3Light>(
        {{5, 71, 63, 0}, {4, 71, 43, 0}, {1, 2, 26, 2}, {2, 136, 26, 3}, {8, 42, 6, 1}, {6, 100, 6, 1}});
}
void TPlatformGRANDO3::AddShadowLight() {
    if (FunctionsInfo && FunctionsInfo->ShadowLight && !GetLightByChannel(116))
        AddLights<TPlatformShadowLight>({{116, 71, 0, 4}});
}

TPlatformGRANDORX90v2::TPlatformGRANDORX90v2(FT_HANDLE DeviceHandle) : TPlatformGRANDO2(DeviceHandle) {
    Lights.clear();
    TPlatformGRANDORX90v2::CreateLights();
}
std::string TPlatformGRANDORX90v2::GetPlatformName() const {
    return "GRANDO_RX90v2";
}
void TPlatformGRANDORX90v2::CreateLights() {
    AddLights<TPlatformGRANDOLight>(
        {{5, 71, 63, 0}, {4, 71, 43, 0}, {1, 2, 26, 2}, {2, 136, 26, 3}, {3, 71, 6, 1}});
}

TPlatformDUETTO::TPlatformDUETTO(FT_HANDLE DeviceHandle) : TPlatformGRANDO3(DeviceHandle) {
    Lights.clear();
    TPlatformDUETTO::CreateLights();
}
std::string TPlatformDUETTO::GetPlatformName() const {
    return "DUETTO";
}
TPlatformFamily TPlatformDUETTO::GetPlatformFamily() const {
    return pfDuetto;
}
void TPlatformDUETTO::CreateLights() {
    AddLights<TPlatformDUETTOLight>({{5, 71, 63, 0}, {4, 71, 43, 0}, {1, 8, 70, 2}, {2, 133, 70, 3}});
}

std::string TPlatformBoomtrak::GetPlatformName() const {
    return "Boomtrak";
}
TPlatformFamily TPlatformBoomtrak::GetPlatformFamily() const {
    return pfBoomtrak;
}
int TPlatformBoomtrak::SendArmAngle(int Value) {
    return SendBuffer(BuildCommand(PlatformCode::ArmAngle, static_cast<std::uint8_t>(Value)));
}
int TPlatformBoomtrak::SendArmHeight(int Value) {
    return SendBuffer(BuildCommand(PlatformCode::ArmHeight, static_cast<std::uint8_t>(Value)));
}

std::unique_ptr<TPlatform> CreatePlatformOfType(int Type, FT_HANDLE Handle) {
    switch (Type) {
    case PlatformType::RX:
        return std::make_unique<TPlatformRX>(Handle);
    case PlatformType::RX2:
        return std::make_unique<TPlatformRX2>(Handle);
    case PlatformType::K:
        return std::make_unique<TPlatformK>(Handle);
    case PlatformType::K2:
        return std::make_unique<TPlatformK2>(Handle);
    case PlatformType::SPINEL:
        return std::make_unique<TPlatformSPINEL>(Handle);
    case PlatformType::SPINELMini:
        return std::make_unique<TPlatformSPINELMini>(Handle);
    case PlatformType::VornLumio:
        return std::make_unique<TPlatformVornLumio>(Handle);
    case PlatformType::GRANDO:
        return std::make_unique<TPlatformGRANDO>(Handle);
    case PlatformType::GRANDO2:
        return std::make_unique<TPlatformGRANDO2>(Handle);
    case PlatformType::GRANDO3:
        return std::make_unique<TPlatformGRANDO3>(Handle);
    case PlatformType::GRANDORX90v2:
        return std::make_unique<TPlatformGRANDORX90v2>(Handle);
    case PlatformType::DUETTO:
        return std::make_unique<TPlatformDUETTO>(Handle);
    case PlatformType::Boomtrak:
        return std::make_unique<TPlatformBoomtrak>(Handle);
    default:
        return nullptr;
    }
}
