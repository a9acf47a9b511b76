/*
 * Reads the clock at each present and decides, one window at a time, whether the display holds
 * presents back. Once it finds that they do not wait, measuring stops until recheck().
 */
#include "engine/platform/present_pacing.h"

#include <algorithm>
#include <utility>

namespace engine {

PresentPacing::PresentPacing(Clock clock, double refreshHz) : clock_(std::move(clock)) {
    setRefreshRate(refreshHz);
    intervals_.reserve(kWindow);
}

void PresentPacing::setRefreshRate(double hz) { hz_ = hz > 0.0 ? hz : 60.0; }

void PresentPacing::recheck() {
    foundNotWaiting_ = false;
    skip_ = kSettlePresents;
    haveLast_ = false;
    intervals_.clear();
}

bool PresentPacing::presented() {
    if (foundNotWaiting_) return false;  // the loop sleeps now: intervals would time its sleep
    const double t = clock_();
    const double interval = t - last_;
    // The first five presents only move last_ forward, so the earliest verdict falls on the 35th.
    const bool counts = haveLast_ && skip_ == 0;
    haveLast_ = true;
    last_ = t;
    if (skip_ > 0) --skip_;
    if (!counts) return false;
    intervals_.push_back(interval);
    if (static_cast<int>(intervals_.size()) < kWindow) return false;
    auto mid = intervals_.begin() + kWindow / 2;
    std::nth_element(intervals_.begin(), mid, intervals_.end());
    lastMedian_ = *mid;
    intervals_.clear();
    // At 60 Hz the limit is 0.75 / 60 = 12.5 ms: a 16.7 ms median counts as waiting, a 2 ms one
    // does not.
    foundNotWaiting_ = lastMedian_ < kWaitShare / hz_;
    return foundNotWaiting_;
}

}  // namespace engine
