#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

// The wall time of each iteration, reported as "min_ms", "median_ms" and
// "max_ms" beside the benchmark's mean: one iteration that met a checkpoint
// of the database or a page-out of the virtual machine moves the mean and
// the maximum, not the others.
class IterationTimes final
{
public:
    void add(double milliseconds) { m_times.push_back(milliseconds); }

    // `prefix` names one of several timings of an iteration ("list_min_ms").
    void report(benchmark::State &state, const std::string &prefix = {})
    {
        if (m_times.empty())
            return;
        std::sort(m_times.begin(), m_times.end());
        const size_t middle = m_times.size() / 2;
        const double median = m_times.size() % 2 ? m_times[middle] : (m_times[middle - 1] + m_times[middle]) / 2;
        state.counters[prefix + "min_ms"] = m_times.front();
        state.counters[prefix + "median_ms"] = median;
        state.counters[prefix + "max_ms"] = m_times.back();
    }

private:
    std::vector<double> m_times;
};
