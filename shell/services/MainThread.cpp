/*
 * Carries reactions from any thread to the one calling Pump, through a queue guarded by a mutex.
 */
#include "shell/services/MainThread.h"

#include <mutex>
#include <thread>
#include <vector>

namespace Shell {

namespace {
std::mutex g_Mutex;
std::vector<std::function<void()>> g_Queue;
} // namespace

void MainThread::Post(std::function<void()> reaction)
{
    if (!reaction)
        return;
    std::lock_guard lock(g_Mutex);
    g_Queue.push_back(std::move(reaction));
}

int MainThread::Pump()
{
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(g_Mutex);
        // Swapping under the lock but running outside it lets a reaction call Post without
        // deadlocking on the mutex.
        batch.swap(g_Queue);
    }
    for (auto& r : batch)
        r();
    return static_cast<int>(batch.size());
}

void MainThread::RunOnWorker(const std::function<void()>& work)
{
    std::thread worker(work);
    // Destroying an unjoined std::thread would terminate the process.
    worker.join();
}

void MainThread::Clear()
{
    std::lock_guard lock(g_Mutex);
    g_Queue.clear();
}

} // namespace Shell
