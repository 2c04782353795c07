#include "simbody/studio.h"

#include <gtest/gtest.h>

TEST(Studio, Placeholder) {}
