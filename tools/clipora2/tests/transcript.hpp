// Comparing a console transcript with expected lines, literal or regular expressions.
#pragma once

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace clipora2::test {

inline std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        result.push_back(line);
    return result;
}

// Expected lines: literal text, or a regular expression when prefixed with "re:".
inline void expectTranscript(const std::string& actual, const std::vector<std::string>& expected)
{
    const std::vector<std::string> got = lines(actual);
    ASSERT_EQ(got.size(), expected.size()) << actual;
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (expected[i].rfind("re:", 0) == 0)
            EXPECT_TRUE(std::regex_match(got[i], std::regex(expected[i].substr(3)))) << "line " << i << ": " << got[i];
        else
            EXPECT_EQ(got[i], expected[i]) << "line " << i;
    }
}

// Timing figure of a line: seconds with six decimals and "s".
inline const std::string kSeconds = R"(\d+\.\d{6}s)";

} // namespace clipora2::test
