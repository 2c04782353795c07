// The turntable models and the camera arm, one class a model, chosen by the identification's type code.
#pragma once

#include "platform/platform.h"

#include <memory>

#define KV_PLATFORM_MODEL_NAME_FAMILY                                                                        \
    std::string GetPlatformName() const override;                                                            \
    TPlatformFamily GetPlatformFamily() const override;

class TPlatformRX : public TPlatform {
public:
    explicit TPlatformRX(FT_HANDLE Handle);
    KV_PLATFORM_MODEL_NAME_FAMILY
    int GetExtendedFunctionValue() const override;
    bool CanRunProgram(const TPlatformSettings& settings) const override;
};

class TPlatformRX2 : public TPlatform {
public:
    explicit TPlatformRX2(FT_HANDLE Handle);
    KV_PLATFORM_MODEL_NAME_FAMILY
    int GetExtendedFunctionValue() const override;
};

class TPlatformK : public TPlatform {
public:
    explicit TPlatformK(FT_HANDLE Handle);
    KV_PLATFORM_MODEL_NAME_FAMILY
    bool HasExtendedFunction() const override { return false; }
};

class TPlatformK2 : public TPlatformRX2 {
public:
    using TPlatformRX2::TPlatformRX2;
    std::string GetPlatformName() const override;
    int GetExtendedFunctionValue() const override { return -1; }
    bool HasExtendedFunction() const override { return false; }
};

class TPlatformSPINEL : public TPlatform {
public:
    using TPlatform::TPlatform;
    KV_PLATFORM_MODEL_NAME_FAMILY
    bool CanRunProgram(const TPlatformSettings& settings) const override;
};

class TPlatformSPINELMini : public TPlatform {
public:
    explicit TPlatformSPINELMini(FT_HANDLE Handle);
    KV_PLATFORM_MODEL_NAME_FAMILY
};

class TPlatformVornLumio : public TPlatform {
public:
    explicit TPlatformVornLumio(FT_HANDLE Handle);
    KV_PLATFORM_MODEL_NAME_FAMILY
    bool HasExtendedFunction() const override { return false; }
};

class TPlatformGRANDO : public TPlatform {
public:
    explicit TPlatformGRANDO(FT_HANDLE Handle);
    KV_PLATFORM_MODEL_NAME_FAMILY
    int GetExtendedFunctionValue() const override;
};

class TPlatformGRANDO2 : public TPlatform {
public:
    explicit TPlatformGRANDO2(FT_HANDLE Handle);
    KV_PLATFORM_MODEL_NAME_FAMILY
    int GetExtendedFunctionValue() const override;
    // Builds the light list; each model of the family has its own, and each constructor replaces the
    // list its parent built with its own.
    virtual void CreateLights();
};

class TPlatformGRANDO3 : public TPlatformGRANDO2 {
public:
    explicit TPlatformGRANDO3(FT_HANDLE Handle);
    std::string GetPlatformName() const override;
    int GetExtendedFunctionValue() const override;
    std::vector<int> GetExtraLightChannels() const override { return {5, 4}; }
    void AddShadowLight() override;
    void CreateLights() override;
};

class TPlatformGRANDORX90v2 : public TPlatformGRANDO2 {
public:
    explicit TPlatformGRANDORX90v2(FT_HANDLE Handle);
    std::string GetPlatformName() const override;
    void CreateLights() override;
};

class TPlatformDUETTO : public TPlatformGRANDO3 {
public:
    explicit TPlatformDUETTO(FT_HANDLE Handle);
    KV_PLATFORM_MODEL_NAME_FAMILY
    void CreateLights() override;
};

class TPlatformBoomtrak : public TPlatform {
public:
    using TPlatform::TPlatform;
    KV_PLATFORM_MODEL_NAME_FAMILY
    bool HasExtendedFunction() const override { return false; }
    int SendArmAngle(int Value);
    int SendArmHeight(int Value);
};

#undef KV_PLATFORM_MODEL_NAME_FAMILY

// The model of a type code, with its lights; none for a code no model has.
std::unique_ptr<TPlatform> CreatePlatformOfType(int Type, FT_HANDLE Handle);
