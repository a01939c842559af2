#pragma once
// Makes every read a paint must not make fail the running test (see
// paintguard_listener.cpp).

namespace TestDriver {
void WatchPaints();
}
