// Turntable lights: the light objects with their per-model section maps and the requested light states.
#pragma once

#include "core/object.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A light level asked for: one level for the whole light, or -1 and five section levels.
struct TRequestedLightState {
    std::string Name;
    // -1 marks a free entry.
    int Channel = -1;
    int Level = -1;
    std::array<int, 5> Sections{};
};

class TPlatformLight : public TObject {
public:
    // Creates a light of class L, switched off, with its section map filled.
    template <class L>
    static std::unique_ptr<TPlatformLight> Create(int Channel, int X, int Y, int Placement) {
        std::unique_ptr<TPlatformLight> light(new L(Channel, X, Y, Placement));
        light->FillSections();
        return light;
    }

    int Channel = 0;
    int Placement = 0;
    // Reply codes of old communication that report the light off and on.
    int OffCode = 0;
    int OnCode = 0;
    // Percent 0-100, or -1 when the sections differ.
    int Level = 0;
    std::array<std::uint8_t, 5> Sections{};
    int X = 0;
    int Y = 0;
    // The command byte that sets this light.
    std::uint8_t FrameCode = 0;
    // Lines channel=code naming channels by section code, in the order the class adds them.
    std::vector<std::pair<int, std::string>> SectionMap;

    virtual void FillSections();
    // The section code of the light's own channel; empty when the map has none.
    std::string GetSectionCode() const;
    virtual std::string GetName() const;

    bool IsOn(int reactionPercentage) const { return Level >= reactionPercentage; }
    void SetOn(bool On) { Level = On ? 100 : 0; }
    // Section 1-5, percent 0-100; throws std::out_of_range outside them.
    void SetSectionLevel(int Section, int Percent);
    // "LIGHT_7" gives 7; a name that is not two parts joined by "_" gives -1.
    static int ChannelFromName(const std::string& Name);
    // The channel whose map line carries Code (case ignored; the last such line), -1 when none.
    int ChannelOfCode(const std::string& Code) const;

protected:
    TPlatformLight(int Channel, int X, int Y, int Placement);
    void AddSections(std::initializer_list<std::pair<int, const char*>> lines);
};

#define KV_PLATFORM_LIGHT_CLASS(Name)                                                                        \
    class Name : public TPlatformLight {                                                                     \
    public:                                                                                                  \
        using TPlatformLight::TPlatformLight;                                                                \
        void FillSections() override;                                                                        \
    };

KV_PLATFORM_LIGHT_CLASS(TPlatformRXLight)

class TPlatformKLight : public TPlatformRXLight {
public:
    using TPlatformRXLight::TPlatformRXLight;
    void FillSections() override;
};

KV_PLATFORM_LIGHT_CLASS(TPlatformRX2Light)
KV_PLATFORM_LIGHT_CLASS(TPlatformSPINELMiniLight)
KV_PLATFORM_LIGHT_CLASS(TPlatformVornLumioLight)
KV_PLATFORM_LIGHT_CLASS(TPlatformGRANDOLight)
KV_PLATFORM_LIGHT_CLASS(TPlatformGRANDO3Light)
KV_PLATFORM_LIGHT_CLASS(TPlatformDUETTOLight)
KV_PLATFORM_LIGHT_CLASS(TPlatformShadowLight)

#undef KV_PLATFORM_LIGHT_CLASS

