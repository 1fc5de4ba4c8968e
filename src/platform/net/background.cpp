#include "platform/net/background.h"

#include <chrono>
#include <future>
#include <list>
#include <thread>

namespace background {
namespace {

// A task and its future share their state, so either side may go first.
std::list<std::future<Result>> results;

}  // namespace

void Run(std::function<Result()> work) {
    std::packaged_task<Result()> task(std::move(work));
    results.push_back(task.get_future());
    // Never joined: a name look-up cannot be interrupted, and must not hold up quitting.
    std::thread(std::move(task)).detach();
}

bool Busy() {
    return !results.empty();
}

void Pump() {
    std::list<std::future<Result>> ready;
    for (auto next = results.begin(); next != results.end();) {
        const auto result = next++;
        if (result->wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            ready.splice(ready.end(), results, result);
        }
    }
    for (auto& result : ready) result.get()();
}

void Abandon() {
    results.clear();
}

}  // namespace background
