// How a tool's cost grows with what it handles: wall time, CPU time and peak memory per size (pixels
// or frames), each with its growth from the row before beside the growth of the size; a row whose
// figure grows faster than its size is marked.
#pragma once

#include <string>
#include <vector>

namespace bench {

class GrowthTable {
public:
    // Unit: what the size counts ("MP", "frames").
    GrowthTable(std::string title, std::string unit);

    // A negative figure marks a run that failed.
    void add(const std::string& label, double size, double wallSeconds, double cpuSeconds, double peakMegabytes);

    // One row a size; after each figure its growth from the row before ("x3.8"), and "FASTER" after a
    // row with a figure that grew more than its size did (beyond a tenth for the noise of a run).
    void print() const;

    // Whether any row grew faster than its size.
    bool anyFaster() const;

private:
    struct Row {
        std::string label;
        double size, wall, cpu, peak;
    };
    static bool faster(double grown, double before, double sizeGrowth);
    bool rowFaster(std::size_t i) const;

    std::string title_, unit_;
    std::vector<Row> rows_;
};

} // namespace bench
