#include "core/format.h"
#include "core/testing/log_capture.h"

#include <gtest/gtest.h>

namespace {

TEST(Format, Directives) {
    const std::string name = "Shoe";
    const struct {
        std::string text;
        const char* expected;
    } cases[] = {
        {FORMAT("%s_%.*d_%dV%dH", name, 3, 7, 2, 24), "Shoe_007_2V24H"},
        {FORMAT("C%d_", 2), "C2_"},
        {FORMAT("%d|%5d|%-5d|%.3d", -4, 42, 42, -7), "-4|   42|42   |-007"},
        {FORMAT("%x %.8x %X", 255, 255, -1), "FF 000000FF FFFFFFFF"},
        {FORMAT("%u", static_cast<std::uint64_t>(18446744073709551615ull)), "18446744073709551615"},
        {FORMAT("%d", static_cast<std::int64_t>(-9000000000)), "-9000000000"},
        {FORMAT("%s=%s %1:s", "a", std::string("b")), "a=b b"},
        {FORMAT("%.2s|%3s|%%", "abc", "x"), "ab|  x|%"},
        {FORMAT("%s|%c", "abc", "x"), "%s|%c"},
        {FORMAT("%f %.1f %.0f", 1.5, 2.25, 2.5), "1.50 2.2 2"},
        {FORMAT("%n", 1234567.891), "1,234,567.89"},
        {FORMAT("%g %g", 0.5, 1e20), "0.5 1E20"},
        {FORMAT("%e", 1500.0), "1.50000000000000E+003"},
        {FORMAT("%s", 'q'), "q"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, c.expected);
    }
}

TEST(Format, ABadArgumentListGivesTheFormatBackAndIsLogged) {
    TLogCapture log;
    EXPECT_EQ(FORMAT("%d", std::string("abc")), "%d");
    EXPECT_EQ(log.Count("FORMAT function error. Fmt: \"%d\", Args:[ansistr:abc]"), 1);

    const std::string longText(150, 'x');
    EXPECT_EQ(FORMAT("%d %d", longText), "%d %d");
    EXPECT_EQ(log.Count("Args:[ansistr:" + std::string(100, 'x') + "...]"), 1);

    for (const char* bad : {"%", "%q", "%s %s", "%*d"}) {
        EXPECT_EQ(FORMAT(bad, "one"), bad);
    }
    // A width taken from the arguments is capped as a written one is: no 2 GB string.
    EXPECT_EQ(FORMAT("%*d", 2000000000, 1), "%*d");
    EXPECT_EQ(FORMAT("%.*d", 2000000000, 1), "%.*d");
    EXPECT_EQ(FORMAT("%1000000d", 1), "%1000000d");
    EXPECT_EQ(FORMAT("%*d", 3, 1), "  1");
    EXPECT_EQ(DescribeFormatArgs({TFormatArg(5), TFormatArg(true), TFormatArg('a'), TFormatArg(1.5),
                                  TFormatArg(static_cast<std::int64_t>(7)), TFormatArg(nullptr)}),
              "Args:[int:5, bool:True, char:a(97), Extended:-, int64:7, Pointer:-]");
}

} // namespace
