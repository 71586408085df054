#pragma once
// A console reporter that also keeps each benchmark's time per iteration, so that a benchmark's
// main can print the ratio of the engine against its bare baseline after the table.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class TimeCapture : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0 && !r.error_occurred)
                nanos_[r.benchmark_name()] = r.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(r.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
    /// Nanoseconds per iteration of NAME, or 0 when it did not run.
    double Nanos(const std::string& name) const {
        auto it = nanos_.find(name);
        return it == nanos_.end() ? 0 : it->second;
    }

private:
    std::map<std::string, double> nanos_;
};
