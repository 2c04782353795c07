// A benchmark's result table: one row a figure, with the peer's figure from the same run and the ratio.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

class TBenchTable {
public:
    TBenchTable(std::string title, std::vector<std::string> columns)
        : title_(std::move(title)), rows_{std::move(columns)} {}

    void Row(std::vector<std::string> cells) { rows_.push_back(std::move(cells)); }

    void Print() const {
        std::vector<std::size_t> widths;
        for (const auto& row : rows_) {
            widths.resize(std::max(widths.size(), row.size()));
            for (std::size_t i = 0; i < row.size(); ++i) {
                widths[i] = std::max(widths[i], row[i].size());
            }
        }
        std::printf("\n%s\n", title_.c_str());
        for (std::size_t r = 0; r < rows_.size(); ++r) {
            for (std::size_t i = 0; i < rows_[r].size(); ++i) {
                std::printf("%s%-*s", i ? "  " : "", static_cast<int>(widths[i]), rows_[r][i].c_str());
            }
            std::printf("\n");
            if (r == 0) {
                std::size_t total = 0;
                for (std::size_t w : widths) {
                    total += w + 2;
                }
                std::printf("%s\n", std::string(total - 2, '-').c_str());
            }
        }
        std::fflush(stdout);
    }

    static std::string Number(double value, int decimals = 2) {
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
        return text;
    }

    static double Median(std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0 : values[values.size() / 2];
    }

private:
    std::string title_;
    std::vector<std::vector<std::string>> rows_;
};
