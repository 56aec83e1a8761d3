#pragma once

#include "store/damagereport.h"

#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

// Work a start-up hands to one other thread while it builds its window: reading bases from their
// files, and anything else that needs no widget. The jobs run one after the other in the order
// they were queued, so the first needed is the first done. Each base is read as a copy of its
// own, so nothing the starting thread touches meanwhile is shared with the worker; the handle
// read() gives hands it over, waiting for it if it is not done yet.
class ReadAhead
{
public:
    template <typename Base>
    class Pending
    {
    public:
        // Once only. What the reading kept aside is told to `report` (may be null), which the
        // base keeps for its later reads.
        void takeInto(Base &target, DamageReport *report)
        {
            Result result = future.get();
            target = std::move(result.base);
            target.setDamageReport(report);
            if (report)
                report->append(result.report);
        }

    private:
        friend class ReadAhead;
        struct Result {
            Base base;
            DamageReport report;
        };
        std::future<Result> future;
    };

    ReadAhead() = default;
    ReadAhead(const ReadAhead &) = delete;
    ReadAhead &operator=(const ReadAhead &) = delete;
    // Waits for the jobs still running: they work on copies, but on files too.
    ~ReadAhead()
    {
        if (worker.joinable())
            worker.join();
    }

    // Queues reading `base`, which brings its path; `read` is how it reads its file. Its damage
    // report is not used.
    template <typename Base, typename Read>
    Pending<Base> read(Base base, Read read)
    {
        using Result = typename Pending<Base>::Result;
        auto task = std::make_shared<std::packaged_task<Result()>>(
            [base = std::move(base), read = std::move(read)]() mutable {
                Result result{std::move(base), {}};
                result.base.setDamageReport(&result.report);
                read(result.base);
                return result;
            });
        Pending<Base> pending;
        pending.future = task->get_future();
        jobs.push_back([task] { (*task)(); });
        return pending;
    }
    template <typename Base>
    Pending<Base> read(Base base)
    {
        return read(std::move(base), [](Base &base) { base.readBase(); });
    }

    // Queues a job whose result is wanted later through the future.
    template <typename Job>
    auto run(Job job) -> std::future<decltype(job())>
    {
        auto task = std::make_shared<std::packaged_task<decltype(job())()>>(std::move(job));
        auto future = task->get_future();
        jobs.push_back([task] { (*task)(); });
        return future;
    }

    // Starts the worker on the jobs queued so far; nothing is queued after.
    void start()
    {
        worker = std::thread([jobs = std::move(jobs)] {
            for (const std::function<void()> &job : jobs)
                job();
        });
    }

private:
    std::vector<std::function<void()>> jobs;
    std::thread worker;
};
