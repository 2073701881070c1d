#include "readers/FrameSpacing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace mv {

uint32_t FrameRateFromTimes(std::vector<int64_t> times, uint64_t tickNs) {
  std::sort(times.begin(), times.end());
  times.erase(std::unique(times.begin(), times.end()), times.end());
  if (times.size() < 3 || tickNs == 0) return 0;
  if (times.back() > 0 && times.front() < times.back() - INT64_MAX) return 0;  // a span no clock has

  std::vector<int64_t> steps(times.size() - 1);
  for (size_t i = 1; i < times.size(); ++i) steps[i - 1] = times[i] - times[i - 1];
  std::vector<int64_t> sorted = steps;
  std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
  const double spacing = static_cast<double>(sorted[sorted.size() / 2]);  // positive: the times are distinct

  // Frame numbers from the steps (each step a whole number of spacings, at least one), then the
  // least-squares slope of time over number: ticks per frame.
  std::vector<double> number(times.size(), 0.0);
  for (size_t i = 1; i < times.size(); ++i)
    number[i] = number[i - 1] + std::max(1.0, std::round(static_cast<double>(steps[i - 1]) / spacing));
  double meanN = 0, meanT = 0;
  for (size_t i = 0; i < times.size(); ++i) {
    meanN += number[i];
    meanT += static_cast<double>(times[i] - times[0]);
  }
  meanN /= static_cast<double>(times.size());
  meanT /= static_cast<double>(times.size());
  double covariance = 0, variance = 0;
  for (size_t i = 0; i < times.size(); ++i) {
    covariance += (number[i] - meanN) * (static_cast<double>(times[i] - times[0]) - meanT);
    variance += (number[i] - meanN) * (number[i] - meanN);
  }
  const double ticksPerFrame = covariance / variance;
  if (!(ticksPerFrame > 0)) return 0;
  const double milli = 1e12 / (ticksPerFrame * static_cast<double>(tickNs));
  if (!(milli >= 1) || milli > 4e9) return 0;

  // A tick's rounding moves the span by at most a tick: the fitted rate can be off by about that
  // share of the span, and no finer.
  const double span = static_cast<double>(times.back() - times.front());
  const double tolerance = std::max(0.0005, 2.0 / span);
  double best = 0;
  for (const double candidate : {std::round(milli / 1000) * 1000, std::round(milli * 1.001 / 1000) * 1000 / 1.001}) {
    if (candidate > 0 && std::abs(milli - candidate) <= tolerance * candidate &&
        (best == 0 || std::abs(milli - candidate) < std::abs(milli - best)))
      best = candidate;
  }
  return static_cast<uint32_t>(std::lround(best != 0 ? best : milli));
}

}  // namespace mv
