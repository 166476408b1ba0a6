#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace
{
// Prints, after the usual table, the ratio of each "Korvane/<case>" benchmark to its
// "Reference/<case>" twin, so the cost of our code against stock framework classes
// can be read off one run.
class ComparisonReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);

        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && run.error_occurred == false)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        bool headerPrinted = false;

        for (const auto& [name, time] : times)
        {
            const auto caseName = caseOf (name, "Korvane/");
            if (caseName.empty())
                continue;

            const double* referenceTime = nullptr;
            for (const auto& [otherName, otherTime] : times)
                if (caseOf (otherName, "Reference/") == caseName)
                    referenceTime = &otherTime;

            if (referenceTime == nullptr)
                continue;

            if (! headerPrinted)
                std::printf ("\n%-40s %s\n", "Korvane / reference", "time ratio (below 1 is faster)");

            headerPrinted = true;
            std::printf ("%-40s %.3f\n", caseName.c_str(), time / *referenceTime);
        }
    }

private:
    // The part of a benchmark name after its family marker, or empty when it has none.
    static std::string caseOf (const std::string& name, const std::string& family)
    {
        const auto position = name.find (family);
        return position == std::string::npos ? std::string() : name.substr (position + family.size());
    }

    std::map<std::string, double> times;
};
} // namespace

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    ComparisonReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    return 0;
}
