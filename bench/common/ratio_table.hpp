// One benchmark table: our figure beside the peer's from the same run, their ratio (or difference)
// and the target it is held to, with "met" or "MISSED"; laid out by TBenchTable (bench_table.h).
#pragma once

#include <string>
#include <vector>

namespace bench {

struct Target {
    enum class Kind { None, RatioAtMost, RatioAtLeast, DifferenceAtLeast, AtMost };
    Kind kind = Kind::None;
    double value = 0.0;
    std::string unit; // of a difference, " dB" for instance

    static Target ratioAtMost(double value) { return {Kind::RatioAtMost, value, ""}; }
    static Target ratioAtLeast(double value) { return {Kind::RatioAtLeast, value, ""}; }
    static Target differenceAtLeast(double value, std::string unit = " dB")
    {
        return {Kind::DifferenceAtLeast, value, std::move(unit)};
    }
    // Our figure itself, whatever the peer's: a stall of at most 0.020 s, for instance.
    static Target atMost(double value, std::string unit) { return {Kind::AtMost, value, std::move(unit)}; }
};

class RatioTable {
public:
    RatioTable(std::string title, std::string ours, std::string peer);

    // A figure measured on both sides; a negative value marks a run that failed or a missing peer.
    // Ratio targets compare ours / peer, difference targets ours - peer (for decibels and scores),
    // shown with the row's decimals; an at-most target holds our figure alone.
    void add(const std::string& figure, double ours, double peer, int decimals, const Target& target = {});

    // Prints the table to standard output, one row a figure, with "met" or "MISSED" for targets.
    void print() const;

    // Whether every target of the table is met.
    bool allMet() const;

private:
    struct Row {
        std::string figure;
        double ours, peer;
        int decimals;
        Target target;
    };
    static bool met(const Row& row);

    std::string title_, ours_, peer_;
    std::vector<Row> rows_;
};

} // namespace bench
