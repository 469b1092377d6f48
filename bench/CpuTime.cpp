#include "bench/CpuTime.h"

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

namespace {
// The scheduler's count in nanoseconds: a server using half a percent of a
// core gets through a few hundredths of a second in a run, which the clock
// ticks of /proc/<pid>/stat would round to a multiple of ten milliseconds.
double scheduledSeconds(int pid)
{
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
    double nanoseconds = -1;
    schedstat >> nanoseconds;
    return schedstat ? nanoseconds / 1e9 : -1;
}

double tickedSeconds(int pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // Fields 14 and 15 (user, system time) follow the command in brackets.
    const auto afterName = line.rfind(')');
    if (afterName == std::string::npos)
        return 0;
    std::istringstream fields(line.substr(afterName + 2));
    std::vector<std::string> values{std::istream_iterator<std::string>(fields), {}};
    if (values.size() < 13)
        return 0;
    return (std::stod(values[11]) + std::stod(values[12])) / static_cast<double>(sysconf(_SC_CLK_TCK));
}
} // namespace

double CpuSecondsOf(int pid)
{
    if (pid <= 0)
        return 0;
    const double scheduled = scheduledSeconds(pid);
    return scheduled >= 0 ? scheduled : tickedSeconds(pid);
}
