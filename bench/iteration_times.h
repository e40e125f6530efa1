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

    struct Summary
    {
        double min = 0;
        double median = 0;
        double max = 0;
    };

    Summary summary()
    {
        if (m_times.empty())
            return {};
        std::sort(m_times.begin(), m_times.end());
        const size_t middle = m_times.size() / 2;
        const double median = m_times.size() % 2 ? m_times[middle] : (m_times[middle - 1] + m_times[middle]) / 2;
        return {m_times.front(), median, m_times.back()};
    }

    // `prefix` names one of several timings of an iteration ("list_min_ms").
    void report(benchmark::State &state, const std::string &prefix = {})
    {
        if (m_times.empty())
            return;
        const Summary times = summary();
        state.counters[prefix + "min_ms"] = times.min;
        state.counters[prefix + "median_ms"] = times.median;
        state.counters[prefix + "max_ms"] = times.max;
    }

private:
    std::vector<double> m_times;
};
