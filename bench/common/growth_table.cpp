// How a tool's cost grows with what it handles.
#include "growth_table.hpp"

#include "bench_table.h"

namespace bench {

namespace {

// A run's figures scatter by a few percent: growth within a tenth above the size's is not marked.
constexpr double kNoise = 1.10;

std::string figure(double value, double before, int decimals)
{
    if (value < 0.0)
        return "-";
    std::string text = TBenchTable::Number(value, decimals);
    if (before > 0.0)
        text += " (x" + TBenchTable::Number(value / before, 1) + ")";
    return text;
}

} // namespace

GrowthTable::GrowthTable(std::string title, std::string unit) : title_(std::move(title)), unit_(std::move(unit)) {}

void GrowthTable::add(const std::string& label, double size, double wallSeconds, double cpuSeconds,
                      double peakMegabytes)
{
    rows_.push_back({label, size, wallSeconds, cpuSeconds, peakMegabytes});
}

bool GrowthTable::faster(double grown, double before, double sizeGrowth)
{
    return grown >= 0.0 && before > 0.0 && grown / before > sizeGrowth * kNoise;
}

bool GrowthTable::rowFaster(std::size_t i) const
{
    if (i == 0 || rows_[i - 1].size <= 0.0)
        return false;
    const Row& row = rows_[i];
    const Row& before = rows_[i - 1];
    const double growth = row.size / before.size;
    return faster(row.wall, before.wall, growth) || faster(row.cpu, before.cpu, growth) ||
           faster(row.peak, before.peak, growth);
}

bool GrowthTable::anyFaster() const
{
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rowFaster(i))
            return true;
    return false;
}

void GrowthTable::print() const
{
    TBenchTable table(title_, {"run", unit_, "wall time, s", "CPU time, s", "peak memory, MB", ""});
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const Row& row = rows_[i];
        const Row* before = i > 0 ? &rows_[i - 1] : nullptr;
        std::string size = TBenchTable::Number(row.size, row.size < 10 ? 1 : 0);
        if (before != nullptr && before->size > 0.0)
            size += " (x" + TBenchTable::Number(row.size / before->size, 1) + ")";
        table.Row({row.label, size, figure(row.wall, before ? before->wall : -1, 2),
                   figure(row.cpu, before ? before->cpu : -1, 2), figure(row.peak, before ? before->peak : -1, 0),
                   rowFaster(i) ? "FASTER than its " + unit_ : ""});
    }
    table.Print();
}

} // namespace bench
