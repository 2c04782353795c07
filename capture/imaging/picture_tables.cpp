#include "imaging/picture_tables.h"

#include <array>
#include <cassert>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Tables {
    std::array<float, 361> sine{}, cosine{};
    std::array<int32_t, 6001> square{};
    std::array<float, 256> unit{};

    Tables() {
        for (int i = -180; i <= 180; ++i) {
            sine[size_t(i + 180)] = float(std::sin(i * kPi / 180));
            cosine[size_t(i + 180)] = float(std::cos(i * kPi / 180));
        }
        for (int i = -3000; i <= 3000; ++i)
            square[size_t(i + 3000)] = i * i;
        for (int i = 0; i < 256; ++i)
            unit[size_t(i)] = float(i / 255.0);
    }
};

const Tables& Get() {
    static const Tables tables;
    return tables;
}

} // namespace

float SinTable(int degrees) {
    assert(degrees >= -180 && degrees <= 180);
    return Get().sine[size_t(degrees + 180)];
}

float CosTable(int degrees) {
    assert(degrees >= -180 && degrees <= 180);
    return Get().cosine[size_t(degrees + 180)];
}

int32_t SquareTable(int index) {
    assert(index >= -3000 && index <= 3000);
    return Get().square[size_t(index + 3000)];
}

float UnitTable(int index) {
    assert(index >= 0 && index <= 255);
    return Get().unit[size_t(index)];
}
