#pragma once

// Exact fields out of all fields compared, for the accuracy benchmarks' tables.
struct Tally {
    int exact = 0;
    int total = 0;
    void add(bool ok) {
        exact += ok ? 1 : 0;
        ++total;
    }
    double percent() const { return total ? 100.0 * exact / total : 0; }
};
