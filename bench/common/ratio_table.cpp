// One benchmark table: our figure beside the peer's from the same run, their ratio (or difference)
// and the target it is held to.
#include "ratio_table.hpp"

#include "bench_table.h"

#include <cstdio>

namespace bench {

namespace {

std::string number(double value, int decimals) {
    return value < 0.0 ? "-" : TBenchTable::Number(value, decimals);
}

} // namespace

RatioTable::RatioTable(std::string title, std::string ours, std::string peer)
    : title_(std::move(title)), ours_(std::move(ours)), peer_(std::move(peer)) {}

void RatioTable::add(const std::string& figure, double ours, double peer, int decimals, const Target& target) {
    rows_.push_back({figure, ours, peer, decimals, target});
}

bool RatioTable::met(const Row& row) {
    if (row.target.kind == Target::Kind::AtMost)
        return row.ours >= 0.0 && row.ours <= row.target.value;
    if (row.ours < 0.0 || row.peer < 0.0)
        return false;
    switch (row.target.kind) {
    case Target::Kind::RatioAtMost:
        return row.peer > 0.0 && row.ours / row.peer <= row.target.value;
    case Target::Kind::RatioAtLeast:
        return row.peer > 0.0 && row.ours / row.peer >= row.target.value;
    case Target::Kind::DifferenceAtLeast:
        return row.ours - row.peer >= row.target.value;
    case Target::Kind::AtMost:
    case Target::Kind::None:
        break;
    }
    return true;
}

bool RatioTable::allMet() const {
    for (const Row& row : rows_)
        if (row.target.kind != Target::Kind::None && !met(row))
            return false;
    return true;
}

void RatioTable::print() const {
    TBenchTable table(title_, {"figure", ours_, peer_, "ratio", "target", ""});
    for (const Row& row : rows_) {
        std::string relation = "-", target;
        const bool both = row.ours >= 0.0 && row.peer >= 0.0;
        if (row.target.kind == Target::Kind::DifferenceAtLeast) {
            if (both)
                relation = (row.ours >= row.peer ? "+" : "-") +
                           number(row.ours >= row.peer ? row.ours - row.peer : row.peer - row.ours, row.decimals) +
                           row.target.unit;
            target = ">= +" + number(row.target.value, 1) + row.target.unit;
        } else {
            if (both && row.peer > 0.0)
                relation = number(row.ours / row.peer, 2) + "x";
            if (row.target.kind == Target::Kind::RatioAtMost)
                target = "<= " + number(row.target.value, 2) + "x";
            else if (row.target.kind == Target::Kind::RatioAtLeast)
                target = ">= " + number(row.target.value, 2) + "x";
            else if (row.target.kind == Target::Kind::AtMost)
                target = "<= " + number(row.target.value, row.decimals) + row.target.unit;
        }
        const char* verdict = row.target.kind == Target::Kind::None ? "" : (met(row) ? "met" : "MISSED");
        table.Row({row.figure, number(row.ours, row.decimals), number(row.peer, row.decimals), relation, target,
                   verdict});
    }
    table.Print();
}

} // namespace bench
